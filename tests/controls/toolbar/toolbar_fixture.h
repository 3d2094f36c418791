// SPDX-License-Identifier: GPL-3.0-or-later
// Shared fixture of the toolbar suites: fresh toolbars and window per test,
// plain-colour icons, canvas events raised as the toolkit raises them, and the
// clicks the toolbar posted.
#pragma once
#include <gtest/gtest.h>

#include <QCursor>

#include <string>
#include <vector>

#include "controls/toolbar/toolbar.h"
#include "controls/toolbar/toolbar_record.h"
#include "tests/support/pixels.h"
#include "toolkit/toolkit.h"

namespace toolbar::test {

constexpr tk::Color kWhite = tk::Rgb(255, 255, 255);
constexpr tk::Color kBlack = tk::Rgb(0, 0, 0);
constexpr tk::Color kBlue = tk::Rgb(0, 0, 255);
constexpr tk::Color kRed = tk::Rgb(255, 0, 0);
constexpr tk::Color kGreen = tk::Rgb(0, 255, 0);
constexpr tk::Color kBorder = tk::Rgb(200, 30, 30);
constexpr int kToolbar = 30;

class ToolbarTest : public ::testing::Test {
 protected:
  Toolbars toolbars;

  void SetUp() override {
    // A window opening under the pointer hears of it (a move), as on the
    // desktop; these suites move the pointer themselves, so it rests away.
    QCursor::setPos(QPoint(5000, 5000));
    tk::SetScaleFactors(1.0, 1.0);
    tk::ClearQueue();
    toolbars.Paints() = {};
  }

  void TearDown() override {
    for (int image : images_) tk::FreeImage(tk::Image{image});
    for (int window : windows_) tk::CloseWindow(tk::Window{window});
    tk::ProcessPending();
    tk::SetScaleFactors(1.0, 1.0);
    tk::ClearQueue();
  }

  int OpenTestWindow(int width = 600, int height = 200, int number = 50) {
    const tk::Window window = tk::OpenWindow(tk::Window{number}, 0, 0, width, height, "toolbar", tk::WindowSystemMenu);
    EXPECT_NE(window, tk::Window{0});
    windows_.push_back(window.id);
    return window.id;
  }

  // A plain square icon, so that the icon's place can be read from the pixels;
  // number -1 takes a fresh one.
  int MakeIcon(tk::Color color, int number = -1, int width = 32, int height = -1) {
    const std::optional<tk::Image> wanted = number < 0 ? std::nullopt : std::optional<tk::Image>(tk::Image{number});
    const tk::Image image = tk::CreateImage(wanted, width, height < 0 ? width : height, color, 255);
    EXPECT_NE(image, tk::Image{0});
    images_.push_back(image.id);
    return image.id;
  }

  // A toolbar in a fresh window with colours that tell every part apart.
  int MakeToolbar(int flags, int windowWidth = 600) {
    window_ = OpenTestWindow(windowWidth);
    const std::int64_t made =
        toolbars.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, flags, window_);
    EXPECT_EQ(made, kToolbar);
    toolbars.ToolbarSetColor(kToolbar, ToolbarColorBack, kWhite);
    toolbars.ToolbarSetColor(kToolbar, ToolbarColorText, kBlack);
    toolbars.ToolbarSetColor(kToolbar, ToolbarColorHighlight, kBlue);
    toolbars.ToolbarSetColor(kToolbar, ToolbarColorSeparator, kBlack);
    toolbars.ToolbarSetColor(kToolbar, ToolbarColorBorder, kBorder);
    return kToolbar;
  }

  const ToolbarRecord& Rec(std::int64_t toolbar = kToolbar) {
    const ToolbarRecord* rec = toolbars.FindToolbar(toolbar);
    if (rec == nullptr) {
      ADD_FAILURE() << "toolbar " << toolbar << " is not registered";
      static const ToolbarRecord empty;
      return empty;
    }
    return *rec;
  }
  const ToolbarItem& Item(std::int64_t index, std::int64_t toolbar = kToolbar) {
    return Rec(toolbar).items.at(static_cast<std::size_t>(index));
  }

  static tk::Color Px(int x, int y, int canvas = kToolbar) { return tk::CanvasPixel(tk::Control{canvas}, x, y); }

  // The width of a text in the toolbar's caption font.
  static int CaptionWidth(const std::string& text, tk::Handle font = 0, int canvas = kToolbar) {
    if (!tk::StartDrawingCanvas(tk::Control{canvas})) return -1;
    tk::DrawingFont(font);
    const int width = tk::TextWidth(text);
    tk::StopDrawing();
    return width;
  }

  static int CaptionHeight(const std::string& text, tk::Handle font = 0, int canvas = kToolbar) {
    if (!tk::StartDrawingCanvas(tk::Control{canvas})) return -1;
    tk::DrawingFont(font);
    const int height = tk::TextHeight(text);
    tk::StopDrawing();
    return height;
  }

  // Builds a text exactly `target` pixels wide in the given font: wide letters
  // first, then narrow ones, trying several fillers. Empty when none fits.
  static std::string CaptionOfWidth(int target, tk::Handle font = 0, int canvas = kToolbar) {
    if (!tk::StartDrawingCanvas(tk::Control{canvas})) return {};
    tk::DrawingFont(font);
    std::string found;
    const std::string wides = "WMHo";
    const std::string narrows = "il.r|tfj";
    for (char wide : wides) {
      for (char narrow : narrows) {
        for (int n = 0; n < 40 && found.empty(); ++n) {
          std::string text(static_cast<std::size_t>(n), wide);
          if (tk::TextWidth(text) > target) break;
          for (int m = 0; m < 80; ++m) {
            const int width = tk::TextWidth(text);
            if (width == target && !text.empty()) {
              found = text;
              break;
            }
            if (width > target) break;
            text += narrow;
          }
        }
        if (!found.empty()) break;
      }
      if (!found.empty()) break;
    }
    tk::StopDrawing();
    return found;
  }

  // Canvas events exactly as the toolkit generates them for the canvas.
  static void Raise(int type, int x, int y, int canvas = kToolbar) {
    tk::Event event;
    event.kind = tk::EventControl;
    event.window = tk::ControlWindow(tk::Control{canvas});
    event.object = canvas;
    event.type = type;
    event.data = tk::kCanvasEventData;
    event.x = x;
    event.y = y;
    tk::RaiseEvent(event);
  }
  static void Move(int x, int y) { Raise(tk::TypeMouseMove, x, y); }
  static void Down(int x, int y) { Raise(tk::TypeLeftButtonDown, x, y); }
  static void Up(int x, int y) { Raise(tk::TypeLeftButtonUp, x, y); }
  static void Leave() { Raise(tk::TypeMouseLeave, 0, 0); }

  // Drains the queue and keeps what the toolbar posted (type ToolbarEventButton).
  static std::vector<tk::Event> Posted() {
    std::vector<tk::Event> posted;
    tk::Event event;
    while (tk::PollEvent(event)) {
      if (event.type == ToolbarEventButton) posted.push_back(event);
    }
    return posted;
  }

  int window_ = 0;

 private:
  std::vector<int> windows_;
  std::vector<int> images_;
};

}  // namespace toolbar::test
