#pragma once

#include <QString>

namespace repquib {

// Whether a CNPJ or CPF received from elsewhere names one client, so that a local client
// carrying it is the same client: only a valid number that is not all zeros (the mark of a
// client without a number, which passes both checks) and does not begin with two blanks.
bool taxNumberNamesOneClient(const QString &taxNumber);

// A text as the engine compares it (a CNPJ or CPF, a key): trailing blanks do not count.
QString withoutTrailingBlanks(const QString &text);

} // namespace repquib
