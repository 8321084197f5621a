#pragma once

// Ids of the program's resources. A menu entry, the accelerators that issue its command
// and its help line in the information area share one id.

// The main window's frame, its menu bar, accelerator table and icon.
constexpr unsigned long mainWindowResource = 100;
// The text view inside the main frame.
constexpr unsigned long viewWindowId = 101;

// Command ids: menu entries and accelerator commands, 1000 to 1068.
enum CommandId : unsigned long {
    cmdFileMenu = 1000,
    cmdOpenFile = 1001,
    cmdSaveAs = 1004,
    cmdReload = 1005,
    cmdReloadRaw = 1006,
    cmdSaveNoPrompt = 1007,
    cmdPrint = 1008,
    cmdEditMenu = 1010,
    cmdCopy = 1011,
    cmdCut = 1012,
    cmdPaste = 1013,
    cmdSelectAll = 1014,
    cmdCtrlBackslash = 1015,  // issued by Ctrl+backslash; has no action
    cmdUndo = 1016,
    cmdDisplayOptionsMenu = 1019,
    cmdOptionsMenu = 1020,
    cmdFont = 1021,
    cmdWordWrap = 1022,
    cmdAddUrls = 1023,
    cmdLeaveUrls = 1024,
    cmdUrlSettingsMenu = 1025,
    cmdUseClipboard = 1026,
    cmdUseTmp2File = 1027,
    cmdExternalEditorMenu = 1028,
    cmdDefaultColors = 1029,
    cmdExit = 1030,  // the File menu's Exit item, the Exit menu and its first item
    cmdAbout = 1040,
    cmdSaveSettings = 1045,
    cmdTranslateQuotes = 1046,
    cmdOnlyHttp = 1047,
    cmdExitToWordProcessor = 1050,
    cmdFilenameSettingsMenu = 1052,
    cmdLeaveSpaces = 1053,
    cmdReplaceSpaces = 1054,
    cmdIdlePriority = 1055,
    cmdEnterSavePath = 1060,
    cmdUseSavePath = 1061,
    cmdStripOptionsMenu = 1062,
    cmdIgnoreBreaks = 1063,
    cmdIgnoreLineEnds = 1064,
    cmdConversionNote = 1065,  // issued by Ctrl+P; no menu entry
    cmdEnterLoadPath = 1066,
    cmdUseLoadPath = 1067,
    cmdEnterSaveExtent = 1068,
};

// Ids of the texts that are not help lines.
enum StringId : unsigned long {
    strTitleAtStart = 100,     // the title's object text until a file is shown
    strProgramTitle = 1040,    // the program's name and version; also the About help line
    strUnableToOpen = 2002,    // the title's view text when a source cannot be opened
};
