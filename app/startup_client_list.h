#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

// The names of the alternative client list and the client code of each entry (`V`).
struct ClientListNames {
    QStringList names;
    std::vector<int> codes;
};

// What the start-up needs of the main window's client list.
class StartupClientList {
public:
    virtual ~StartupClientList() = default;
    // The names for the alternative list.
    virtual ClientListNames PreencheListaClientes(const QString &par) = 0;
    // Loads the list by name and, when code is not 0, makes that client current.
    virtual void AbreListaClientes(int code) = 0;
    // The names for the alternative list, taken from the rows AbreListaClientes loaded.
    virtual ClientListNames namesOfOpenList() const = 0;
};

} // namespace repquib
