// SPDX-License-Identifier: GPL-3.0-or-later
// One observation sheet as a plain value: the eleven texts in form order, the
// photo bytes and the id. Knows nothing of windows or of the database.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

// The texts of a sheet, in the order of the table's columns 1 to 11.
enum class SheetField : int {
  Name,
  OtherName,
  Type,
  Date,
  Time,
  Place,
  ExtraInfo,
  Atmosphere,
  Instruments,
  Equipment,
  Details
};
inline constexpr std::size_t kSheetFieldCount = 11;
inline constexpr std::array<SheetField, kSheetFieldCount> kSheetFields = {
    SheetField::Name,      SheetField::OtherName,  SheetField::Type,        SheetField::Date,
    SheetField::Time,      SheetField::Place,      SheetField::ExtraInfo,   SheetField::Atmosphere,
    SheetField::Instruments, SheetField::Equipment, SheetField::Details};

// The list shows the first six texts: name, other name, type, date, time, place.
inline constexpr std::size_t kListColumnCount = 6;

constexpr std::size_t IndexOf(SheetField field) { return static_cast<std::size_t>(field); }

// ExtraInfo, Atmosphere, Equipment and Details: stored with CR LF line breaks.
bool IsMultiLine(SheetField field);
// The table column that holds the field ("orvenne_nom", ..., "orvene_heure", ...).
const char* ColumnName(SheetField field);

using SheetTexts = std::array<std::string, kSheetFieldCount>;

struct Sheet {
  std::int64_t id = 0;  // 0: not stored yet
  SheetTexts texts;     // UTF-8 as stored: multi-line texts use CR LF
  std::vector<unsigned char> photo;  // empty: no photo

  std::string& operator[](SheetField field) { return texts[IndexOf(field)]; }
  const std::string& operator[](SheetField field) const { return texts[IndexOf(field)]; }
};

}  // namespace store
