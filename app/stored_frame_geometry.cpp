/*
 * Narrows the frame's position and size to the int globals that saveSettings writes to the profile
 * right afterwards.
 */
#include "app/stored_frame_geometry.h"

#include "app/globals.h"
#include "platform/ui/iwindow.h"

void storeFrameGeometry(const IWindow& frame) {
    const IPoint position = frame.position();
    const ISize size = frame.size();
    Xpoint = static_cast<int>(position.x());
    Ypoint = static_cast<int>(position.y());
    Xsize = static_cast<int>(size.width());
    Ysize = static_cast<int>(size.height());
}
