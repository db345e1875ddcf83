/*
 * Judges a client's tax number and chooses the mask it is edited with. A text is tried as a CNPJ
 * first and then as a CPF, with the check digits left to ValidaCnpj and ValidaCpf. The mask last
 * switched to is kept as one character of the computer's option string.
 */
#include "registrations/client_tax_numbers.h"

#include "data/computer_flags.h"
#include "registrations/tax_ids.h"

namespace repquib {

namespace {

void dropFirst(QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    if (at >= 0)
        text.remove(at, 1);
}

} // namespace

CpfCheck ValidaCpfCliente(const QString &text)
{
    if (text == QLatin1String("000.000.000-00"))
        return CpfCheck::Valid;
    QString bare = text;
    dropFirst(bare, QLatin1Char('.'));
    dropFirst(bare, QLatin1Char('.'));
    dropFirst(bare, QLatin1Char('-'));
    if (bare.size() < 9)
        return CpfCheck::Unreadable;
    for (int i = 0; i < 9; ++i) {
        // isDigit also accepts digits of other scripts; the 0x7f limit leaves only 0 to 9.
        if (!bare.at(i).isDigit() || bare.at(i).unicode() > 0x7f)
            return CpfCheck::Unreadable;
    }
    if (bare.size() == 11 && bare.count(bare.at(0)) == 11)
        return CpfCheck::Invalid;
    return ValidaCpf(text) ? CpfCheck::Valid : CpfCheck::Invalid;
}

bool taxNumberAccepted(const QString &text)
{
    return ValidaCnpj(text) || ValidaCpfCliente(text) == CpfCheck::Valid;
}

bool isNoTaxNumber(const QString &text)
{
    return text == QLatin1String("000.000.000-00") || text == QLatin1String("00.000.000/0000-00");
}

bool taxNumberSavable(const QString &text, const QString &loadedText, bool newClient)
{
    if (!newClient && text == loadedText)
        return true;
    return taxNumberAccepted(text);
}

QString taxInputMask(TaxMask mask)
{
    return mask == TaxMask::Cpf ? QStringLiteral("999.999.999-99;_") : QStringLiteral("99.999.999/9999-99;_");
}

QString taxBlankText(TaxMask mask)
{
    return mask == TaxMask::Cpf ? QStringLiteral("   .   .   -  ") : QStringLiteral("  .   .   /    -  ");
}

TaxMask taxMaskFor(const QString &text)
{
    if (ValidaCnpj(text))
        return TaxMask::Cnpj;
    if (ValidaCpfCliente(text) == CpfCheck::Valid)
        return TaxMask::Cpf;
    const QString trimmed = text.trimmed();
    // Reached when both checks refuse the text, so only its shape decides: 123.456.789-00 has 14
    // characters and no slash and gets the CPF mask despite its wrong check digits.
    return trimmed.size() == 14 && !trimmed.contains(QLatin1Char('/')) ? TaxMask::Cpf : TaxMask::Cnpj;
}

TaxMask switchTaxMask(TDMTab &dm, TaxMask shown)
{
    QString par = LeParametro(dm);
    const TaxMask next = shown == TaxMask::Cnpj ? TaxMask::Cpf : TaxMask::Cnpj;
    // Padding makes index 40 exist before it is written; a longer string keeps its other
    // characters.
    if (par.size() < kTaxMaskPosition)
        par = par.leftJustified(kTaxMaskPosition, QLatin1Char(' '));
    par[kTaxMaskPosition - 1] = next == TaxMask::Cpf ? QLatin1Char('1') : QLatin1Char('0');
    GravaParametro(dm, par);
    return next;
}

} // namespace repquib
