#include <array>
#include <iterator>

#include "resources/program_resources.h"
#include "resources/resource_ids.h"

// The two small dialogs of the Filename Settings menu: one entry field under its label,
// and OK and Cancel below. They are the same control for control but for the label's
// text. The tab order is the order of the controls: OK, Cancel, the entry field.

namespace {

constexpr unsigned buttonStyle = controlVisible | tabStop;

constexpr std::array<IDialogControlResource, 4> oneValueControls(const char* label) {
    return {{
        {IDialogControlKind::pushButton, dlgOk, "OK", {6, 4, 40, 14}, buttonStyle | defaultButton},
        {IDialogControlKind::pushButton, dlgCancel, "Cancel", {49, 4, 40, 14}, buttonStyle},
        {IDialogControlKind::staticText, dlgLabel, label, {8, 62, 109, 8}, controlVisible},
        {IDialogControlKind::entryField,
         dlgEntryField,
         "",
         {8, 44, 114, 8},
         controlVisible | tabStop | entryMargin},
    }};
}

constexpr auto directoryControls = oneValueControls("Default Directory:");
constexpr auto extentControls = oneValueControls("Default Extent:");

constexpr unsigned frameStyle = dialogTitleBar | dialogSystemMenu;

constexpr IDialogResource dialogs[] = {
    {dlgDefaultDirectory,
     "Default Directory Dialog",
     {17, 22, 137, 84},
     frameStyle,
     directoryControls.data(),
     directoryControls.size()},
    {dlgDefaultExtent,
     "Default File Extent Dialog",
     {17, 22, 137, 84},
     frameStyle,
     extentControls.data(),
     extentControls.size()},
};

}  // namespace

const IDialogResource* const dialogTemplates = dialogs;
const std::size_t dialogTemplateCount = std::size(dialogs);
