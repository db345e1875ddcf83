#pragma once

#include "ui/lookup/lookup_source.h"

#include <QString>

#include <array>
#include <functional>

namespace repquib {

class TDMTab;

// A column of the client lookup's grid that typing searches and a title click sorts by.
struct ClientLookupColumn {
    enum class TextCase { AsTyped, Upper, Lower };
    int tipo;
    QString field;
    TextCase textCase;
    bool wholeValue;   // the code: the text must be the whole value
    QString orderBy;   // "ORDER BY NOME"
};

// The columns by `Tipo`: 0 code, 1 name, 2 city, 3 telephone, 4 CNPJ, 5 e-mail,
// 6 trade name.
const std::array<ClientLookupColumn, 7> &clientLookupColumns();

// The client lookup over QCli: the list is loaded once and typing narrows it by a
// filter over the loaded rows; a title click reloads it sorted by that column, active
// clients only.
class ClientLookupSearch : public LookupSource {
public:
    explicit ClientLookupSearch(TDMTab &dm);

    SharedQuery &query() const override;

    // Caller fields, read at activation: ConAti 1 lists active clients only until the
    // first typed key; CliPos is the client to stand on (0: none).
    int ConAti = 0;
    int CliPos = 0;
    // 1 once QCli holds this lookup's statement.
    int JaFezSql = 0;

    ListEntries activate() override;
    // The clients whose value in the column of tipo contains the text, whatever their
    // situation; an empty text brings back the list as it was opened.
    void search(const QString &text, int tipo) override;
    // Reloads active clients sorted by the column of tipo; the typed condition goes.
    void columnChosen(int tipo) override;

    // The text of a search in the case of its column.
    static QString searchTextFor(const QString &typed, int tipo);

private:
    void applyStartFilter();

    TDMTab &m_dm;
};

// Moves the client list for a swipe: up goes forward 25 rows (15 ms more per row
// after the 12th), down back 31. wait(ms) runs before each row. Returns the rows
// moved (counting moves past an end).
int RolaGradeConsultaClientes(SharedQuery &query, bool up, const std::function<void(int)> &wait);

} // namespace repquib
