#pragma once

// The files one conversion passes its text through, in the order they are made. All but
// the source and kResultFile are named in-memory files; kResultFile is on disk in the
// current directory.
inline constexpr char kLinkFile[] = "__URL__";
inline constexpr char kNulFreeFile[] = "__null_tmp__";
inline constexpr char kCollapsedFile[] = "__nl_tmp__";
inline constexpr char kQuotesFile[] = "quotes";
inline constexpr char kTagFreeFile[] = "__tmp__";
inline constexpr char kDecodedFile[] = "__tmpc__";
inline constexpr char kTrimmedFile[] = "__tmp1__";
inline constexpr char kNormalisedFile[] = "__tmp1a__";
inline constexpr char kResultFile[] = "__tmp2__";
