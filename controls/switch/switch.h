// A self-drawn on/off switch on a canvas that reports each flip as a control event.
#pragma once
#include <cstdint>
#include <string>

namespace switchctl {

enum SwitchFlags : int {
  SwitchAutoSize = 1,
  SwitchNoBorder = 2,
  SwitchColorText = 4,
  SwitchColorTrack = 8,
  SwitchImages = 16,
  SwitchUseExisting = 64,
};
constexpr int EventSwitchChanged = 65536;

void SwitchInit();
std::int64_t SwitchCreate(std::int64_t control, int x, int y, int width, int height,
                          const std::string& onLabel, const std::string& offLabel, int flags, int window);

}  // namespace switchctl
