// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of "Label|*.a;*.b|Label2|*.*" pattern lists to Qt's filter strings.
#pragma once
#include <string>
#include <vector>

namespace tk::detail {

// One Qt filter per label/pattern pair, e.g. "Images (*.png *.bmp)"; a label
// that already ends with its patterns in brackets is kept as it is. A label
// without its pattern part is dropped.
std::vector<std::string> QtFileFilters(const std::string& patterns);

}  // namespace tk::detail
