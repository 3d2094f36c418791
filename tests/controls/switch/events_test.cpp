// SPDX-License-Identifier: GPL-3.0-or-later
// How a switch reacts to the pointer and to its window, and what it reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/switch/switch.h"
#include "tests/controls/switch/switch_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"

namespace switchtest {
namespace {

using switchctl::BlendColor;
using switchctl::EventSwitchChanged;

// The knob's left edge tells the state that is painted.
bool PaintedOn(switchctl::Switches& switches, int control) {
  // The control must be a registered switch, since the record is dereferenced without a check.
  const switchctl::SwitchRecord& r = *switches.FindSwitch(control);
  // The knob covers half the canvas, on the left when off and on the right when on. At width 60
  // the samples are x 32 and x 2, just inside each half and clear of the frame lines at 0 and 30.
  const int knob = tk::CanvasImageWidth(tk::Control{control}) / 2;
  // Both halves are read, so a canvas showing the knob colour on both sides does not count as on.
  return tk::CanvasPixel(tk::Control{control}, knob + 2, 2) == r.knobColor && tk::CanvasPixel(tk::Control{control}, 2, 2) != r.knobColor;
}

// One flip is reported twice, first as EventSwitchChanged and then as an ordinary EventControl,
// with the same window, object, type and data. The data is the new state, 1 for on and 0 for off.
void ExpectPair(const std::vector<tk::Event>& notices, std::size_t at, std::int64_t data) {
  // A fatal failure here leaves only this helper; the calling test goes on.
  ASSERT_GE(notices.size(), at + 2);
  const tk::Event& first = notices[at];
  const tk::Event& second = notices[at + 1];
  EXPECT_EQ(first.kind, EventSwitchChanged);
  EXPECT_EQ(second.kind, tk::EventControl);
  for (const tk::Event* e : {&first, &second}) {
    EXPECT_EQ(e->window.id, kWindow.id);
    EXPECT_EQ(e->object, kSwitch);
    EXPECT_EQ(e->type, tk::TypeChange);
    EXPECT_EQ(e->data, data);
  }
}

TEST_F(SwitchTest, RecordOfTheProgramSwitch) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  ASSERT_NE(switches.SwitchRegistry(), nullptr);
  // The registry is looked up by text, not by an integer.
  EXPECT_EQ(switches.SwitchRegistry()->count("16"), 1u);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  EXPECT_EQ(r.control, kSwitch);
  EXPECT_EQ(r.window, kWindow.id);  // -1 resolved to the window taking new controls
  EXPECT_EQ(r.state, 0);
  EXPECT_EQ(r.flags, switchctl::SwitchImages);
  EXPECT_NE(switches.ImgSwitchOn(), 0);
  EXPECT_NE(switches.ImgSwitchOff(), 0);
  EXPECT_NE(switches.ImgSwitchOn(), switches.ImgSwitchOff());
  // The record holds the same handles as the Switches object, not copies of the glyphs, so they
  // stay valid only as long as that object keeps them.
  EXPECT_EQ(r.onImage, switches.ImgSwitchOn());
  EXPECT_EQ(r.offImage, switches.ImgSwitchOff());
  EXPECT_EQ(tk::ImageWidth(tk::Image{r.onImage}), 16);
  EXPECT_EQ(tk::ImageHeight(tk::Image{r.offImage}), 16);
  EXPECT_EQ(r.font, tk::DefaultFontHandle());
  EXPECT_COLOUR(r.textColor, tk::SystemColorValue(tk::SysButtonText));
  EXPECT_COLOUR(r.knobColor, tk::SystemColorValue(tk::Sys3DLight));
  EXPECT_COLOUR(r.frameColor, tk::SystemColorValue(tk::SysWindowFrame));
  EXPECT_COLOUR(r.backgroundColor, tk::SystemColorValue(tk::SysMenu));
  // These two colours are fixed, unlike the ones above, which are taken from the system palette.
  EXPECT_COLOUR(r.onColor, tk::Rgb(34, 139, 34));
  EXPECT_COLOUR(r.offColor, tk::Rgb(255, 0, 0));
  EXPECT_EQ(r.width, 60);
  EXPECT_EQ(r.height, 20);
  EXPECT_EQ(r.windowWidth, 0.0f);  // measured only for auto-sized switches
  EXPECT_EQ(tk::ControlWidth(tk::Control{kSwitch}), 60);
  EXPECT_EQ(tk::ControlHeight(tk::Control{kSwitch}), 20);
}

TEST_F(SwitchTest, ClicksPostTheChangeAfterTheCanvasEventsAndAlternate) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // Drops whatever creating the switch queued, so that index 0 below is the click.
  tk::ClearQueue();

  Click(kSwitch);
  std::vector<tk::Event> events = Drain();
  // The click itself is queued first; the notices follow it, in this order.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, tk::EventControl);
  EXPECT_EQ(events[0].type, tk::TypeLeftClick);
  // The pair starts at 1 because the canvas's own click event holds index 0.
  ExpectPair(events, 1, 1);
  EXPECT_TRUE(PaintedOn(switches, kSwitch));

  Click(kSwitch);
  events = Drain();
  ExpectPair(ChangeNotices(events), 0, 0);
  // Exactly one pair: a second flip within the same click would leave four notices.
  EXPECT_EQ(ChangeNotices(events).size(), 2u);
  EXPECT_FALSE(PaintedOn(switches, kSwitch));
}

// Real pointer input through the canvas widget.
struct Gesture {
  // Used as the suffix of the test's name, so gtest accepts only letters, digits and underscores,
  // without duplicates.
  const char* name;
  void (*act)(QWidget*);
  // An empty list means the gesture must not flip the switch at all.
  std::vector<std::int64_t> states;  // data of each change pair, in order
};

// x 45 lies in the right half, away from the knob of a switch that is off, so the whole canvas has
// to answer and not only the knob.
void LeftClick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(45, 10)); }
// The press is inside, but the release at (150, 60) is beyond the 60 by 20 canvas, and that must
// cancel the click.
void PressInReleaseOutside(QWidget* w) {
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(w, QPoint(150, 60));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 60));
}
// What a widget receives from a real double click: press, release, then a
// double-click press and its release. (QTest::mouseDClick on a widget sends the
// double-click press alone.)
void DoubleClick(QWidget* w) {
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 10));
  // The double-click press has to count like a plain one, so that the two releases give two flips,
  // 1 and then 0.
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 10));
}
void RightClick(QWidget* w) { QTest::mouseClick(w, Qt::RightButton, {}, QPoint(10, 10)); }
// Keys other than Space do nothing; Space flips once per press, a held
// Space (auto-repeat) included.
void OtherKeys(QWidget* w) {
  QTest::keyClick(w, Qt::Key_Return);
  QTest::keyClick(w, Qt::Key_Escape);
  QTest::keyClick(w, Qt::Key_A);
}
void SpaceTwice(QWidget* w) {
  QTest::keyClick(w, Qt::Key_Space);
  QTest::keyClick(w, Qt::Key_Space);
}
void SpaceHeld(QWidget* w) {
  QTest::keyPress(w, Qt::Key_Space);
  for (int i = 0; i < 3; ++i) {
    // The final true marks the event as auto-repeat. A held key arrives here as repeated releases
    // as well as presses, so a switch that ignored only the repeated presses could still take a
    // repeated release for the end of a stroke.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(w, &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(w, &repeatDown);
  }
  QTest::keyRelease(w, Qt::Key_Space);
}

// WithParamInterface adds GetParam alone. TestWithParam would bring in a second testing::Test base
// beside the one in SwitchTest.
class SwitchGesture : public SwitchTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(SwitchGesture, FlipsOncePerLeftClick) {
  const Gesture g = GetParam();
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  tk::ShowWindow(kWindow);
  QWidget* canvas = tk::detail::ControlWidget(kSwitch);
  ASSERT_NE(canvas, nullptr);
  // Showing the window may queue events of its own; they are handled first so that the clearing
  // below removes them too.
  tk::ProcessPending();
  tk::ClearQueue();

  g.act(canvas);
  const std::vector<tk::Event> notices = ChangeNotices(Drain());
  // Two notices for each expected state. This is fatal so that the loop reads only complete pairs.
  ASSERT_EQ(notices.size(), 2 * g.states.size());
  for (std::size_t i = 0; i < g.states.size(); ++i) ExpectPair(notices, 2 * i, g.states[i]);
  // Without a flip the switch must still be in the state it was created with, 0.
  const std::int64_t last = g.states.empty() ? 0 : g.states.back();
  EXPECT_EQ(Record(kSwitch).state, last);
  // The picture is checked as well as the record, since a flip could update one and miss the
  // other.
  EXPECT_EQ(PaintedOn(switches, kSwitch), last == 1);
}

// The lambda names each case after its gesture, as in
// Pointer/SwitchGesture.FlipsOncePerLeftClick/DoubleClick.
INSTANTIATE_TEST_SUITE_P(Pointer, SwitchGesture,
                         ::testing::Values(Gesture{"LeftClickAnywhere", LeftClick, {1}},
                                           Gesture{"PressInReleaseOutside", PressInReleaseOutside, {}},
                                           Gesture{"DoubleClick", DoubleClick, {1, 0}},
                                           Gesture{"RightClick", RightClick, {}},
                                           Gesture{"OtherKeys", OtherKeys, {}},
                                           Gesture{"SpaceTwice", SpaceTwice, {1, 0}},
                                           Gesture{"SpaceHeld", SpaceHeld, {1}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SwitchTest, CreatingAgainResetsWithoutNotice) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  Click(kSwitch);
  ASSERT_TRUE(PaintedOn(switches, kSwitch));
  tk::ClearQueue();

  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // The state went from 1 back to 0, but by creation and not by the user, so nothing is reported.
  EXPECT_TRUE(ChangeNotices(Drain()).empty());
  EXPECT_EQ(switches.SwitchRegistry()->size(), 1u);
  EXPECT_EQ(Record(kSwitch).state, 0);
  EXPECT_FALSE(PaintedOn(switches, kSwitch));

  // The callbacks bound twice still flip once per click.
  Click(kSwitch);
  const std::vector<tk::Event> notices = ChangeNotices(Drain());
  // If both bindings acted, one click would flip twice, leaving four notices and the switch off
  // again.
  ASSERT_EQ(notices.size(), 2u);
  ExpectPair(notices, 0, 1);
}

TEST_F(SwitchTest, PointerMoveClearsTooltipAndSetsTheArrow) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // A plain canvas gets the same tooltip, cursor and event as the switch, to show that the handler
  // checks the registry first.
  ASSERT_EQ(tk::CanvasControl(tk::Control{31}, 0, 40, 60, 20), tk::Control{31});
  for (int control : {kSwitch, 31}) {
    tk::SetControlTooltip(tk::Control{control}, "indice");
    tk::SetControlCursor(tk::Control{control}, tk::CursorHand);
    tk::RaiseEvent(tk::Event{tk::EventControl, kWindow, control, tk::TypeMouseMove, tk::kCanvasEventData, 3, 3});
  }
  // This tooltip was set directly on the control, so a pointer move wipes it. One given through
  // SwitchSetTooltip survives the same event, as a later test shows.
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kSwitch}), "");
  EXPECT_EQ(tk::ControlCursor(tk::Control{kSwitch}), tk::CursorArrow);
  // A canvas that is no switch is left alone.
  EXPECT_EQ(tk::ControlTooltip(tk::Control{31}), "indice");
  EXPECT_EQ(tk::ControlCursor(tk::Control{31}), tk::CursorHand);
}

// The keyboard reaches the switch with Tab from the control made before it;
// a click leaves the focus where it was; focus is drawn on screen only.
TEST_F(SwitchTest, TabReachesTheSwitchAndAClickDoesNotTakeTheFocus) {
  // The button is made before the switch because Tab moves between the controls in the order of
  // their creation.
  ASSERT_EQ(tk::ButtonControl(tk::Control{41}, 10, 95, 60, 20, "Charger"), tk::Control{41});
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  tk::ShowWindow(kWindow);
  QWidget* button = tk::detail::ControlWidget(41);
  QWidget* canvas = tk::detail::ControlWidget(kSwitch);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(canvas, nullptr);
  QApplication::setActiveWindow(canvas->window());
  // Qt gives a widget the focus only in the active window, so the test waits for activation before
  // it moves the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(canvas->window()));
  std::vector<tk::Color> image;
  // Row 3 of the canvas image is kept before the switch has the focus, to compare with the same
  // row afterwards.
  for (int x = 0; x < 60; ++x) image.push_back(tk::CanvasPixel(tk::Control{kSwitch}, x, 3));

  button->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(button, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), canvas) << "Tab from the button before the switch went elsewhere";
  // The focus mark must not be drawn into the canvas image, where CanvasPixel would read it as
  // part of the switch.
  for (int x = 0; x < 60; ++x) EXPECT_EQ(tk::CanvasPixel(tk::Control{kSwitch}, x, 3), image[static_cast<std::size_t>(x)]) << "x " << x;
  tk::ClearQueue();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  const std::vector<tk::Event> notices = ChangeNotices(Drain());
  ASSERT_EQ(notices.size(), 2u);
  ExpectPair(notices, 0, 1);

  // The focus goes back to the button first; otherwise the check after the click could not tell
  // whether the click took it.
  button->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(45, 10));
  EXPECT_EQ(QApplication::focusWidget(), button) << "a click took the focus to the switch";
  // Space had turned the switch on, so a click that works brings it back to 0 even though it takes
  // no focus.
  EXPECT_EQ(Record(kSwitch).state, 0) << "the click flipped it back";
}

TEST_F(SwitchTest, ItsTooltipStaysAsThePointerMoves) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // The result is 1 when the control is a registered switch and 0 when it is not.
  EXPECT_EQ(switches.SwitchSetTooltip(kSwitch, "Vision de nuit (filtre rouge)"), 1);
  EXPECT_EQ(switches.SwitchSetTooltip(31, "rien"), 0) << "control 31 is no switch";
  tk::RaiseEvent(tk::Event{tk::EventControl, kWindow, kSwitch, tk::TypeMouseMove, tk::kCanvasEventData, 3, 3});
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kSwitch}), "Vision de nuit (filtre rouge)");
}

TEST_F(SwitchTest, ResizingTheControlRepaintsAtTheNewSize) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // The empty optionals leave the position alone, and only the size changes.
  tk::ResizeControl(tk::Control{kSwitch}, std::nullopt, std::nullopt, 100, 30);
  tk::ProcessPending();
  const switchctl::SwitchRecord& r = Record(kSwitch);
  // Half the new width, 100 / 2.
  EXPECT_EQ(r.knobWidth, 50);
  ASSERT_EQ(tk::CanvasImageWidth(tk::Control{kSwitch}), 100);
  // The knob's outline has moved to column 50, and column 99 is the last one of the enlarged
  // canvas.
  EXPECT_PIXEL(tk::Control{kSwitch}, 50, 15, r.frameColor);
  EXPECT_PIXEL(tk::Control{kSwitch}, 99, 15, r.frameColor);
  // Column 75 is in the half that the knob leaves free while the switch is off, so it shows the
  // blended background.
  EXPECT_PIXEL(tk::Control{kSwitch}, 75, 2, BlendColor(r.backgroundColor, r.frameColor, 75));
}

struct ExistingCase {
  const char* name;
  // A plain function pointer, so the lambdas passed in cannot capture anything.
  int (*make)();  // makes the control 50 (or not) and returns its number
  bool accepted;
};

class SwitchUseExisting : public SwitchTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(SwitchUseExisting, OnlyAnExistingCanvasIsTaken) {
  const ExistingCase c = GetParam();
  const int control = c.make();
  // SwitchUseExisting makes SwitchCreate draw on a control that is already there instead of making
  // one.
  const std::int64_t made = switches.SwitchCreate(control, 0, 0, 60, 20, "", "",
                                                    switchctl::SwitchUseExisting | switchctl::SwitchImages, -1);
  if (!c.accepted) {
    // A refusal returns 0 and must leave no record, or later events on that control would be
    // treated as a switch's.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(switches.FindSwitch(control), nullptr);
    return;
  }
  ASSERT_EQ(made, control);
  const switchctl::SwitchRecord& r = Record(control);
  // The corner and column 30, the knob's edge at width 60, show that the existing canvas was
  // really painted.
  EXPECT_PIXEL(tk::Control{control}, 0, 0, r.frameColor);
  EXPECT_PIXEL(tk::Control{control}, 30, 10, r.frameColor);
}

// The refused cases differ: number 50 names no control in one, and in the other a control that
// exists but is a button.
INSTANTIATE_TEST_SUITE_P(
    Controls, SwitchUseExisting,
    ::testing::Values(ExistingCase{"Canvas", [] { return tk::CanvasControl(tk::Control{50}, 0, 0, 60, 20).id; }, true},
                      ExistingCase{"Missing", [] { return 50; }, false},
                      ExistingCase{"Button", [] { return tk::ButtonControl(tk::Control{50}, 0, 0, 60, 20, "b").id; }, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SwitchTest, FreshNumberWhenAskedFor) {
  // The first -1 asks for an unused control number; the last one asks for the window taking new
  // controls.
  const std::int64_t made = switches.SwitchCreate(-1, 0, 0, 60, 20, "", "", 0, -1);
  ASSERT_GT(made, 0);
  EXPECT_TRUE(tk::IsControl(tk::Control{static_cast<int>(made)}));
  EXPECT_EQ(Record(made).control, made);
}

// Switches that are gone hear nothing more and leave no glyphs behind: a click
// on a canvas they made, or its window's size event, reaches no record.
TEST_F(SwitchTest, SwitchesThatAreGoneAreUnboundAndFreeTheirGlyphs) {
  int glyphs[2] = {0, 0};
  {
    // A second Switches object beside the fixture's. The inner scope destroys it, while canvas 60
    // stays in the window.
    switchctl::Switches earlier;
    ASSERT_EQ(earlier.SwitchCreate(60, 10, 10, 60, 20, "", "", switchctl::SwitchAutoSize, -1), 60);
    // The handles are copied out because they cannot be asked for once the object is gone.
    glyphs[0] = earlier.ImgSwitchOn();
    glyphs[1] = earlier.ImgSwitchOff();
  }
  for (const int glyph : glyphs) EXPECT_FALSE(tk::IsImage(tk::Image{glyph})) << "glyph " << glyph << " kept";
  tk::ClearQueue();
  Click(60);
  // The window grows by 50 by 30. A size handler still bound would widen control 60 from 60 to
  // 110.
  tk::ResizeWindow(kWindow, std::nullopt, std::nullopt, 450, 230);
  tk::ProcessPending();
  EXPECT_TRUE(ChangeNotices(Drain()).empty()) << "a click on control 60 was reported";
  EXPECT_EQ(tk::ControlWidth(tk::Control{60}), 60) << "control 60 followed its window";
}

// Auto-size: every size event brings all auto-sized switches to their own
// window's size; fixed switches stay as they are.
TEST_F(SwitchTest, AutoSizeFollowsItsOwnWindow) {
  using switchctl::SwitchAutoSize;
  ASSERT_EQ(switches.SwitchCreate(60, 10, 10, 60, 20, "", "", SwitchAutoSize, -1), 60);
  ASSERT_EQ(switches.SwitchCreate(61, 10, 50, 60, 20, "", "", 0, -1), 61);
  // The newly opened window becomes the one taking new controls, so the -1 given for switch 62
  // resolves to window 3.
  ASSERT_EQ(tk::OpenWindow(tk::Window{3}, 0, 0, 300, 100, "other", tk::WindowSystemMenu | tk::WindowSizable), tk::Window{3});
  ASSERT_EQ(switches.SwitchCreate(62, 5, 5, 40, 20, "", "", SwitchAutoSize, -1), 62);
  EXPECT_EQ(Record(62).window, tk::Window{3}.id);
  // The window's size at creation is kept as the base from which later growth is measured.
  EXPECT_EQ(Record(60).windowWidth, 400.0f);
  EXPECT_EQ(Record(60).windowHeight, 200.0f);

  tk::ResizeWindow(kWindow, std::nullopt, std::nullopt, 450, 230);
  tk::ResizeWindow(tk::Window{3}, std::nullopt, std::nullopt, 310, 105);
  tk::ProcessPending();
  ASSERT_EQ(tk::WindowWidth(kWindow), 450);
  ASSERT_EQ(tk::WindowWidth(tk::Window{3}), 310);

  // The growth of the window is added, not scaled: 60 + (450 - 400) = 110 and 20 + (230 - 200) =
  // 50. Scaling would give 67.5 for the width.
  EXPECT_EQ(tk::ControlWidth(tk::Control{60}), 110);
  EXPECT_EQ(tk::ControlHeight(tk::Control{60}), 50);
  // Only the size follows the window; the top left corner stays put.
  EXPECT_EQ(tk::ControlX(tk::Control{60}), 10);
  EXPECT_EQ(tk::ControlY(tk::Control{60}), 10);
  EXPECT_EQ(tk::ControlWidth(tk::Control{61}), 60);
  EXPECT_EQ(tk::ControlHeight(tk::Control{61}), 20);
  // Switch 62 follows window 3: 40 + (310 - 300) = 50 and 20 + (105 - 100) = 25.
  EXPECT_EQ(tk::ControlWidth(tk::Control{62}), 50);
  EXPECT_EQ(tk::ControlHeight(tk::Control{62}), 25);

  // Repainted at the new size: outline at the far corner, knob of half the width.
  const switchctl::SwitchRecord& r = Record(60);
  EXPECT_EQ(r.knobWidth, 55);
  ASSERT_EQ(tk::CanvasImageWidth(tk::Control{60}), 110);
  EXPECT_PIXEL(tk::Control{60}, 109, 49, r.frameColor);
  EXPECT_PIXEL(tk::Control{60}, 55, 25, r.frameColor);

  // One size event of window 3 alone is enough to catch up window 2's switch.
  tk::ResizeControl(tk::Control{60}, std::nullopt, std::nullopt, 60, 20);
  tk::ProcessPending();
  ASSERT_EQ(tk::ControlWidth(tk::Control{60}), 60);
  tk::RaiseEvent(tk::Event{tk::EventSizeWindow, tk::Window{3}, -1, 0, 0, 0, 0});
  // The size is worked out from the values recorded at creation, so it returns to 60 + 50 = 110.
  // Adding only the change since the last event would leave it at 60.
  EXPECT_EQ(tk::ControlWidth(tk::Control{60}), 110);
  EXPECT_EQ(tk::ControlHeight(tk::Control{60}), 50);

  tk::ResizeWindow(kWindow, std::nullopt, std::nullopt, 400, 200);
  tk::ProcessPending();
  // Back at the original window size the switch has its original size again, so repeated resizing
  // does not add up.
  EXPECT_EQ(tk::ControlWidth(tk::Control{60}), 60);
  EXPECT_EQ(tk::ControlHeight(tk::Control{60}), 20);
}

}  // namespace
}  // namespace switchtest
