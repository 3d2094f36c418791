// SPDX-License-Identifier: GPL-3.0-or-later
// A window of its own showing one picture at its true proportions: fitted to
// the window or at 100 % (keys F and 1, or a double click, switch), zoomed with
// the wheel about the pointer, dragged to pan; Escape or the close box closes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tk {

// A picture larger than this is shown at a reduced scale, decoded so: the
// window never holds more than 64 MB of pixels, whatever a file declares.
constexpr std::int64_t kPictureWindowPixels = 16'000'000;

class PictureWindow {
 public:
  PictureWindow();
  ~PictureWindow();  // closes the window
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Decodes bytes (at most maxPixels shown) and shows them in a window titled
  // title, sized to the picture within the screen and fitted; an open window
  // is reused. False, and nothing opened or changed, when they are no picture.
  bool Show(const std::string& title, const void* bytes, std::size_t size,
            std::int64_t maxPixels = kPictureWindowPixels);
  void Close();
  bool IsOpen() const;

  // What is shown (0 / "" when closed): the title, the inner size in logical
  // pixels, the decoded picture's size, the view pixels per picture pixel and
  // whether the picture follows the window's size.
  std::string Title() const;
  int InnerWidth() const;
  int InnerHeight() const;
  int PictureWidth() const;
  int PictureHeight() const;
  double Scale() const;
  bool Fitted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tk
