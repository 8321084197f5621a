#include <iterator>

#include "resources/program_resources.h"
#include "resources/resource_ids.h"

// The main window's keys. A character entry matches one exact character, so each letter
// key is listed in both cases and works with Caps Lock on as well.

namespace {

constexpr IAcceleratorEntry key(unsigned character, unsigned modifiers, unsigned long command) {
    return {IAcceleratorKind::character, character, modifiers, command};
}

constexpr IAcceleratorEntry keys[] = {
    key('p', altKey, cmdPrint),
    key('P', altKey, cmdPrint),
    key('r', altKey, cmdReload),
    key('R', altKey, cmdReload),
    key('r', ctrlKey, cmdReloadRaw),
    key('R', ctrlKey, cmdReloadRaw),
    key('s', altKey, cmdSaveAs),
    key('S', altKey, cmdSaveAs),
    key('s', ctrlKey, cmdSaveNoPrompt),
    key('S', ctrlKey, cmdSaveNoPrompt),
    key('f', altKey, cmdOpenFile),
    key('F', altKey, cmdOpenFile),
    key('a', altKey, cmdAbout),
    key('A', altKey, cmdAbout),
    key('x', altKey, cmdExit),
    key('X', altKey, cmdExit),
    {IAcceleratorKind::virtualKey, vkF3, noModifier, cmdExit},
    key('w', altKey, cmdExitToWordProcessor),
    key('W', altKey, cmdExitToWordProcessor),
    key('u', altKey, cmdUndo),
    key('U', altKey, cmdUndo),
    key('/', ctrlKey, cmdSelectAll),
    key('\\', ctrlKey, cmdCtrlBackslash),
    key('P', ctrlKey, cmdConversionNote),
    key('p', ctrlKey, cmdConversionNote),
};

}  // namespace

const IAcceleratorTableResource mainAcceleratorTable = {mainWindowResource, keys, std::size(keys)};
