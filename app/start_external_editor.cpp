/*
 * Fills a STARTDATA record and returns whether DosStartSession gave an error code, so true means
 * failure.
 */
#include "app/start_external_editor.h"

#include "platform/os2/dos_start_session.h"

bool startExternalEditor() {
    char failureInformation[256] = {};
    STARTDATA data{};
    data.Length = 60;  // the whole record
    data.Related = 0;  // independent: it outlives the program
    data.FgBg = 0;
    data.TraceOpt = 0;
    data.PgmTitle = "Test Program";
    data.PgmName = "CMD.EXE";
    // /C ends the interpreter once the script is done; without it the invisible session would stay
    // open with no window to close it from.
    data.PgmInputs = "/C dlc_cmd.cmd";
    data.TermQ = nullptr;
    data.Environment = nullptr;
    data.InheritOpt = 1;   // the program's environment
    data.SessionType = 2;  // windowed text mode
    data.IconFile = nullptr;
    data.PgmHandle = 0;
    data.PgmControl = 1;  // invisible
    data.InitXPos = 30;
    data.InitYPos = 40;
    data.InitXSize = 200;
    data.InitYSize = 140;
    data.Reserved = 0;
    data.ObjectBuffer = failureInformation;
    data.ObjectBuffLen = sizeof failureInformation;
    std::uint32_t sessionId = 0;
    std::uint32_t processId = 0;
    return DosStartSession(&data, &sessionId, &processId) != 0;
}
