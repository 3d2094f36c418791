// SPDX-License-Identifier: GPL-3.0-or-later
// The image catalogue's numbers: the embedded pictures are decoded into these
// at start-up (image_catalogue.h), in ascending order.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Image ImgSplash{3};
constexpr tk::Image ImgClock{4};
constexpr tk::Image ImgNoPhoto{5};
constexpr tk::Image ImgNew{6};
constexpr tk::Image ImgSave{7};
constexpr tk::Image ImgSheetForm{8};
constexpr tk::Image ImgHelp{9};
constexpr tk::Image ImgAbout{10};
constexpr tk::Image ImgQuit{11};
constexpr tk::Image ImgDelete{12};
constexpr tk::Image ImgUpdate{13};
constexpr tk::Image ImgMoon{14};
constexpr tk::Image ImgBanner{16};
inline constexpr std::array CatalogueImages = {ImgSplash, ImgClock,  ImgNoPhoto, ImgNew,    ImgSave,
                                               ImgSheetForm, ImgHelp, ImgAbout, ImgQuit,   ImgDelete,
                                               ImgUpdate, ImgMoon,   ImgBanner};

}  // namespace form
