// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of the sheet store suites; see store_fixture.h.
#include "tests/ui/store_fixture.h"

#include "ui/main_window_layout.h"

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "store/sheet_store.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/windows.h"

namespace store::test {

// In the order in which WritePicture paints them: top left, top right, bottom left, bottom right.
const std::array<std::int32_t, 4> kQuadrants = {tk::Rgb(220, 30, 30), tk::Rgb(30, 200, 40), tk::Rgb(30, 40, 210),
                                                tk::Rgb(240, 220, 20)};

// Each channel has to be within the tolerance by itself. With 5, (220, 30, 30) and (216, 34, 30)
// match, while (214, 30, 30) does not, its red being 6 away.
bool Near(std::int32_t a, std::int32_t b, int tolerance) {
  return std::abs(tk::Red(a) - tk::Red(b)) <= tolerance && std::abs(tk::Green(a) - tk::Green(b)) <= tolerance &&
         std::abs(tk::Blue(a) - tk::Blue(b)) <= tolerance;
}

std::int64_t StartDate() { return tk::MakeDate(2024, 3, 15, 21, 30, 0); }

// Gives each test an empty directory and a hidden window with the controls the store reads and
// writes. The store itself is not opened; tests call DB_Init when they are ready.
void StoreTest::SetUp() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/orvenne-store-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir = pattern;
  previousDir_ = std::filesystem::current_path().string();
  // The sheet file is opened by its bare name, so the working directory decides where it lies. The
  // previous one is kept for TearDown.
  std::filesystem::current_path(dir);

  using namespace form;
  using ui::PlaceOf;
  ASSERT_NE(tk::OpenWindow(WindowMain, 0, 0, 1234, 820, "Orvenne", tk::WindowInvisible), tk::Window{0});
  tk::StringControl(FieldName, PlaceOf(FieldName).x, PlaceOf(FieldName).y, PlaceOf(FieldName).w, PlaceOf(FieldName).h, "");
  tk::StringControl(FieldOtherName, PlaceOf(FieldOtherName).x, PlaceOf(FieldOtherName).y, PlaceOf(FieldOtherName).w, PlaceOf(FieldOtherName).h, "");
  tk::StringControl(FieldTime, PlaceOf(FieldTime).x, PlaceOf(FieldTime).y, PlaceOf(FieldTime).w, PlaceOf(FieldTime).h, "");
  // The same mask as in FillForm, so a text such as "01/02/2023" reads back from the control
  // exactly as it was given.
  tk::DateControl(FieldDate, PlaceOf(FieldDate).x, PlaceOf(FieldDate).y, PlaceOf(FieldDate).w, PlaceOf(FieldDate).h, "%dd/%mm/%yyyy", StartDate());
  tk::StringControl(FieldPlace, PlaceOf(FieldPlace).x, PlaceOf(FieldPlace).y, PlaceOf(FieldPlace).w, PlaceOf(FieldPlace).h, "");
  tk::EditorControl(FieldExtraInfo, PlaceOf(FieldExtraInfo).x, PlaceOf(FieldExtraInfo).y, PlaceOf(FieldExtraInfo).w, PlaceOf(FieldExtraInfo).h, true);
  tk::EditorControl(FieldAtmosphere, PlaceOf(FieldAtmosphere).x, PlaceOf(FieldAtmosphere).y, PlaceOf(FieldAtmosphere).w, PlaceOf(FieldAtmosphere).h, true);
  tk::StringControl(FieldInstruments, PlaceOf(FieldInstruments).x, PlaceOf(FieldInstruments).y, PlaceOf(FieldInstruments).w, PlaceOf(FieldInstruments).h, "");
  tk::EditorControl(FieldEquipment, PlaceOf(FieldEquipment).x, PlaceOf(FieldEquipment).y, PlaceOf(FieldEquipment).w, PlaceOf(FieldEquipment).h, true);
  tk::EditorControl(FieldDetails, PlaceOf(FieldDetails).x, PlaceOf(FieldDetails).y, PlaceOf(FieldDetails).w, PlaceOf(FieldDetails).h, true);
  tk::ImageControl(ImagePhoto, PlaceOf(ImagePhoto).x, PlaceOf(ImagePhoto).y, PlaceOf(ImagePhoto).w, PlaceOf(ImagePhoto).h, tk::Image{-1});
  tk::ListControl(ListSheets, PlaceOf(ListSheets).x, PlaceOf(ListSheets).y, PlaceOf(ListSheets).w, PlaceOf(ListSheets).h, "Nom objet", 100,
                  tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection);
  // Column 0 came with the list itself, so these five make the six that RowTexts joins.
  tk::AddListColumn(ListSheets, 1, "Autre nom", 100);
  tk::AddListColumn(ListSheets, 2, "Type", 200);
  tk::AddListColumn(ListSheets, 3, "Date", 80);
  tk::AddListColumn(ListSheets, 4, "Heure", 80);
  tk::AddListColumn(ListSheets, 5, "Lieu", 300);
  tk::StringControl(FieldType, PlaceOf(FieldType).x, PlaceOf(FieldType).y, PlaceOf(FieldType).w, PlaceOf(FieldType).h, "");
  // FillForm and ReadForm walk this whole array, so a field that was not created is reported here
  // and not later as a wrong text.
  for (const tk::Control control : SheetFields) ASSERT_TRUE(tk::IsControl(control)) << control;
  ASSERT_TRUE(tk::IsControl(ImagePhoto));
  ASSERT_EQ(tk::ListColumnCount(ListSheets), 6);

  // No row counts as loaded and no photo is current, whatever the test before left behind.
  sheets.SetLastLoadedRow(-1);
  sheets.ClearPhoto();
  sheets.Store().SetBusyTimeout(kBusyTimeoutMs);
}

// Runs even when SetUp stopped early, hence the checks for empty paths. Both connections are
// closed and the working directory is restored before the directory with the file is removed.
void StoreTest::TearDown() {
  peer_.Close();
  sheets.DB_Close();
  sheets.ClearPhoto();
  sheets.SetLastLoadedRow(-1);
  tk::CloseWindow(form::WindowMain);
  if (!previousDir_.empty()) std::filesystem::current_path(previousDir_);
  if (!dir.empty()) {
    // The error-code forms do not throw on a file system error, so a failed clean-up cannot hide
    // the result of the test.
    std::error_code ignored;
    // A test may have taken rights away from the directory; without them its contents could not be
    // removed.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir, ignored);
  }
}

// The texts follow the order of SheetFields, as those of ReadForm and Sheet do, so the three can
// be combined and compared directly.
void StoreTest::FillForm(const FormTexts& texts) {
  for (std::size_t i = 0; i < form::SheetFields.size(); ++i) {
    const tk::Control control = form::SheetFields[i];
    const std::string& text = texts[i];
    if (control == form::FieldDate) {
      std::int64_t date = 0;
      // The date control takes a date and not a text. If the text does not parse, the assertion
      // leaves this helper with the remaining fields unfilled, while the calling test goes on.
      ASSERT_TRUE(tk::ParseDate("%dd/%mm/%yyyy", text, date)) << text;
      tk::SetDate(control, date);
    } else {
      tk::SetControlText(control, text);
    }
  }
}

FormTexts StoreTest::ReadForm() {
  FormTexts texts;
  for (std::size_t i = 0; i < form::SheetFields.size(); ++i) texts[i] = tk::ControlText(form::SheetFields[i]);
  return texts;
}

// The date keeps its value, since it has no empty text to be set to; a test that depends on it
// must move it itself.
void StoreTest::ClearFormTexts() {
  for (const tk::Control control : form::SheetFields) {
    if (control != form::FieldDate) tk::SetControlText(control, "");
  }
}

// Derives the texts from the name, so "M57" gives "M57 autre", "M57 ciel" and so on, and a text
// from another sheet or field stands out. Date and time are fixed because they have to fit their
// formats.
FormTexts StoreTest::Sheet(const std::string& name) {
  return {name,           name + " autre", name + " type", "01/02/2023", "22:10:00", name + " lieu",
          name + " infos", name + " ciel", name + " lunette", name + " oculaire", name + " details"};
}

// Saves the current photo along with the texts, so call ClearPhoto first for a sheet without one.
// The form keeps these texts afterwards.
void StoreTest::InsertSheet(const std::string& name) {
  FillForm(Sheet(name));
  ASSERT_TRUE(sheets.DB_InsertOrvenne()) << name;
}

// Joins the cells with bars, for example "A|A autre|A type|01/02/2023|22:10:00|A lieu", so one
// comparison covers a whole row and a failure prints it.
std::string StoreTest::RowTexts(int row) {
  std::string joined;
  for (int column = 0; column < 6; ++column) {
    if (column > 0) joined += '|';
    joined += tk::ListCellText(form::ListSheets, row, column);
  }
  return joined;
}

// Each row carries the id of its sheet as its data; the ids are returned in display order and in
// 64 bits.
std::vector<std::int64_t> StoreTest::RowIds() {
  std::vector<std::int64_t> ids;
  for (int row = 0; row < tk::ListRowCount(form::ListSheets); ++row) ids.push_back(tk::ListRowData(form::ListSheets, row));
  return ids;
}

// A second connection to the same file, playing the other program. It opens on first use, so call
// it after DB_Init has made the table; the full path keeps it independent of the working
// directory.
sql::Database& StoreTest::Peer() {
  if (!peer_.IsOpen()) {
    EXPECT_TRUE(peer_.OpenReadWrite(dir + "/Orvenne.sqlite")) << peer_.LastError();
    peer_.SetBusyTimeout(1000);
  }
  return peer_;
}

void StoreTest::PeerExec(const std::string& sql) { ASSERT_TRUE(Peer().Exec(sql)) << sql << ": " << Peer().LastError(); }

StoredValue StoreTest::PeerValue(const std::string& column, std::int64_t id) {
  StoredValue value;
  // A column name cannot be a bound parameter, so it is put into the SQL text; the id is bound.
  // The type is asked for in the same query because the bytes alone do not tell 0 from '0'.
  sql::Statement query(Peer(), "SELECT typeof(" + column + "), " + column + " FROM orvenne WHERE id_orvenne=?");
  EXPECT_TRUE(query.ok()) << Peer().LastError();
  query.BindInt64(1, id);
  // A missing sheet fails the test but still returns an empty value, so the caller can carry on.
  if (query.Next() != sql::Statement::Step::Row) {
    ADD_FAILURE() << "no sheet " << id;
    return value;
  }
  value.type = query.ColumnText(0);
  // The bytes are copied because they belong to the query, which ends with this function. A number
  // arrives as its decimal text, so the size 0 gives the single byte '0'.
  const auto blob = query.ColumnBlob(1);
  value.bytes.assign(blob.begin(), blob.end());
  return value;
}

std::int64_t StoreTest::PeerCount() {
  sql::Statement query(Peer(), "SELECT count(*) FROM orvenne");
  // No table can hold -1 rows, so a failed query cannot be mistaken for a real count.
  if (query.Next() != sql::Statement::Step::Row) return -1;
  return query.ColumnInt64(0);
}

std::string StoreTest::WritePicture(const std::string& name, int width, int height, const char* format,
                                    int quality) {
  // A new QImage has undefined pixels, so the four rectangles must cover all of it. The right and
  // lower ones take what is left of an odd size: a width of 5 is split into 2 and 3.
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  const int halfW = width / 2;
  const int halfH = height / 2;
  auto colour = [](std::int32_t c) { return QColor(tk::Red(c), tk::Green(c), tk::Blue(c)); };
  painter.fillRect(0, 0, halfW, halfH, colour(kQuadrants[0]));
  painter.fillRect(halfW, 0, width - halfW, halfH, colour(kQuadrants[1]));
  painter.fillRect(0, halfH, halfW, height - halfH, colour(kQuadrants[2]));
  painter.fillRect(halfW, halfH, width - halfW, height - halfH, colour(kQuadrants[3]));
  // The painter has to finish with the image before it is saved.
  painter.end();
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(image.save(QString::fromStdString(path), format, quality)) << path;
  return path;
}

// A file that cannot be opened gives an empty result and no error, so callers that depend on the
// content check for that.
Bytes StoreTest::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file; binary mode keeps every byte as given.
void StoreTest::WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace store::test
