#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace repquib {

class FbConnection;

// The rows of this computer that a pull from the server stores again, read before the pull
// deletes them, for their texts: whatever the pull then writes for the same client, order, item
// or item discount keeps the texts this computer holds whole where the server's stand for them
// (exchange/code_page_texts.h).

// The clients of this computer, by code and by valid CNPJ or CPF.
class PulledHeldClients {
public:
    // `otherPersons`: the codes whose client the pull takes for another person than the server's
    // client of that code (moved to a free code): their texts are not the server's client's.
    // Throws DbError.
    PulledHeldClients(FbConnection &main, const QSet<int> &otherPersons);

    // Puts the held texts back into a server client (CLIENTE, column -> value), the held client
    // being the same person: the one of its valid CNPJ or CPF, else the one of its code.
    void restore(QVariantMap &row) const;

private:
    QHash<int, QVariantMap> m_rows;
    QHash<QString, int> m_byNumber;
    QSet<int> m_otherPersons;
};

// The rows of the orders of this computer that the server's orders replace (their copies here).
class PulledHeldOrders {
public:
    explicit PulledHeldOrders(FbConnection &main);

    // Reads the rows of a copy before it is deleted. Throws DbError.
    void read(int copy);

    // Puts the copy's texts back into the server order's rows: its header, an item (the copy's
    // item of the same key), an item discount (the copy's of the same item, step, product and
    // colour).
    void restoreHeader(QVariantMap &row, int copy) const;
    void restoreItem(QVariantMap &row, int copy) const;
    void restoreItemDiscount(QVariantMap &row, int copy) const;

private:
    struct Copy {
        QVariantMap header;
        std::vector<QVariantMap> items;
        std::vector<QVariantMap> itemDiscounts;
    };

    FbConnection &m_main;
    QHash<int, Copy> m_copies;
};

} // namespace repquib
