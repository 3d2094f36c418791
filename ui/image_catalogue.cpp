// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image_catalogue.h"

#include "common/rounding.h"
#include "resources/catalogue.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "toolkit/images.h"
#include "toolkit/night_drawing.h"

namespace ui {
namespace {

// Ascending, so that lower numbers are valid before higher ones are made.
constexpr const auto& kCatalogue = form::CatalogueImages;

}  // namespace

void DecodeCatalogue() {
  for (const tk::Image number : kCatalogue) {
    const resources::Blob picture = resources::CataloguePicture(number.id);
    tk::CatchImage(number, picture.data, picture.size);
  }
  // Drawn light for the day's form: at night its ground must go dark, not glow red.
  tk::MarkImageAsDrawing(form::ImgNoPhoto);
}

void RescaleCatalogue(double scaleX, double scaleY) {
  // The moon icon is drawn by the toolbar at its stored size on purpose.
  for (const tk::Image number : kCatalogue) {
    if (number == form::ImgMoon || !tk::IsImage(number)) continue;
    const int width = tk::ImageWidth(number);
    const int height = tk::ImageHeight(number);
    const int newWidth = static_cast<int>(common::RoundHalfEven(width * scaleX));
    const int newHeight = static_cast<int>(common::RoundHalfEven(height * scaleY));
    if (newWidth != width || newHeight != height) tk::ResizeImage(number, newWidth, newHeight, true);
  }
}

}  // namespace ui
