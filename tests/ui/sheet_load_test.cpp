// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a sheet into the form: texts, date and photo.
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"

namespace store::test {
namespace {

using SheetLoadTest = StoreTest;

std::string Text(const StoredValue& value) { return std::string(value.bytes.begin(), value.bytes.end()); }

// Saves one sheet, blanks the form, then loads row 0 back, so any text that matches afterwards
// must have come from the file.
TEST_F(SheetLoadTest, LoadFillsEveryFieldAndTheDateDayFirst) {
  ASSERT_TRUE(sheets.DB_Init());
  FormTexts sheet = Sheet("M27");
  // Index 3 is the date in the order of SheetFields. Day 5 and month 11 are both valid months, so
  // a reading with the two swapped would still parse, as 11 May, and only the separate day and
  // month checks below would tell it apart.
  sheet[3] = "05/11/2021";
  FillForm(sheet);
  ASSERT_TRUE(sheets.DB_InsertOrvenne());
  // ClearFormTexts leaves the date control alone, so the date is moved away by hand. Without that,
  // the 05/11/2021 left by FillForm would pass even if the load never set it.
  ClearFormTexts();
  tk::SetDate(form::FieldDate, StartDate());

  sheets.DB_SelectOrvenne(0);
  EXPECT_EQ(ReadForm(), sheet);
  const std::int64_t date = tk::DateOf(form::FieldDate);
  EXPECT_EQ(tk::DateDay(date), 5);
  EXPECT_EQ(tk::DateMonth(date), 11);
  EXPECT_EQ(tk::DateYear(date), 2021);
  // The sheet was saved without a photo, so loading it must leave no bytes and the image handle
  // -1, the value the control is created with.
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
  EXPECT_EQ(tk::ControlImage(form::ImagePhoto), tk::Image{-1});
  EXPECT_TRUE(dialogs.messages.empty());
}

// A stored date that does not parse shows the start-up date, not the date of
// the sheet loaded before; the rest of the sheet loads and the form can be
// saved again.
TEST_F(SheetLoadTest, UnparseableDateShowsTheStartUpDate) {
  sheets.SetStartDate(tk::MakeDate(2024, 3, 15));
  ASSERT_TRUE(sheets.DB_Init());
  // The one row with a readable date goes in first and takes id 1. Loading it gives the date
  // control a value that a later bad row could wrongly keep.
  PeerExec("INSERT INTO orvenne (orvenne_nom, orvenne_date, orvenne_photo, orvenne_photo_size) "
           "VALUES ('Nom 05/11/2021', '05/11/2021', '0', 0)");
  // Five ways to miss the day/month/year mask: words, a day that February does not have, the year
  // first, nothing at all, and a two-digit year. Each name repeats its date text so the loaded row
  // can be recognised.
  for (const char* date : {"hier soir", "31/02/2021", "2021-11-05", "", "05/11/21"}) {
    PeerExec(std::string("INSERT INTO orvenne (orvenne_nom, orvenne_date, orvenne_photo, orvenne_photo_size) VALUES ('Nom ") +
             date + "', '" + date + "', '0', 0)");
  }
  // The rows were written through the peer connection, so the list learns of them only when the
  // store is reopened and filled again: one good row and five bad ones make six.
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), 6);
  const std::string startText = tk::ControlText(form::FieldDate);
  ASSERT_EQ(startText, "15/03/2024");
  // Leaves 05/11/2021 in the date control. If row 1 failed to reset it, that date would stay and
  // differ from startText.
  sheets.DB_SelectOrvenne(0);
  ASSERT_EQ(tk::ControlText(form::FieldDate), "05/11/2021");
  for (int row = 1; row < 6; ++row) {
    // Column 3 shows the stored text as it is, even when it is no date, so the trace names the
    // failing case and the name check can be built from it.
    SCOPED_TRACE(tk::ListCellText(form::ListSheets, row, 3));
    sheets.DB_SelectOrvenne(row);
    EXPECT_EQ(tk::ControlText(form::FieldName), "Nom " + tk::ListCellText(form::ListSheets, row, 3));
    EXPECT_EQ(tk::ControlText(form::FieldDate), startText);
  }
  // The form still holds row 5 here, but it is saved over row 1, which is id 2. The text 'hier
  // soir' in that sheet is thereby replaced by the start-up date the form shows.
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(1));
  EXPECT_EQ(Text(PeerValue("orvenne_date", 2)), "15/03/2024");
  EXPECT_TRUE(dialogs.messages.empty());
}

// A blob shorter than its recorded size is kept as stored, so an update
// writes back the real bytes rather than a zero-padded copy.
TEST_F(SheetLoadTest, ShortBlobIsNotPadded) {
  ASSERT_TRUE(sheets.DB_Init());
  const Bytes picture = ReadBytes(WritePicture("small.png", 40, 30, "PNG"));
  ASSERT_FALSE(picture.empty());
  {
    sql::Statement insert(Peer(),
                          "INSERT INTO orvenne (orvenne_nom, orvenne_date, orvenne_photo, orvenne_photo_size) "
                          "VALUES ('Court', '01/01/2020', ?, ?)");
    // The blob is bound without a copy, so picture has to outlive the statement; the inner block
    // ends the statement first.
    insert.BindBlobNoCopy(1, picture.data(), picture.size());
    // Records 500 bytes more than the blob holds. A load that trusted this number would produce a
    // longer photo than the file contains.
    insert.BindInt64(2, static_cast<std::int64_t>(picture.size()) + 500);
    ASSERT_EQ(insert.Next(), sql::Statement::Step::Done) << Peer().LastError();
  }
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  sheets.DB_SelectOrvenne(0);
  EXPECT_EQ(sheets.CurrentPhoto(), picture);
  // The kept bytes are still a whole PNG, so the picture must be shown despite the wrong size.
  EXPECT_NE(tk::ControlImage(form::ImagePhoto), tk::Image{-1});

  ASSERT_TRUE(sheets.DB_UpdateOrvenne(0));
  const StoredValue photo = PeerValue("orvenne_photo", 1);
  EXPECT_EQ(photo.type, "blob");
  EXPECT_EQ(photo.bytes, picture);
  // The update stores the size of the bytes it writes, so the extra 500 are gone from the sheet.
  EXPECT_EQ(Text(PeerValue("orvenne_photo_size", 1)), std::to_string(picture.size()));
}

// The current photo belongs to the store object and not to a row, so it has to be replaced on each
// load, also by nothing. The sheet with a photo is loaded first to leave something that could be
// carried over.
TEST_F(SheetLoadTest, SheetWithoutPhotoAfterOneWithPhotoStaysWithout) {
  ASSERT_TRUE(sheets.DB_Init());
  const std::string path = WritePicture("photo.png", 120, 80, "PNG");
  const Bytes picture = ReadBytes(path);
  // LoadPhoto takes its path from the file dialog, so the answer has to be queued before the call.
  dialogs.QueueFile(path);
  sheets.LoadPhoto();
  ASSERT_EQ(sheets.CurrentPhoto(), picture);
  InsertSheet("Avec");
  // InsertSheet saves whatever photo is current; without this call the second sheet would get the
  // picture as well.
  sheets.ClearPhoto();
  InsertSheet("Sans");

  sheets.DB_SelectOrvenne(0);
  EXPECT_EQ(sheets.CurrentPhoto(), picture);
  EXPECT_NE(tk::ControlImage(form::ImagePhoto), tk::Image{-1});
  sheets.DB_SelectOrvenne(1);
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
  EXPECT_EQ(tk::ControlImage(form::ImagePhoto), tk::Image{-1}) << "a sheet without photo shows nothing";

  // Saves the form just loaded from row 1. A photo left over from row 0 would be written into
  // sheet 2 here, where the text '0' and the size 0 are expected.
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(1));
  EXPECT_EQ(Text(PeerValue("orvenne_photo", 2)), "0");
  EXPECT_EQ(Text(PeerValue("orvenne_photo_size", 2)), "0");
  EXPECT_EQ(PeerValue("orvenne_photo", 1).bytes, picture);
}

// Another program removed the sheet: the form is left alone and nothing is shown.
TEST_F(SheetLoadTest, VanishedSheetChangesNothing) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  // Different texts from those of sheet A, so both a load of A and a blanked form would be
  // noticed.
  FillForm(Sheet("Saisie"));
  PeerExec("DELETE FROM orvenne");
  // The list still has its row 0, whose id no longer matches any sheet in the file.
  sheets.DB_SelectOrvenne(0);
  EXPECT_EQ(ReadForm(), Sheet("Saisie"));
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace store::test
