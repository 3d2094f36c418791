// SPDX-License-Identifier: GPL-3.0-or-later
// Mixing two colours, as the self-drawn controls tint their highlights and tracks.
#pragma once
#include "toolkit/types.h"

namespace tk {

// percent % of first and the rest of second, channel by channel; each channel
// is round(first * f + second * (1 - f)) with f = percent / 100 held in single
// precision, halves to even, so a tint comes out the same on every build.
// Black and white at 50 give 128, not 127.
Color MixColor(Color first, Color second, int percent);

}  // namespace tk
