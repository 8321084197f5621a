#pragma once

#include "engine/entity_entry.h"

// The tags that break the text, upper-cased, without their ">". Only a bare tag matches:
// any attribute or blank inside the tag makes it differ from every row. The value is
// written for a match; after the first two rows CR LF follows it.
// clang-format off
inline constexpr EntityEntry tagTable[] = {
    {"<P", '\n'},    {"</P", '\n'},   {"<HR", '\n'},   {"<BR", '\n'},   {"<LH", '\n'},
    {"<LI", '\n'},   {"<DT", '\n'},   {"<DD", '\n'},   {"<TD", '\n'},   {"<TR", '\n'},
    {"</TD", ' '},   {"</TR", ' '},   {"</H1", '\n'},  {"</H2", '\n'},  {"</H3", '\n'},
    {"</H4", '\n'},  {"</H5", '\n'},  {"</H6", '\n'},  {"<PRE", '\n'},  {"</PRE", '\n'},
    {" ", 0},
};
// clang-format on

// How many rows of tagTable, from its first, are paragraph rows followed by CR LF.
inline constexpr int kParagraphRows = 2;
