// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts by number; handles are the addresses of the QFont objects kept here.
#include "toolkit/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "toolkit/detail/common.h"
#include "toolkit/detail/objects.h"
#include "toolkit/drawing.h"

namespace tk {
namespace {

// Each loaded font is a separate heap object in a map by number, beside one default font made on
// first use. LoadFont fills the map, FontHandle gives an object's address as its handle, and
// FontOf finds the font again by comparing addresses, without dereferencing the handle. Adding
// fonts moves no object, so a handle holds until its font is freed or its number is loaded again.
std::map<int, std::unique_ptr<QFont>> g_fonts;
std::unique_ptr<QFont> g_defaultFont;
int g_nextFont = detail::kFirstFreshNumber;

QFont* DefaultFont() {
  if (!g_defaultFont) {
    g_defaultFont = std::make_unique<QFont>(QCoreApplication::instance() != nullptr ? QApplication::font() : QFont());
  }
  return g_defaultFont.get();
}

}  // namespace

namespace detail {

double ScreenDpiY() {
  if (QCoreApplication::instance() != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchY();
  }
  return 96.0;
}

// The controls that keep the default font, the message boxes and the file
// requester shrink with the windows. The default font's handle stays valid.
void ScaleDefaultFont(double factor) {
  if (QCoreApplication::instance() == nullptr || factor <= 0) return;
  QFont font = QApplication::font();
  // A QFont has either a point or a pixel size, the other reading -1, so the one in use is scaled.
  // At factor 0.5, 9 points become 4.5.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
  }
  QApplication::setFont(font);
  *DefaultFont() = font;
}

bool IsFontHandle(Handle font) {
  if (font == 0) return false;
  if (font == reinterpret_cast<Handle>(DefaultFont())) return true;
  for (const auto& entry : g_fonts) {
    if (reinterpret_cast<Handle>(entry.second.get()) == font) return true;
  }
  return false;
}

// Zero and unknown handles fall back to the default font, so callers get a usable font.
const QFont& FontOf(Handle font) {
  if (font != 0) {
    for (const auto& entry : g_fonts) {
      if (reinterpret_cast<Handle>(entry.second.get()) == font) return *entry.second;
    }
  }
  return *DefaultFont();
}

}  // namespace detail

Font LoadFont(std::optional<Font> wantedFont, const std::string& face, int points, int flags) {
  int font = wantedFont ? wantedFont->id : detail::kAny;
  // Negative numbers are refused, except the one that asks for a fresh number.
  if (font < 0 && font != detail::kAny) return Font{0};
  if (font == detail::kAny) font = detail::FreshNumber(g_nextFont, [](int n) { return g_fonts.count(n) != 0; });
  auto object = std::make_unique<QFont>(detail::Q(face));
  // Like the controls, the letters follow the scale factors.
  const int pixels = static_cast<int>(std::lround(points * detail::ScreenDpiY() * ScaleY() / 72.0));
  // 12 points at 96 dpi and scale 1 give 12 * 96 / 72 = 16 pixels; results below 1 become 1, as Qt
  // rejects a pixel size of zero or less.
  object->setPixelSize(pixels > 0 ? pixels : 1);
  object->setBold((flags & FontBold) != 0);
  object->setItalic((flags & FontItalic) != 0);
  object->setUnderline((flags & FontUnderline) != 0);
  // Loading a number already in use destroys its old font, which ends that font's handle.
  g_fonts[font] = std::move(object);
  return Font{font};
}

bool IsFont(Font font) { return g_fonts.count(font.id) != 0; }

void FreeFont(Font font) { g_fonts.erase(font.id); }

void FreeAllFonts() { g_fonts.clear(); }

Handle FontHandle(Font font) {
  auto it = g_fonts.find(font.id);
  return it == g_fonts.end() ? 0 : reinterpret_cast<Handle>(it->second.get());
}

Handle DefaultFontHandle() { return reinterpret_cast<Handle>(DefaultFont()); }

std::string FontFamilyOf(Handle font) {
  const QFont& f = detail::FontOf(font);
  // The family fontconfig actually chose ("Carlito" for "Calibri").
  return detail::S(QFontInfo(f).family());
}

}  // namespace tk
