// SPDX-License-Identifier: GPL-3.0-or-later
// make_artwork OUTPUT_DIR [ICON_DIR]: draws every picture embedded in the
// program and writes them as PNG files; with ICON_DIR, also the program's
// desktop icon at every size, as org.orvenne.Orvenne-SIZE.png. The drawing uses
// fixed seeds, so a second run writes the same files again; the results are
// kept under resources/pictures/ and packaging/icons/.
#include "artwork.h"
#include "artwork_common.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [ICON_DIR]\n", argv[0]);
    return 2;
  }
  // Fonts need an application object; no screen is ever used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const struct {
    const char* name;
    std::function<QImage()> make;
  } pictures[] = {
      {"splash.png", artwork::MakeSplash},       {"clock.png", artwork::MakeClock},
      {"nophoto.png", artwork::MakeNoPhoto},     {"new.png", artwork::MakeNewIcon},
      {"save.png", artwork::MakeSaveIcon},       {"sheetform.png", artwork::MakeSheetFormIcon},
      {"help.png", artwork::MakeHelpIcon},       {"about.png", artwork::MakeAboutIcon},
      {"quit.png", artwork::MakeQuitIcon},       {"delete.png", artwork::MakeDeleteIcon},
      {"update.png", artwork::MakeUpdateIcon},   {"moon.png", artwork::MakeMoonIcon},
      {"banner.png", artwork::MakeBanner},       {"switch_on.png", artwork::MakeSwitchOn},
      {"switch_off.png", artwork::MakeSwitchOff},
  };
  bool ok = true;
  for (const auto& picture : pictures) ok = artwork::SavePng(picture.make(), dir, picture.name) && ok;
  if (argc == 3) {
    const QString icons = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(icons)) {
      std::fprintf(stderr, "cannot create %s\n", argv[2]);
      return 1;
    }
    for (const int size : artwork::kAppIconSizes) {
      ok = artwork::SavePng(artwork::MakeAppIcon(size), icons, QString("org.orvenne.Orvenne-%1.png").arg(size)) && ok;
    }
  }
  return ok ? 0 : 1;
}
