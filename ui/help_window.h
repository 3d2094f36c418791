// The help window: the user's guide, opened by "Aide" and F1.
#pragma once

namespace app {

constexpr int WindowHelp = 4;
constexpr int HelpViewGuide = 56;
constexpr const char* kHelpTitle = "Aide - Orvenne";

// Opens the guide at its first page, or brings the open window to the front
// as it is. Returns WindowHelp, or 0 when it cannot be opened.
int OpenHelp();
void CloseHelp();

}  // namespace app
