#pragma once

#include <cstdint>

// The control program's start of a program in a session of its own.
//
// Only what the program uses is offered: the program "CMD.EXE" (any case) is the command
// interpreter, the one named by the environment variable COMSPEC, else /bin/sh; its inputs
// "/C SCRIPT [ARGUMENT...]" run the script file SCRIPT from the current directory with that
// interpreter ("/bin/sh ./SCRIPT ARGUMENT..."). Any other program is not started.
//
// The process is independent of the caller: it leads a new session (setsid), so it has no
// controlling terminal; its standard input, output and error are /dev/null; it inherits the
// caller's environment and current directory. The caller neither waits for it nor learns how
// it ends, and it is never left as a zombie of the caller (it is started through an
// intermediate process that ends at once and is reaped here). The title, the session type,
// the window's placement and visibility have no effect here: there is no window.
//
// Safe to call from any thread: between fork and exec the child calls only async-signal-safe
// functions.

// The start data. Fields this platform has no use for are accepted and ignored.
struct STARTDATA {
    std::uint16_t Length;     // size of the record as the caller counts it
    std::uint16_t Related;    // 0: an independent session (the only kind here)
    std::uint16_t FgBg;       // foreground or background
    std::uint16_t TraceOpt;   // tracing
    const char* PgmTitle;     // title of the session
    const char* PgmName;      // program to run
    const char* PgmInputs;    // its arguments
    const void* TermQ;        // termination queue: none here
    const char* Environment;  // an environment of its own: not supported, the caller's is used
    std::uint16_t InheritOpt;
    std::uint16_t SessionType;
    const char* IconFile;
    std::uint32_t PgmHandle;
    std::uint16_t PgmControl;  // visibility of the session's window
    std::uint16_t InitXPos;
    std::uint16_t InitYPos;
    std::uint16_t InitXSize;
    std::uint16_t InitYSize;
    std::uint16_t Reserved;
    char* ObjectBuffer;  // on failure receives the name of what could not be started
    std::uint32_t ObjectBuffLen;
};

// Starts the session. On success returns 0 and stores the process id of the started program
// in *processId and, since it leads its session, the same number in *sessionId (either
// pointer may be null). Otherwise returns a non-zero code (the errno of the step that
// failed, or kSessionProgramNotSupported) and, when there is room, puts the name of the
// program that could not be started into ObjectBuffer.
std::uint32_t DosStartSession(STARTDATA* startData, std::uint32_t* sessionId,
                              std::uint32_t* processId);

// Return code of DosStartSession for a program or inputs it does not start.
constexpr std::uint32_t kSessionProgramNotSupported = 87;
