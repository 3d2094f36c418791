// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of a switch: track, knob, separator, glyph or label, outline.
#include "controls/switch/switch.h"
#include "common/rounding.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/images.h"

namespace switchctl {

namespace {

// Pixel sizes here are ints; the rounding itself is the shared one.
int RoundInt(double v) { return static_cast<int>(common::RoundHalfEven(v)); }

// Draws a switch from its record in layers, from the track up to the outline. The canvas's logical
// size is turned into device pixels, where anything below 1 becomes 0, and its halves give the
// knob its width and its two positions. SwitchRepaint writes only knobWidth back to the record, so
// callers change the record or the control first and repaint afterwards.
int DeviceX(int logical) { return logical < 1 ? 0 : RoundInt(tk::ScaledX(logical)); }
int DeviceY(int logical) { return logical < 1 ? 0 : RoundInt(tk::ScaledY(logical)); }

}  // namespace

void SwitchRepaint(SwitchRecord& record) {
  const tk::Control control{static_cast<int>(record.control)};
  const int W = DeviceX(tk::ControlWidth(control));
  const int H = DeviceY(tk::ControlHeight(control));
  // Integer halves: with W = 61 the knob is 30 wide and, when on, covers columns 30 to 59, leaving
  // column 60 to the track and the outline.
  const int knobWidth = W / 2;
  record.knobWidth = knobWidth;

  // StopDrawing pairs only with a successful start, hence the plain return. knobWidth is already
  // up to date by then.
  if (!tk::StartDrawingCanvas(control)) return;

  const bool on = record.state != 0;
  tk::Color label = record.textColor;
  // Three parts background to one part frame: channels of 240 and 160 give 180 + 40 = 220.
  tk::Color track = BlendColor(record.backgroundColor, record.frameColor, 75);
  const tk::Color knob = record.knobColor;
  const tk::Color edge = record.frameColor;
  const tk::Color stateColor = on ? record.onColor : record.offColor;
  if (record.flags & SwitchColorText) label = stateColor;
  // Here the state colour is only a tenth of the mix, a light tint: 255 over 240 gives 241.5,
  // rounded to 242, and 0 over 240 gives 216.
  if (record.flags & SwitchColorTrack) track = BlendColor(stateColor, record.backgroundColor, 10);

  tk::DrawingMode(tk::DrawDefault);
  tk::Box(0, 0, W, H, track);
  tk::DrawingFont(record.font);

  const int knobX = on ? knobWidth : 0;
  const std::string& text = on ? record.onLabel : record.offLabel;
  const tk::Image image{on ? record.onImage : record.offImage};

  tk::Box(knobX, 0, knobWidth, H, knob);

  const int s = RoundInt(tk::ScaledX(1));
  tk::LineXY(knobWidth, 0, knobWidth + s - 1, H - 1, edge);

  // A number that is 0 or no longer an image falls through to the label.
  if (image && tk::IsImage(image)) {
    const int imageWidth = tk::ImageWidth(image);
    const int imageHeight = tk::ImageHeight(image);
    int w = imageWidth;
    int h = imageHeight;
    const int m = RoundInt(tk::ScaledY(8));
    // A 64 x 32 glyph with H = 30 and m = 8 is cut to h = 22 and w = 44. The test on imageHeight
    // keeps the ratio from dividing by zero.
    if (h > H - m && imageHeight > 0) {
      // Only the height is limited: a wide glyph may overrun the knob.
      h = H - m;
      const float ratio = static_cast<float>(imageWidth) / static_cast<float>(imageHeight);
      w = RoundInt(static_cast<float>(h) * ratio);
    }
    // On a canvas no higher than the margin m, h is zero or negative and nothing is drawn on the
    // knob.
    if (w > 0 && h > 0) {
      tk::DrawingMode(tk::DrawAlphaBlend);
      tk::DrawImage(image, knobX + (knobWidth - w) / 2, (H - h) / 2, w, h);
    }
  } else if (!text.empty()) {
    tk::DrawingMode(tk::DrawTransparent);
    const int tw = tk::TextWidth(text);
    const int th = tk::TextHeight(text);
    tk::DrawText(knobX + (knobWidth - tw) / 2, (H - th) / 2, text, label);
  }

  // Drawn last so that track, knob and glyph do not cover it.
  if (!(record.flags & SwitchNoBorder)) {
    tk::DrawingMode(tk::DrawOutlined);
    tk::Box(0, 0, W, H, edge);
  }
  tk::StopDrawing();
}

}  // namespace switchctl
