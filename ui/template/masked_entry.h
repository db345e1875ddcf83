#pragma once

class QLineEdit;

namespace repquib {

// The masked fields (tax numbers, postal codes, dates, telephones) take clicks and digits as a
// user means them. A click, or the keyboard coming in other than by Tab, puts the caret at the
// field's first empty place when it landed after it; a field whose digits are all zeros (the
// stand-in of no number) counts as empty from its first place. A character typed where the mask
// has no place left goes to the first empty place; with no empty place it is refused with a beep,
// never dropped in silence. It watches every masked line of the application once installed; the
// screen template installs it.
void installMaskedEntries();

// The first place of a masked line that a typed character should fill, as above; -1 when the
// line has no mask or no empty place.
int firstPlaceToType(const QLineEdit &line);

} // namespace repquib
