#pragma once

#include <QSet>
#include <QString>

#include <map>

namespace repquib {

class FbConnection;
class SharedQuery;

// What an order's papers print of an item a load carried other pieces of than its sizes ordered
// (orders/loaded_items.h), read off the item's row as the printouts read it: the layouts and the
// plain text say the same. The items a load set are read once per order.
class LoadedItemMarks {
public:
    explicit LoadedItemMarks(FbConnection &main) : m_main(main) {}

    // The mark of the item on which the query of an order's items stands, "CARREGADO 8 DE 10";
    // empty for any other item, and without a current row. Throws DbError.
    QString of(const SharedQuery &items);

private:
    FbConnection &m_main;
    std::map<int, QSet<int>> m_loaded; // by order
};

} // namespace repquib
