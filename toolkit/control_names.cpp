// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide table of control names behind control_names.h.
#include "toolkit/control_names.h"

#include <unordered_map>

namespace tk {

namespace {

// Keeps the names given to controls in one table for the whole process and builds the text by
// which messages refer to toolkit handles. SetControlName and ControlName reach the table through
// Names(); Describe joins the name to the number, and the stream operator for controls prints that
// text. The other operators print a fixed word and the number.
class NameTable {
 public:
  void Set(Control control, const std::string& name) {
    if (name.empty()) {
      names_.erase(control);
    } else {
      names_[control] = name;
    }
  }
  std::string Get(Control control) const {
    const auto it = names_.find(control);
    // find() and not operator[], which would add an empty entry for each unnamed control that is
    // asked about.
    return it == names_.end() ? std::string() : it->second;
  }

 private:
  std::unordered_map<Control, std::string> names_;
};

// The table is built on the first call, so a name can be set even while other files' static
// objects are still being constructed.
NameTable& Names() {
  static NameTable table;
  return table;
}

}  // namespace

void SetControlName(Control control, const std::string& name) { Names().Set(control, name); }

std::string ControlName(Control control) { return Names().Get(control); }

std::string Describe(Control control) {
  const std::string number = "control " + std::to_string(control.id);
  const std::string name = ControlName(control);
  return name.empty() ? number : name + " (" + number + ")";
}

std::ostream& operator<<(std::ostream& out, Control control) { return out << Describe(control); }
std::ostream& operator<<(std::ostream& out, Window window) { return out << "window " << window.id; }
std::ostream& operator<<(std::ostream& out, MenuItem item) { return out << "item " << item.id; }
std::ostream& operator<<(std::ostream& out, Image image) { return out << "image " << image.id; }
std::ostream& operator<<(std::ostream& out, Font font) { return out << "font " << font.id; }
std::ostream& operator<<(std::ostream& out, Timer timer) { return out << "timer " << timer.id; }
std::ostream& operator<<(std::ostream& out, StatusBar statusBar) { return out << "status bar " << statusBar.id; }
std::ostream& operator<<(std::ostream& out, StatusField field) { return out << "status field " << field.id; }

}  // namespace tk
