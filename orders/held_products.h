#pragma once

#include "orders/product_data.h"

#include <QString>

#include <vector>

namespace repquib {

class TDMTab;

// The products of the order's manufacturer, read once when the item screen is
// entered and searched in memory on every keystroke. The search gives what the
// engine's select gives: the exact code when the manufacturer has a product of it,
// otherwise the codes matching "%text%" as LIKE matches them ("%" and "_" in the
// text are wildcards), within a collection when one is given, in factory-code order.
class HeldProducts {
public:
    // Reads every product of the manufacturer, in factory-code order; throws DbError.
    void load(TDMTab &dm, int codRep);
    // Forgets the products read (the next search goes to the database).
    void clear();
    // Whether the products of that manufacturer are held.
    bool holds(int codRep) const { return m_loaded && m_codRep == codRep; }
    std::size_t size() const { return m_products.size(); }

    std::vector<ProductRow> search(const QString &typed, const QString &colecao) const;

private:
    struct Held {
        ProductRow row;
        QString stored;  // the factory code as stored
        QString code;    // the same without its trailing blanks
        bool hasCode = false;
        QString colecao; // the collection without its trailing blanks
        bool hasColecao = false;
    };

    bool inCollection(const Held &held, const QString &colecao) const;

    std::vector<Held> m_products;
    int m_codRep = 0;
    bool m_loaded = false;
};

// Whether the text matches a LIKE pattern: "%" any run of characters, "_" one.
bool likeMatches(QStringView text, QStringView pattern);

} // namespace repquib
