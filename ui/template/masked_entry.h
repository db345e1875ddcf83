#pragma once

class QLineEdit;

namespace repquib {

// The masked fields (tax numbers, postal codes, dates, telephones) take clicks and digits as a
// user means them. A click, or the keyboard coming in other than by Tab, puts the caret at the
// field's first empty place when it landed after it; a field whose digits are all zeros (the
// stand-in of no number) counts as empty from its first place. A click into a full field selects
// it whole, so that what is typed replaces it; a second click, into the field so selected, makes
// what is typed replace from where it is made to the end. A character
// typed where the mask has no place left goes to the first empty place; a character the field
// refuses (full, or not one its place takes) is shown under the field, never dropped in silence.
// It watches every masked line of the application once installed; the screen template installs
// it.
void installMaskedEntries();

// The first place of a masked line that a typed character should fill, as above; -1 when the
// line has no mask or no empty place.
int firstPlaceToType(const QLineEdit &line);

} // namespace repquib
