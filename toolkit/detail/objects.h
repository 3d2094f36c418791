// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private access to the numbered images and fonts behind their handles.
#pragma once
#include <QFont>
#include <QImage>

#include "toolkit/types.h"

namespace tk::detail {

// The image of a number (ARGB32 premultiplied), nullptr when none.
QImage* ImageObject(int image);
// Whether the image was marked as a drawing (tk::MarkImageAsDrawing).
bool IsDrawing(int image);
// The font behind a handle; the default font for 0 or a handle no longer valid.
const QFont& FontOf(Handle font);
// Whether a handle names a loaded font or the default font.
bool IsFontHandle(Handle font);
// Ends an open drawing on this image before the image changes or goes.
void ForgetDrawingTarget(const QImage* target);
// The screen's vertical dots per inch used for point sizes.
double ScreenDpiY();
// Multiplies the application's font by factor and makes the default font that
// font again (1.0 only re-reads it).
void ScaleDefaultFont(double factor);

}  // namespace tk::detail
