// SPDX-License-Identifier: GPL-3.0-or-later
// The anchored layout moving and stretching controls on size-window events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/anchor.h"
#include "toolkit/toolkit.h"

namespace {

using layout::AnchorFollowBottom;
using layout::AnchorFollowRight;
using layout::AnchorGrowHeight;
using layout::AnchorGrowWidth;

// The two ids must differ, because the layout tells windows apart by id, and the failure texts
// below speak of windows 2 and 3 by these numbers.
constexpr tk::Window kMain{2};
constexpr tk::Window kOther{3};

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// GoogleTest finds this through Rect's namespace and uses it when a comparison fails; without it a
// failed EXPECT_EQ would print the raw bytes of the Rect.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

// Reads the place back from the toolkit, not from the layout's records, so the tests judge where a
// control really is.
Rect PlaceOf(int control) {
  return Rect{tk::ControlX(tk::Control{control}), tk::ControlY(tk::Control{control}), tk::ControlWidth(tk::Control{control}), tk::ControlHeight(tk::Control{control})};
}

// The size-window event, exactly as the toolkit raises it.
void RaiseSize(int window) { tk::RaiseEvent(tk::Event{tk::EventSizeWindow, tk::Window{window}, -1, 0, 0, 0, 0}); }

// Runs the pending events before it returns, so callers can check places straight away. A failed
// ASSERT in here leaves only this helper, and the calling test goes on.
void Resize(int window, int width, int height) {
  tk::ResizeWindow(tk::Window{window}, std::nullopt, std::nullopt, width, height);
  tk::ProcessPending();
  ASSERT_EQ(tk::WindowWidth(tk::Window{window}), width);
  ASSERT_EQ(tk::WindowHeight(tk::Window{window}), height);
}

class AnchorTest : public ::testing::Test {
 protected:
  // Windows and the event queue belong to the toolkit and outlive a test, so each test starts by
  // emptying both. The queue is cleared last, so that nothing raised by the closing stays in it.
  void SetUp() override {
    tk::CloseAllWindows();
    tk::ClearQueue();
  }
  // Runs before the fixture's members are destroyed, so the windows close while anchors still
  // exists.
  void TearDown() override {
    tk::CloseAllWindows();
    tk::ClearQueue();
  }

  // The tests name windows by fixed ids, so opening must give back the very id asked for.
  static void OpenSizable(int window, int width, int height) {
    ASSERT_EQ(tk::OpenWindow(tk::Window{window}, 0, 0, width, height, "anchors", tk::WindowSystemMenu | tk::WindowSizable).id, window);
  }

  // GoogleTest builds a new fixture for each test, so this starts with no window and no control
  // registered.
  layout::Anchoring anchors;
};

// The main window's eight anchored controls, where they are made and where a
// window 100 wider and 50 taller puts them.
struct Anchored {
  // Caption of the frames, and the label in failure messages.
  const char* name;
  int control;
  Rect made;
  int flags;
  Rect wider;  // inner size 1334 x 870
};

// Row order is registration order, and RegistrationMeasuresAndMovesNothing reads rows 2 and 7 by
// index, so a new row belongs at the end. The last column adds 100 to x or width and 50 to height
// as the flags say: FrameDatabase goes from 945 x 355 to 1045 x 405.
const std::vector<Anchored>& MainWindowAnchors() {
  static const std::vector<Anchored> table = {
      {"FrameDetails", 37, {280, 70, 605, 355}, AnchorGrowWidth, {280, 70, 705, 355}},
      {"FieldDetails", 38, {290, 95, 585, 320}, AnchorGrowWidth, {290, 95, 685, 320}},
      {"FramePhoto", 39, {890, 70, 335, 355}, AnchorFollowRight, {990, 70, 335, 355}},
      {"ImagePhoto", 40, {900, 95, 315, 290}, AnchorFollowRight, {1000, 95, 315, 290}},
      {"SwitchNightVision", 16, {1155, 395, 60, 20}, AnchorFollowRight, {1255, 395, 60, 20}},
      {"ButtonLoadPhoto", 41, {900, 395, 60, 20}, AnchorFollowRight, {1000, 395, 60, 20}},
      {"FrameDatabase", 42, {280, 435, 945, 355}, AnchorGrowWidth | AnchorGrowHeight, {280, 435, 1045, 405}},
      {"ListSheets", 43, {290, 460, 925, 315}, AnchorGrowWidth | AnchorGrowHeight, {290, 460, 1025, 365}},
  };
  return table;
}

class MainWindowLayout : public AnchorTest {
 protected:
  // The base SetUp comes first, since it closes every window. Then come the window, its controls
  // and last the registration, which measures controls and window as they stand at that moment.
  void SetUp() override {
    AnchorTest::SetUp();
    OpenSizable(kMain.id, 1234, 820);
    for (const Anchored& a : MainWindowAnchors()) {
      const Rect& m = a.made;
      const int c = a.control;
      tk::Control made;
      // A new row in the table needs its number here too; otherwise made stays default-constructed
      // and the check below stops the set-up.
      switch (c) {
        case 37: case 39: case 42: made = tk::FrameControl(tk::Control{c}, m.x, m.y, m.w, m.h, a.name); break;
        case 38: made = tk::EditorControl(tk::Control{c}, m.x, m.y, m.w, m.h, true); break;
        case 40: made = tk::ImageControl(tk::Control{c}, m.x, m.y, m.w, m.h, tk::kNoImage); break;
        case 16: made = tk::CanvasControl(tk::Control{c}, m.x, m.y, m.w, m.h); break;
        case 41: made = tk::ButtonControl(tk::Control{c}, m.x, m.y, m.w, m.h, "Charger"); break;
        case 43: made = tk::ListControl(tk::Control{c}, m.x, m.y, m.w, m.h, "Nom objet", 100, tk::ListGridLines); break;
      }
      ASSERT_EQ(made, tk::Control{c}) << a.name;
      // Checked before the layout knows the control, so a wrong place here comes from the toolkit
      // and not from anchoring.
      ASSERT_EQ(PlaceOf(c), m) << a.name;
    }
    anchors.AnchorRegisterWindow(kMain);
    for (const Anchored& a : MainWindowAnchors()) anchors.AnchorRegisterControl(kMain, tk::Control{a.control}, a.flags);
  }

  // The member pointer picks the table column to compare with, made or wider. EXPECT rather than
  // ASSERT lets one run report every control that is out of place.
  static void ExpectAll(Rect Anchored::*where, const char* when) {
    for (const Anchored& a : MainWindowAnchors()) EXPECT_EQ(PlaceOf(a.control), a.*where) << a.name << " " << when;
  }
};

TEST_F(MainWindowLayout, RegistrationMeasuresAndMovesNothing) {
  ExpectAll(&Anchored::made, "after registration");
  ASSERT_EQ(anchors.Anchors().size(), 8u);
  const layout::AnchorRecord& photo = anchors.Anchors()[2];
  EXPECT_EQ(photo.control, 39);
  EXPECT_EQ(photo.window, kMain.id);
  EXPECT_TRUE(photo.followRight);
  EXPECT_FALSE(photo.growWidth || photo.growHeight || photo.followBottom);
  // Measured from the control's left edge to the window's right edge: 1234 - 890 = 344. In a
  // window 1334 wide that gives x = 1334 - 344 = 990, as in the table. The bottom offset works
  // alike: 820 - 70 = 750.
  EXPECT_EQ(photo.rightOffset, 344);
  EXPECT_EQ(photo.bottomOffset, 750);
  EXPECT_EQ(photo.width, 335);
  EXPECT_EQ(photo.height, 355);
  EXPECT_EQ(photo.windowWidth, 1234);
  EXPECT_EQ(photo.windowHeight, 820);
  const layout::AnchorRecord& list = anchors.Anchors()[7];
  EXPECT_TRUE(list.growWidth && list.growHeight);
  EXPECT_FALSE(list.followRight || list.followBottom);
}

TEST_F(MainWindowLayout, WiderAndTallerWindowMovesAndStretchesEach) {
  Resize(kMain.id, 1334, 870);
  ExpectAll(&Anchored::wider, "at 1334 x 870");

  // Passes at one size agree: the layout never builds on its own last result.
  RaiseSize(kMain.id);
  RaiseSize(kMain.id);
  ExpectAll(&Anchored::wider, "after repeated passes");

  // Back at the registered size the difference is 0 both ways, so each control must return exactly
  // to where it was made.
  Resize(kMain.id, 1234, 820);
  ExpectAll(&Anchored::made, "back at 1234 x 820");
}

// Empties the whole queue and drops events of other kinds or windows, so a second call sees only
// what was raised after the first.
std::vector<tk::Event> SizeEventsOf(tk::Window window) {
  std::vector<tk::Event> sizes;
  tk::Event e;
  while (tk::PollEvent(e))
    if (e.kind == tk::EventSizeWindow && e.window == window) sizes.push_back(e);
  return sizes;
}

TEST_F(MainWindowLayout, RestoringAfterMinimiseLeavesEveryControlInPlace) {
  tk::ShowWindow(kMain);
  tk::ProcessPending();
  // Knocked out of place behind the layout's back: only a pass puts it back.
  tk::ResizeControl(tk::Control{39}, 500, std::nullopt, std::nullopt, std::nullopt);
  // Drops the events of showing the window, so that the count after minimising starts from
  // nothing.
  tk::ClearQueue();

  tk::MinimizeWindow(kMain);
  tk::ProcessPending();
  ASSERT_TRUE(tk::IsMinimized(kMain));
  EXPECT_TRUE(SizeEventsOf(tk::Window{kMain.id}).empty()) << "minimising raised a size-window event";
  // Still at the wrong x, which shows that no layout pass ran while minimising.
  EXPECT_EQ(tk::ControlX(tk::Control{39}), 500);

  tk::RestoreWindow(kMain);
  tk::ProcessPending();
  ASSERT_FALSE(tk::IsMinimized(kMain));
  // The call after minimising emptied the queue, so this one event can only come from the restore.
  EXPECT_EQ(SizeEventsOf(tk::Window{kMain.id}).size(), 1u) << "restoring should raise one size-window event";
  EXPECT_EQ(tk::WindowWidth(kMain), 1234);
  EXPECT_EQ(tk::WindowHeight(kMain), 820);
  // The window has its old size again, yet control 39 must go from 500 back to 1234 - 344 = 890: a
  // pass places controls from the registered measures, even when the size has not changed.
  ExpectAll(&Anchored::made, "after minimise and restore");
}

TEST_F(MainWindowLayout, SizeEventOfAnotherWindowMovesNothing) {
  OpenSizable(kOther.id, 300, 200);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 200, 150, 50, 20, "b"), tk::Control{70});
  // Anchored to window 3, which itself is never registered.
  anchors.AnchorRegisterControl(kOther, tk::Control{70}, AnchorFollowRight | AnchorFollowBottom);

  // A pass that skipped the window checks would move both 70 and window 2's eight.
  Resize(kOther.id, 350, 260);

  // Window 3 grew by 50 and 60, so a pass that acted on it would have put control 70 at (250,
  // 210).
  EXPECT_EQ(PlaceOf(70), (Rect{200, 150, 50, 20}));
  ExpectAll(&Anchored::made, "after window 3's size event");
}

TEST_F(AnchorTest, ControlRegisteredTwiceKeepsItsLastRecord) {
  OpenSizable(kMain.id, 400, 300);
  OpenSizable(kOther.id, 500, 300);
  // Window 3 was opened last, but both buttons have to lie in the main window.
  tk::UseControlWindow(kMain);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 100, 100, 50, 20, "a"), tk::Control{70});
  ASSERT_EQ(tk::ButtonControl(tk::Control{71}, 100, 150, 50, 20, "b"), tk::Control{71});
  anchors.AnchorRegisterWindow(kMain);
  anchors.AnchorRegisterControl(kOther, tk::Control{70}, AnchorFollowRight);  // the wrong window first
  anchors.AnchorRegisterControl(kMain, tk::Control{71}, AnchorFollowBottom);
  anchors.AnchorRegisterControl(kMain, tk::Control{70}, AnchorFollowRight);
  anchors.AnchorRegisterControl(kMain, tk::Control{70}, AnchorGrowWidth);

  // Registering again drops the older record and appends the new one. Control 70 was registered
  // first, yet it now stands behind 71, with the window and flags of its last call.
  ASSERT_EQ(anchors.Anchors().size(), 2u);
  EXPECT_EQ(anchors.Anchors()[0].control, 71);
  EXPECT_EQ(anchors.Anchors()[1].control, 70);
  EXPECT_EQ(anchors.Anchors()[1].window, kMain.id);

  // The window grows by 30 and 20. Flags are replaced, not added up: had FollowRight survived,
  // control 70 would also have moved to x = 130.
  Resize(kMain.id, 430, 320);
  EXPECT_EQ(PlaceOf(70), (Rect{100, 100, 80, 20}));  // grown, not moved
  EXPECT_EQ(PlaceOf(71), (Rect{100, 170, 50, 20}));
}

TEST_F(AnchorTest, EachWindowLaysOutOnlyItsOwnControls) {
  OpenSizable(kMain.id, 400, 300);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 100, 60, 50, 20, "a"), tk::Control{70});
  OpenSizable(kOther.id, 200, 100);
  ASSERT_EQ(tk::ButtonControl(tk::Control{71}, 20, 10, 50, 20, "b"), tk::Control{71});
  anchors.AnchorRegisterWindow(kMain);
  anchors.AnchorRegisterWindow(kOther);
  anchors.AnchorRegisterControl(kMain, tk::Control{70}, AnchorFollowRight | AnchorGrowHeight);
  anchors.AnchorRegisterControl(kOther, tk::Control{71}, AnchorFollowRight | AnchorGrowHeight);

  // 50 wider and 20 taller: control 70 moves from x 100 to 150 and grows from 20 to 40, while 71
  // in the other window stays.
  Resize(kMain.id, 450, 320);
  EXPECT_EQ(PlaceOf(70), (Rect{150, 60, 50, 40}));
  EXPECT_EQ(PlaceOf(71), (Rect{20, 10, 50, 20}));

  // Now the other way round: 10 wider and 5 taller changes 71 only, and 70 keeps the place from
  // the first resize.
  Resize(kOther.id, 210, 105);
  EXPECT_EQ(PlaceOf(70), (Rect{150, 60, 50, 40}));
  EXPECT_EQ(PlaceOf(71), (Rect{30, 10, 50, 25}));
}

// A layout that is gone leaves the size events alone, and the one made after
// it starts with nothing registered.
TEST_F(AnchorTest, LayoutThatIsGoneMovesNothing) {
  OpenSizable(kMain.id, 400, 300);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 100, 60, 50, 20, "a"), tk::Control{70});
  {
    // The inner block ends this layout's life before the resize. Were it still listening, control
    // 70 would end at (130, 60, 50, 60).
    layout::Anchoring earlier;
    earlier.AnchorRegisterWindow(kMain);
    earlier.AnchorRegisterControl(kMain, tk::Control{70}, AnchorFollowRight | AnchorGrowHeight);
  }
  Resize(kMain.id, 430, 340);
  EXPECT_EQ(PlaceOf(70), (Rect{100, 60, 50, 20}));
  // The fixture's layout already existed while the other one took its registrations. Its lists are
  // still empty, so records belong to one Anchoring object and are not shared.
  EXPECT_TRUE(anchors.Anchors().empty());
  EXPECT_TRUE(anchors.AnchorWindows().empty());
}

// No window is open here, so registering must work from the id alone. The calls 2, 3, 2 leave the
// list 3, 2.
TEST_F(AnchorTest, WindowRegisteredTwiceIsListedOnceAtItsLastPlace) {
  anchors.AnchorRegisterWindow(kMain);
  anchors.AnchorRegisterWindow(kOther);
  anchors.AnchorRegisterWindow(kMain);
  EXPECT_EQ(anchors.AnchorWindows(), (std::vector<std::int32_t>{kOther.id, kMain.id}));
}

struct FlagCase {
  const char* name;
  int flags;
  Rect after;  // control made at (100, 60, 50, 20) in 400 x 300, window now 430 x 340
};

class AnchorFlags : public AnchorTest, public ::testing::WithParamInterface<FlagCase> {};

// The window grows by 30 and 40. With all flags set, x is 100 + 30, y 60 + 40, width 50 + 30 and
// height 20 + 40.
TEST_P(AnchorFlags, EachFlagActsOnItsOwn) {
  const FlagCase c = GetParam();
  OpenSizable(kMain.id, 400, 300);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 100, 60, 50, 20, "a"), tk::Control{70});
  anchors.AnchorRegisterWindow(kMain);
  anchors.AnchorRegisterControl(kMain, tk::Control{70}, c.flags);
  Resize(kMain.id, 430, 340);
  EXPECT_EQ(PlaceOf(70), c.after);
}

// The last argument makes each name part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, AnchorFlags,
    ::testing::Values(FlagCase{"None", 0, {100, 60, 50, 20}},
                      FlagCase{"FollowRight", AnchorFollowRight, {130, 60, 50, 20}},
                      FlagCase{"FollowBottom", AnchorFollowBottom, {100, 100, 50, 20}},
                      FlagCase{"GrowWidth", AnchorGrowWidth, {100, 60, 80, 20}},
                      FlagCase{"GrowHeight", AnchorGrowHeight, {100, 60, 50, 60}},
                      // Moved by dW and widened by dW: the right edge moves by 2 dW.
                      FlagCase{"FollowRightGrowWidth", AnchorFollowRight | AnchorGrowWidth, {130, 60, 80, 20}},
                      FlagCase{"All", 15, {130, 100, 80, 60}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnchorTest, FreedControlIsSkippedAndTheOthersStillMove) {
  OpenSizable(kMain.id, 400, 300);
  ASSERT_EQ(tk::ButtonControl(tk::Control{70}, 100, 60, 50, 20, "a"), tk::Control{70});
  ASSERT_EQ(tk::ButtonControl(tk::Control{71}, 100, 90, 50, 20, "b"), tk::Control{71});
  anchors.AnchorRegisterWindow(kMain);
  anchors.AnchorRegisterControl(kMain, tk::Control{70}, AnchorFollowRight);
  anchors.AnchorRegisterControl(kMain, tk::Control{71}, AnchorFollowRight);
  // Control 70 was registered before 71, so a pass that stopped at the freed control would never
  // reach 71, and 71 would stay at x = 100 instead of 120.
  tk::FreeControl(tk::Control{70});
  Resize(kMain.id, 420, 300);
  EXPECT_FALSE(tk::IsControl(tk::Control{70}));
  EXPECT_EQ(PlaceOf(71), (Rect{120, 90, 50, 20}));
}

}  // namespace
