#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// What the client window's CPF test makes of a text.
enum class CpfCheck {
    Valid,
    Invalid,    // shaped as a CPF, wrong check digits or eleven equal digits
    Unreadable, // one of the first nine digits missing or not a digit
};

// The client window's CPF test: "000.000.000-00" stands for no CPF and is valid;
// otherwise the first ".", the next "." and the first "-" are dropped and the eleven
// characters left are checked (eleven equal digits are refused).
CpfCheck ValidaCpfCliente(const QString &text);

// A client's tax number is accepted as a CNPJ or as a CPF, each known by its form.
bool taxNumberAccepted(const QString &text);

// The all-zero numbers stand for a client without CNPJ or CPF: never searched for
// duplicates.
bool isNoTaxNumber(const QString &text);

// A stored client keeps a tax number the user did not edit, even one that the checks
// refuse; a new client or an edited number must pass them.
bool taxNumberSavable(const QString &text, const QString &loadedText, bool newClient);

enum class TaxMask { Cnpj, Cpf };

// The input mask of the tax-number fields and the text of each when empty.
QString taxInputMask(TaxMask mask);
QString taxBlankText(TaxMask mask);

// The mask a stored number is shown with: CPF for a text shaped as a CPF.
TaxMask taxMaskFor(const QString &text);

// F2 in the tax number: the other mask than the one shown, kept as the computer's last
// choice at position 41 of its option string ("1" the CPF, "0" the CNPJ).
TaxMask switchTaxMask(TDMTab &dm, TaxMask shown);

inline constexpr int kTaxMaskPosition = 41;

} // namespace repquib
