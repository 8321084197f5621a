#pragma once

// Ids of the program's resources. A menu entry, the accelerators that issue its command
// and its help line in the information area share one id.

// The main window's frame, its menu bar, accelerator table and icon.
constexpr unsigned long mainWindowResource = 100;
// The text view inside the main frame.
constexpr unsigned long viewWindowId = 101;

// Command ids: menu entries and accelerator commands, 1000 to 1068.
constexpr unsigned long cmdFileMenu = 1000;
constexpr unsigned long cmdOpenFile = 1001;
constexpr unsigned long cmdSaveAs = 1004;
constexpr unsigned long cmdReload = 1005;
constexpr unsigned long cmdReloadRaw = 1006;
constexpr unsigned long cmdSaveNoPrompt = 1007;
constexpr unsigned long cmdPrint = 1008;
constexpr unsigned long cmdEditMenu = 1010;
constexpr unsigned long cmdCopy = 1011;
constexpr unsigned long cmdCut = 1012;
constexpr unsigned long cmdPaste = 1013;
constexpr unsigned long cmdSelectAll = 1014;
constexpr unsigned long cmdCtrlBackslash = 1015;  // issued by Ctrl+backslash; has no action
constexpr unsigned long cmdUndo = 1016;
constexpr unsigned long cmdDisplayOptionsMenu = 1019;
constexpr unsigned long cmdOptionsMenu = 1020;
constexpr unsigned long cmdFont = 1021;
constexpr unsigned long cmdWordWrap = 1022;
constexpr unsigned long cmdAddUrls = 1023;
constexpr unsigned long cmdLeaveUrls = 1024;
constexpr unsigned long cmdUrlSettingsMenu = 1025;
constexpr unsigned long cmdUseClipboard = 1026;
constexpr unsigned long cmdUseTmp2File = 1027;
constexpr unsigned long cmdExternalEditorMenu = 1028;
constexpr unsigned long cmdDefaultColors = 1029;
// The File menu's Exit item, the Exit menu and its first item.
constexpr unsigned long cmdExit = 1030;
constexpr unsigned long cmdAbout = 1040;
constexpr unsigned long cmdSaveSettings = 1045;
constexpr unsigned long cmdTranslateQuotes = 1046;
constexpr unsigned long cmdOnlyHttp = 1047;
constexpr unsigned long cmdExitToWordProcessor = 1050;
constexpr unsigned long cmdFilenameSettingsMenu = 1052;
constexpr unsigned long cmdLeaveSpaces = 1053;
constexpr unsigned long cmdReplaceSpaces = 1054;
constexpr unsigned long cmdIdlePriority = 1055;
constexpr unsigned long cmdEnterSavePath = 1060;
constexpr unsigned long cmdUseSavePath = 1061;
constexpr unsigned long cmdStripOptionsMenu = 1062;
constexpr unsigned long cmdIgnoreBreaks = 1063;
constexpr unsigned long cmdIgnoreLineEnds = 1064;
constexpr unsigned long cmdConversionNote = 1065;  // issued by Ctrl+P; no menu entry
constexpr unsigned long cmdEnterLoadPath = 1066;
constexpr unsigned long cmdUseLoadPath = 1067;
constexpr unsigned long cmdEnterSaveExtent = 1068;

// The dialogs of the default directories and of the default extension, and their controls.
constexpr unsigned long dlgDefaultDirectory = 4115;
constexpr unsigned long dlgDefaultExtent = 4116;
// The push buttons, and the results the dialogs end with: OK (also the Enter key) and
// Cancel (also the Esc key and Close).
constexpr unsigned long dlgOk = 1;
constexpr unsigned long dlgCancel = 2;
constexpr unsigned long dlgEntryField = 5635;
constexpr unsigned long dlgLabel = 5636;

// Ids of the texts that are not help lines.
// The title's object text until a file is shown.
constexpr unsigned long strTitleAtStart = 100;
// The program's name and version, a title of boxes; also the About entry's help line.
constexpr unsigned long strProgramTitle = 1040;
// The title of the font dialog.
constexpr unsigned long strFontDialogTitle = 2001;
// The title's view text when a source cannot be opened.
constexpr unsigned long strUnableToOpen = 2002;
// The About box's text.
constexpr unsigned long strAboutText = 2004;
// The save worker's one error box.
constexpr unsigned long strWriteError = 2007;
// The save worker's question before it replaces a file.
constexpr unsigned long strOverwriteQuestion = 2008;
// The conversion note of Ctrl+P, followed in the view by the program's title.
constexpr unsigned long strConversionNote = 2009;
// The title of the box for an access error inside a conversion.
constexpr unsigned long strConversionException = 2010;
// The text of the box for work that ran out of memory.
constexpr unsigned long strNotEnoughMemory = 2011;
