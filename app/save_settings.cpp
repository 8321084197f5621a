/*
 * Writes the present settings to the profile at profilePath and tells the user when that fails.
 * saveSettings opens the profile and sets the application name, then writeSettings puts the values
 * in one after another, some from global variables and some read straight from the view and the
 * menu bar. An IException from any of these steps ends the writing at that point and goes to
 * reportFailedSave, so the keys that would have followed are not written.
 */
#include "app/globals.h"
#include "app/main_window.h"
#include "app/settings_keys.h"
#include "app/settings_profile.h"
#include "app/stored_frame_geometry.h"
#include "platform/base/iexception.h"
#include "platform/profile/iprofile.h"
#include "platform/ui/dos_beep.h"
#include "platform/ui/ifont.h"
#include "platform/ui/imessage_box.h"

namespace {

constexpr unsigned long kToneFrequency = 750;  // Hz
constexpr unsigned long kToneDuration = 500;   // ms

// Brings a colour to long, the type in which the flags and the geometry are handed to the profile
// too.
long stored(const IColor& color) {
    return static_cast<long>(color.asRGBLong());
}

void writeFont(IProfile& profile, const char* faceKey, const char* sizeKey, const IWindow& window) {
    const IFont font(&window);
    profile.addOrReplaceElementWithKey(faceKey, font.name());
    profile.addOrReplaceElementWithKey(sizeKey, static_cast<long>(font.pointSize()));
}

void writeSettings(IProfile& profile, MainWindow& frame) {
    for (const FlagKey& option : savedOptionFlags)
        profile.addOrReplaceElementWithKey(option.key, long{*option.flag});
    // Must come before the next four lines: it refreshes the globals they write, which would
    // otherwise still hold the geometry from the last time it was stored.
    storeFrameGeometry(frame);
    profile.addOrReplaceElementWithKey("Xpoint", long{Xpoint});
    profile.addOrReplaceElementWithKey("Ypoint", long{Ypoint});
    profile.addOrReplaceElementWithKey("Xsize", long{Xsize});
    profile.addOrReplaceElementWithKey("Ysize", long{Ysize});
    profile.addOrReplaceElementWithKey("UseSaveDir", long{UseSaveDir});
    profile.addOrReplaceElementWithKey("Default", Default);
    profile.addOrReplaceElementWithKey("UseLoadDir", long{UseLoadDir});
    profile.addOrReplaceElementWithKey("LoadDefault", LoadDefault);
    profile.addOrReplaceElementWithKey("Extent", Extent);
    writeFont(profile, "FontFace", "FontSize", frame.view);
    writeFont(profile, "mFontFace", "mFontSize", frame.menuBar);
    profile.addOrReplaceElementWithKey("Bcolor", stored(frame.view.backgroundColor()));
    profile.addOrReplaceElementWithKey("Fcolor", stored(frame.view.foregroundColor()));
    profile.addOrReplaceElementWithKey("mhBcolor", stored(frame.menuBar.hiliteBackgroundColor()));
    profile.addOrReplaceElementWithKey("mhFcolor", stored(frame.menuBar.hiliteForegroundColor()));
    profile.addOrReplaceElementWithKey("mdBcolor", stored(frame.menuBar.disabledBackgroundColor()));
    profile.addOrReplaceElementWithKey("mdFcolor", stored(frame.menuBar.disabledForegroundColor()));
    profile.addOrReplaceElementWithKey("mBcolor", stored(frame.menuBar.backgroundColor()));
    profile.addOrReplaceElementWithKey("mFcolor", stored(frame.menuBar.foregroundColor()));
}

// The box has no title of its own: it shows the frame's. Its answer changes nothing.
void reportFailedSave(MainWindow& frame, const IException& exception) {
    DosBeep(kToneFrequency, kToneDuration);
    IMessageBox box(&frame);
    box.show(exception, 0);
}

}  // namespace

void saveSettings(MainWindow& frame) {
    try {
        IProfile profile(profilePath);
        // The writes pass only a key and a value; this name decides which application they are
        // filed under, so it has to be set first.
        profile.setDefaultApplicationName(kSettingsApplication);
        writeSettings(profile, frame);
    } catch (const IException& exception) {
        reportFailedSave(frame, exception);
    }
}
