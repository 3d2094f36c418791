// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer handling of the toolbar driven by canvas events: the strict hit test,
// press and release gestures, the posted clicks, hover highlight and tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/toolbar/toolbar_fixture.h"

namespace toolbar::test {
namespace {

// Button "Un" (0), separator (1), button "Deux" (2), disabled "Trois" (3).
class PointerTest : public ToolbarTest {
 protected:
  // Lays out the row that the fixed offsets in this file rely on. The first cell starts at 3, and
  // each next item starts after the previous width plus a gap of 2: 3 + 40 + 2 = 45 for the
  // separator, then 45 + 10 + 2 = 57 and 57 + 40 + 2 = 99 for the buttons after it. The asserts
  // catch a shifted layout before a missed pixel further on would have to be explained.
  void Build(int flags = ToolbarCaptions | ToolbarCaptionTooltips) {
    MakeToolbar(flags);
    toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
    toolbars.ToolbarAddSeparator(kToolbar, -1);
    toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 7, "Deux", "", 0);
    toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 9, "Trois", "", ToolbarItemDisabled);
    ASSERT_EQ(Item(0).x, 3);
    ASSERT_EQ(Item(2).x, 57);
    ASSERT_EQ(Item(3).x, 99);
    // Creating a toolbar and adding items redraws it as well. The counters restart here so that a
    // test counts only the paints its own events cause.
    toolbars.Paints() = {};
  }

  // Turns an offset inside an item into a canvas coordinate. The item's place is looked up at each
  // call, so the item has to exist before X or Y is used.
  int X(std::int64_t index, int dx) { return static_cast<int>(Item(index).x) + dx; }
  int Y(std::int64_t index, int dy) { return static_cast<int>(Item(index).y) + dy; }

  // The mixing shares 20, 32 and 50 give three different tints, so a single pixel tells hover,
  // press and outline apart from each other and from the plain white background.
  static tk::Color HoverFill() { return ToolbarMixColor(kBlue, kWhite, 20); }
  static tk::Color PressFill() { return ToolbarMixColor(kBlue, kWhite, 32); }
  static tk::Color Outline() { return ToolbarMixColor(kBlue, kWhite, 50); }
  // A pixel of the cell between its edge and its icon.
};

// The gesture table is built before there is a toolbar to ask for positions, so it names its
// points symbolically and Resolve turns them into coordinates during the test.
enum Point {
  AMid, AInnerTopLeft, AInnerBottomRight, AFirstColumn, ATopRow, APastRight, ACaption,
  SeparatorMid, BMid, DisabledMid, Outside,
};

// Every step carries a point, but a leave takes no position, so the point given with 'l' has no
// effect.
struct Step {
  char action;  // 'm' move, 'd' down, 'u' up, 'l' leave
  Point at;
};

// The expected index also settles the expected press kind: below zero the kind must be 0,
// otherwise it must be that of a button.
struct GestureCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
  std::int64_t pressedIndexAfter;  // -1: no press left
};

// GoogleTest prints a failing parameter through this operator. Without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GestureCase& c) { return os << c.name; }

class GestureTest : public PointerTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  // Needs a built toolbar, since it reads the item positions and the cell height. The points
  // bracket the strict hit test: with a 40 pixel cell, offsets 1 to 39 hit the button, while
  // offset 0 and offset 40 miss it.
  std::pair<int, int> Resolve(Point p) {
    const int cell = static_cast<int>(Rec().cellHeight);
    switch (p) {
      case AMid: return {X(0, 20), Y(0, 20)};
      case AInnerTopLeft: return {X(0, 1), Y(0, 1)};
      // The last pixel that still hits: 39 across and 40 - 1 = 39 down, which is canvas column 3 +
      // 39 = 42.
      case AInnerBottomRight: return {X(0, 39), Y(0, cell - 1)};
      case AFirstColumn: return {X(0, 0), Y(0, 20)};
      case ATopRow: return {X(0, 20), Y(0, 0)};
      case APastRight: return {X(0, 40), Y(0, 20)};
      case ACaption: return {X(0, 20), Y(0, cell + 2)};
      case SeparatorMid: return {X(1, 5), Y(1, 20)};
      case BMid: return {X(2, 20), Y(2, 20)};
      case DisabledMid: return {X(3, 20), Y(3, 20)};
      // Column 500 is far right of the last item, which ends at 99 + 40 = 139, so no item is hit
      // there.
      case Outside: return {500, Y(0, 20)};
    }
    // Each enumerator returns inside the switch, so this line only gives the function a result for
    // a value outside the enum.
    return {-1, -1};
  }
};

TEST_P(GestureTest, PostsOnlyCompleteClicks) {
  const GestureCase& c = GetParam();
  Build();
  // With menu events a click posts exactly one event, so the number of posted events can be
  // compared directly with the number of clicks. With control events each click would count twice.
  toolbars.ToolbarSetEventKind(kToolbar, tk::EventMenu);
  // Drops whatever building the toolbar may have queued, so that only the gesture's own events are
  // counted.
  tk::ClearQueue();
  for (const Step& step : c.steps) {
    const auto [x, y] = Resolve(step.at);
    switch (step.action) {
      case 'm': Move(x, y); break;
      case 'd': Down(x, y); break;
      case 'u': Up(x, y); break;
      case 'l': Leave(); break;
    }
  }
  const std::vector<tk::Event> posted = Posted();
  ASSERT_EQ(static_cast<int>(posted.size()), c.clicks);
  for (const tk::Event& e : posted) {
    EXPECT_EQ(e.kind, tk::EventMenu);
    // A menu event carries the number given to the button, 5 for "Un", while its data field
    // carries the index in the row, here 0.
    EXPECT_EQ(e.object, 5);
    EXPECT_EQ(e.data, 0);
  }
  // A press can outlive the gesture. After a release on no item the index stays 0 and the kind
  // stays that of a button, so both fields are checked together.
  EXPECT_EQ(Rec().pressedIndex, c.pressedIndexAfter);
  EXPECT_EQ(Rec().pressKind, c.pressedIndexAfter < 0 ? 0 : ToolbarEventButton);
}

// A click needs a press, a release on the same button and a hover that is still set, which is why
// "ReleaseWithoutHover" posts nothing although both points hit. In "TripOutsideAndBack" the
// release outside hits no item and leaves index 0 pressed, so the later release on the button
// still completes one click. In "NextPressClearsTheLastOne" the second press hits nothing and
// resets the index to -1.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(
        GestureCase{"ClickInside", {{'m', AMid}, {'d', AMid}, {'u', AMid}}, 1, -1},
        GestureCase{"ClickOnTheInnermostPixels",
                    {{'m', AInnerTopLeft}, {'d', AInnerTopLeft}, {'u', AInnerBottomRight}}, 1, -1},
        GestureCase{"PressOnFirstColumn", {{'m', AMid}, {'d', AFirstColumn}, {'u', AMid}}, 0, -1},
        GestureCase{"PressOnTopRow", {{'m', AMid}, {'d', ATopRow}, {'u', AMid}}, 0, -1},
        GestureCase{"PressOnCaption", {{'m', AMid}, {'d', ACaption}, {'u', AMid}}, 0, -1},
        // A release on no item at all leaves the press as it was.
        GestureCase{"ReleaseOnFirstColumn", {{'m', AMid}, {'d', AMid}, {'u', AFirstColumn}}, 0, 0},
        GestureCase{"ReleaseOnTopRow", {{'m', AMid}, {'d', AMid}, {'u', ATopRow}}, 0, 0},
        GestureCase{"ReleaseOnCaption", {{'m', AMid}, {'d', AMid}, {'u', ACaption}}, 0, 0},
        GestureCase{"ReleaseJustPastTheRightEdge", {{'m', AMid}, {'d', AMid}, {'u', APastRight}}, 0, 0},
        GestureCase{"ReleaseOutsideTheToolbar", {{'m', AMid}, {'d', AMid}, {'u', Outside}}, 0, 0},
        // A release over another item clears the press.
        GestureCase{"PressOneReleaseAnother", {{'m', AMid}, {'d', AMid}, {'m', BMid}, {'u', BMid}}, 0, -1},
        GestureCase{"ReleaseOnSeparator", {{'m', AMid}, {'d', AMid}, {'m', SeparatorMid}, {'u', SeparatorMid}},
                    0, -1},
        GestureCase{"ReleaseWithoutHover", {{'d', AMid}, {'u', AMid}}, 0, -1},
        GestureCase{"TripOutsideAndBack",
                    {{'m', AMid}, {'d', AMid}, {'l', AMid}, {'u', Outside}, {'m', AMid}, {'u', AMid}}, 1, -1},
        GestureCase{"SecondReleaseWithoutPress", {{'m', AMid}, {'d', AMid}, {'u', AMid}, {'u', AMid}}, 1, -1},
        GestureCase{"DoublePress", {{'m', AMid}, {'d', AMid}, {'u', AMid}, {'d', AMid}, {'u', AMid}}, 2, -1},
        GestureCase{"DisabledButton", {{'m', DisabledMid}, {'d', DisabledMid}, {'u', DisabledMid}}, 0, -1},
        GestureCase{"Separator", {{'m', SeparatorMid}, {'d', SeparatorMid}, {'u', SeparatorMid}}, 0, -1},
        GestureCase{"NextPressClearsTheLastOne", {{'m', AMid}, {'d', AMid}, {'u', Outside}, {'d', Outside}}, 0, -1}),
    [](const ::testing::TestParamInfo<GestureCase>& p) { return std::string(p.param.name); });

// The expected events are listed in posting order, because the test compares them position by
// position.
struct EventKindCase {
  int eventKind;
  std::vector<std::pair<int, int>> posted;  // kind, object
};
std::ostream& operator<<(std::ostream& os, const EventKindCase& c) { return os << "event kind " << c.eventKind; }
class EventKindTest : public PointerTest, public ::testing::WithParamInterface<EventKindCase> {};

TEST_P(EventKindTest, ClickIsPostedAsTheKindAsks) {
  const EventKindCase& c = GetParam();
  Build();
  toolbars.ToolbarSetEventKind(kToolbar, c.eventKind);
  tk::ClearQueue();
  // Uses the second button because its index is 2 while it is only the second button. An index
  // that skipped the separator would come out as 1 and fail the data check.
  Move(X(2, 20), Y(2, 20));
  Down(X(2, 20), Y(2, 20));
  Up(X(2, 20), Y(2, 20));
  const std::vector<tk::Event> posted = Posted();
  // The sizes must agree before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(posted.size(), c.posted.size());
  for (std::size_t i = 0; i < posted.size(); ++i) {
    EXPECT_EQ(posted[i].kind, c.posted[i].first);
    EXPECT_EQ(posted[i].object, c.posted[i].second);
    EXPECT_EQ(posted[i].window.id, window_);
    EXPECT_EQ(posted[i].type, ToolbarEventButton);
    EXPECT_EQ(posted[i].data, 2);  // the button's index, separators counted
  }
}

// Only the menu kind posts a single event naming the button's own number, 7. Kind 0 and the timer
// kind both give a control event followed by a custom one, each naming the toolbar, so the timer
// kind is not posted as such.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EventKindTest,
    ::testing::Values(EventKindCase{tk::EventMenu, {{tk::EventMenu, 7}}},
                      EventKindCase{0, {{tk::EventControl, kToolbar}, {tk::EventFirstCustom, kToolbar}}},
                      EventKindCase{tk::EventTimer, {{tk::EventControl, kToolbar}, {tk::EventFirstCustom, kToolbar}}}),
    [](const ::testing::TestParamInfo<EventKindCase>& p) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ within a suite. The fallback therefore adds the kind's number.
      switch (p.param.eventKind) {
        case tk::EventMenu: return std::string("MenuEvents");
        case 0: return std::string("ControlEventsByDefault");
        default: return "ControlEventsForKind" + std::to_string(p.param.eventKind);
      }
    });

TEST_F(PointerTest, NothingIsPostedOnceTheToolbarsWindowIsGone) {
  // The canvas and the toolbar's recorded window are deliberately different. Closing the recorded
  // one then leaves the canvas alive to receive the release.
  const int canvasWindow = OpenTestWindow(600, 200, 51);
  const int otherWindow = OpenTestWindow(300, 100, 52);
  tk::UseControlWindow(tk::Window{canvasWindow});
  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, 0, 0, 600, tk::kKeep, 0, otherWindow), kToolbar);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "", "", 0);
  toolbars.ToolbarSetEventKind(kToolbar, tk::EventMenu);
  Move(X(0, 20), Y(0, 20));
  Down(X(0, 20), Y(0, 20));
  Up(X(0, 20), Y(0, 20));
  ASSERT_EQ(Posted().size(), 1u);  // while the window is there
  // Starts a second press while the window still exists. The hover from the earlier move is still
  // set, so the release below would complete a click like the first one if the window were there.
  Down(X(0, 20), Y(0, 20));
  tk::CloseWindow(tk::Window{otherWindow});
  // Removes anything the closing itself queued, so an empty queue afterwards speaks for the
  // release alone.
  tk::ClearQueue();
  Up(X(0, 20), Y(0, 20));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(PointerTest, HoverHighlightsAndShowsTheTooltip) {
  Build();
  Move(X(0, 20), Y(0, 20));
  EXPECT_EQ(Rec().hoverIndex, 0);
  EXPECT_EQ(Rec().lastHovered, 0);
  EXPECT_EQ(Rec().tooltipShown, 1);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kToolbar}), "Un");
  // Entering a button with no earlier highlight goes through one full redraw, not through a
  // repaint of the single button.
  EXPECT_EQ(toolbars.Paints().fullRedraws, 1);
  EXPECT_EQ(toolbars.Paints().singleRepaints, 0);
  // Column 2 lies between the outline at 0 and the icon, which starts at (40 - 32) / 2 = 4, so it
  // shows the bare fill.
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), HoverFill());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 0), Y(0, 20), Outline());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 39), Y(0, 20), Outline());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 20), Y(0, 39), Outline());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 20), Y(0, 40), kWhite);  // the caption band stays plain
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 4), Y(0, 4), kRed);      // the icon is drawn over the highlight

  // Within the button, and from it into the gap, nothing changes.
  Move(X(0, 30), Y(0, 10));
  // Column 3 + 41 = 44 is the second pixel of the gap between the button, which ends before 43,
  // and the separator at 45. The gap hits no item, yet the hover stays.
  Move(X(0, 41), Y(0, 20));
  EXPECT_EQ(Rec().hoverIndex, 0);
  EXPECT_EQ(toolbars.Paints().fullRedraws, 1);
  EXPECT_EQ(toolbars.Paints().singleRepaints, 0);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), HoverFill());
}

TEST_F(PointerTest, MovingToTheNextButtonIsOneFullRedraw) {
  Build();
  Move(X(0, 20), Y(0, 20));
  // Forgets the redraw of the first hover. The one counted below has to clear the old button and
  // highlight the new one together.
  toolbars.Paints() = {};
  Move(X(2, 20), Y(2, 20));
  EXPECT_EQ(toolbars.Paints().fullRedraws, 1);
  EXPECT_EQ(toolbars.Paints().singleRepaints, 0);
  EXPECT_EQ(Rec().hoverIndex, 2);
  EXPECT_EQ(Rec().lastHovered, 2);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kToolbar}), "Deux");
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(2, 2), Y(2, 20), HoverFill());
}

// The offsets are measured from the separator's corner and are ignored for a leave.
struct HoverEndCase {
  const char* name;
  char action;  // 'm' move to (dx, dy) from the separator's cell, 'l' leave
  int dx, dy;
};
std::ostream& operator<<(std::ostream& os, const HoverEndCase& c) { return os << c.name; }
class HoverEndTest : public PointerTest, public ::testing::WithParamInterface<HoverEndCase> {};

TEST_P(HoverEndTest, RepaintsTheLastButtonNormal) {
  const HoverEndCase& c = GetParam();
  Build();
  Move(X(2, 20), Y(2, 20));
  ASSERT_PIXEL(tk::Control{kToolbar}, X(2, 2), Y(2, 20), HoverFill());
  // The hover before this point already cost a full redraw, so the counters restart to show that
  // ending it costs only one single repaint.
  toolbars.Paints() = {};
  if (c.action == 'l') {
    Leave();
  } else {
    Move(X(1, c.dx), Y(1, c.dy));
  }
  EXPECT_EQ(Rec().hoverIndex, -1);
  // The two indexes part here: the hover is gone, but the last hovered button is still remembered
  // as 2.
  EXPECT_EQ(Rec().lastHovered, 2);
  EXPECT_EQ(Rec().tooltipShown, 0);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kToolbar}), "");
  EXPECT_EQ(toolbars.Paints().fullRedraws, 0);
  EXPECT_EQ(toolbars.Paints().singleRepaints, 1);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(2, 2), Y(2, 20), kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(2, 0), Y(2, 20), kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(3, 2), Y(3, 20), kWhite);  // a disabled button is never highlighted
  EXPECT_PIXEL(tk::Control{kToolbar}, X(2, 4), Y(2, 4), kRed);
  // Coming back highlights it again.
  Move(X(2, 20), Y(2, 20));
  EXPECT_EQ(Rec().hoverIndex, 2);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(2, 2), Y(2, 20), HoverFill());
}

// The disabled button starts 99 - 45 = 54 pixels right of the separator, so 54 + 20 lands in its
// middle. The last case lands at 45 + 200 = 245, well past the end of the row at 139. Unlike the
// gap beside a button, these places do end the hover.
INSTANTIATE_TEST_SUITE_P(Ends, HoverEndTest,
                         ::testing::Values(HoverEndCase{"LeaveCanvas", 'l', 0, 0},
                                           HoverEndCase{"OntoSeparator", 'm', 5, 20},
                                           HoverEndCase{"OntoDisabledButton", 'm', 54 + 20, 20},
                                           HoverEndCase{"BelowTheRow", 'm', 5, 41},
                                           HoverEndCase{"PastTheLastItem", 'm', 200, 20}),
                         [](const ::testing::TestParamInfo<HoverEndCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(PointerTest, PressPaintsOneButtonPressedAndKeepsIt) {
  Build();
  toolbars.ToolbarSetEventKind(kToolbar, tk::EventMenu);
  Move(X(0, 20), Y(0, 20));
  toolbars.Paints() = {};
  Down(X(0, 20), Y(0, 20));
  // A press repaints only the button it hits, unlike the hover before it, which redrew the whole
  // row.
  EXPECT_EQ(toolbars.Paints().singleRepaints, 1);
  EXPECT_EQ(toolbars.Paints().fullRedraws, 0);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), PressFill());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 0), Y(0, 20), Outline());
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 4), Y(0, 4), kRed);
  Up(X(0, 20), Y(0, 20));
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), PressFill());  // the click does not repaint
  EXPECT_EQ(toolbars.Paints().singleRepaints, 1);

  // A disabled button cannot be pressed.
  Down(X(3, 20), Y(3, 20));
  EXPECT_EQ(Rec().pressKind, 0);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(3, 2), Y(3, 20), kWhite);
  // The count is still 1, so the refused press painted nothing, neither the disabled button nor
  // the one that still looks pressed.
  EXPECT_EQ(toolbars.Paints().singleRepaints, 1);
}

struct HighlightShapeCase {
  const char* name;
  int flags;
  tk::Color corner;    // the cell's top-left pixel
  tk::Color caption;   // a caption-band pixel below the cell's left edge
};
std::ostream& operator<<(std::ostream& os, const HighlightShapeCase& c) { return os << c.name; }
class HighlightShapeTest : public PointerTest, public ::testing::WithParamInterface<HighlightShapeCase> {};

// Captions are switched on in each case so that a caption band exists below the 40 pixel cell. Row
// 42 lies inside that band, and row 20 checks that the fill within the cell is the same for each
// shape.
TEST_P(HighlightShapeTest, FlagsShapeTheHighlight) {
  const HighlightShapeCase& c = GetParam();
  Build(ToolbarCaptions | c.flags);
  Move(X(0, 20), Y(0, 20));
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 0), Y(0, 0), c.corner);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 42), c.caption);
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 20), HoverFill());
}

// The colours are mixed here directly because the helpers of PointerTest are protected and cannot
// be reached from namespace scope.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HighlightShapeTest,
    ::testing::Values(HighlightShapeCase{"Square", 0, ToolbarMixColor(kBlue, kWhite, 50), kWhite},
                      HighlightShapeCase{"Rounded", ToolbarRounded, kWhite, kWhite},
                      HighlightShapeCase{"OverCaptions", ToolbarHighlightCaptions, ToolbarMixColor(kBlue, kWhite, 50),
                                         ToolbarMixColor(kBlue, kWhite, 20)}),
    [](const ::testing::TestParamInfo<HighlightShapeCase>& p) { return std::string(p.param.name); });

// Caption pixels of a button, counted by their blue channel, which is full in
// the background and in every highlight alike.
int CaptionInk(const ToolbarItem& item, std::int64_t cellHeight, float band) {
  int ink = 0;
  // The band height is a float, and the cast drops a partly covered last row.
  for (int y = 0; y < static_cast<int>(band); ++y) {
    for (int x = 0; x < static_cast<int>(item.width); ++x) {
      const tk::Color c = tk::CanvasPixel(tk::Control{kToolbar}, static_cast<int>(item.x) + x, static_cast<int>(item.y + cellHeight) + y);
      // The comparison adds 1 for a dark pixel and 0 otherwise. Pale edge pixels of the letters,
      // with a blue value of 100 or more, are not counted.
      ink += tk::Blue(c) < 100;
    }
  }
  return ink;
}

// The parameter holds the flags added to ToolbarCaptions.
class CaptionRepaintTest : public PointerTest, public ::testing::WithParamInterface<int> {};

TEST_P(CaptionRepaintTest, SingleRepaintsKeepTheCaption) {
  Build(ToolbarCaptions | GetParam());
  const int inkBefore = CaptionInk(Item(0), Rec().cellHeight, Rec().captionHeight);
  // Without visible text the later comparisons would hold trivially as 0 == 0, so the baseline has
  // to show some ink first.
  ASSERT_GT(inkBefore, 5);
  Move(X(0, 20), Y(0, 20));
  Down(X(0, 20), Y(0, 20));
  // By now the row has had a full redraw and a single repaint. Equal ink means the caption was
  // neither wiped out nor thickened by being drawn again over itself.
  EXPECT_EQ(CaptionInk(Item(0), Rec().cellHeight, Rec().captionHeight), inkBefore);
  const bool overCaption = (GetParam() & ToolbarHighlightCaptions) != 0;
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 42), overCaption ? PressFill() : kWhite);
  Leave();
  // Leaving must also clear the band below the cell when the highlight covered it.
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 2), Y(0, 42), kWhite);
  EXPECT_EQ(CaptionInk(Item(0), Rec().cellHeight, Rec().captionHeight), inkBefore);
}

INSTANTIATE_TEST_SUITE_P(Flags, CaptionRepaintTest, ::testing::Values(0, ToolbarHighlightCaptions),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(p.param == 0 ? "CellOnly" : "OverCaptions");
                         });

TEST_F(PointerTest, ButtonWithoutTooltipHidesTheLastOne) {
  // ToolbarCaptionTooltips is left out, so neither button receives a tooltip when it is added.
  MakeToolbar(ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 6, "Deux", "", 0);
  tk::SetControlTooltip(tk::Control{kToolbar}, "");
  Move(X(0, 20), Y(0, 20));
  EXPECT_EQ(Rec().tooltipShown, 0);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kToolbar}), "");
  // The highlight does not depend on a tooltip: the button counts as hovered all the same.
  EXPECT_EQ(Rec().hoverIndex, 0);
}

TEST_F(PointerTest, ResizingTheCanvasRedraws) {
  Build();
  // A background other than white makes the painted part recognisable after the canvas has grown.
  toolbars.ToolbarSetColor(kToolbar, ToolbarColorBack, kGreen);
  toolbars.Paints() = {};
  tk::ResizeControl(tk::Control{kToolbar}, std::nullopt, std::nullopt, 700, std::nullopt);
  // The size event has to be delivered before the redraw can be counted.
  tk::ProcessPending();
  // The test asks for at least one redraw, because it does not fix how many size events a single
  // resize brings.
  EXPECT_GE(toolbars.Paints().fullRedraws, 1);
  // Column 699 is the last one of a 700 pixel image, so the width must be right before that pixel
  // is read.
  ASSERT_EQ(tk::CanvasImageWidth(tk::Control{kToolbar}), 700);
  EXPECT_PIXEL(tk::Control{kToolbar}, 699, 10, kGreen);  // the new part is painted too
  EXPECT_PIXEL(tk::Control{kToolbar}, X(0, 4), Y(0, 4), kRed);
}

}  // namespace
}  // namespace toolbar::test
