// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on a canvas's persistent image (or on an image) in device pixels.
#pragma once
#include <cstdint>
#include <string>
#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk {

enum DrawingModeFlags : int {
  DrawDefault = 0,       // filled shapes, opaque text background
  DrawTransparent = 0x1, // text without background
  DrawOutlined = 0x2,    // boxes and rounded boxes as outlines
  DrawAlphaBlend = 0x4,  // images and colours blend by alpha
};

// Only one drawing may be open at a time; Start fails when the target is missing.
bool StartDrawingCanvas(Control canvas);
bool StartDrawingImage(Image image);
void StopDrawing();
bool IsDrawing();

void DrawingMode(int mode);
void DrawingFont(Handle font);  // 0: the default drawing font
void Box(int x, int y, int w, int h, Color color);
void RoundBox(int x, int y, int w, int h, int radiusX, int radiusY, Color color);
// A line from (x, y) spanning w by h pixels, both ends included.
void Line(int x, int y, int w, int h, Color color);
void LineXY(int x1, int y1, int x2, int y2, Color color);
void Plot(int x, int y, Color color);
// Returns the x just past the text.
int DrawText(int x, int y, const std::string& text, Color front, Color back = 0);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
void ClipOutput(int x, int y, int w, int h);
void UnclipOutput();
// Draws an image blended by its alpha, stretched when w and h are given (>0).
void DrawImage(Image image, int x, int y, int w = -1, int h = -1);
// Draws an image at a constant opacity (0..255) on top of its own alpha.
void DrawAlphaImage(Image image, int x, int y, int opacity);

// Canvas image size in device pixels and pixel read-back (tests, hit checks).
int CanvasImageWidth(Control canvas);
int CanvasImageHeight(Control canvas);
Color CanvasPixel(Control canvas, int x, int y);  // -1 outside

// Desktop scale factors: 1.0 unless a test injects others.
double ScaleX();
double ScaleY();
void SetScaleFactors(double x, double y);
double ScaledX(double logical);
double ScaledY(double logical);
double UnscaledX(double device);
double UnscaledY(double device);

}  // namespace tk
