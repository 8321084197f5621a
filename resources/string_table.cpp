/*
 * Holds the program's texts as one flat table of ids and strings, exported as a pointer to the
 * first entry and a count, which programResources passes on. Most ids are those of menu entries,
 * so that a command and its help line are tied together by number alone: 1001 is both the Open
 * File command and its text. The remaining ids, 100 and those from 2001 up, name titles, box texts
 * and the conversion note.
 */
#include <iterator>

#include "resources/program_resources.h"
#include "resources/resource_ids.h"

// Every text the program shows from its resources. The help lines of the menu entries
// carry the entry's id and, like the other texts, begin with a blank.

namespace {

// Entries stand in ascending order of id, and no id occurs twice. The help line for cmdAbout is
// the strProgramTitle entry, since both are 1040; a separate entry for cmdAbout would be a
// duplicate. cmdCtrlBackslash (1015) and cmdConversionNote (1065) have no text here, so a lookup
// by those ids finds no entry. The conversion end test compares the strConversionException text
// word for word, leading blank included, so a change of wording has to be made there too.
constexpr IStringResource strings[] = {
    {strTitleAtStart, " Delacer version 1.20 - turns saved web pages into plain text"},

    {cmdFileMenu, " File menu choice"},
    {cmdOpenFile, " Open a file for stripping"},
    {cmdSaveAs, " Save stripped file "},
    {cmdReload, " Reload and strip source file"},
    {cmdReloadRaw, " Reload source file without stripping"},
    {cmdSaveNoPrompt, " Save stripped file without prompting"},
    {cmdPrint, " Print on default printer - no formatting"},
    {cmdEditMenu, " Edit menu choice"},
    {cmdCopy, " Copy marked text to clipboard"},
    {cmdCut, " Cut marked text to clipboard"},
    {cmdPaste, " Paste text from clipboard"},
    {cmdSelectAll, " Mark all text"},
    {cmdUndo, " Undo last change if possible"},
    {cmdDisplayOptionsMenu, " Display Options (font and word wrap)"},
    {cmdOptionsMenu, " Display Options, URL Settings, and External Editor Settings"},
    {cmdFont, " Select font"},
    {cmdWordWrap, " Toggle word wrap"},
    {cmdAddUrls, " Add URLs to end of stripped file"},
    {cmdLeaveUrls, " Leave URLs in stripped file"},
    {cmdUrlSettingsMenu, " URL handling options"},
    {cmdUseClipboard, " Copy contents of window into clipboard to paste into external editor"},
    {cmdUseTmp2File, " Leave __TMP2__ file on disk for use by an external editor"},
    {cmdExternalEditorMenu, " External editor options"},
    {cmdDefaultColors, " Restore default foreground and background colors"},
    {cmdExit, " Exit utility"},
    {strProgramTitle, " Delacer version 1.20 - HTML Code Untagger"},
    {cmdSaveSettings, " Save URL settings, external editor settings, and window size and location"},
    {cmdTranslateQuotes, " Translate 'smart quotes' to ascii quotes"},
    {cmdOnlyHttp, " Limit URL links to http types"},
    {cmdExitToWordProcessor, " Load stripped file into an external Word Proccessor"},
    {cmdFilenameSettingsMenu, " Set optional replacement of spaces in file name"},
    {cmdLeaveSpaces, " Leave spaces in file name"},
    {cmdReplaceSpaces, " Replace spaces with underscore characters"},
    {cmdIdlePriority, " Set to use idle time priority when stripping file"},
    {cmdEnterSavePath, " Enter default drive and directory for stripped file."},
    {cmdUseSavePath, " Enable use of the default drive and directory."},
    {cmdStripOptionsMenu, " Options that may improve stripping on some web pages."},
    {cmdIgnoreBreaks, " Strip <BR> but do not translate."},
    {cmdIgnoreLineEnds, " Strip existing cr and lf characters."},
    {cmdEnterLoadPath, " Enter default drive and directory for HTML file."},
    {cmdUseLoadPath, " Enable use of the default drive and directory for HTML files."},
    {cmdEnterSaveExtent, " Default extent for stripped file."},

    {strFontDialogTitle, " Open Font Dialog"},
    {strUnableToOpen, " Unable to open file"},
    {strAboutText,
     "\n Delacer version 1.20\n Turns web pages saved as HTML files into plain text.\n\n"
     " Written by the Delacer developers. All rights reserved.\n\n"
     " Contact: the support address on the Delacer web page"},
    {strWriteError, " File creation or File write error."},
    {strOverwriteQuestion, " File exists - overwrite ?"},
    {strConversionNote, "\n This Web page was converted to ascii text by\n"},
    {strConversionException,
     " An exception occurred - please exit Delacer and e-mail the page's URL information to"
     " the support address on the Delacer web page"},
    {strNotEnoughMemory, " Not enough memory for this page."},
};

}  // namespace

// The array is local to this file, so other code reaches it through this pointer, which carries no
// length; that is why the size is exported beside it.
const IStringResource* const stringTable = strings;
// Taken from the array's type, so it follows when entries are added or removed. It has to be
// computed here, where the array itself is visible: std::size does not accept the pointer.
const std::size_t stringTableSize = std::size(strings);
