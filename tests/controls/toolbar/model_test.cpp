// SPDX-License-Identifier: GPL-3.0-or-later
// Registry, records and the operations of the toolbar: creation values, items,
// colours, freezing, fonts, and numbers that name no toolbar.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/controls/toolbar/toolbar_fixture.h"

namespace toolbar::test {
namespace {

constexpr int kMainFlags = 7844;  // as the main window creates its toolbar

TEST_F(ToolbarTest, CreationFillsTheRecordAndPlacesTheCanvas) {
  const int window = OpenTestWindow(640, 300);
  // The expected system colours are read before the toolbar is created and compared with what the
  // record has stored.
  const tk::Color menu = tk::SystemColorValue(tk::SysMenu);
  const tk::Color menuHighlight = tk::SystemColorValue(tk::SysMenuHighlight);
  const tk::Color shadow = tk::SystemColorValue(tk::SysButtonShadow);

  // With each place and size left at kKeep, the canvas goes to 0, 0, takes the window's width of
  // 640 and measures its own height.
  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, kMainFlags, window), kToolbar);
  const ToolbarRecord& rec = Rec();
  const int textHeight = CaptionHeight("Abc");
  // A text height of 0 would make the height checks below pass without showing that the caption
  // text was taken into account.
  ASSERT_GT(textHeight, 0);

  EXPECT_EQ(rec.canvas, kToolbar);
  EXPECT_EQ(rec.font, 0);
  EXPECT_EQ(rec.lastHovered, -1);
  EXPECT_EQ(rec.drawingEnabled, 1);
  EXPECT_EQ(rec.tooltipShown, 0);
  EXPECT_EQ(rec.eventKind, 0);
  EXPECT_EQ(rec.pressKind, 0);
  EXPECT_EQ(rec.pressedIndex, -1);
  EXPECT_COLOUR(rec.textColor, 0);
  EXPECT_COLOUR(rec.backColor, menu);
  EXPECT_COLOUR(rec.highlightColor, menuHighlight);
  EXPECT_COLOUR(rec.borderColor, tk::Rgb(199, 199, 199));
  EXPECT_COLOUR(rec.separatorColor, shadow);
  EXPECT_EQ(rec.window, window);
  EXPECT_EQ(rec.windowWidth, 640.0f);
  EXPECT_EQ(rec.windowHeight, 300);
  EXPECT_EQ(rec.margin, 3.0f);
  EXPECT_EQ(rec.cellWidth, 40);
  EXPECT_EQ(rec.cellHeight, 40);
  EXPECT_EQ(rec.gap, 2);
  EXPECT_EQ(rec.iconWidth, 32);
  EXPECT_EQ(rec.iconHeight, 32);
  EXPECT_EQ(rec.contentEnd, 3.0f);  // no items: just the margin
  EXPECT_EQ(rec.hoverIndex, -1);
  EXPECT_EQ(rec.flags, kMainFlags);
  // 7844 is 0x1EA4, which contains the 0x800 bit, so this shows that the flags are stored whole.
  EXPECT_NE(rec.flags & 0x800, 0);  // kept although nothing uses it
  EXPECT_TRUE(rec.items.empty());

  // Automatic height, measured at once: the empty row, the caption text, the margins.
  EXPECT_EQ(rec.height, static_cast<float>(40 + textHeight + 6));
  EXPECT_EQ(tk::ControlX(tk::Control{kToolbar}), 0);
  EXPECT_EQ(tk::ControlY(tk::Control{kToolbar}), 0);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kToolbar}), 640);
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), 40 + textHeight + 6);
  // The system menu colour is the background, the frame is drawn over it.
  EXPECT_PIXEL(tk::Control{kToolbar}, 0, 0, tk::Rgb(199, 199, 199));
  // The canvas is 640 wide, so column 639 is its last one and belongs to the frame, while the
  // pixel at 10, 10 lies inside it.
  EXPECT_PIXEL(tk::Control{kToolbar}, 639, 10, tk::Rgb(199, 199, 199));
  EXPECT_PIXEL(tk::Control{kToolbar}, 10, 10, menu);
}

// Pairs creation flags with the edge of the square icon they should give. Cell and canvas sizes
// are derived from that edge in the test.
struct IconSizeCase {
  int flags;
  int iconSize;
};
std::ostream& operator<<(std::ostream& os, const IconSizeCase& c) { return os << "flags " << c.flags; }
class IconSizeTest : public ToolbarTest, public ::testing::WithParamInterface<IconSizeCase> {};

TEST_P(IconSizeTest, FlagsChooseTheIconSize) {
  const IconSizeCase c = GetParam();
  MakeToolbar(c.flags);
  EXPECT_EQ(Rec().iconWidth, c.iconSize);
  EXPECT_EQ(Rec().iconHeight, c.iconSize);
  // The cell leaves 4 pixels on each side of the icon: 32 gives 40, 24 gives 32 and 16 gives 24.
  EXPECT_EQ(Rec().cellWidth, c.iconSize + 8);
  EXPECT_EQ(Rec().cellHeight, c.iconSize + 8);
  // Without captions the height is one cell plus a margin of 3 above and below, so a 16 pixel icon
  // gives 24 + 6 = 30.
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), c.iconSize + 8 + 6);
}

// The last case sets both size flags and expects 16, so the small size wins over the medium one.
INSTANTIATE_TEST_SUITE_P(Flags, IconSizeTest,
                         ::testing::Values(IconSizeCase{0, 32}, IconSizeCase{ToolbarSmallIcons, 16},
                                           IconSizeCase{ToolbarMediumIcons, 24},
                                           IconSizeCase{ToolbarSmallIcons | ToolbarMediumIcons, 16}),
                         [](const ::testing::TestParamInfo<IconSizeCase>& p) {
                           // The size is appended to the flag names, so the case with both flags
                           // is called "SmallMedium16" and differs from the others.
                           std::string name = p.param.flags == 0 ? "NoSizeFlag" : "";
                           if (p.param.flags & ToolbarSmallIcons) name += "Small";
                           if (p.param.flags & ToolbarMediumIcons) name += "Medium";
                           return name + std::to_string(p.param.iconSize);
                         });

// A height passed at creation is only a starting value. The first button makes the toolbar measure
// itself, and 80 becomes 40 + 6 = 46, while the given position and width stay.
TEST_F(ToolbarTest, ExplicitGeometryHoldsUntilTheFirstButton) {
  const int window = OpenTestWindow();
  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, 10, 20, 300, 80, ToolbarBorder, window), kToolbar);
  EXPECT_EQ(tk::ControlX(tk::Control{kToolbar}), 10);
  EXPECT_EQ(tk::ControlY(tk::Control{kToolbar}), 20);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kToolbar}), 300);
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), 80);
  EXPECT_EQ(Rec().height, 80.0f);

  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "", "", 0);
  EXPECT_EQ(Rec().height, 46.0f);
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), 46);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kToolbar}), 300);
  EXPECT_EQ(tk::ControlX(tk::Control{kToolbar}), 10);
}

TEST_F(ToolbarTest, WindowMinusOneIsTheWindowReceivingControls) {
  const int window = OpenTestWindow();
  // Decides which window -1 stands for in the call below. The recorded window and the canvas width
  // of 600 both follow from it.
  tk::UseControlWindow(tk::Window{window});
  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, 0, -1), kToolbar);
  EXPECT_EQ(Rec().window, window);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kToolbar}), 600);
}

TEST_F(ToolbarTest, FreshNumberIsUsedAsTheKey) {
  OpenTestWindow();
  // Here -1 stands in both places: as the number it asks for a fresh one, and as the window it
  // means the one currently receiving controls.
  const std::int64_t made = toolbars.ToolbarCreate(-1, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, 0, -1);
  ASSERT_GT(made, 0);
  ASSERT_NE(toolbars.FindToolbar(made), nullptr);
  EXPECT_EQ(Rec(made).canvas, made);
  // The registry is keyed by the number written as text. The key must be the number that was
  // handed out, and -1 itself must not be found.
  EXPECT_EQ(toolbars.ToolbarRegistry().count(std::to_string(made)), 1u);
  EXPECT_EQ(toolbars.FindToolbar(-1), nullptr);
}

TEST_F(ToolbarTest, UseCanvasNeedsAnExistingControl) {
  const int window = OpenTestWindow();
  // With ToolbarUseCanvas a missing canvas is a failure. The call returns 0 and leaves neither a
  // record nor a control behind.
  EXPECT_EQ(toolbars.ToolbarCreate(77, 0, 0, 200, 50, ToolbarUseCanvas, window), 0);
  EXPECT_EQ(toolbars.FindToolbar(77), nullptr);
  EXPECT_FALSE(tk::IsControl(tk::Control{77}));

  // The canvas differs from the later request in both place and size, so the checks can tell
  // whether creation moved or resized it.
  ASSERT_EQ(tk::CanvasControl(tk::Control{77}, 5, 6, 200, 50), tk::Control{77});
  EXPECT_EQ(toolbars.ToolbarCreate(77, 0, 0, 400, 60, ToolbarUseCanvas, window), 77);
  ASSERT_NE(toolbars.FindToolbar(77), nullptr);
  // Drawn on the canvas as it is: neither moved nor given the asked size.
  EXPECT_EQ(tk::ControlX(tk::Control{77}), 5);
  EXPECT_EQ(tk::ControlWidth(tk::Control{77}), 200);
  EXPECT_EQ(tk::ControlHeight(tk::Control{77}), 50);
}

// Fills the record with items, an event kind, a colour and a hover, then creates again under the
// same number. Each of these has to be back at its creation value, with nothing carried over.
TEST_F(ToolbarTest, CreatingUnderARegisteredNumberStartsOver) {
  MakeToolbar(ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  toolbars.ToolbarAddSeparator(kToolbar, -1);
  toolbars.ToolbarSetEventKind(kToolbar, tk::EventMenu);
  toolbars.ToolbarSetColor(kToolbar, ToolbarColorText, kRed);
  Move(Item(0).x + 5, Item(0).y + 5);
  // The hover has to be set here, or the -1 expected after the second creation would prove
  // nothing.
  ASSERT_EQ(Rec().hoverIndex, 0);

  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, ToolbarSmallIcons, window_), kToolbar);
  EXPECT_TRUE(Rec().items.empty());
  EXPECT_EQ(Rec().hoverIndex, -1);
  EXPECT_EQ(Rec().lastHovered, -1);
  EXPECT_EQ(Rec().eventKind, 0);
  EXPECT_COLOUR(Rec().textColor, 0);
  EXPECT_EQ(Rec().flags, ToolbarSmallIcons);
  EXPECT_EQ(Rec().iconWidth, 16);
  // The old entry is replaced, so the registry still holds one toolbar.
  EXPECT_EQ(toolbars.ToolbarRegistry().size(), 1u);
}

TEST_F(ToolbarTest, UnknownNumbersChangeNothing) {
  MakeToolbar(ToolbarCaptions | ToolbarFitCaptions | ToolbarCaptionTooltips);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  // This is a copy of the whole record, not a reference, so it keeps the state from before the
  // calls that follow.
  const ToolbarRecord before = Rec();
  const int paintsBefore = toolbars.Paints().fullRedraws;

  constexpr std::int64_t kUnknown = 31;
  // Returning 0 does not set an unknown number apart, since adding a button to a known toolbar
  // also returns 0. The proof lies in the unchanged registry, record and paint counts checked at
  // the end.
  EXPECT_EQ(toolbars.ToolbarAddButton(kUnknown, MakeIcon(kBlue), 6, "Deux", "", 0), 0);
  EXPECT_EQ(toolbars.ToolbarAddSeparator(kUnknown, -1), 0);
  EXPECT_EQ(toolbars.ToolbarSetColor(kUnknown, ToolbarColorBack, kRed), 0);
  EXPECT_EQ(toolbars.ToolbarFreeze(kUnknown, 1), 0);
  EXPECT_EQ(toolbars.ToolbarFreeze(kUnknown, 0), 0);
  EXPECT_EQ(toolbars.ToolbarSetFont(kUnknown, tk::FontHandle(tk::LoadFont(tk::kFresh, "DejaVu Sans", 20))), 0);
  EXPECT_EQ(toolbars.ToolbarSetEventKind(kUnknown, tk::EventMenu), 0);
  // The handlers ignore a canvas that is no toolbar, even when bound to it.
  const int other = static_cast<int>(kUnknown);
  // The number becomes a real canvas now, so that events can reach the handlers and they have to
  // notice for themselves that no toolbar belongs to it.
  ASSERT_EQ(tk::CanvasControl(tk::Control{other}, 0, 100, 100, 50).id, other);
  // Pairs each event type with the member function that handles it, so one loop can bind them all
  // to the foreign canvas.
  const std::pair<int, void (Toolbars::*)(const tk::Event&)> handlers[] = {
      {tk::TypeMouseMove, &Toolbars::ToolbarOnMouseMove}, {tk::TypeLeftButtonDown, &Toolbars::ToolbarOnLeftDown},
      {tk::TypeLeftButtonUp, &Toolbars::ToolbarOnLeftUp},   {tk::TypeMouseLeave, &Toolbars::ToolbarOnMouseLeave},
      {tk::TypeResize, &Toolbars::ToolbarOnResize}};
  std::vector<tk::Binding> bound;
  for (const auto& [type, handler] : handlers) {
    // The handler is copied into h by name because a structured binding cannot be captured
    // directly before C++20. The callback also holds this, so it must not be called after the
    // fixture is gone.
    bound.push_back(tk::BindControlCallback(tk::Control{other}, type,
                                            [this, h = handler](const tk::Event& e) { (toolbars.*h)(e); }));
  }
  for (int type : {tk::TypeMouseMove, tk::TypeLeftButtonDown, tk::TypeLeftButtonUp, tk::TypeMouseLeave,
                   tk::TypeResize}) {
    Raise(type, 10, 10, other);
  }
  // Ends the callbacks that refer to this fixture before the test finishes.
  for (const tk::Binding b : bound) tk::Unbind(b);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(toolbars.Paints().singleRepaints, 0);

  EXPECT_EQ(toolbars.FindToolbar(kUnknown), nullptr);
  EXPECT_EQ(toolbars.ToolbarRegistry().size(), 1u);
  // The count matches the one taken before the first unknown call, so neither the operations nor
  // the handlers redrew the real toolbar.
  EXPECT_EQ(toolbars.Paints().fullRedraws, paintsBefore);
  const ToolbarRecord& after = Rec();
  EXPECT_EQ(after.items.size(), before.items.size());
  EXPECT_COLOUR(after.backColor, before.backColor);
  EXPECT_EQ(after.drawingEnabled, 1);
  EXPECT_EQ(after.font, before.font);
  EXPECT_EQ(after.eventKind, before.eventKind);
  EXPECT_EQ(after.height, before.height);
}

// The field is a pointer to member, which lets one test body check each colour slot.
struct ColorSlotCase {
  int slot;
  tk::Color ToolbarRecord::*field;  // nullptr: no field may change
};
std::ostream& operator<<(std::ostream& os, const ColorSlotCase& c) { return os << "slot " << c.slot; }
class ColorSlotTest : public ToolbarTest, public ::testing::WithParamInterface<ColorSlotCase> {};

TEST_P(ColorSlotTest, SetsOnlyItsFieldAndRedraws) {
  const ColorSlotCase c = GetParam();
  MakeToolbar(0);
  // Copies the record so that the colours that were not addressed can be compared with their old
  // values.
  const ToolbarRecord before = Rec();
  const int paints = toolbars.Paints().fullRedraws;
  constexpr tk::Color kNew = tk::Rgb(1, 2, 3);

  EXPECT_EQ(toolbars.ToolbarSetColor(kToolbar, c.slot, kNew), 0);

  tk::Color ToolbarRecord::*fields[] = {&ToolbarRecord::textColor, &ToolbarRecord::backColor,
                                        &ToolbarRecord::highlightColor, &ToolbarRecord::separatorColor,
                                        &ToolbarRecord::borderColor};
  for (auto field : fields) {
    // The addressed field must hold the new colour and the others their old one. For slots 0 and 6
    // the pointer is null and equals none of the listed fields, so all five must be unchanged.
    EXPECT_EQ(Rec().*field, field == c.field ? kNew : before.*field) << "slot " << c.slot;
  }
  // The redraw comes even for a slot that names no field.
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + 1);

  // Freezing does not draw by itself. The total stays at paints + 1 even after the second colour
  // has been set.
  toolbars.ToolbarFreeze(kToolbar, 1);
  toolbars.ToolbarSetColor(kToolbar, c.slot, kRed);
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + 1);  // frozen: held back
}

INSTANTIATE_TEST_SUITE_P(Slots, ColorSlotTest,
                         ::testing::Values(ColorSlotCase{ToolbarColorText, &ToolbarRecord::textColor},
                                           ColorSlotCase{ToolbarColorBack, &ToolbarRecord::backColor},
                                           ColorSlotCase{ToolbarColorHighlight, &ToolbarRecord::highlightColor},
                                           ColorSlotCase{ToolbarColorSeparator, &ToolbarRecord::separatorColor},
                                           ColorSlotCase{ToolbarColorBorder, &ToolbarRecord::borderColor},
                                           ColorSlotCase{0, nullptr}, ColorSlotCase{6, nullptr}),
                         [](const ::testing::TestParamInfo<ColorSlotCase>& p) {
                           return "Slot" + std::to_string(p.param.slot);
                         });

TEST_F(ToolbarTest, ButtonsKeepWhatTheyWereGiven) {
  MakeToolbar(ToolbarCaptions | ToolbarCaptionTooltips);
  const int icon = MakeIcon(kRed);
  toolbars.ToolbarAddButton(kToolbar, icon, 5, "Nouveau", "extra", ToolbarItemDisabled);
  // This refers into the toolbar's item list. Creating the toolbar again empties that list, so the
  // second half asks for Item(0) anew.
  const ToolbarItem& b = Item(0);
  EXPECT_EQ(b.kind, ToolbarKindButton);
  EXPECT_EQ(b.image, icon);
  EXPECT_EQ(b.item, 5);
  EXPECT_EQ(b.caption, "Nouveau");
  EXPECT_EQ(b.extraText, "extra");
  EXPECT_EQ(b.itemFlags, ToolbarItemDisabled);
  // The tooltip is taken from the caption, not from the extra text that was given as well.
  EXPECT_EQ(b.tooltip, "Nouveau");
  // Without a flag that fits buttons to their captions, the longer text leaves the cell at 40.
  EXPECT_EQ(b.width, 40);

  // Without the caption-tooltip flag at the time of adding, no tooltip.
  MakeToolbar(ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, icon, 5, "Nouveau", "", 0);
  EXPECT_EQ(Item(0).tooltip, "");
}

// An asked width of -1 stands for the default width, which is 10 at scale 1.
struct SeparatorWidthCase {
  double scale;
  int asked;
  std::int64_t width;
};
std::ostream& operator<<(std::ostream& os, const SeparatorWidthCase& c) {
  return os << "width " << c.asked << " at scale " << c.scale;
}
class SeparatorWidthTest : public ToolbarTest, public ::testing::WithParamInterface<SeparatorWidthCase> {};

TEST_P(SeparatorWidthTest, WidthIsScaledAndRounded) {
  const SeparatorWidthCase c = GetParam();
  // The scale has to be set before the toolbar and its separator are made, as the width is fixed
  // when the separator is added.
  tk::SetScaleFactors(c.scale, c.scale);
  MakeToolbar(0);
  toolbars.ToolbarAddSeparator(kToolbar, c.asked);
  EXPECT_EQ(Item(0).kind, ToolbarKindSeparator);
  EXPECT_EQ(Item(0).width, c.width);
}

// Halves are rounded to the even neighbour: 10 at 1.25 is 12.5 and gives 12, 6 at 1.25 is 7.5 and
// gives 8, and 10 at 1.75 is 17.5 and gives 18. Ordinary rounding up would turn the first of these
// into 13.
INSTANTIATE_TEST_SUITE_P(Widths, SeparatorWidthTest,
                         ::testing::Values(SeparatorWidthCase{1.0, -1, 10}, SeparatorWidthCase{1.0, 20, 20},
                                           SeparatorWidthCase{1.5, -1, 15}, SeparatorWidthCase{1.25, -1, 12},
                                           SeparatorWidthCase{1.25, 6, 8}, SeparatorWidthCase{1.75, -1, 18}),
                         [](const ::testing::TestParamInfo<SeparatorWidthCase>& p) {
                           // A minus sign or a decimal point is not allowed in a test name. The
                           // default width is therefore spelled out, and the scale is written in
                           // percent, such as 125 for 1.25.
                           const std::string asked =
                               p.param.asked < 0 ? "Default" : "Asked" + std::to_string(p.param.asked);
                           return asked + "AtScale" + std::to_string(static_cast<int>(p.param.scale * 100));
                         });

TEST_F(ToolbarTest, FreezeHoldsBackSeparatorsUntilThawed) {
  MakeToolbar(0);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "", "", 0);
  toolbars.ToolbarFreeze(kToolbar, 1);
  EXPECT_EQ(Rec().drawingEnabled, 0);
  // Taken after the freeze, so any redraw caused by adding the two items would show up as a
  // difference.
  const int paints = toolbars.Paints().fullRedraws;
  toolbars.ToolbarAddSeparator(kToolbar, -1);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kBlue), 6, "", "", 0);
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints);
  EXPECT_PIXEL(tk::Control{kToolbar}, 45 + 4, 20, kWhite);  // the separator is not painted yet
  EXPECT_PIXEL(tk::Control{kToolbar}, 57 + 4, 20, kWhite);  // nor the button after it

  toolbars.ToolbarFreeze(kToolbar, 0);
  EXPECT_EQ(Rec().drawingEnabled, 1);
  // Thawing draws once, however many items were added meanwhile: the separator at 45 and the
  // button at 57 appear together.
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + 1);
  EXPECT_PIXEL(tk::Control{kToolbar}, 45 + 4, 20, kBlack);
  EXPECT_PIXEL(tk::Control{kToolbar}, 57 + 4, 20, kBlue);
}

// With ToolbarFitCaptions, adding a button redraws the row in spite of the freeze, while adding a
// separator does not. A separator added while frozen therefore stays invisible until the next
// button or the thaw.
TEST_F(ToolbarTest, FittedButtonsAreDrawnEvenWhileFrozen) {
  MakeToolbar(ToolbarCaptions | ToolbarFitCaptions);
  toolbars.ToolbarFreeze(kToolbar, 1);
  const int paints = toolbars.Paints().fullRedraws;
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  toolbars.ToolbarAddSeparator(kToolbar, -1);
  // Two items were added but only one redraw was counted, and it belongs to the button.
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + 1);
  // The icon begins 4 pixels into the first cell, at 3 + 4 = 7. "Un" is short enough to leave that
  // cell 40 wide, so the separator still starts at 45.
  EXPECT_PIXEL(tk::Control{kToolbar}, 7, Item(0).y + 4, kRed);
  EXPECT_PIXEL(tk::Control{kToolbar}, 45 + 4, Item(0).y + 4, kWhite);  // the separator waits for the thaw

  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kBlue), 6, "Deux", "", 0);
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + 2);
  EXPECT_PIXEL(tk::Control{kToolbar}, 45 + 4, Item(0).y + 4, kBlack);  // drawn with the next button
  EXPECT_PIXEL(tk::Control{kToolbar}, 57 + 4, Item(0).y + 4, kBlue);
  // The forced redraws do not thaw the toolbar.
  EXPECT_EQ(Rec().drawingEnabled, 0);
}

// Gives the number of full redraws that setting a font should add for these flags and this
// freezing state.
struct FontRedrawCase {
  int flags;
  bool frozen;
  int redraws;
};
std::ostream& operator<<(std::ostream& os, const FontRedrawCase& c) {
  return os << "flags " << c.flags << (c.frozen ? " frozen" : "");
}
class FontRedrawTest : public ToolbarTest, public ::testing::WithParamInterface<FontRedrawCase> {};

TEST_P(FontRedrawTest, SetFontRedrawsAsItsFlagsAsk) {
  const FontRedrawCase c = GetParam();
  // Captions are always on, so the new font has text to apply to.
  MakeToolbar(c.flags | ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  const float height = Rec().height;
  if (c.frozen) toolbars.ToolbarFreeze(kToolbar, 1);
  const int paints = toolbars.Paints().fullRedraws;
  const tk::Handle font = tk::FontHandle(tk::LoadFont(tk::kFresh, "DejaVu Sans", 24));
  // A fresh record holds font 0, so a failed load would make the comparison below pass without
  // anything having been stored.
  ASSERT_NE(font, 0);

  EXPECT_EQ(toolbars.ToolbarSetFont(kToolbar, font), 0);
  EXPECT_EQ(Rec().font, font);
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints + c.redraws);
  // Size 24 is loaded and stored, yet the height stays as measured when the button was added. This
  // holds for the relayout flag too, which only brings a redraw.
  EXPECT_EQ(Rec().height, height);  // not measured again
}

// A frozen toolbar without special flags holds the redraw back. Each of the three flags tested
// here forces one even while frozen.
INSTANTIATE_TEST_SUITE_P(Flags, FontRedrawTest,
                         ::testing::Values(FontRedrawCase{0, false, 1}, FontRedrawCase{0, true, 0},
                                           FontRedrawCase{ToolbarFontRelayout, true, 1},
                                           FontRedrawCase{ToolbarFitCaptions, true, 1},
                                           FontRedrawCase{ToolbarUniformWidth, true, 1}),
                         [](const ::testing::TestParamInfo<FontRedrawCase>& p) {
                           std::string name = p.param.frozen ? "Frozen" : "Drawing";
                           if (p.param.flags & ToolbarFontRelayout) name += "FontRelayout";
                           if (p.param.flags & ToolbarFitCaptions) name += "FitCaptions";
                           if (p.param.flags & ToolbarUniformWidth) name += "UniformWidth";
                           return name;
                         });

TEST_F(ToolbarTest, ToolbarWhoseCanvasIsGoneKeepsItsHeight) {
  MakeToolbar(ToolbarCaptions | ToolbarFitCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "Un", "", 0);
  const float height = Rec().height;
  const int paints = toolbars.Paints().fullRedraws;
  tk::FreeControl(tk::Control{kToolbar});
  // Lets pending events run first, so the calls below meet a toolbar whose canvas is already gone.
  tk::ProcessPending();

  EXPECT_EQ(toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 6, "Deux", "", 0), 0);
  // The record outlives its canvas and still takes the new button, although nothing can be drawn
  // or measured.
  EXPECT_EQ(Rec().items.size(), 2u);
  EXPECT_EQ(Rec().height, height);  // nothing to measure with
  // The fitting flag would normally force a redraw for a new button, but without a canvas none is
  // counted.
  EXPECT_EQ(toolbars.Paints().fullRedraws, paints);
}

// Toolbars that are gone hear nothing more: a click on the canvas they made
// posts nothing, and its window's size event leaves the canvas as it was.
TEST_F(ToolbarTest, ToolbarsThatAreGoneAreUnbound) {
  // This test does not go through MakeToolbar, so it sets the fixture's window itself.
  window_ = OpenTestWindow();
  {
    // A separate Toolbars object that lives only inside this block. Its destructor runs at the
    // closing brace, while the canvas and the window stay open and can still raise events.
    Toolbars earlier;
    // ToolbarFollowWindow ties the canvas width to the window, which makes a size binding left
    // behind visible as a changed width.
    ASSERT_EQ(earlier.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, ToolbarFollowWindow, window_),
              kToolbar);
    earlier.ToolbarAddButton(kToolbar, MakeIcon(kRed), 5, "", "", 0);
  }
  // Discards what the creation queued, so that an event found later can only come from the gesture
  // or the resize.
  tk::ClearQueue();
  Move(20, 20);
  Down(20, 20);
  Up(20, 20);
  // Grows the window from 600 to 700. A canvas still bound to it would grow too, so a width of 600
  // shows that the binding ended with its owner.
  tk::ResizeWindow(tk::Window{window_}, std::nullopt, std::nullopt, 700, std::nullopt);
  tk::ProcessPending();
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(tk::ControlWidth(tk::Control{kToolbar}), 600) << "the canvas followed its window";
  // The fixture's own object keeps a separate registry and never learned of the toolbar made by
  // the other one.
  EXPECT_EQ(toolbars.FindToolbar(kToolbar), nullptr);
}

TEST_F(ToolbarTest, EventKindIsStored) {
  MakeToolbar(0);
  EXPECT_EQ(toolbars.ToolbarSetEventKind(kToolbar, tk::EventMenu), 0);
  EXPECT_EQ(Rec().eventKind, tk::EventMenu);
  // Setting 0 is accepted like any other kind and brings back the value a new toolbar starts with.
  toolbars.ToolbarSetEventKind(kToolbar, 0);
  EXPECT_EQ(Rec().eventKind, 0);
}

}  // namespace
}  // namespace toolbar::test
