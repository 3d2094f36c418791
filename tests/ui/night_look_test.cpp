// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under the night-vision switch, seen as the red filter shows
// it (green and blue of the grab zeroed): every form field's text stands out
// from its background, windows opened meanwhile wear the same look, and the
// day comes back pixel for pixel. A right click on the switch sets the red
// filter's brightness in its settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/app/app_fixture.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/night_palette.h"
#include "ui/help_ids.h"
#include "ui/programmes_ids.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

QImage RedOnly(QImage image) {
  image = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb(qRed(line[x]), 0, 0);
  }
  return image;
}

// Inside a field (its frame left out): the red of its background (the most
// common one) and how many pixels stand 4.5:1 apart from it, which only text
// does there.
struct FieldLook {
  int background = 0;
  int brightestInk = 0;
  int inkPixels = 0;
};

FieldLook Look(const QImage& redOnly, QWidget* window, QWidget* field) {
  const qreal ratio = redOnly.devicePixelRatio();
  const QPoint at = field->mapTo(window, QPoint(0, 0));
  const QRect inside(QPoint(static_cast<int>((at.x() + 4) * ratio), static_cast<int>((at.y() + 4) * ratio)),
                     QPoint(static_cast<int>((at.x() + field->width() - 5) * ratio),
                            static_cast<int>((at.y() + field->height() - 5) * ratio)));
  std::map<int, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[qRed(redOnly.pixel(x, y))];
  FieldLook look;
  int most = 0;
  for (auto [red, count] : counts) {
    if (count > most) {
      most = count;
      look.background = red;
    }
  }
  for (auto [red, count] : counts) {
    if (tk::RedContrast(tk::Rgb(red, 0, 0), tk::Rgb(look.background, 0, 0)) < 4.5) continue;
    look.inkPixels += count;
    look.brightestInk = std::max(look.brightestInk, red);
  }
  return look;
}

class NightLook : public apptest::StartedShell {
 protected:
  QWidget* Main() const { return tk::detail::WindowWidgetOf(WindowMain.id); }
  void Switch(int state) { ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, state, tk::TypeChange)); }
};

TEST_F(NightLook, EveryFieldStaysReadableInRedAloneAndTheDayComesBackPixelForPixel) {
  apptest::FillForm("Jupiter WM");
  QWidget* main = Main();
  ASSERT_NE(main, nullptr);
  const QImage day = main->grab().toImage();

  // The day form is what the filter made unreadable: the check sees that.
  const FieldLook dayName = Look(RedOnly(day), main, tk::detail::ControlWidget(FieldName.id));
  EXPECT_EQ(dayName.inkPixels, 0) << "the day's name field already showed text in red alone (background red "
                                  << dayName.background << ")";

  Switch(1);
  const QImage shown = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int coloured = 0;
  QPoint first;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (qGreen(shown.pixel(x, y)) > 40 || qBlue(shown.pixel(x, y)) > 40) {
        if (coloured++ == 0) first = QPoint(x, y);
      }
  // Any control left in its day colours would show hundreds; the style's
  // blended corners of the list header show a few.
  EXPECT_LT(coloured, shown.width() * shown.height() / 10000) << "pixels with green or blue at night, the first at (" << first.x() << ", " << first.y()
                         << ") #" << std::hex << (shown.pixel(first) & 0xFFFFFF) << std::dec << " of " << coloured;
  const QImage night = RedOnly(shown);
  for (const tk::Control field : SheetFields) {
    QWidget* widget = tk::detail::ControlWidget(field.id);
    ASSERT_NE(widget, nullptr) << tk::ControlName(field);
    const FieldLook look = Look(night, main, widget);
    EXPECT_GE(look.inkPixels, 10) << tk::ControlName(field) << ": no text 4.5:1 apart from its background (red "
                                  << look.background << ", brightest red " << look.brightestInk << ")";
    EXPECT_LE(look.background, 60) << tk::ControlName(field) << ": background not dark (red " << look.background
                                   << ")";
  }

  Switch(0);
  const QImage after = main->grab().toImage();
  ASSERT_EQ(after.size(), day.size());
  int differing = 0;
  for (int y = 0; y < day.height(); ++y)
    for (int x = 0; x < day.width(); ++x) differing += day.pixel(x, y) != after.pixel(x, y);
  EXPECT_EQ(differing, 0) << "pixels not as before the night";
}

TEST_F(NightLook, AWindowOpenedAtNightWearsTheNightLookUntilMorning) {
  Switch(1);
  ui::HandleEvent(program->window, MenuEvent(ItemHelp));
  QWidget* help = tk::detail::WindowWidgetOf(WindowHelp.id);
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->isVisible());
  const QImage night = RedOnly(help->grab().toImage());
  const tk::NightColors colours = tk::NightPalette();
  EXPECT_EQ(help->palette().color(QPalette::Window), QColor(tk::Red(colours.window), 0, 0));
  EXPECT_EQ(help->palette().color(QPalette::Text), QColor(tk::Red(colours.text), 0, 0));
  // Dark on the whole: most of a night window is background.
  long long sum = 0;
  for (int y = 0; y < night.height(); ++y)
    for (int x = 0; x < night.width(); ++x) sum += qRed(night.pixel(x, y));
  EXPECT_LT(sum / (static_cast<long long>(night.width()) * night.height()), 80) << "the help window glows at night";

  Switch(0);
  EXPECT_EQ(help->palette(), QApplication::palette(help)) << "the help window kept a night colour";
}

// The form colours a field while the night look is on (the toolkit takes the
// widget's palette, changes one role and sets it back): the night look stays,
// and the colour is the field's once the day comes back.
TEST_F(NightLook, AColourGivenAtNightIsTheFieldsByDay) {
  QWidget* field = tk::detail::ControlWidget(FieldName.id);
  ASSERT_NE(field, nullptr);
  const QPalette day = field->palette();
  Switch(1);
  tk::SetControlColor(FieldName, tk::ColorFront, tk::Rgb(0, 128, 0));
  const tk::NightColors colours = tk::NightPalette();
  EXPECT_EQ(field->palette().color(QPalette::Text), QColor(tk::Red(colours.text), 0, 0))
      << "the colour given at night showed at night";
  Switch(0);
  EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 128, 0)) << "the colour given at night was lost";
  for (auto role : {QPalette::Base, QPalette::Window, QPalette::Highlight, QPalette::HighlightedText}) {
    EXPECT_EQ(field->palette().color(role), day.color(role)) << "role " << role << " kept a night colour";
  }
}

// The photo's placeholder, a drawing for the day's light form, must not be
// the brightest thing of the night window: its ground goes dark.
TEST_F(NightLook, ThePhotoPlaceholderDoesNotGlow) {
  Switch(1);
  QWidget* photo = tk::detail::ControlWidget(ImagePhoto.id);
  ASSERT_NE(photo, nullptr);
  const QImage shown = RedOnly(photo->grab().toImage());
  long long sum = 0;
  int bright = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const int red = qRed(shown.pixel(x, y));
      sum += red;
      bright += red > 128;
    }
  const long long pixels = static_cast<long long>(shown.width()) * shown.height();
  ASSERT_GT(pixels, 0);
  EXPECT_LT(sum / pixels, 60) << "the placeholder's mean red at night";
  EXPECT_LT(bright, pixels / 4) << "pixels of the placeholder brighter than red 128, of " << pixels;
}

// Red levels of a button's face (its most common red) and how many of its
// pixels stand 4.5:1 from it: its text.
FieldLook ButtonLook(QWidget* button) {
  const QImage shown = RedOnly(button->grab().toImage());
  std::map<int, int> counts;
  for (int y = 3; y < shown.height() - 3; ++y)
    for (int x = 3; x < shown.width() - 3; ++x) ++counts[qRed(shown.pixel(x, y))];
  FieldLook look;
  int most = 0;
  for (auto [red, count] : counts)
    if (count > most) {
      most = count;
      look.background = red;
    }
  for (auto [red, count] : counts) {
    if (tk::RedContrast(tk::Rgb(red, 0, 0), tk::Rgb(look.background, 0, 0)) < 4.5) continue;
    look.inkPixels += count;
    look.brightestInk = std::max(look.brightestInk, red);
  }
  return look;
}

// The darkest grey inside a button: its text's ink by day.
int DarkestInk(QWidget* button) {
  const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int darkest = 255;
  for (int y = 3; y < shown.height() - 3; ++y)
    for (int x = 3; x < shown.width() - 3; ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
  return darkest;
}

// The filter and order in force are told from the others at night (in red
// alone) and by day they do not look disabled.
TEST_F(NightLook, TheProgrammesChoicesInForceShowByDayAndAtNight) {
  ui::HandleEvent(program->window, MenuEvent(ItemProgrammes));
  ASSERT_TRUE(tk::IsWindow(WindowProgrammes));
  const auto click = [this](tk::Control button) { ui::HandleEvent(program->window, ControlEvent(button, 0)); };
  struct Pair {
    const char* name;
    tk::Control chosen, other;
  };
  const Pair pairs[] = {{"« observés »", ButtonProgrammeObserved, ButtonProgrammeAll},
                        {"« constellation »", ButtonProgrammeByConstellation, ButtonProgrammeByNumber}};
  for (const Pair& p : pairs) {
    QWidget* button = tk::detail::ControlWidget(p.chosen.id);
    ASSERT_NE(button, nullptr) << p.name;
    click(p.other);
    const int plainInk = DarkestInk(button);
    click(p.chosen);
    EXPECT_TRUE(button->isEnabled()) << p.name << " in force is disabled";
    EXPECT_LE(DarkestInk(button), plainInk + 20)
        << p.name << " in force has greyed text by day (darkest " << DarkestInk(button) << ", else " << plainInk << ")";
  }
  Switch(1);
  for (const Pair& p : pairs) {
    QWidget* button = tk::detail::ControlWidget(p.chosen.id);
    click(p.other);
    const FieldLook plain = ButtonLook(button);
    click(p.chosen);
    const FieldLook chosen = ButtonLook(button);
    EXPECT_GE(plain.inkPixels, 10) << p.name << ": no text 4.5:1 from its face at night";
    EXPECT_GE(chosen.inkPixels, 10) << p.name << " in force: no text 4.5:1 from its face at night";
    // The same button, in force or not, must differ where the eye looks: its text.
    EXPECT_GE(chosen.inkPixels * 100, plain.inkPixels * 115)
        << p.name << " looks the same in force (" << chosen.inkPixels << " pixels of text) as not ("
        << plain.inkPixels << ")";
  }
}

class RedFilterBrightness : public apptest::StartedShell {
 protected:
  void SetUp() override {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) saved_ = config;
    setenv("XDG_CONFIG_HOME", (directory.path() / "config").c_str(), 1);
    apptest::StartedShell::SetUp();
  }
  void TearDown() override {
    if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    apptest::StartedShell::TearDown();
  }
  std::string Settings() const {
    std::ifstream in(directory.path() / "config/orvenne/carmelle.conf");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void RightClick() {
    ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, tk::kCanvasEventData, tk::TypeRightClick));
  }
  std::optional<std::string> saved_;
};

TEST_F(RedFilterBrightness, ARightClickOnTheSwitchAsksAndKeepsItInTheFiltersSettings) {
  dialogs.QueueNumber(35);
  RightClick();
  ASSERT_EQ(dialogs.numberRequests.size(), 1u);
  const auto& asked = dialogs.numberRequests[0];
  EXPECT_EQ(asked.title, "Luminosité du filtre rouge");
  EXPECT_EQ(asked.value, 60) << "not the filter's default";
  EXPECT_EQ(asked.minimum, 10);
  EXPECT_EQ(asked.maximum, 100);
  EXPECT_EQ(asked.unit, " %");
  EXPECT_EQ(Settings(), "luminosite=35\n");
  EXPECT_TRUE(programs.runs.empty()) << "a right click started the filter";

  // The next time starts from the value kept; a cancel keeps it.
  dialogs.QueueNumber(std::nullopt);
  RightClick();
  ASSERT_EQ(dialogs.numberRequests.size(), 2u);
  EXPECT_EQ(dialogs.numberRequests[1].value, 35);
  EXPECT_EQ(Settings(), "luminosite=35\n");

  std::ofstream(directory.path() / "config/orvenne/carmelle.conf") << "# à moi\nluminosite=5\n";
  dialogs.QueueNumber(80);
  RightClick();
  ASSERT_EQ(dialogs.numberRequests.size(), 3u);
  EXPECT_EQ(dialogs.numberRequests[2].value, 10) << "a value below the dialog's range was not brought into it";
  EXPECT_EQ(Settings(), "# à moi\nluminosite=80\n");
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
