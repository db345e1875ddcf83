#pragma once

#include "exchange/held_client_places.h"
#include "exchange/remote_update/held_texts.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace repquib {

class FbConnection;
class Statement;

// The rows of this computer that a received update stores again, read before the store deletes
// them, for their texts (held_texts.h): whatever the store then writes for the same client, order,
// item or discount keeps the texts the file could not carry. What stands for a held text that the
// file could not carry whole, and no held text explains, is named (`unheld`), one line per row.

// The clients of this computer, by code and by valid CNPJ or CPF.
class HeldClients {
public:
    // `places`: what the update's client moves tell of whose texts a client brought stands for.
    // Throws DbError.
    HeldClients(FbConnection &main, const HeldClientPlaces &places);

    // Puts the held texts back into a received client row (CLIENTE, in column order), the held
    // client being the same person: the one of its valid CNPJ or CPF, else the one of its code,
    // else the one moving to its code.
    void restore(QVariantList &row, int codigo, const QString &taxNumber, QStringList &unheld) const;

private:
    QHash<int, QVariantList> m_rows;
    QHash<QString, int> m_byNumber;
    HeldClientPlaces m_places;
};

// The rows of the orders of this computer that received orders replace (their copies here), and
// the catalogue, which holds the products' codes and descriptions as the central office typed
// them: read before anything is deleted. The copies also keep their items' discounts in value per
// unit, which the file does not carry.
class HeldOrders {
public:
    HeldOrders(FbConnection &main, FbConnection &masterData);
    ~HeldOrders();

    // Reads the rows of a local order that a received order replaces. Throws DbError.
    void read(int pedido);

    // Puts the held texts back into the rows of a received order (stored as `pedido`, its copy
    // here `copy`, 0 for none): its header, an item (texts from the copy's item of the same key,
    // else the product's in the catalogue), an item discount. Throws DbError.
    void restoreHeader(QVariantList &row, int copy, int pedido, QStringList &unheld) const;
    void restoreItem(QVariantList &row, int copy, int pedido, QStringList &unheld);
    void restoreItemDiscount(QVariantList &row, int copy, int pedido, QStringList &unheld) const;
    // Puts into a received item row without a discount in value per unit the one the copy's item
    // of the same key holds, where that item is the same line as it left: the same pieces, typed
    // price, discount percentage and unit price.
    void restoreValueDiscount(QVariantList &row, int copy) const;

private:
    struct Copy {
        QVariantList header;
        std::vector<QVariantList> items;
        std::vector<QVariantList> itemDiscounts;
    };
    const QVariantList *heldItem(const Copy *copy, const QVariantList &row) const;
    const QVariantList *heldItemDiscount(const Copy *copy, const QVariantList &row) const;

    FbConnection &m_main;
    QHash<int, Copy> m_copies;
    std::unique_ptr<Statement> m_product;
};

} // namespace repquib
