#include "ui/information_box.h"

#include "toolkit/dialogs.h"

namespace app {

void Tell(const std::string& text) { tk::MessageRequester("Information:", text, tk::MessageOk); }

}  // namespace app
