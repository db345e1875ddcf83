#pragma once

namespace repquib {

// Qt's own buttons and dialogs (Sim/Não/Cancelar, the folder dialog, the calendar's
// day names) in Brazilian Portuguese, from Qt's translations as the system installs
// them (Debian's qt6-translations-l10n), and the Brazilian formats for dates and
// numbers in every widget. Call once the application object exists. Returns false
// when the translations are not installed: the standard texts then stay in English.
bool usePortugueseInterface();

} // namespace repquib
