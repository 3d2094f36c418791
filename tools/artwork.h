// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the generator draws, one function each, at their stored sizes.
#pragma once
#include <QImage>

namespace artwork {

QImage MakeSplash();        // 645 x 405
QImage MakeClock();         // 20 x 19
QImage MakeNoPhoto();       // 315 x 290
QImage MakeNewIcon();       // 32 x 32 from here to the moon
QImage MakeSaveIcon();
QImage MakeSheetFormIcon();
QImage MakeHelpIcon();
QImage MakeAboutIcon();
QImage MakeQuitIcon();
QImage MakeDeleteIcon();
QImage MakeUpdateIcon();
QImage MakeMoonIcon();
QImage MakeBanner();        // 476 x 130
QImage MakeSwitchOn();      // 16 x 16
QImage MakeSwitchOff();     // 16 x 16
QImage MakeAppIcon(int size);  // size x size, for the desktop's icon theme

// The sizes the program's icon is drawn at, as the hicolor theme names them.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace artwork
