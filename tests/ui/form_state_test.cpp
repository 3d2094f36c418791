// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved-edits decision and the draft's bytes, as plain values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/draft_format.h"
#include "ui/form_state.h"

namespace {

using ui::FormBaseline;
using ui::FormSnapshot;
using store::SheetField;

// Checks two pieces of form logic without starting the program. Form builds a snapshot, which
// becomes a baseline or the current state, and a table compares the two for unsaved edits.
// SampleDraft builds a draft full of awkward bytes, which goes through EncodeDraft and DecodeDraft
// and must come back equal. Cut or altered copies of the same encoding must be refused.
const std::string kToday = "14/03/2026";

// Fields that aren't passed stay empty. The revision stands apart from the photo flag, so a case
// can change the picture alone, or the counter with no photo present.
FormSnapshot Form(std::string date, std::string name = "", std::string details = "", bool photo = false,
                  std::uint64_t revision = 0) {
  FormSnapshot form;
  form.texts[store::IndexOf(SheetField::Date)] = std::move(date);
  form.texts[store::IndexOf(SheetField::Name)] = std::move(name);
  form.texts[store::IndexOf(SheetField::Details)] = std::move(details);
  form.hasPhoto = photo;
  form.photoRevision = revision;
  return form;
}

TEST(UnsavedEditsDecision, DecidedAgainstTheEmptiedFormOrTheStoredSheet) {
  const FormBaseline startOfRun = ui::EmptyBaseline(Form(kToday));
  // An emptied form may keep the date of the sheet just saved. Against this baseline both
  // 05/11/2025 and today count as untouched, while 06/11/2025 is an edit. The move from revision 3
  // to 4 is no edit either, since neither side has a photo.
  const FormBaseline savedOnAnotherDay = ui::EmptyBaseline(Form("05/11/2025", "", "", false, 3));
  // For a stored sheet today's date has no special standing: any date other than 05/11/2025 is an
  // edit. With a photo on both sides the revision decides, so 7 against 8 means another picture.
  const FormBaseline loaded = ui::StoredBaseline(Form("05/11/2025", "M31", "Bras spiraux", true, 7));
  struct Case {
    const char* name;
    FormBaseline baseline;
    FormSnapshot now;
    bool edits;
  };
  const Case cases[] = {
      {"empty form, today", startOfRun, Form(kToday), false},
      {"a name typed", startOfRun, Form(kToday, "M"), true},
      {"a blank typed", startOfRun, Form(kToday, " "), true},
      {"details typed", startOfRun, Form(kToday, "", "ciel\nclair"), true},
      {"another day chosen", startOfRun, Form("13/03/2026"), true},
      {"a photo chosen", startOfRun, Form(kToday, "", "", true, 1), true},
      {"after a save, the kept date", savedOnAnotherDay, Form("05/11/2025", "", "", false, 3), false},
      {"after a save, back to today", savedOnAnotherDay, Form(kToday, "", "", false, 4), false},
      {"after a save, a third day", savedOnAnotherDay, Form("06/11/2025"), true},
      {"after a save, text typed", savedOnAnotherDay, Form("05/11/2025", "M1"), true},
      {"loaded sheet untouched", loaded, Form("05/11/2025", "M31", "Bras spiraux", true, 7), false},
      {"loaded sheet, name changed", loaded, Form("05/11/2025", "M32", "Bras spiraux", true, 7), true},
      {"loaded sheet, date changed", loaded, Form(kToday, "M31", "Bras spiraux", true, 7), true},
      {"loaded sheet, another photo", loaded, Form("05/11/2025", "M31", "Bras spiraux", true, 8), true},
      {"loaded sheet, emptied by hand", loaded, Form(kToday, "", "", true, 7), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::HasUnsavedEdits(c.now, c.baseline, kToday), c.edits) << c.name;
}

ui::Draft SampleDraft() {
  ui::Draft draft;
  draft.sheetId = 42;
  // "texte " and one digit make 7 bytes, which is the length the alterations further down look for
  // after "orvenne_type". Changing this filler means changing them too.
  for (std::size_t i = 0; i < draft.texts.size(); ++i) draft.texts[i] = "texte " + std::to_string(i);
  draft.texts[store::IndexOf(SheetField::Name)] = "L'Étoile\ndu berger\nfin 12\n";  // looks like a length line
  draft.texts[store::IndexOf(SheetField::Place)] = "";
  // The explicit size 9 keeps the zero byte and what follows it; without it the string would end
  // after "nul".
  draft.texts[store::IndexOf(SheetField::Details)] = std::string("nul\0octet", 9);
  // Every byte value from 0 to 255 appears once, so a photo treated as text would show up as a
  // difference.
  for (int b = 0; b < 256; ++b) draft.photo.push_back(static_cast<unsigned char>(b));
  return draft;
}

TEST(DraftFormat, EveryByteComesBack) {
  const ui::Draft sample = SampleDraft();
  ui::Draft back;
  ASSERT_TRUE(ui::DecodeDraft(ui::EncodeDraft(sample), back));
  EXPECT_EQ(back, sample);

  ui::Draft empty;
  // back still holds the sample, so this also proves that decoding replaces every field and leaves
  // nothing of the previous draft.
  ASSERT_TRUE(ui::DecodeDraft(ui::EncodeDraft(empty), back));
  EXPECT_EQ(back, empty);

  // A stored sheet whose photo was taken off says so.
  ui::Draft removed = SampleDraft();
  removed.photo.clear();
  removed.photoRemoved = true;
  ASSERT_TRUE(ui::DecodeDraft(ui::EncodeDraft(removed), back));
  EXPECT_EQ(back, removed);
  ui::Draft kept = removed;
  kept.photoRemoved = false;
  // The two drafts differ only in the flag, as both have no photo. back still has it set from the
  // previous decode, so it must be actively cleared.
  ASSERT_TRUE(ui::DecodeDraft(ui::EncodeDraft(kept), back));
  EXPECT_FALSE(back.photoRemoved);
}

// A file cut short at any byte (power lost before it reached the disk) or
// altered does not decode, and the caller's draft stays as it was.
TEST(DraftFormat, ACutOrAlteredFileIsRefused) {
  const std::vector<unsigned char> whole = ui::EncodeDraft(SampleDraft());
  const ui::Draft untouched;
  // Tries every shorter length, from the empty file to one byte short of the whole.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ui::Draft out;
    EXPECT_FALSE(ui::DecodeDraft({whole.begin(), whole.begin() + static_cast<long>(size)}, out))
        << "cut to " << size << " of " << whole.size() << " bytes";
    EXPECT_EQ(out, untouched);
  }
  ui::Draft removed;
  removed.photoRemoved = true;
  // This draft gets its own run because the sample has no such mark: a cut that loses it must be
  // refused, not read as a draft whose photo was never taken off.
  const std::vector<unsigned char> withLine = ui::EncodeDraft(removed);
  for (std::size_t size = 0; size < withLine.size(); ++size) {
    ui::Draft out;
    EXPECT_FALSE(ui::DecodeDraft({withLine.begin(), withLine.begin() + static_cast<long>(size)}, out))
        << "« sans photo » draft cut to " << size << " of " << withLine.size() << " bytes";
  }
  std::vector<unsigned char> longer = whole;
  longer.push_back('x');
  ui::Draft out;
  EXPECT_FALSE(ui::DecodeDraft(longer, out)) << "a byte after the end";
  const std::string text(whole.begin(), whole.end());
  struct Alteration {
    const char* name;
    std::string from, to;
  } alterations[] = {
      {"other header", "Orvenne brouillon 1", "Orvenne brouillon 2"},
      {"length too long", "orvenne_type 7", "orvenne_type 8"},
      {"length with a sign", "orvenne_type 7", "orvenne_type +7"},
      {"huge length", "orvenne_type 7", "orvenne_type 99999999999999999999"},
      {"fields swapped", "orvenne_autrenom", "orvenne_nom_xxxx"},
      {"negative id", "fiche 42", "fiche -42"},
  };
  for (const Alteration& a : alterations) {
    std::string altered = text;
    const auto at = altered.find(a.from);
    // Stops if the sample no longer contains the text to alter; replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << a.name;
    altered.replace(at, a.from.size(), a.to);
    EXPECT_FALSE(ui::DecodeDraft({altered.begin(), altered.end()}, out)) << a.name;
  }
}

}  // namespace
