#include "app/globals.h"
#include "app/main_window.h"
#include "app/settings_keys.h"
#include "app/settings_profile.h"
#include "app/stored_frame_geometry.h"
#include "platform/base/iexception.h"
#include "platform/profile/iprofile.h"
#include "platform/ui/icolor.h"
#include "platform/ui/ifont.h"

namespace {

int integer(const IProfile& profile, const char* key) {
    return static_cast<int>(profile.integerWithKey(key));
}

// Only bits 0 to 23 hold the colour.
IColor colour(const IProfile& profile, const char* key) {
    return IColor::fromRGBLong(static_cast<unsigned long>(profile.integerWithKey(key)));
}

// An empty stored value leaves the variable as it is.
void takeUnlessEmpty(IString& variable, const IString& value) {
    if (!value.isEmpty())
        variable = value;
}

IFont storedFont(const IProfile& profile, const char* faceKey, const char* sizeKey) {
    const IString face = profile.elementWithKey(faceKey).subString(1, kMostFaceNameCharacters);
    return IFont(face, static_cast<unsigned long>(profile.integerWithKey(sizeKey)));
}

// Every value is applied right after its read, so a failure keeps what came before it.
void readSettings(MainWindow& frame) {
    IProfile profile(profilePath);
    profile.setDefaultApplicationName(kSettingsApplication);
    for (const FlagKey& option : loadedOptionFlags) *option.flag = integer(profile, option.key);

    const IString saveDirectory = profile.elementWithKey("Default");
    UseSaveDir = integer(profile, "UseSaveDir");
    takeUnlessEmpty(Default, saveDirectory);
    const IString loadDirectory = profile.elementWithKey("LoadDefault");
    UseLoadDir = integer(profile, "UseLoadDir");
    takeUnlessEmpty(LoadDefault, loadDirectory);
    takeUnlessEmpty(Extent, profile.elementWithKey("Extent"));

    // Applied by the caller, once loading is over.
    Xsize = integer(profile, "Xsize");
    Ysize = integer(profile, "Ysize");
    Xpoint = integer(profile, "Xpoint");
    Ypoint = integer(profile, "Ypoint");

    frame.view.setFont(storedFont(profile, "FontFace", "FontSize"));
    frame.menuBar.setFont(storedFont(profile, "mFontFace", "mFontSize"));

    frame.view.setForegroundColor(colour(profile, "Fcolor"));
    frame.view.setBackgroundColor(colour(profile, "Bcolor"));
    frame.menuBar.setHiliteBackgroundColor(colour(profile, "mhBcolor"));
    frame.menuBar.setHiliteForegroundColor(colour(profile, "mhFcolor"));
    frame.menuBar.setDisabledBackgroundColor(colour(profile, "mdBcolor"));
    frame.menuBar.setDisabledForegroundColor(colour(profile, "mdFcolor"));
    frame.menuBar.setBackgroundColor(colour(profile, "mBcolor"));
    frame.menuBar.setForegroundColor(colour(profile, "mFcolor"));
}

// Makes the profile complete with the present values, the frame's own geometry among
// them, so that the frame stays where it is.
void repairProfile(MainWindow& frame) {
    storeFrameGeometry(frame);
    AddUrl = 0;
    UseUnderscore = 1;
    saveSettings(frame);
    try {
        readSettings(frame);
    } catch (const IException&) {
        // Silent: the save has reported whatever kept the profile from being written.
    }
}

}  // namespace

void loadSettings(MainWindow& frame) {
    try {
        readSettings(frame);
        return;
    } catch (const IException&) {
    }
    repairProfile(frame);
}
