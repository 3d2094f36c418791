// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet form as the commands see it: clearing it and checking that every
// one of its eleven fields holds something.
#pragma once
#include <string>
#include <vector>

namespace ui {

struct MainWindowContext;

// Empties the form and its photo and forgets which sheet it came from (no row
// selected, no row loaded), so that a later "Mise à jour" cannot write the
// cleared form over a stored sheet. With resetDate the date field goes back
// to the start-up date; otherwise it keeps its date. The emptied form holds
// no unsaved edits.
void ClearForm(MainWindowContext& window, bool resetDate);

// « Date » and « Heure » of the clock's moment, both from one reading, so
// that a press just after midnight cannot pair the new day's time with the
// day before.
void WriteMomentNow();

// The next sheet of the same night, started from the sheet last saved,
// updated or loaded (from the form as it stands when there is none yet):
// carries its place, sky, instruments and equipment; empties the object's
// three fields, the extra information (the last object's sky lines go there),
// the details and the photo; writes the clock's date and time (WriteMomentNow)
// and leaves the cursor in « Nom ». Like ClearForm it forgets the loaded
// sheet, and what it carried counts as unchanged.
void StartSheetOfSameSession(MainWindowContext& window);

// Indexes (0..10, in the order of the table's columns) of the fields whose
// text is empty; none when all are filled.
std::vector<int> EmptyFields();
// The field's label as the user knows it ("Lieu", "Détails de l'observation").
const char* SheetFieldLabel(int index);
// One message naming every field (indexes as above) that still needs a text.
std::string EmptyFieldsMessage(const std::vector<int>& indexes);

}  // namespace ui
