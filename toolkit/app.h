// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit life cycle: initialisation, release of every object, process end.
#pragma once
#include <string>

namespace tk {

// Creates the application object. Returns false (with a one-line reason) when
// no display can be reached.
bool Init(int& argc, char** argv, std::string* reason = nullptr);
// For work without any window (writing documents from the command line): an
// application object on the offscreen platform, whatever the display, so that
// fonts and pictures work where no screen is reachable.
bool InitHeadless(int& argc, char** argv);
bool IsInitialised();
// Closes every window, frees fonts, images and timers.
void Release();
// Loads the platform's own translation for the given language ("fr").
void LoadPlatformTranslation(const std::string& language);
// Makes the program's widgets speak the given language ("fr") whatever the
// environment says: default locale of every widget made from now on, and the
// platform's translation with the texts it lacks.
void UseInterfaceLanguage(const std::string& language);

}  // namespace tk
