#pragma once

class IWindow;

// Xpoint, Ypoint, Xsize and Ysize take the frame's present lower-left corner and size.
void storeFrameGeometry(const IWindow& frame);
