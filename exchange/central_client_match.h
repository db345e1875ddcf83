#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace repquib {

class FbConnection;

// The client of the central database that an order of this computer goes under, or why it cannot
// go there now.
struct CentralClient {
    int codigo = 0;  // the central office's code of the order's client, when found
    QString refusal; // otherwise: which client, why, and how to send its order
};

// Finds, for a client of this computer, the same person in the central database: the client of
// the same valid CNPJ or CPF, under its code or another. Without a valid number, a client the
// central office sent is its client of the same code (renamed or not; of the same name when that
// one has a valid number), while a client registered here is another person than anyone there:
// its order goes in a package, which takes its registration along, or after an update from the
// server. Each code is looked up once. Only reads. Throws DbError.
class CentralClientMatch {
public:
    CentralClientMatch(FbConnection &local, FbConnection &central);

    CentralClient of(int localCode);

    // "O CLIENTE 31 - MEU CLIENTE NOVO NÃO ESTÁ NA CENTRAL (...) - ENVIE O PEDIDO EM UM PACOTE ..."
    static QString refusal(int localCode, const QString &name, const QString &why);

private:
    CentralClient find(int localCode);

    FbConnection &m_local;
    FbConnection &m_central;
    QSet<int> m_madeHere;
    bool m_marksRead = false;
    QHash<int, CentralClient> m_found;
};

} // namespace repquib
