// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private side of the night look: how a widget knows it is shown at
// night, and pictures turned into shades of red.
#pragma once
#include <QImage>
#include <QPixmap>

class QAbstractButton;
class QGraphicsEffect;
class QIcon;
class QLabel;
class QWidget;

namespace tk::detail {

// Kept on each widget the night look changed, so that the day comes back
// exactly and nothing outlives the widget.
inline constexpr const char* kNightWindow = "tkNightWindow";
inline constexpr const char* kDayPalette = "tkDayPalette";
inline constexpr const char* kDayOwnPalette = "tkDayOwnPalette";
inline constexpr const char* kDayPicture = "tkDayPicture";
inline constexpr const char* kDayIcon = "tkDayIcon";
inline constexpr const char* kOwnDarkDrawing = "tkOwnDarkDrawing";
// On a picture label whose picture is a drawing for a light window.
inline constexpr const char* kDrawingPicture = "tkDrawingPicture";

// True when the window holding `widget` wears the night look.
bool NightShown(const QWidget* widget);
// The picture in shades of red (see tk::NightShade); alpha kept.
QImage NightImage(const QImage& image, bool turnedOver);
// Shows `pixmap` on a picture label, in red when the label is shown at night
// (its day picture kept for the morning).
void SetLabelPicture(QLabel* label, const QPixmap& pixmap);
// The same for a button's icon.
void SetButtonIcon(QAbstractButton* button, const QIcon& icon);
// The effect that shows a self-painted dark drawing in lifted reds
// (tk::NightShadeLifted), and whether an effect is one.
QGraphicsEffect* NewLiftedRed(QWidget* widget);
bool IsLiftedRed(const QGraphicsEffect* effect);

}  // namespace tk::detail
