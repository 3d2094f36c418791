// SPDX-License-Identifier: GPL-3.0-or-later
// The photo attachment: choosing a picture, its preview, storing it byte for byte.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>

#include "ui/image_ids.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "tests/support/sheet_store_probe.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/images.h"

namespace store::test {
namespace {

using PhotoTest = StoreTest;

std::vector<std::int32_t> PreviewPixels() {
  const tk::Image image = tk::ControlImage(form::ImagePhoto);
  std::vector<std::int32_t> pixels;
  if (image == tk::kNoImage) return pixels;
  for (int y = 0; y < tk::ImageHeight(image); ++y) {
    for (int x = 0; x < tk::ImageWidth(image); ++x) pixels.push_back(tk::ImagePixel(image, x, y));
  }
  return pixels;
}

TEST_F(PhotoTest, RequesterIsAskedForAnImage) {
  dialogs.QueueFile("");
  sheets.LoadPhoto();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Choisissez une image à charger");
  EXPECT_EQ(dialogs.fileRequests[0].defaultPath, "");
  EXPECT_EQ(dialogs.fileRequests[0].patterns, "Fichiers Images|*.png;*.bmp;*.jpg;*.jpeg|Tous les fichiers (*.*)|*.*");
  EXPECT_EQ(dialogs.fileRequests[0].patternIndex, 0);
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
}

// Whatever its shape, the picture fills exactly 315 x 290, is stored byte for
// byte with its size, and a reloaded sheet shows the very same preview.
TEST_F(PhotoTest, PhotoIsStoredByteForByteAndReloadsTheSamePreview) {
  ASSERT_TRUE(sheets.DB_Init());
  struct Case {
    const char* file;
    int width;
    int height;
    const char* format;
    int tolerance;
  };
  const Case cases[] = {
      {"petite.png", 100, 100, "PNG", 0},
      {"grande.jpg", 4000, 3000, "JPEG", 24},
      {"large.bmp", 640, 200, "BMP", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = WritePicture(c.file, c.width, c.height, c.format, c.tolerance > 0 ? 90 : -1);
    const Bytes file = ReadBytes(path);
    dialogs.QueueFile(path);
    sheets.LoadPhoto();
    ASSERT_EQ(sheets.CurrentPhoto(), file);
    const tk::Image preview = tk::ControlImage(form::ImagePhoto);
    ASSERT_NE(preview, tk::Image{-1});
    EXPECT_EQ(tk::ImageWidth(preview), 315);
    EXPECT_EQ(tk::ImageHeight(preview), 290);
    // Squeezed, not letterboxed: each corner shows its quadrant.
    const int inset = 4;
    EXPECT_TRUE(Near(tk::ImagePixel(preview, inset, inset), kQuadrants[0], c.tolerance));
    EXPECT_TRUE(Near(tk::ImagePixel(preview, 314 - inset, inset), kQuadrants[1], c.tolerance));
    EXPECT_TRUE(Near(tk::ImagePixel(preview, inset, 289 - inset), kQuadrants[2], c.tolerance));
    EXPECT_TRUE(Near(tk::ImagePixel(preview, 314 - inset, 289 - inset), kQuadrants[3], c.tolerance));
    const std::vector<std::int32_t> chosen = PreviewPixels();

    InsertSheet(c.file);
    const int row = tk::ListRowCount(form::ListSheets) - 1;
    const std::int64_t id = tk::ListRowData(form::ListSheets, row);
    const StoredValue stored = PeerValue("orvenne_photo", id);
    EXPECT_EQ(stored.type, "blob");
    EXPECT_EQ(stored.bytes, file);
    const StoredValue size = PeerValue("orvenne_photo_size", id);
    EXPECT_EQ(std::string(size.bytes.begin(), size.bytes.end()), std::to_string(file.size()));

    sheets.ClearPhoto();
    tk::SetControlImage(form::ImagePhoto, tk::Image{-1});
    sheets.DB_SelectOrvenne(row);
    EXPECT_EQ(sheets.CurrentPhoto(), file);
    EXPECT_EQ(PreviewPixels(), chosen);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PhotoTest, SecondPictureChosenBeforeSavingIsTheOneStored) {
  ASSERT_TRUE(sheets.DB_Init());
  const std::string first = WritePicture("premiere.png", 50, 50, "PNG");
  const std::string second = WritePicture("seconde.bmp", 70, 20, "BMP");
  dialogs.QueueFile(first);
  sheets.LoadPhoto();
  dialogs.QueueFile(second);
  sheets.LoadPhoto();
  EXPECT_EQ(sheets.CurrentPhoto(), ReadBytes(second));
  InsertSheet("Deux photos");
  EXPECT_EQ(PeerValue("orvenne_photo", 1).bytes, ReadBytes(second));
}

// Nothing that is not a picture changes the photo or its preview.
TEST_F(PhotoTest, FileThatIsNoPictureChangesNothing) {
  const std::string picture = WritePicture("photo.png", 64, 48, "PNG");
  WriteBytes(dir + "/notes.txt", Bytes{'M', '3', '1', ' ', '?', '\n'});
  WriteBytes(dir + "/vide.png", {});
  Bytes truncated = ReadBytes(picture);
  truncated.resize(24);
  WriteBytes(dir + "/tronquee.png", truncated);

  for (const bool withPhoto : {false, true}) {
    SCOPED_TRACE(withPhoto ? "after a picture" : "empty form");
    sheets.ClearPhoto();
    tk::SetControlImage(form::ImagePhoto, tk::Image{-1});
    if (withPhoto) {
      dialogs.QueueFile(picture);
      sheets.LoadPhoto();
      ASSERT_FALSE(sheets.CurrentPhoto().empty());
    }
    const Bytes photoBefore = sheets.CurrentPhoto();
    const tk::Image imageBefore = tk::ControlImage(form::ImagePhoto);
    const std::vector<std::int32_t> pixelsBefore = PreviewPixels();
    for (const std::string name : {"notes.txt", "vide.png", "tronquee.png", "absente.png", "", "."}) {
      SCOPED_TRACE(name);
      dialogs.QueueFile(name.empty() ? "" : dir + "/" + name);
      sheets.LoadPhoto();
      EXPECT_EQ(sheets.CurrentPhoto(), photoBefore);
      EXPECT_EQ(tk::ControlImage(form::ImagePhoto), imageBefore);
      EXPECT_EQ(PreviewPixels(), pixelsBefore);
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// A file the database could never hold is refused from its size alone.
TEST_F(PhotoTest, OversizeFileIsRefusedBeforeItIsRead) {
  // No connection: the engine's default cap of 1 000 000 000 bytes.
  const std::string huge = dir + "/enorme.jpg";
  WriteBytes(huge, {});
  ASSERT_EQ(truncate(huge.c_str(), 1'000'000'001), 0);
  dialogs.QueueFile(huge);
  dialogs.QueueAnswer(tk::AnswerOk);
  sheets.LoadPhoto();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  EXPECT_NE(dialogs.messages[0].text.find("1 000 000 000"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
  EXPECT_EQ(tk::ControlImage(form::ImagePhoto), tk::Image{-1});

  // With a connection, its own limit counts: one byte below the picture's size
  // refuses it, the exact size takes it.
  ASSERT_TRUE(sheets.DB_Init());
  const std::string path = WritePicture("photo.png", 30, 30, "PNG");
  const int size = static_cast<int>(ReadBytes(path).size());
  sqlite3_limit(store::SheetStoreProbe::Connection(sheets.Store()).Handle(), SQLITE_LIMIT_LENGTH, size - 1);
  dialogs.messages.clear();
  dialogs.QueueFile(path);
  dialogs.QueueAnswer(tk::AnswerOk);
  sheets.LoadPhoto();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_TRUE(sheets.CurrentPhoto().empty());

  sqlite3_limit(store::SheetStoreProbe::Connection(sheets.Store()).Handle(), SQLITE_LIMIT_LENGTH, size);
  dialogs.QueueFile(path);
  sheets.LoadPhoto();
  EXPECT_EQ(sheets.CurrentPhoto().size(), static_cast<std::size_t>(size));
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// A right click on the preview offers « Retirer la photo » and asks before
// taking it: No and Return (whose default is No) keep the photo and its
// preview, a menu closed without a choice asks nothing.
TEST_F(PhotoTest, RemovalIsOfferedAndAskedAndOnlyYesRemoves) {
  // The placeholder the catalogue would hold.
  ASSERT_EQ(tk::CreateImage(form::ImgNoPhoto, 315, 290, tk::Rgb(255, 255, 255)), form::ImgNoPhoto);
  const std::string path = WritePicture("m31.png", 60, 40, "PNG");
  dialogs.QueueFile(path);
  sheets.LoadPhoto();
  const Bytes file = ReadBytes(path);
  ASSERT_EQ(sheets.CurrentPhoto(), file);
  const std::vector<std::int32_t> preview = PreviewPixels();
  const std::uint64_t revision = sheets.PhotoRevision();

  struct Case {
    const char* what;
    int menuChoice;
    int answer;  // 0: no box expected
  };
  const Case kept[] = {
      {"menu closed", -1, 0},
      {"Non", 0, tk::AnswerNo},
      {"Return", 0, tk::test::kAnswerReturn},
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.what);
    dialogs.menus.clear();
    dialogs.messages.clear();
    dialogs.QueueMenuChoice(c.menuChoice);
    if (c.answer != 0) dialogs.QueueAnswer(c.answer);
    sheets.PreviewClicked(tk::TypeRightClick);
    ASSERT_EQ(dialogs.menus.size(), 1u);
    EXPECT_EQ(dialogs.menus[0], std::vector<std::string>{"Retirer la photo"});
    if (c.answer != 0) {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
      EXPECT_EQ(dialogs.messages[0].text, "Voulez-vous vraiment retirer la photo de la fiche ?");
      EXPECT_EQ(dialogs.messages[0].flags, tk::MessageYesNo | tk::MessageDefaultNo);
    } else {
      EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(sheets.CurrentPhoto(), file);
    EXPECT_EQ(sheets.PhotoRevision(), revision);
    EXPECT_EQ(PreviewPixels(), preview);
  }

  dialogs.QueueMenuChoice(0);
  dialogs.QueueAnswer(tk::AnswerYes);
  sheets.PreviewClicked(tk::TypeRightClick);
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
  EXPECT_NE(sheets.PhotoRevision(), revision) << "the removal must count as an edit of the form";
  EXPECT_EQ(tk::ControlImage(form::ImagePhoto), form::ImgNoPhoto);

  // Nothing left to remove: the menu is not even shown.
  dialogs.menus.clear();
  sheets.PreviewClicked(tk::TypeRightClick);
  EXPECT_TRUE(dialogs.menus.empty());
}

// Once updated, a sheet whose photo was removed is stored exactly as a sheet
// saved without one: same photo value, same type, same size.
TEST_F(PhotoTest, RemovedPhotoIsStoredAsASheetWithoutPhoto) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("Sans photo");
  const std::string path = WritePicture("m42.jpg", 80, 60, "JPEG", 90);
  dialogs.QueueFile(path);
  sheets.LoadPhoto();
  InsertSheet("Avec photo");
  const std::int64_t without = tk::ListRowData(form::ListSheets, 0);
  const std::int64_t with = tk::ListRowData(form::ListSheets, 1);
  ASSERT_EQ(PeerValue("orvenne_photo", with).bytes, ReadBytes(path));

  tk::SelectListRow(form::ListSheets, 1);
  sheets.DB_SelectOrvenne(1);
  ASSERT_EQ(sheets.CurrentPhoto(), ReadBytes(path));
  dialogs.QueueMenuChoice(0);
  dialogs.QueueAnswer(tk::AnswerYes);
  sheets.PreviewClicked(tk::TypeRightClick);
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(1));

  for (const char* column : {"orvenne_photo", "orvenne_photo_size"}) {
    SCOPED_TRACE(column);
    const StoredValue removed = PeerValue(column, with);
    const StoredValue never = PeerValue(column, without);
    EXPECT_EQ(removed.type, never.type);
    EXPECT_EQ(std::string(removed.bytes.begin(), removed.bytes.end()),
              std::string(never.bytes.begin(), never.bytes.end()));
  }
  // And it loads as one: no photo in the form.
  sheets.DB_SelectOrvenne(1);
  EXPECT_TRUE(sheets.CurrentPhoto().empty());
}

// A double click shows the photo in its own window, named after the sheet,
// at the picture's own proportions (the preview stays squeezed).
TEST_F(PhotoTest, DoubleClickShowsThePhotoInItsOwnWindow) {
  sheets.PreviewClicked(tk::TypeLeftDoubleClick);
  EXPECT_FALSE(sheets.PhotoWindow().IsOpen()) << "no photo, no window";

  const std::string path = WritePicture("large.png", 800, 200, "PNG");
  dialogs.QueueFile(path);
  sheets.LoadPhoto();
  tk::SetControlText(form::FieldName, "M 31");
  sheets.PreviewClicked(tk::TypeLeftDoubleClick);
  const tk::PictureWindow& window = sheets.PhotoWindow();
  ASSERT_TRUE(window.IsOpen());
  EXPECT_EQ(window.Title(), "Photo — M 31");
  EXPECT_EQ(window.PictureWidth(), 800);
  EXPECT_EQ(window.PictureHeight(), 200);
  ASSERT_GT(window.InnerHeight(), 0);
  EXPECT_NEAR(static_cast<double>(window.InnerWidth()) / window.InnerHeight(), 4.0, 0.05)
      << window.InnerWidth() << " x " << window.InnerHeight();
  EXPECT_EQ(tk::ImageWidth(tk::ControlImage(form::ImagePhoto)), 315);
  EXPECT_EQ(tk::ImageHeight(tk::ControlImage(form::ImagePhoto)), 290);

  // Removing the photo closes the window that showed it.
  dialogs.QueueMenuChoice(0);
  dialogs.QueueAnswer(tk::AnswerYes);
  sheets.PreviewClicked(tk::TypeRightClick);
  EXPECT_FALSE(window.IsOpen());
}

}  // namespace
}  // namespace store::test
