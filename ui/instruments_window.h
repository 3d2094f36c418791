// SPDX-License-Identifier: GPL-3.0-or-later
// The « Instruments » window, opened from the sheet list's context menu: the
// observer's telescopes, eyepieces, Barlows and reducers, and filters, kept
// in the sheet file. A kind is chosen on the left; its instruments are
// listed, and the fields below add, change or delete one. Wrong fields are
// refused with a box that names them; nothing is written then.
#pragma once
#include <vector>

#include "store/instruments.h"
#include "store/sheet_store.h"
#include "toolkit/events.h"
#include "ui/instrument_fields.h"

namespace ui {

constexpr const char* kInstrumentsTitle = "Instruments";
constexpr const char* kInstrumentsMenuItem = "Instruments…";

class InstrumentsWindow {
 public:
  explicit InstrumentsWindow(store::SheetStore& store) : store_(store) {}
  InstrumentsWindow(const InstrumentsWindow&) = delete;
  InstrumentsWindow& operator=(const InstrumentsWindow&) = delete;

  // Opens the window on the telescopes, or brings the open one to the front as it is.
  void Open();
  void Close();
  // Handles an event of the window's controls; false for any other event.
  bool HandleControl(const tk::Event& event);

 private:
  void ShowKind(store::InstrumentKind kind);
  void FillList();
  void ShowInstrument(int row);
  void Add();
  void Save();
  void Delete();
  InstrumentTexts TypedTexts() const;
  void ClearFields();
  // The row showing the instrument of that id, -1 when none does.
  int RowOf(std::int64_t id) const;

  store::SheetStore& store_;
  store::InstrumentKind kind_ = store::InstrumentKind::Telescope;
  // The listed instruments of the kind shown, in the list's order.
  std::vector<store::Telescope> telescopes_;
  std::vector<store::Eyepiece> eyepieces_;
  std::vector<store::FixedOptics> fixedOptics_;
  std::vector<store::Lens> lenses_;
  std::vector<store::Filter> filters_;
};

}  // namespace ui
