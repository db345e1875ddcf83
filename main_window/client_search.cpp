/*
 * Holds the table of searchable client columns and the rules that prepare typed text for a search.
 * Callers pass a tipo number, which selects the field, the letter case, the kind of match and the
 * sort clause together. Key presses can be tested and converted one by one, and the finished text
 * is then put in the case of its column. Case changes here cover a to z alone, so accented letters
 * need separate treatment.
 */
#include "main_window/client_search.h"

namespace repquib {

namespace {

using TextCase = ClientSearchColumn::TextCase;

} // namespace

// Each entry must sit at the index equal to its tipo, because clientSearchColumn picks by
// position. A new column also needs the bound there and the names in tipoOfField extended. The
// table is built at the first call and lives until the program ends, so references to it stay
// valid.
const std::array<ClientSearchColumn, 7> &clientSearchColumns()
{
    static const std::array<ClientSearchColumn, 7> columns{{
        {0, QStringLiteral("Codigo"), TextCase::AsTyped, false, QStringLiteral("ORDER BY CODIGO"),
         QStringLiteral("CÓDIGO"), QStringLiteral("Código *")},
        {1, QStringLiteral("Nome"), TextCase::Upper, true, QStringLiteral("ORDER BY NOME"), QStringLiteral("NOME"),
         QStringLiteral("Nome *")},
        {2, QStringLiteral("NOMEFAN"), TextCase::Upper, true, QStringLiteral("ORDER BY NOMEFAN"),
         QStringLiteral("NOMEFAN"), QStringLiteral("NomeFan *")},
        {3, QStringLiteral("Telefone"), TextCase::Upper, true, QStringLiteral("ORDER BY TELEFONE"),
         QStringLiteral("TELEFONE"), QStringLiteral("Telefone *")},
        {4, QStringLiteral("Cidade"), TextCase::Upper, true, QStringLiteral("ORDER BY CIDADE"),
         QStringLiteral("CIDADE"), QStringLiteral("Cidade *")},
        {5, QStringLiteral("CGC"), TextCase::Upper, true, QStringLiteral("ORDER BY CGC"), QStringLiteral("CNPJ"),
         QStringLiteral("Cnpj *")},
        {6, QStringLiteral("EMAIL"), TextCase::Lower, true, QStringLiteral("ORDER BY EMAIL"), QStringLiteral("EMAIL"),
         QStringLiteral("Email *")},
    }};
    return columns;
}

const ClientSearchColumn &clientSearchColumn(int tipo)
{
    const auto &columns = clientSearchColumns();
    // Anything outside 0 to 6 falls back to the name column, including the -1 that tipoOfField
    // returns for an unknown field.
    return columns.at(static_cast<std::size_t>(tipo >= 0 && tipo < 7 ? tipo : 1));
}

int tipoOfField(const QString &campoT)
{
    // Rows are in tipo order. The comparison is exact and respects case, so "CGC" and "Cgc" give 5
    // but "cgc" gives -1.
    static const char *const names[7][2] = {{"Codigo", "CODIGO"}, {"Nome", "NOME"},   {"Nomefan", "NOMEFAN"},
                                            {"Telefone", "TELEFONE"}, {"Cidade", "CIDADE"}, {"CGC", "Cgc"},
                                            {"Email", "EMAIL"}};
    for (int tipo = 0; tipo < 7; ++tipo) {
        if (campoT == QLatin1String(names[tipo][0]) || campoT == QLatin1String(names[tipo][1]))
            return tipo;
    }
    return -1;
}

QString asciiUpper(QString text)
{
    for (QChar &c : text) {
        // 'a' is 97 and becomes 65, 'A'. Accented letters stay as they are, so "São" becomes
        // "SãO", where QString::toUpper would also change the ã.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return text;
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return text;
}

bool isSearchCharacter(QChar c)
{
    // Accented letters pass only when listed here: Á does, Ú does not. "%" and "_" are accepted
    // because the search treats them as wildcards.
    static const QString accepted = QStringLiteral(" %&-./_ÁÃÇÉÓÔÕáçéóô");
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || accepted.contains(c);
}

QChar searchCharacterFor(QChar typed, int tipo)
{
    // These three letters are raised by hand since asciiUpper skips them. 'é' becomes 'É' for tipo
    // 1 but stays 'é' for tipo 5, while 'b' becomes 'B' in both.
    if (tipo != 5) {
        if (typed == QChar(0x00E1)) // á
            typed = QChar(0x00C1);
        else if (typed == QChar(0x00E9)) // é
            typed = QChar(0x00C9);
        else if (typed == QChar(0x00F3)) // ó
            typed = QChar(0x00D3);
    }
    return asciiUpper(QString(typed)).at(0);
}

QString searchTextFor(const QString &typed, int tipo)
{
    // An unknown tipo is treated as the name column and gives upper case. For tipo 6 "Ana" becomes
    // "ana"; for tipo 0 the text is unchanged.
    switch (clientSearchColumn(tipo).textCase) {
    case ClientSearchColumn::TextCase::Upper:
        return asciiUpper(typed);
    case ClientSearchColumn::TextCase::Lower:
        return asciiLower(typed);
    case ClientSearchColumn::TextCase::AsTyped:
        break;
    }
    return typed;
}

} // namespace repquib
