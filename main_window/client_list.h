#pragma once

#include "app/startup_client_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace repquib {

class SharedQuery;
class TDMTab;

// The client list of the main window over the shared query QCli: the statements
// that load it, the search by typing and the sort by column. Clients of situation 1
// (deactivated) and 3 (potential) are never listed.
class ClientList : public StartupClientList {
public:
    explicit ClientList(TDMTab &dm);

    SharedQuery &query() const;

    // Loads the list by name and, when code is not 0, makes that client current.
    void AbreListaClientes(int code) override;
    // Reloads the list by name, without filter, on that client (the first when it is
    // not listed). Never throws; returns false when the list could not be loaded.
    bool MostraClienteAtual(int code);
    // The names for the alternative list; nothing when position 63 of par is "S".
    ClientListNames PreencheListaClientes(const QString &par) override;
    ClientListNames namesOfOpenList() const override;

    // Narrows the list to the clients whose value in the column of tipo contains the
    // text (the code column: equals it); "%" and "_" in the text are wildcards. An
    // empty text shows every listed client again.
    void PesquisaCliente(const QString &text, int tipo);
    // Reopens the list sorted by the column of tipo, keeping the filter in force.
    void OrdenaListaClientes(int tipo);

    // "NOME   /   CGC" of the current client; throws DbError with no current client.
    QString currentClientText() const;

    // 1 once the first search has replaced the list statement.
    int JaFezSql = 0;

private:
    void FiltraClientes(const QString &table, const QString &field, const QString &text, int tipo);

    TDMTab &m_dm;
};

// Moves the list by a swipe: up goes forward at most 25 rows, down back at most 31.
// wait(ms) lets the window repaint between the steps. Returns the steps made.
int RolaGradeClientes(SharedQuery &query, bool up, const std::function<void(int)> &wait);

// The entry of the name list that begins with name (any case), searching from the
// second entry and wrapping round to the first; -1 when none.
int findNameEntry(const QStringList &names, const QString &name);

} // namespace repquib
