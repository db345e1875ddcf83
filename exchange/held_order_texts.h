#pragma once

#include <QHash>
#include <QVariantMap>

#include <vector>

namespace repquib {

class FbConnection;

// The rows of orders of this computer that a received order replaces (their copies here), read
// before they are deleted, for their texts: the received order's header, items and item
// discounts keep the texts this computer holds whole where the received ones stand for them
// (exchange/code_page_texts.h). The pull and the package's reception of an order received
// before both replace orders so.
class HeldOrderTexts {
public:
    explicit HeldOrderTexts(FbConnection &main);

    // Reads the rows of a copy before it is deleted. Throws DbError.
    void read(int copy);

    // Puts the copy's texts back into the received order's rows (column -> value): its header,
    // an item (the copy's item of the same key), an item discount (the copy's of the same item,
    // step, product and colour).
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
