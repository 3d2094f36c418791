// The sheet form as the commands see it: clearing it and checking that every
// one of its eleven fields holds something.
#pragma once
#include <string>

namespace app {

// Empties the form and its photo and forgets which sheet it came from (no row
// selected, no row loaded), so that a later "Mise à jour" cannot write the
// cleared form over a stored sheet. With resetDate the date field goes back
// to the start-up date; otherwise it keeps its date.
void ClearForm(bool resetDate);

// Index (0..10, in the order of the table's columns) of the first field whose
// text is empty, or -1 when all are filled.
int FirstEmptyField();
// The field's label as the user knows it ("Lieu", "Détails de l'observation").
const char* SheetFieldLabel(int index);
// The message telling the user which field still needs a text.
std::string EmptyFieldMessage(int index);

}  // namespace app
