// Toolkit life cycle: initialisation, release of every object, process end.
#pragma once
#include <string>

namespace tk {

// Creates the application object. Returns false (with a one-line reason) when
// no display can be reached.
bool Init(int& argc, char** argv, std::string* reason = nullptr);
bool IsInitialised();
// Closes every window, frees fonts, images and timers.
void Release();
// Loads the platform's own translation for the given language ("fr").
void LoadPlatformTranslation(const std::string& language);

}  // namespace tk
