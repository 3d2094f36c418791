// SPDX-License-Identifier: GPL-3.0-or-later
// « Ajouter l'oculaire… »; see eyepiece_line.h.
#include "ui/eyepiece_line.h"

#include <optional>
#include <vector>

#include "astro/optics.h"
#include "store/failure_text.h"
#include "store/instruments.h"
#include "toolkit/toolkit.h"
#include "ui/instruments_window.h"
#include "ui/main_window_ids.h"

namespace ui {
namespace {

// Builds one equipment line from stored instruments and appends it to the form. AddEyepieceLine
// reads the three lists, offers them as labelled choices, maps the chosen positions back to the
// same vectors and hands the resulting optical train to optics::EyepieceLine. Because choices come
// back as positions, the items must be pushed in vector order, unsorted and unfiltered. Every
// early return comes before the single write to the field, so a refused or abandoned request
// leaves the form as it was.
constexpr const char* kNeedInstruments =
    "Ajoutez d'abord au moins un télescope et un oculaire dans la fenêtre « Instruments » (clic droit sur la "
    "liste des fiches, « Instruments… »).";

void Tell(const std::string& text) { tk::MessageRequester(kInstrumentsTitle, text, tk::MessageOk); }

std::string Number(double value) { return optics::FrenchNumber(value, 2, true); }

}  // namespace

// A line feed is added only when the text is not empty and does not already end in one: "A" and
// "A" with a trailing line feed give the same result.
std::string WithLineAppended(const std::string& text, const std::string& line) {
  if (text.empty() || text.back() == '\n') return text + line;
  return text + "\n" + line;
}

void AddEyepieceLine(store::SheetStore& store) {
  store::InstrumentBook book = store.Instruments();
  const auto telescopes = book.Telescopes();
  const auto eyepieces = book.Eyepieces();
  const auto lenses = book.Lenses();
  // A failed read of the lenses ends the command too, although a lens is optional: otherwise an
  // unreadable list would pass for an empty one.
  for (const store::StoreStatus* status : {&telescopes.status, &eyepieces.status, &lenses.status}) {
    if (!status->ok()) {
      Tell("Les instruments n'ont pas pu être lus.\n\n" + store::FailureText(*status));
      return;
    }
  }
  if (telescopes.value.empty() || eyepieces.value.empty()) {
    Tell(kNeedInstruments);
    return;
  }

  // One window, each list named, rather than menus in a row that say nothing
  // of what they offer.
  std::vector<tk::ChoiceList> choices(2);
  choices[0].label = kTelescopeChoice;
  for (const auto& telescope : telescopes.value) choices[0].items.push_back(telescope.name);
  choices[1].label = kEyepieceChoice;
  for (const auto& eyepiece : eyepieces.value) choices[1].items.push_back(optics::EyepieceName(eyepiece.name, eyepiece.focalMm));
  // Asked only when there is a lens to choose; the first entry goes without.
  if (!lenses.value.empty()) {
    tk::ChoiceList lensChoice{kLensChoice, {kWithoutLens}};
    for (const auto& l : lenses.value) lensChoice.items.push_back(l.name + " " + Number(l.factor) + "×");
    choices.push_back(std::move(lensChoice));
  }
  const std::optional<std::vector<int>> chosen = tk::ChoicesRequester(kAddEyepieceTitle, choices);
  if (!chosen || chosen->size() != choices.size()) return;
  // Each position is checked against its own list before it indexes a vector below. The lens list
  // has one entry more than lenses.value, hence the separate shift by one there.
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const int index = (*chosen)[i];
    if (index < 0 || index >= static_cast<int>(choices[i].items.size())) return;
  }
  const int telescope = (*chosen)[0];
  const int eyepiece = (*chosen)[1];
  // 0 means no lens, whether kWithoutLens was picked or no lens list was shown; position 2 is
  // lenses.value[1].
  const int lens = choices.size() > 2 ? (*chosen)[2] : 0;

  const store::Telescope& t = telescopes.value[static_cast<std::size_t>(telescope)];
  const store::Eyepiece& e = eyepieces.value[static_cast<std::size_t>(eyepiece)];
  // An eyepiece of unknown field still gives its magnification and pupil;
  // the field then goes unsaid.
  optics::Train train{t.apertureMm, t.focalMm, e.focalMm, e.apparentFieldDeg.value_or(1), 1};
  std::string lensName;
  if (lens > 0) {
    const store::Lens& l = lenses.value[static_cast<std::size_t>(lens - 1)];
    train.lensFactor = l.factor;
    lensName = l.name;
  }
  std::string line = optics::EyepieceLine(e.name, lensName, train);
  if (line.empty()) return;  // the store never keeps such a train
  if (!e.apparentFieldDeg) {
    const std::size_t field = line.find(", champ ");
    const std::size_t pupil = line.find(", pupille ");
    if (field != std::string::npos && pupil != std::string::npos && pupil > field) line.erase(field, pupil - field);
  }
  tk::SetControlText(form::FieldEquipment, WithLineAppended(tk::ControlText(form::FieldEquipment), line));
}

}  // namespace ui
