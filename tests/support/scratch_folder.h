// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder under /tmp for one test, removed with all it holds when the
// test's fixture goes. Header only and free of Qt, for every kind of suite.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class ScratchFolder {
 public:
  // The folder is named after label: "/tmp/<label>-XXXXXX".
  explicit ScratchFolder(const std::string& label) {
    std::string pattern = "/tmp/" + label + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
