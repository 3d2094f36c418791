// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private side of the night look: how a widget knows it is shown at
// night, and pictures turned into shades of red.
#pragma once
#include <QImage>
#include <QPixmap>

class QAbstractButton;
class QIcon;
class QLabel;
class QWidget;

namespace tk::detail {

// True when the window holding `widget` wears the night look.
bool NightShown(const QWidget* widget);
// The picture in shades of red (see tk::NightShade); alpha kept.
QImage NightImage(const QImage& image, bool turnedOver);
// Shows `pixmap` on a picture label, in red when the label is shown at night
// (its day picture kept for the morning).
void SetLabelPicture(QLabel* label, const QPixmap& pixmap);
// The same for a button's icon.
void SetButtonIcon(QAbstractButton* button, const QIcon& icon);

}  // namespace tk::detail
