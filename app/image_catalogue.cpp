#include "app/image_catalogue.h"

#include <cmath>

#include "resources/catalogue.h"
#include "store/form/form_controls.h"
#include "toolkit/images.h"

namespace app {
namespace {

// Ascending, so that lower numbers are valid before higher ones are made.
constexpr int kCatalogue[] = {
    form::ImgSplash, form::ImgClock,  form::ImgNoPhoto, form::ImgNew,    form::ImgSave,
    form::ImgSheetForm, form::ImgHelp, form::ImgAbout,  form::ImgQuit,   form::ImgDelete,
    form::ImgUpdate, form::ImgMoon,   form::ImgBanner,
};

}  // namespace

int RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return static_cast<int>(below) + 1;
  if (fraction < 0.5) return static_cast<int>(below);
  return std::fmod(below, 2.0) == 0.0 ? static_cast<int>(below) : static_cast<int>(below) + 1;
}

void DecodeCatalogue() {
  for (const int number : kCatalogue) {
    const resources::Blob picture = resources::CataloguePicture(number);
    tk::CatchImage(number, picture.data, picture.size);
  }
}

void RescaleCatalogue(double scaleX, double scaleY) {
  // The moon icon is drawn by the toolbar at its stored size on purpose.
  for (const int number : kCatalogue) {
    if (number == form::ImgMoon || !tk::IsImage(number)) continue;
    const int width = tk::ImageWidth(number);
    const int height = tk::ImageHeight(number);
    const int newWidth = RoundHalfEven(width * scaleX);
    const int newHeight = RoundHalfEven(height * scaleY);
    if (newWidth != width || newHeight != height) tk::ResizeImage(number, newWidth, newHeight, true);
  }
}

}  // namespace app
