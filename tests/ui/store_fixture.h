// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh working directory per test, the form controls of the main window
// made directly with the toolkit, scripted dialogs and a second connection
// ("another program") on the same file.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/sheet.h"
#include "store/sheet_store.h"
#include "toolkit/control_names.h"
#include "store/sqlite.h"
#include "ui/sheet_form.h"
#include "tests/support/scripted.h"

namespace store::test {

using Bytes = std::vector<unsigned char>;

// The date FieldDate shows when the form is built.
std::int64_t StartDate();

// The form's eleven texts, in column order.
using FormTexts = std::array<std::string, kSheetFieldCount>;

// A value read by another connection.
struct StoredValue {
  std::string type;  // "text", "blob", "integer", "null"
  Bytes bytes;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the eleven fields; FieldDate gets its date from the "%dd/%mm/%yyyy" text.
  static void FillForm(const FormTexts& texts);
  static FormTexts ReadForm();
  static void ClearFormTexts();
  // A sheet with every field set from a name (date 01/02/2023).
  static FormTexts Sheet(const std::string& name);
  // Fills the form with Sheet(name) and inserts it; expects success.
  void InsertSheet(const std::string& name);
  static std::string RowTexts(int row);  // the six cells joined by '|'
  static std::vector<std::int64_t> RowIds();

  // Another connection on Orvenne.sqlite, opened on first use.
  sql::Database& Peer();
  void PeerExec(const std::string& sql);
  StoredValue PeerValue(const std::string& column, std::int64_t id);
  std::int64_t PeerCount();

  // Picture files made for the test: quadrants of four colours.
  std::string WritePicture(const std::string& name, int width, int height, const char* format,
                           int quality = -1);
  static Bytes ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, const Bytes& bytes);

  tk::test::ScriptedDialogs dialogs;
  std::string dir;
  // A fresh store and presenter per test, as a run of the program has.
  SheetStore sheetStore;
  ui::SheetPresenter sheets{sheetStore};

 private:
  std::string previousDir_;
  sql::Database peer_;
};

// The quadrant colours WritePicture paints: top-left, top-right, bottom-left, bottom-right.
extern const std::array<std::int32_t, 4> kQuadrants;
// True when two colours differ by at most tolerance in every channel.
bool Near(std::int32_t a, std::int32_t b, int tolerance);

}  // namespace store::test
