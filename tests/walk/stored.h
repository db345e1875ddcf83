#pragma once

#include "tests/walk/walk_model.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace repquib {
class FbConnection;
}

namespace repquib::testing::walk {

class Installation;

// An order's header as a computer stores it.
struct StoredOrder {
    int pedido = 0;
    QString remark;
    QString tag;
    int client = 0;
    int manufacturer = 0;
    int salesPerson = 0;
    int senderNumber = 0; // PEDIDOVENDEDOR
    int bordero = 0;
    QDate date;
    // VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, QTDTOTAL in ten-thousandths.
    std::array<qint64, 5> figures{};
    bool posted = false;
};

// An item's line as stored, in ten-thousandths.
struct StoredLine {
    int item = 0;
    qint64 quantity = 0;
    qint64 unitPrice = 0;
    qint64 total = 0;
};

// A client as a computer stores it.
struct StoredClient {
    int code = 0;
    QString name;
    QString tradeName;
    QString taxNumber;
    int salesPerson = 0;
    int situation = 0;
};

// What a computer holds, read on connections of the walk's own (never the program's), so that
// reading changes nothing the program holds.
class Stored {
public:
    explicit Stored(const Installation &site);
    ~Stored();
    Stored(const Stored &) = delete;
    Stored &operator=(const Stored &) = delete;

    FbConnection &main();
    FbConnection &masterData();
    // Lets the databases go; they open again on the next read.
    void close();

    std::vector<StoredOrder> orders();
    std::optional<StoredOrder> order(int pedido);
    // The orders that carry each tag.
    std::map<QString, std::vector<int>> ordersByTag();
    // What the order's rows hold of what was typed (items by ITEM, their cascades, the order's).
    OrderVersion typed(int pedido);
    std::vector<StoredLine> lines(int pedido);

    std::vector<StoredClient> clients();
    std::optional<StoredClient> client(int code);
    // The person a stored client is, for the model; null when it is nobody typed.
    const Person *personOf(const Model &model, const StoredClient &client) const;

    // Each manufacturer's switch string (PAREMP).
    std::map<int, QString> switches();

    // The products of a manufacturer: code, key, description, whether it has sizes.
    struct Product {
        int linha = 0;
        int classe = 0;
        int seq = 0;
        QString code;
        QString description;
        bool sized = false;
        double ipi = 0;
        qint64 price = 0; // PRECO_VENDA, in ten-thousandths
    };
    std::vector<Product> products(int manufacturer);

    // The first value of a statement's first row.
    QVariant value(FbConnection &connection, const QString &sql, const QVariantList &values = {});

private:
    std::unique_ptr<FbConnection> m_main;
    std::unique_ptr<FbConnection> m_masterData;
};

} // namespace repquib::testing::walk
