#pragma once

#include <QString>

#include <array>

namespace repquib {

// The columns of the client list that can be searched and sorted, by `Tipo`.
struct ClientSearchColumn {
    enum class TextCase { AsTyped, Upper, Lower };
    int tipo;
    QString field;        // field searched
    TextCase textCase;    // case the search text is put in
    bool contains;        // "%" + text + "%"; otherwise the whole value
    QString orderBy;      // sort clause
    QString markedTitle;
    QString unmarkedTitle;
};

const std::array<ClientSearchColumn, 7> &clientSearchColumns();
const ClientSearchColumn &clientSearchColumn(int tipo);

// The `Tipo` of a sort field name ("Nome" or "NOME", "CGC" or "Cgc"...), -1 when none.
int tipoOfField(const QString &campoT);

// Case changes that touch only the letters a-z and A-Z.
QString asciiUpper(QString text);
QString asciiLower(QString text);

// Characters a key press adds to the search text.
bool isSearchCharacter(QChar c);
// The character added for a typed one: á é ó become Á É Ó (not in the CNPJ column),
// then a-z become upper case.
QChar searchCharacterFor(QChar typed, int tipo);

// The text of the search in the case of its column.
QString searchTextFor(const QString &typed, int tipo);

} // namespace repquib
