// SPDX-License-Identifier: GPL-3.0-or-later
// The form's completion lists (« Nom » from the catalogue, « Lieu » from the
// sites, « Instrument(s) » from the telescopes) and what a recognised
// « Nom » brings: « Autre nom » and « Type » where they are still empty, and
// the object's account in the tooltip of « Nom ».
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "astro/catalogue.h"
#include "store/sheet_store.h"

namespace ui {

// The names that contain the typed text, case and accents aside, each once,
// in their order; at most limit.
std::vector<std::string> NamesContaining(const std::vector<std::string>& names, std::string_view typed,
                                         std::size_t limit);

class FormCompletion {
 public:
  FormCompletion(const astro::Catalogue& catalogue, store::SheetStore& store) : catalogue_(catalogue), store_(store) {}
  FormCompletion(const FormCompletion&) = delete;
  FormCompletion& operator=(const FormCompletion&) = delete;

  // Once the main window's controls exist.
  void Attach();
  // « Nom » was loaded or emptied by the program: its tooltip follows it.
  void ShowNameAccount();

 private:
  // A choice in the list, or the user leaving « Nom ».
  void NameSettled();
  const astro::CatalogueObject* NamedObject() const;

  const astro::Catalogue& catalogue_;
  store::SheetStore& store_;
  // The tooltip « Nom » shows when it names no known object.
  std::string plainTooltip_;
};

}  // namespace ui
