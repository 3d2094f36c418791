// Anchored layout: registered controls follow their window's right and bottom edges.
#pragma once
#include "toolkit/events.h"

namespace layout {

enum AnchorFlags : int {
  AnchorGrowHeight = 1,
  AnchorGrowWidth = 2,
  AnchorFollowBottom = 4,
  AnchorFollowRight = 8,
};

void AnchorInit();
void AnchorRegisterWindow(int window);
void AnchorRegisterControl(int window, int control, int flags);
// The size-window callback bound for every window by AnchorInit.
void AnchorResizeWindow(const tk::Event& event);

}  // namespace layout
