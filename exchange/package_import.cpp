#include "exchange/package_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/earlier_import.h"
#include "exchange/held_order_texts.h"
#include "exchange/order_question_text.h"
#include "exchange/received_order_figures.h"
#include "exchange/received_rows_figures.h"
#include "exchange/package_reader.h"
#include "exchange/received_client.h"
#include "exchange/sender_clients.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/money_text.h"
#include "orders/order_deletion.h"
#include "orders/order_numbering.h"
#include "orders/order_packet_rows.h"
#include "orders/order_rows_copy.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/sender_figures.h"
#include "platform/question_dialog.h"
#include "registrations/client_tax_numbers.h"
#include "ui/template/message_window.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace repquib {

namespace {

using Packet = OrderExchangePackage::Packet;

const QString kImportNoKey = QStringLiteral("*");

// Places of columns in the rows of IMPPED and PERMUL.
int importColumnPlace(const char *table, const char *column)
{
    const std::vector<ColumnDef> &columns = schemaTable(QLatin1String(table)).columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

struct ImportColumnPlaces {
    int itemManufacturer = importColumnPlace("IMPPED", "FORNECEDOR");
    int itemLine = importColumnPlace("IMPPED", "ITEM");
    int discountItem = importColumnPlace("PERMUL", "ITEM");
    int discountSeq = importColumnPlace("PERMUL", "SEQ");
};

const ImportColumnPlaces &importPlaces()
{
    static const ImportColumnPlaces places;
    return places;
}

// The first item of the order whose pieces no order can hold: its total or a size below 0, or
// not a number; 0 when none. As the order window and the load grid refuse them, such an item is
// damage, never a load of fewer pieces.
int damagedItem(const ReceivedOrderRows &rows)
{
    static const std::vector<int> pieces = [] {
        std::vector<int> places{importColumnPlace("IMPPED", "QTDTOTAL")};
        for (int size = 1; size <= 15; ++size)
            places.push_back(importColumnPlace("IMPPED", QStringLiteral("T%1").arg(size).toLatin1().constData()));
        return places;
    }();
    for (const QVariantList &item : rows.items) {
        for (const int place : pieces) {
            const QVariant value = item.value(place);
            if (value.isNull())
                continue;
            const double count = value.toDouble();
            if (!std::isfinite(count) || count < 0)
                return item.value(importPlaces().itemLine).toInt();
        }
    }
    return 0;
}

// The rows of a packet by the sender's order number, in packet order.
QHash<int, QList<int>> importRowsByOrder(const PacketFields &fields)
{
    QHash<int, QList<int>> rows;
    const int pedidoField = fields.index(QStringLiteral("PEDIDO"));
    for (int row = 0; row < fields.rowCount(); ++row) {
        const QVariant pedido = PacketRow(fields, row).valueAt(pedidoField);
        if (!pedido.isNull())
            rows[pedido.toInt()] << row;
    }
    return rows;
}

// An order that keeps the package from being stored, naming the part and why.
class ImportPartError : public MessageError {
public:
    ImportPartError(int pedido, const QString &message) : MessageError(message), pedido(pedido) {}
    int pedido;
};

// Whether another computer can take the same key at the same moment in a part of the import:
// only where it takes a number (the order's, the client's, the manufacturer's sequence). Anywhere
// else a key taken twice is the package's own damage.
enum class ImportRace { Possible, Impossible };

// The part's name: given, or made only when a failure names it (the parts of every item).
QString importPartName(const QString &part)
{
    return part;
}

template <typename Name>
    requires std::invocable<Name>
QString importPartName(const Name &name)
{
    return name();
}

template <typename Part, typename Work>
auto importPart(int pedido, const Part &part, Work &&work, ImportRace race = ImportRace::Impossible)
{
    try {
        return work();
    } catch (const PacketValueError &error) {
        throw ImportPartError(pedido, importPartName(part) + QStringLiteral(": ") + error.message());
    } catch (const DbError &error) {
        if (race == ImportRace::Possible)
            throw ImportPartError(pedido, importPartName(part) + QStringLiteral(": ") + plainMessage(error));
        if (isKeyViolation(error))
            throw ImportPartError(pedido, importPartName(part)
                                              + QStringLiteral(": o pacote está danificado: a mesma chave aparece mais "
                                                               "de uma vez (")
                                              + error.message() + QLatin1Char(')'));
        throw ImportPartError(pedido, importPartName(part) + QStringLiteral(": ") + error.message());
    }
}

// The tax numbers that stand for a client without one: they tell no client from another.
bool importNoTaxNumber(const QString &text)
{
    return isNoTaxNumber(text) || text == QLatin1String("00000000000000");
}

// Puts the held texts of the order a received one replaces back into a row of values in the
// table's column order (HeldOrderTexts).
void restoreHeldValues(const TableDef &table, QVariantList &values,
                       const std::function<void(QVariantMap &)> &restore)
{
    QVariantMap row = order_packet_rows::columnMap(table, values);
    restore(row);
    for (std::size_t i = 0; i < table.columns.size() && i < static_cast<std::size_t>(values.size()); ++i)
        values[static_cast<qsizetype>(i)] = row.value(table.columns[i].name.toUpper());
}

// The closing's line of a client without a tax number registered as a person of its own.
QString registeredWithoutTaxNumberText(int code, const QVariantMap &row, int salesPerson, int senderCode)
{
    return QStringLiteral("CLIENTE SEM CNPJ/CPF CADASTRADO: %1 - %2, O CLIENTE %3 DO COMPUTADOR DO VENDEDOR %4")
        .arg(QString::number(code), row.value(QStringLiteral("NOME")).toString().trimmed(), QString::number(senderCode),
             QString::number(salesPerson));
}

} // namespace

// The packets of the package with their rows grouped by order, and the statements of the
// import, prepared once.
struct PackageImport::Package {
    // A client of the package as read: its local code, or the row to register it with.
    struct Client {
        int local = 0;
        std::optional<QVariantMap> row;
        bool recorded = true; // where a client without a tax number came from may be recorded
    };
    Package(TDMTab &dm, const PackageContents &contents)
        : clients(contents.clients), orders(contents.orders), items(contents.items),
          itemDiscounts(contents.itemDiscounts), orderDiscounts(contents.orderDiscounts),
          itemsOf(importRowsByOrder(items)), itemDiscountsOf(importRowsByOrder(itemDiscounts)),
          orderDiscountsOf(importRowsByOrder(orderDiscounts)),
          clientByCgc(dm.DalmorQuib, QStringLiteral("select first 1 CODIGO from CLIENTE where CGC = ?")),
          clientName(dm.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")),
          storedManufacturer(dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")),
          storedComputer(dm.DalmorQuib, QStringLiteral("select COMPUTADOR from PEDREMCOM where PEDIDO = ?")),
          recordComputer(dm.DalmorQuib, QStringLiteral("update or insert into PEDREMCOM (PEDIDO, COMPUTADOR) values (?, ?) "
                                                       "matching (PEDIDO)")),
          manufacturer(dm.DalmorQuibTransFB, QStringLiteral("select CODIGO from REPRES where CODIGO = ?")),
          earlier(dm), senders(dm.DalmorQuib), header(dm.DalmorQuib, schemaTable(QStringLiteral("CAPPED"))),
          item(dm.DalmorQuib, schemaTable(QStringLiteral("IMPPED"))),
          itemDiscount(dm.DalmorQuib, schemaTable(QStringLiteral("PERMUL"))),
          orderDiscount(dm.DalmorQuib, schemaTable(QStringLiteral("PERMULFIN"))), switches(dm.DalmorQuibTransFB)
    {
        for (int row = 0; row < clients.rowCount(); ++row) {
            const QVariant code = PacketRow(clients, row).value(QStringLiteral("CODIGO"));
            if (!code.isNull() && !clientRecords.contains(code.toInt()))
                clientRecords.insert(code.toInt(), row);
        }
    }

    // The local code of the client with that CNPJ or CPF; 0 when none.
    int clientWithCgc(const QString &cgc) { return clientByCgc.scalar({cgc}).toInt(); }
    // The local client a sender's client without a tax number is, 0 when none: this office's
    // client of its code when the sender says it holds it as that one (received from here), else
    // the client registered from it before.
    Client clientWithoutTaxNumber(int salesPerson, int senderCode, std::optional<int> clientRecord)
    {
        const QVariant own =
            clientRecord ? PacketRow(clients, *clientRecord).value(QLatin1String(OrderExchangePackage::kSenderOwnClientField))
                         : QVariant();
        Client client;
        if (!own.isNull() && own.toInt() == 0 && !clientName.scalar({senderCode}).isNull()) {
            client.local = senderCode;
            client.recorded = false; // the sender says so each time
        } else {
            client.local = senders.find(salesPerson, senderCode);
        }
        return client;
    }
    // The order stored here that the received one would replace: this office's order the sender
    // made its own, or an earlier import of it (its sender's number and sales person, and the same
    // order by sameOrder).
    std::optional<EarlierImport> earlierOf(const ReceivedOrder &order);
    // Whether the order stored here is the received one as stored before (its sender may have
    // changed its day, pieces and lines since): of its manufacturer and of its client, and from
    // the same computer where both packages named it. Another computer of the same sales person
    // numbers its orders from 1 too: its order of the same number is another order.
    bool sameOrder(const EarlierImport &stored, int client, int manufacturer, const QString &computer)
    {
        if (client == 0 || stored.client != client || storedManufacturer.scalar({stored.pedido}).toInt() != manufacturer)
            return false;
        const QString recorded = storedComputer.scalar({stored.pedido}).toString().trimmed();
        return computer.isEmpty() || recorded.isEmpty() || recorded == computer;
    }
    // An order as the question about another order of its number names it: "PEDIDO 80, DO CLIENTE
    // 9 - LOJA AZUL, DE 1.580,00"; an order not stored yet without its number, and a client to be
    // registered by its name.
    QString orderText(int pedido, int client, double value, const QString &newClientName = QString())
    {
        const QString who = client != 0
                                ? QStringLiteral("%1 - %2").arg(QString::number(client),
                                                               clientName.scalar({client}).toString().trimmed())
                                : QStringLiteral("NOVO %1").arg(newClientName.trimmed());
        return orderQuestionText(pedido, who, value);
    }
    // The sender's numbers under which the packets hold rows but the package no order, lowest first.
    template <typename Orders>
    QList<int> rowsWithoutOrder(const Orders &read) const
    {
        QSet<int> numbers;
        for (const QHash<int, QList<int>> *rows : {&itemsOf, &itemDiscountsOf, &orderDiscountsOf}) {
            for (auto it = rows->cbegin(); it != rows->cend(); ++it)
                numbers.insert(it.key());
        }
        for (const auto &order : read)
            numbers.remove(order.pedido);
        QList<int> sorted(numbers.cbegin(), numbers.cend());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    bool manufacturerExists(int code)
    {
        const auto known = manufacturers.constFind(code);
        if (known != manufacturers.cend())
            return *known;
        manufacturer.exec({code});
        const bool found = manufacturer.next();
        manufacturer.close();
        manufacturers.insert(code, found);
        return found;
    }

    PacketFields clients, orders, items, itemDiscounts, orderDiscounts;
    QHash<int, QList<int>> itemsOf, itemDiscountsOf, orderDiscountsOf;
    // The fields an item and its discounts are matched by.
    int itemNumber = items.index(QStringLiteral("ITEM"));
    int itemProduct = items.index(QStringLiteral("PRODUTO"));
    int itemColour = items.index(QStringLiteral("COR"));
    int discountProduct = itemDiscounts.index(QStringLiteral("PRODUTO"));
    int discountColour = itemDiscounts.index(QStringLiteral("COR"));
    QHash<int, int> clientRecords; // the client record of each sender's client code
    Statement clientByCgc;
    Statement clientName;
    Statement storedManufacturer;
    Statement storedComputer;
    Statement recordComputer;
    Statement manufacturer;
    EarlierImports earlier;
    SenderClients senders;
    TableRowInsert header, item, itemDiscount, orderDiscount;
    SwitchesInPlace switches; // this computer's, that the orders' figures are worked out by
    QHash<int, bool> manufacturers; // whether each manufacturer code is registered here
    QHash<QString, Client> clientsRead; // by the client's key
    // The local codes of the clients the import registers, by their key.
    QHash<QString, int> registered;
    // The clients without a tax number it registered, as the closing names them.
    QStringList newWithoutTaxNumber;
};

// One order of the package: its rows as they are to be stored and what becomes of it.
struct PackageImport::ReceivedOrder {
    enum class Outcome { Store, Replace, Skip };

    int pedido = 0;     // the sender's number
    bool ownNumber = false; // the sender says it is this office's order of that number, made its own
    int salesPerson = 0;
    int codRep = 0;
    double valorPedido = 0;
    bool taxNumberAccepted = false;
    ReceivedOrderRows rows;
    // The client: found here, or to be registered from its record under a key that the
    // package's other orders of the same client share.
    int localClient = 0;
    QString computer;              // the computer that sent it; empty in older packages
    int senderClient = 0;          // its code at the sender
    bool withoutTaxNumber = false; // found by where it came from alone
    QString clientKey;
    std::optional<QVariantMap> newClient;

    Outcome outcome = Outcome::Store;
    EarlierImport earlier; // the order it replaces
    bool retyped = false; // typed anew from the sender's figures: its rows lacked what was typed
    std::optional<KeptAsSent> kept; // no typed data gave them: kept at them, with both totals
};

void ScreenImportDialog::MostraMensagem(const QString &text)
{
    repquib::MostraMensagem(text);
}

bool ScreenImportDialog::confirma(const QString &question)
{
    return askQuestion(question, true) == Answer::Yes;
}

PackageImport::PackageImport(TDMTab &dm, PackageImportDialog &dialog) : m_dm(dm), m_dialog(dialog) {}

PackageImport::~PackageImport() = default;

QString PackageImport::invalidCnpjMessage(int pedido)
{
    return QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - ESTE PEDIDO - %1 NÃO SERÁ PROCESSADO").arg(pedido);
}

QString PackageImport::damagedMessage(int pedido, int item)
{
    return QStringLiteral("PEDIDO: %1 - O ITEM %2 TEM QUANTIDADE NEGATIVA OU INVÁLIDA - PEDIDO DANIFICADO, NÃO "
                          "IMPORTADO")
        .arg(pedido)
        .arg(item);
}

QString PackageImport::importedBeforeMessage(int pedido, int earlier)
{
    return QStringLiteral("PEDIDO: %1 JÁ FOI IMPORTADO COMO PEDIDO:  %2").arg(pedido).arg(earlier);
}

namespace {

// What a Yes to the question about an order imported before does.
const QString kImportReplaces = QStringLiteral("Se importar, este pedido toma o lugar dele (ficam o número e o número "
                                                "na representada)");

} // namespace

QString PackageImport::likelyDuplicateQuestion(int earlier)
{
    return QStringLiteral("Pedido na sua base: %1  -  %2; não fica duplicado - Importa ?").arg(earlier).arg(kImportReplaces);
}

QString PackageImport::changedResendQuestion(int earlier)
{
    return QStringLiteral("Pedido na sua base: %1  -  O vendedor pode ter alterado o valor ou o cliente e reenviado "
                          "este pedido - %2 - Importa ?")
        .arg(earlier)
        .arg(kImportReplaces);
}

QString PackageImport::anotherOrderQuestion(int pedido, const QStringList &held, const QString &received)
{
    return QStringLiteral("PEDIDO: %1 - ESTA BASE JÁ TEM DE OUTRO PEDIDO DESSE NÚMERO DESSE VENDEDOR: %2. ESTE É %3: "
                          "PODE SER DE OUTRO COMPUTADOR DO VENDEDOR - Importa como outro pedido (%4) ?")
        .arg(QString::number(pedido), held.join(QStringLiteral("; ")), received,
             held.size() == 1 ? QStringLiteral("o outro fica") : QStringLiteral("os outros ficam"));
}

QString PackageImport::manufacturerMissingMessage(int codigoFornecedor)
{
    return QStringLiteral("RERPESENTADA: %1  NÃO ENCONTRADA - CADASTRADA NO PREPOSTO? - NÃO PODE ISTO").arg(codigoFornecedor);
}

QString PackageImport::inUseMessage(int pedido, int earlier)
{
    return QStringLiteral("PEDIDO: %1 - O PEDIDO %2 QUE ELE SUBSTITUIRIA ESTÁ ABERTO EM UMA TELA DE PEDIDOS - NÃO FOI "
                          "SUBSTITUÍDO")
        .arg(pedido)
        .arg(earlier);
}

QString PackageImport::settledMessage(int pedido, int earlier, const QString &refusal)
{
    return QStringLiteral("PEDIDO: %1 - O PEDIDO %2 QUE ELE SUBSTITUIRIA NÃO PODE SER SUBSTITUÍDO: %3")
        .arg(pedido)
        .arg(earlier)
        .arg(refusal);
}

PackageImportResult PackageImport::ImportaPacotePedidos(const QString &suffix, const QString &folder)
{
    const std::optional<OrderExchangePackage> package = OrderExchangePackage::fromSuffix(suffix);
    if (!package)
        throw PackageError(QStringLiteral("Pacote \"%1\": o nome não é o de um pacote de pedidos").arg(suffix));
    return importContents(readOrderPackets(folder, *package));
}

PackageImportResult PackageImport::importContents(const PackageContents &contents)
{
    PackageImportResult result;
    Package package(m_dm, contents);
    // The look-ups read in the transactions the writes will use.
    OrderWrite write(m_dm);
    std::vector<ReceivedOrder> orders;
    try {
        orders = readOrders(package);
        for (ReceivedOrder &order : orders)
            decide(package, order, result);
        QList<int> stored;
        for (ReceivedOrder &order : orders) {
            if (order.outcome == ReceivedOrder::Outcome::Skip)
                continue;
            stored << store(package, order);
            if (order.retyped)
                result.retyped << stored.last();
            if (order.kept)
                result.keptAsSent << *order.kept;
        }
        importPart(
            0, QStringLiteral("gravação"),
            [&] {
                try {
                    write.commit();
                } catch (const DbError &error) {
                    // Accepted by both databases and cut short: the orders are kept, and the
                    // notice says when the rest will be.
                    if (!error.isCommitCutShort())
                        throw;
                    result.unfinishedCommit = error.message();
                }
            },
            ImportRace::Possible);
        result.orders = stored;
        result.imported = static_cast<int>(stored.size());
        result.registeredWithoutTaxNumber = package.newWithoutTaxNumber;
        result.rowsWithoutOrder = package.rowsWithoutOrder(orders);
    } catch (const ImportPartError &error) {
        // Nothing of the package stays: the transactions roll back.
        result.failure = PackageImportFailure{error.pedido, error.message()};
        result.retyped.clear();
        result.keptAsSent.clear();
        result.failed = orders.empty() ? package.orders.rowCount() : package.orders.rowCount() - result.skipped;
    }
    return result;
}

std::vector<PackageImport::ReceivedOrder> PackageImport::readOrders(Package &package)
{
    std::vector<ReceivedOrder> orders;
    QSet<int> seen;
    for (int row = 0; row < package.orders.rowCount(); ++row) {
        const PacketRow record(package.orders, row);
        ReceivedOrder order;
        order.pedido = importPart(0, QStringLiteral("capa"), [&] { return record.integer(QStringLiteral("PEDIDO")); });
        if (seen.contains(order.pedido))
            throw ImportPartError(order.pedido, QStringLiteral("o pedido aparece duas vezes no arquivo"));
        seen.insert(order.pedido);
        importPart(order.pedido, QStringLiteral("capa"), [&] {
            order.salesPerson = record.integerOr(QStringLiteral("CODIGOVENDEDOR"), 0);
            // A sender's order carries no sender's number of its own, but this office's order
            // that the sender made its own carries this office's number, which is its number too.
            order.ownNumber = record.integerOr(QStringLiteral("PEDIDOVENDEDOR"), 0) == order.pedido;
            order.codRep = record.integerOr(QStringLiteral("CODIGOFORNECEDOR"), 0);
            order.computer =
                record.value(QLatin1String(OrderExchangePackage::kSenderComputerField)).toString().trimmed().left(36);
            QVariantMap &header = order.rows.header;
            header = order_packet_rows::header(record);
            header.insert(QStringLiteral("PEDIDOVENDEDOR"), order.pedido);
            header.insert(QStringLiteral("CODIGOFORNECEDOR"), order.codRep);
            order.valorPedido = header.value(QStringLiteral("VALORPEDIDO")).toDouble();
            for (const QString &column : orderPostingColumns())
                header.insert(column, 0);
            header.insert(QStringLiteral("SALDOPEDIDO"), openOrderBalance(order.valorPedido, 0));
        });

        // The order's item discounts by product and colour, in packet order. Identical
        // discount rows that two items of the same product and colour both bring are one
        // discount.
        QHash<std::pair<QString, QString>, QList<int>> discountsOf;
        for (int discountRow : package.itemDiscountsOf.value(order.pedido)) {
            const PacketRow discount(package.itemDiscounts, discountRow);
            discountsOf[{discount.keyAt(package.discountProduct), discount.keyAt(package.discountColour)}] << discountRow;
        }
        // The discounts taken, by item, product, colour and step.
        std::set<std::tuple<int, QString, QString, int>> discountsTaken;
        for (int itemRow : package.itemsOf.value(order.pedido)) {
            const PacketRow item(package.items, itemRow);
            const auto part = [&] { return QStringLiteral("item %1").arg(item.valueAt(package.itemNumber).toString()); };
            importPart(order.pedido, part, [&] {
                QVariantList values = order_packet_rows::itemValues(item);
                values[importPlaces().itemManufacturer] = order.codRep;
                order.rows.items.push_back(std::move(values));

                QString product = item.keyAt(package.itemProduct);
                QString colour = item.keyAt(package.itemColour);
                if (product.isEmpty())
                    product = kImportNoKey;
                if (colour.isEmpty() || colour == QLatin1String("."))
                    colour = kImportNoKey;
                for (int discountRow : discountsOf.value({product, colour})) {
                    QVariantList discount =
                        order_packet_rows::itemDiscountValues(PacketRow(package.itemDiscounts, discountRow));
                    if (!discountsTaken
                             .emplace(discount.at(importPlaces().discountItem).toInt(), product, colour,
                                      discount.at(importPlaces().discountSeq).toInt())
                             .second)
                        continue;
                    order.rows.itemDiscounts.push_back(std::move(discount));
                }
            });
        }
        importPart(order.pedido, QStringLiteral("descontos do pedido"), [&] {
            for (int discountRow : package.orderDiscountsOf.value(order.pedido))
                order.rows.orderDiscounts.push_back(
                    order_packet_rows::orderDiscountValues(PacketRow(package.orderDiscounts, discountRow)));
        });

        // The client.
        importPart(order.pedido, QStringLiteral("cliente"), [&] {
            const QString cnpj = record.text(QStringLiteral("CNPJCLI"), QString());
            order.taxNumberAccepted = taxNumberAccepted(cnpj);
            if (!order.taxNumberAccepted)
                return;
            const int senderCode = record.integerOr(QStringLiteral("CODIGOCLIENTE"), 0);
            const std::optional<int> clientRecord =
                package.clientRecords.contains(senderCode) ? std::optional<int>(package.clientRecords.value(senderCode))
                                                           : std::nullopt;
            // A client without a tax number is this base's only by what the sender holds it as,
            // or by the record of where it came from: a client here of the sender's code and name
            // may be another person.
            const bool noTaxNumber = importNoTaxNumber(cnpj);
            order.senderClient = senderCode;
            order.withoutTaxNumber = noTaxNumber;
            order.clientKey =
                noTaxNumber ? QStringLiteral("%1\t%2\t%3").arg(cnpj).arg(order.salesPerson).arg(senderCode) : cnpj;
            if (!package.clientsRead.contains(order.clientKey)) {
                Package::Client client;
                if (noTaxNumber)
                    client = package.clientWithoutTaxNumber(order.salesPerson, senderCode, clientRecord);
                else
                    client.local = package.clientWithCgc(cnpj);
                if (client.local == 0 && clientRecord)
                    client.row = ReceivedClient::clientRow(PacketRow(package.clients, *clientRecord));
                package.clientsRead.insert(order.clientKey, client);
            }
            Package::Client &client = package.clientsRead[order.clientKey];
            if (client.local == 0 && noTaxNumber && order.ownNumber) {
                // This office's order that the sender received by an update and sends back: the
                // sender holds its client under this office's code.
                const std::optional<EarlierImport> own = package.earlier.findOwn(order.pedido, order.salesPerson);
                if (own && own->client != 0 && own->client == senderCode) {
                    client.local = own->client;
                    client.row.reset();
                }
            }
            order.localClient = client.local;
            if (order.localClient == 0 && !client.row)
                throw PacketValueError(QStringLiteral("o cliente %1 não está no arquivo dos clientes").arg(senderCode));
            order.newClient = client.row;
            order.rows.header.insert(QStringLiteral("CODIGOCLIENTE"),
                                     order.localClient != 0 ? QVariant(order.localClient) : QVariant());
        });
        orders.push_back(std::move(order));
    }
    return orders;
}

std::optional<EarlierImport> PackageImport::Package::earlierOf(const ReceivedOrder &order)
{
    // This office's order that the sender made its own and sends back under this office's number.
    if (order.ownNumber) {
        if (std::optional<EarlierImport> own = earlier.findOwn(order.pedido, order.salesPerson))
            return own;
    }
    for (const EarlierImport &stored : earlier.findAll(order.pedido, order.salesPerson)) {
        if (sameOrder(stored, order.localClient, order.codRep, order.computer))
            return stored;
    }
    return std::nullopt;
}

void PackageImport::decide(Package &package, ReceivedOrder &order, PackageImportResult &result)
{
    using Cause = PackageImportSkip::Cause;
    const auto skip = [&](Cause cause, int detail) {
        order.outcome = ReceivedOrder::Outcome::Skip;
        result.skips << PackageImportSkip{order.pedido, cause, detail};
        ++result.skipped;
    };
    std::optional<Cause> cause;
    int detail = 0;
    importPart(order.pedido, QStringLiteral("leitura"), [&] {
        if (const int item = damagedItem(order.rows)) {
            m_dialog.MostraMensagem(damagedMessage(order.pedido, item));
            cause = Cause::Damaged;
            detail = item;
            return;
        }
        if (!order.taxNumberAccepted) {
            m_dialog.MostraMensagem(invalidCnpjMessage(order.pedido));
            cause = Cause::InvalidTaxNumber;
        } else if (const std::optional<EarlierImport> earlier =
                       package.earlierOf(order)) {
            if (order.localClient != 0
                && package.earlier.holdsSame(earlier->pedido, order.rows, EarlierImports::StoredFigures::WorkedOut)) {
                cause = Cause::AlreadyIn; // nothing to store, nothing to ask
                detail = earlier->pedido;
                return;
            }
            // An order invoiced or effectuated in a load is not replaced: its invoices and loads
            // would be left on rows that are no longer the ones they moved.
            const QString refusal = OrderDeletion(m_dm).refusal(earlier->pedido);
            if (!refusal.isEmpty()) {
                m_dialog.MostraMensagem(importedBeforeMessage(order.pedido, earlier->pedido));
                m_dialog.MostraMensagem(settledMessage(order.pedido, earlier->pedido, refusal));
                cause = Cause::Settled;
                detail = earlier->pedido;
                return;
            }
            result.ImpOk = 1;
            // A client registered by an earlier order of this package counts as found.
            const bool clientKnown = order.localClient != 0 || package.registered.contains(order.clientKey);
            const bool likelyDuplicate = earlier->valorPedido == roundMoney(order.valorPedido) || clientKnown;
            m_dialog.MostraMensagem(importedBeforeMessage(order.pedido, earlier->pedido));
            if (!m_dialog.confirma(likelyDuplicate ? likelyDuplicateQuestion(earlier->pedido)
                                                   : changedResendQuestion(earlier->pedido))) {
                cause = Cause::Declined;
                detail = earlier->pedido;
            } else if (earlier->inUse) {
                m_dialog.MostraMensagem(inUseMessage(order.pedido, earlier->pedido));
                cause = Cause::InUse;
                detail = earlier->pedido;
            } else {
                order.outcome = ReceivedOrder::Outcome::Replace;
                order.earlier = *earlier;
            }
        } else if (const std::vector<EarlierImport> others = package.earlier.findAll(order.pedido, order.salesPerson);
                 !others.empty()) {
            // Orders of the number that are not this one (of another client, manufacturer or
            // items): another computer of the sales person numbers its orders from 1 too. They
            // stay whatever the answer; Yes stores this one beside them.
            result.ImpOk = 1;
            QStringList held;
            for (const EarlierImport &other : others)
                held << package.orderText(other.pedido, other.client, other.valorPedido);
            const QString received = package.orderText(0, order.localClient, roundMoney(order.valorPedido),
                                                       order.newClient ? order.newClient->value(QStringLiteral("NOME")).toString()
                                                                       : QString());
            if (!m_dialog.confirma(anotherOrderQuestion(order.pedido, held, received))) {
                cause = Cause::Declined;
                detail = others.front().pedido;
            }
        }
        if (!package.manufacturerExists(order.codRep)) {
            m_dialog.MostraMensagem(manufacturerMissingMessage(order.codRep));
            if (!cause) {
                cause = Cause::UnknownManufacturer;
                detail = order.codRep;
            }
        }
    });
    if (cause) {
        skip(*cause, detail);
        return;
    }
    if (order.newClient && !package.registered.contains(order.clientKey))
        package.registered.insert(order.clientKey, 0); // registered when the order is stored
}

int PackageImport::store(Package &package, ReceivedOrder &order)
{
    // An order under a number of its own is worked out before it is stored, and each row is
    // stored once; one that takes the place of an earlier import is worked out once stored (what
    // it keeps of that one may hold a posting).
    std::optional<ReceivedRowsFigures> workedOut;
    if (order.outcome == ReceivedOrder::Outcome::Store)
        workedOut = importPart(order.pedido, QStringLiteral("cálculo"),
                               [&] { return workOutReceivedRows(order.rows, package.switches); });
    // The client: found here, registered by an earlier order of the package, or now.
    CodCli = order.localClient != 0 ? order.localClient : package.clientsRead.value(order.clientKey).local;
    if (CodCli == 0) {
        CodCli = package.registered.value(order.clientKey);
        if (CodCli == 0) {
            CodCli = importPart(
                order.pedido, QStringLiteral("cliente"), [&] { return ReceivedClient(m_dm).insert(*order.newClient); },
                ImportRace::Possible);
            package.registered.insert(order.clientKey, CodCli);
            if (order.withoutTaxNumber)
                package.newWithoutTaxNumber << registeredWithoutTaxNumberText(CodCli, *order.newClient, order.salesPerson, order.senderClient);
        }
    }
    if (order.withoutTaxNumber && package.clientsRead.value(order.clientKey).recorded)
        importPart(order.pedido, QStringLiteral("cliente"),
                   [&] { package.senders.record(order.salesPerson, order.senderClient, CodCli); });
    QVariantMap header = order.rows.header;
    header.insert(QStringLiteral("CODIGOCLIENTE"), CodCli);
    // The earlier import keeps the texts it holds whole where the package's stand for them: a
    // memo the package carried with "?" never replaces the text it came from.
    const bool replaces = order.outcome == ReceivedOrder::Outcome::Replace;
    HeldOrderTexts held(m_dm.DalmorQuib);
    importPart(order.pedido, QStringLiteral("capa"), [&] {
        if (replaces) {
            // In the place of the earlier import: its numbers and what its invoices moved stay.
            PedSeqPed = order.earlier.pedido;
            held.read(PedSeqPed);
            held.restoreHeader(header, PedSeqPed);
            const QVariantMap kept = package.earlier.keptOnReplace(order.earlier);
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                header.insert(it.key(), it.value());
            header.insert(QStringLiteral("SALDOPEDIDO"),
                          openOrderBalance(order.valorPedido, kept.value(QStringLiteral("VALORENTREGUE")).toDouble()));
            for (const char *table : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
                Statement(m_dm.DalmorQuib, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QLatin1String(table)))
                    .exec({order.earlier.pedido});
        } else {
            PedSeqPed = OrderNumbering(m_dm).reserveWithin();
            header.insert(QStringLiteral("PEDIDOREP"),
                          QString::number(OrderRowsCopy(m_dm).advanceManufacturerSequence(order.codRep)));
        }
        header.insert(QStringLiteral("PEDIDO"), PedSeqPed);
        package.header.insert(header);
        if (!order.computer.isEmpty())
            package.recordComputer.exec({PedSeqPed, order.computer});
    }, ImportRace::Possible);
    // Every row's first column is its order's number.
    for (QVariantList &values : order.rows.items) {
        const auto part = [&] { return QStringLiteral("item %1").arg(values.at(importPlaces().itemLine).toString()); };
        importPart(order.pedido, part, [&] {
            values[0] = PedSeqPed;
            if (replaces)
                restoreHeldValues(schemaTable(QStringLiteral("IMPPED")), values,
                                  [&](QVariantMap &row) { held.restoreItem(row, PedSeqPed); });
            package.item.insertValues(values);
        });
    }
    importPart(order.pedido, QStringLiteral("descontos dos itens"), [&] {
        for (QVariantList &values : order.rows.itemDiscounts) {
            values[0] = PedSeqPed;
            if (replaces)
                restoreHeldValues(schemaTable(QStringLiteral("PERMUL")), values,
                                  [&](QVariantMap &row) { held.restoreItemDiscount(row, PedSeqPed); });
            package.itemDiscount.insertValues(values);
        }
    });
    importPart(order.pedido, QStringLiteral("descontos do pedido"), [&] {
        for (QVariantList &values : order.rows.orderDiscounts) {
            values[0] = PedSeqPed;
            package.orderDiscount.insertValues(values);
        }
    });
    importPart(order.pedido, QStringLiteral("cálculo"), [&] {
        ReceivedFigures figures = ReceivedFigures::NotStored;
        if (workedOut) {
            recordItemsLoadedAtSender(m_dm.DalmorQuib, PedSeqPed, workedOut->loadedAtSender);
            if (workedOut->kept) {
                keepSenderFigures(m_dm.DalmorQuib, PedSeqPed);
                order.kept = *workedOut->kept;
                order.kept->pedido = PedSeqPed;
            }
            figures = workedOut->figures;
        } else {
            figures = storeReceivedOrderFigures(m_dm, PedSeqPed, package.switches);
        }
        order.retyped = figures == ReceivedFigures::Retyped;
    });
    // The earlier import it replaced may have taken stock by its calculation here: what it took
    // becomes what the new items hold.
    if (replaces)
        importPart(order.pedido, QStringLiteral("estoque"), [&] { OrderStock(m_dm).retakeForNewItems(PedSeqPed); });
    return PedSeqPed;
}

} // namespace repquib
