/*
 * Turns the raw texts of one client line into a client ready to store, or into a refusal text.
 * readClientLine works on a copy of the cells in a fixed order: the client's own postal code, the
 * "." fallbacks, the two codes, then the documents. Documents go through formattedDocument, which
 * tries the text without separators first and restores leading zeros only when that fails. Nothing
 * here keeps state between lines.
 */
#include "spreadsheets/client_line.h"

#include "registrations/tax_ids.h"

namespace repquib {

namespace {

const QString kPlaceholder = QStringLiteral(".");

// True for an empty text too, so callers test the length themselves. QChar::isDigit would also
// accept digits of other scripts.
bool onlyDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A text such as "12.5", or a number beyond the range of int, gives 0; a negative whole number is
// kept.
int wholeNumberOr0(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A billing or delivery field that reads "." takes the client's own.
void fallBack(ClientCells &cells, ClientLineField field, ClientLineField own)
{
    if (cells[field] == kPlaceholder)
        cells[field] = cells[own];
}

} // namespace

// Compares with the punctuated forms, so it holds only after readClientLine has formatted the
// document.
bool ImportedClient::zeroDocument() const
{
    const QString &document = text[ClientLineField::Cnpj];
    return document == kZeroCnpj || document == kZeroCpf;
}

QString clientPostalCode(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    // "1310100" becomes "01310100" and then "01310-100"; a text without digits gives "00000-000".
    // Digits past the eighth are dropped below.
    if (digits.size() < 8)
        digits = QString(8 - digits.size(), QLatin1Char('0')) + digits;
    return digits.left(5) + QLatin1Char('-') + digits.mid(5, 3);
}

QString bareDocument(const QString &text)
{
    QString bare = text;
    for (const QChar sign : {QLatin1Char('/'), QLatin1Char('.'), QLatin1Char(' '), QLatin1Char('-')})
        bare.remove(sign);
    return bare;
}

namespace {

std::optional<QString> formattedBareDocument(const QString &bare)
{
    if (bare.size() == 14 && ValidaCnpj(bare))
        return bare.left(2) + QLatin1Char('.') + bare.mid(2, 3) + QLatin1Char('.') + bare.mid(5, 3) + QLatin1Char('/')
            + bare.mid(8, 4) + QLatin1Char('-') + bare.mid(12, 2);
    // Only eleven digits make a CPF: a CNPJ that fails its check is no CPF.
    if (bare.size() == 11 && onlyDigits(bare) && ValidaCpf(bare))
        return bare.left(3) + QLatin1Char('.') + bare.mid(3, 3) + QLatin1Char('.') + bare.mid(6, 3) + QLatin1Char('-')
            + bare.mid(9, 2);
    return std::nullopt;
}

} // namespace

std::optional<QString> formattedDocument(const QString &text)
{
    const QString bare = bareDocument(text);
    if (const std::optional<QString> formatted = formattedBareDocument(bare))
        return formatted;
    // Padding starts from the cell's own text, not from the bare one: a short document typed with
    // separators is refused rather than completed.
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() >= 14 || !onlyDigits(digits))
        return std::nullopt;
    const QString asCnpj = digits.rightJustified(14, QLatin1Char('0'));
    if (digits.size() >= 12 || digits.count(QLatin1Char('0')) == digits.size())
        return formattedBareDocument(asCnpj);
    // Up to eleven digits could be either document; the CPF wins when both checks would hold.
    if (const std::optional<QString> cpf = formattedBareDocument(digits.rightJustified(11, QLatin1Char('0'))))
        return cpf;
    return formattedBareDocument(asCnpj);
}

ClientLine readClientLine(const ClientCells &cells)
{
    using F = ClientLineField;
    ImportedClient client{cells};
    ClientCells &t = client.text;

    t[F::Cep] = clientPostalCode(t[F::Cep]);
    const F clientOwn[] = {F::Cnpj, F::Ie, F::Bairro, F::Cidade, F::Uf, F::Cep};
    const F billing[] = {F::CnpjCob, F::IeCob, F::BairroCob, F::CidadeCob, F::UfCob, F::CepCob};
    const F delivery[] = {F::CnpjEnt, F::IeEnt, F::BairroEnt, F::CidadeEnt, F::UfEnt, F::CepEnt};
    for (std::size_t i = 0; i < std::size(clientOwn); ++i) {
        fallBack(t, billing[i], clientOwn[i]);
        fallBack(t, delivery[i], clientOwn[i]);
    }
    // Formatting a copied code again changes nothing, while a code of the cell's own is formatted
    // here for the first time.
    t[F::CepCob] = clientPostalCode(t[F::CepCob]);
    t[F::CepEnt] = clientPostalCode(t[F::CepEnt]);

    client.codVen = wholeNumberOr0(t[F::CodVen]);
    client.codReg = wholeNumberOr0(t[F::CodReg]);
    t[F::CodVen] = QString::number(client.codVen);
    t[F::CodReg] = QString::number(client.codReg);

    // Must come before formattedDocument: without its separators the mask is empty and the client
    // would be refused.
    for (const F document : {F::Cnpj, F::CnpjCob, F::CnpjEnt}) {
        if (t[document] == kEmptyCnpjMask)
            t[document] = kZeroCnpj;
    }

    ClientLine line;
    const std::optional<QString> own = formattedDocument(t[F::Cnpj]);
    if (!own) {
        line.document = bareDocument(t[F::Cnpj]);
        line.refusal = QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - ") + line.document;
        return line;
    }
    t[F::Cnpj] = *own;
    for (const F document : {F::CnpjCob, F::CnpjEnt})
        t[document] = formattedDocument(t[document]).value_or(*own);
    line.document = *own;
    line.client = std::move(client);
    return line;
}

} // namespace repquib
