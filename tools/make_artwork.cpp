// make_artwork OUTPUT_DIR: draws every picture embedded in the program and writes
// them as PNG files. The drawing uses fixed seeds, so a second run writes the
// same files again; the results are kept under resources/pictures/.
#include "artwork.h"
#include "artwork_common.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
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
  return ok ? 0 : 1;
}
