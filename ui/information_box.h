// The plain « Information: » box with an OK button that the list's menu
// commands end with.
#pragma once
#include <string>

namespace app {

void Tell(const std::string& text);

}  // namespace app
