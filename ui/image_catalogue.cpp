#include "ui/image_catalogue.h"

#include "common/rounding.h"
#include "resources/catalogue.h"
#include "ui/form_controls.h"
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
    const int newWidth = static_cast<int>(common::RoundHalfEven(width * scaleX));
    const int newHeight = static_cast<int>(common::RoundHalfEven(height * scaleY));
    if (newWidth != width || newHeight != height) tk::ResizeImage(number, newWidth, newHeight, true);
  }
}

}  // namespace app
