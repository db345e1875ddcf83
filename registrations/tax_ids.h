#pragma once

#include <QString>

namespace repquib {

// Check digits (modulo 11) of the CPF, the tax number of a person.
// Accepts "999.999.999-99" and the bare eleven digits: the first ".", the next
// "." and the first "-" are dropped and the first eleven characters left must
// be digits whose last two are the check digits. Anything after them is not
// looked at. Eleven equal digits are accepted when their check digits fit.
bool ValidaCpf(const QString &cpf);

// Check digits (modulo 11) of the CNPJ, the tax number of a company.
// Accepts exactly "99.999.999/9999-99" or the bare fourteen digits.
bool ValidaCnpj(const QString &cnpj);

} // namespace repquib
