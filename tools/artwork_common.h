// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the artwork generator: a seeded random source that gives the
// same numbers everywhere, lattice noise, blurring, text outlines, glowing text,
// the rounded tile under the toolbar icons, and PNG output.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdint>

namespace artwork {

// splitmix64: tiny and fully specified, so the artwork does not depend on how a
// standard library implements its distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();                       // [0, 1)
  double Range(double lo, double hi);     // [lo, hi)
  double Gauss();                         // mean 0, deviation 1
 private:
  std::uint64_t state_;
};

// Smooth value noise in [0, 1]; fbm sums four octaves.
double Noise(double x, double y, std::uint32_t seed);
double Fbm(double x, double y, std::uint32_t seed);

// A transparent (or filled) premultiplied canvas.
QImage NewCanvas(int width, int height, QColor fill = QColor(0, 0, 0, 0));

// Approximately gaussian blur (three box passes) of a premultiplied image.
void Blur(QImage& image, double radius);

// Outline of text in the given font, its ink box centred on centre.
QPainterPath TextPath(const QString& text, const QString& family, int pixelSize,
                      bool bold, QPointF centre);

// A glow layer the size of the picture: shape filled, blurred by radius, in
// colour, its alpha multiplied by strength (clamped); to be added with Screen.
QImage Halo(const QSize& size, const QPainterPath& shape, double radius, QColor colour, double strength);

// The program's name as glowing cyan letters: a wide and a tight halo added
// to the picture, then the letters themselves.
void DrawGlowingText(QImage& target, const QPainterPath& letters, double glowRadius);

// Rounded square filling a 32 x 32 icon less a one-pixel margin, so the corner
// pixels stay transparent; vertical gradient, darker edge and a soft sheen.
QPainterPath TilePath();
void DrawTile(QPainter& p, QColor top, QColor bottom, QColor edge);
void DrawTileEdge(QPainter& p, QColor edge);

// Soft sheen over the upper half of a shape.
void DrawSheen(QPainter& p, const QPainterPath& shape, int alpha);

// Writes image as an 8-bit RGBA PNG; false when the file cannot be written.
bool SavePng(const QImage& image, const QString& dir, const QString& name);

}  // namespace artwork
