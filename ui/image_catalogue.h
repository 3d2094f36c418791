// SPDX-License-Identifier: GPL-3.0-or-later
// The image catalogue: the embedded pictures decoded into their fixed numbers
// and brought to the desktop's scale.
#pragma once

namespace ui {

// Decodes every catalogue picture into its number, in ascending order.
void DecodeCatalogue();
// Rescales every catalogue image except ImgMoon by the given factors;
// an image whose size would not change is left untouched.
void RescaleCatalogue(double scaleX, double scaleY);

}  // namespace ui
