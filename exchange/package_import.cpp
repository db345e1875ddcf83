#include "exchange/package_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/package_reader.h"
#include "exchange/received_client.h"
#include "orders/money_text.h"
#include "platform/question_dialog.h"
#include "ui/template/message_window.h"
#include "orders/order_numbering.h"
#include "orders/order_packet_rows.h"
#include "orders/order_rows_copy.h"
#include "orders/order_write.h"
#include "registrations/client_tax_numbers.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

namespace repquib {

namespace {

using Packet = OrderExchangePackage::Packet;

const QString kImportNoKey = QStringLiteral("*");

// The rows of a packet by the sender's order number, in packet order.
QHash<int, QList<int>> importRowsByOrder(const PacketFields &fields)
{
    QHash<int, QList<int>> rows;
    for (int row = 0; row < fields.rowCount(); ++row) {
        const QVariant pedido = PacketRow(fields, row).value(QStringLiteral("PEDIDO"));
        if (!pedido.isNull())
            rows[pedido.toInt()] << row;
    }
    return rows;
}

// An order stored before under the same sender's number.
struct ImportEarlierOrder {
    int pedido = 0;
    double valorPedido = 0;
};

// Fails the order, naming what failed.
class ImportPartError : public MessageError {
public:
    using MessageError::MessageError;
};

template <typename Write>
void storeImportPart(const QString &part, Write &&write)
{
    try {
        write();
    } catch (const PacketValueError &error) {
        throw ImportPartError(part + QStringLiteral(": ") + error.message());
    } catch (const DbError &error) {
        throw ImportPartError(part + QStringLiteral(": ") + plainMessage(error));
    }
}

} // namespace

// The packets of the package with their rows grouped by order, and the statements of the
// import, prepared once.
struct PackageImport::Package {
    Package(TDMTab &dm, const PackageContents &contents)
        : clients(contents.clients), orders(contents.orders), items(contents.items),
          itemDiscounts(contents.itemDiscounts), orderDiscounts(contents.orderDiscounts),
          itemsOf(importRowsByOrder(items)), itemDiscountsOf(importRowsByOrder(itemDiscounts)),
          orderDiscountsOf(importRowsByOrder(orderDiscounts)),
          clientByCgc(dm.DalmorQuib, QStringLiteral("select first 1 CODIGO from CLIENTE where CGC = ?")),
          earlier(dm.DalmorQuib, QStringLiteral("select first 1 PEDIDO, VALORPEDIDO from CAPPED "
                                                "where PEDIDOVENDEDOR = ? order by PEDIDO")),
          manufacturer(dm.DalmorQuibTransFB, QStringLiteral("select CODIGO from REPRES where CODIGO = ?")),
          header(dm.DalmorQuib, schemaTable(QStringLiteral("CAPPED"))),
          item(dm.DalmorQuib, schemaTable(QStringLiteral("IMPPED"))),
          itemDiscount(dm.DalmorQuib, schemaTable(QStringLiteral("PERMUL"))),
          orderDiscount(dm.DalmorQuib, schemaTable(QStringLiteral("PERMULFIN")))
    {
    }

    // The client record of a sender's client code; nothing when the packet lacks it.
    std::optional<int> clientRecord(int code) const
    {
        for (int row = 0; row < clients.rowCount(); ++row) {
            const QVariant value = PacketRow(clients, row).value(QStringLiteral("CODIGO"));
            if (!value.isNull() && value.toInt() == code)
                return row;
        }
        return std::nullopt;
    }

    // The local code of the client with that CNPJ; 0 when none.
    int clientWithCgc(const QString &cgc) { return clientByCgc.scalar({cgc}).toInt(); }

    std::optional<ImportEarlierOrder> earlierImport(int pedido)
    {
        // Orders entered here carry 0: a sender's number 0 is never an earlier import.
        if (pedido == 0)
            return std::nullopt;
        earlier.exec({pedido});
        if (!earlier.next())
            return std::nullopt;
        return ImportEarlierOrder{earlier.value(0).toInt(), roundMoney(earlier.value(1).toDouble())};
    }

    bool manufacturerExists(int code)
    {
        manufacturer.exec({code});
        return manufacturer.next();
    }

    PacketFields clients, orders, items, itemDiscounts, orderDiscounts;
    QHash<int, QList<int>> itemsOf, itemDiscountsOf, orderDiscountsOf;
    Statement clientByCgc;
    Statement earlier;
    Statement manufacturer;
    TableRowInsert header, item, itemDiscount, orderDiscount;
};

void ScreenImportDialog::MostraMensagem(const QString &text)
{
    repquib::MostraMensagem(text);
}

bool ScreenImportDialog::confirma(const QString &question)
{
    return askQuestion(question, true) == Answer::Yes;
}

QString PackageImport::invalidCnpjMessage(int pedido)
{
    return QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - ESTE PEDIDO - %1 NÃO SERÁ PROCESSADO").arg(pedido);
}

QString PackageImport::importedBeforeMessage(int pedido, int earlier)
{
    return QStringLiteral("PEDIDO: %1 JÁ FOI IMPORTADO COMO PEDIDO:  %2").arg(pedido).arg(earlier);
}

QString PackageImport::likelyDuplicateQuestion()
{
    return QStringLiteral("Se importar o pedido poderá estar duplicado - Importa ?");
}

QString PackageImport::changedResendQuestion(int earlier)
{
    return QStringLiteral("Pedido na sua base: %1  -  O vendedor pode ter alterado o valor ou o cliente e reenviado "
                          "este pedido - Importa ?")
        .arg(earlier);
}

QString PackageImport::manufacturerMissingMessage(int codigoFornecedor)
{
    return QStringLiteral("RERPESENTADA: %1  NÃO ENCONTRADA - CADASTRADA NO PREPOSTO? - NÃO PODE ISTO").arg(codigoFornecedor);
}

QString PackageImportResult::closingMessage() const
{
    QStringList lines{QStringLiteral("PEDIDOS IMPORTADOS: %1 - NÃO IMPORTADOS: %2 - COM ERRO: %3")
                          .arg(imported)
                          .arg(skipped)
                          .arg(failed())};
    for (const PackageImportFailure &failure : failures)
        lines << QStringLiteral("PEDIDO %1 NÃO GRAVADO: %2").arg(failure.pedido).arg(failure.reason);
    if (!failures.isEmpty())
        lines << QStringLiteral("O ARQUIVO FOI MANTIDO PARA SER IMPORTADO DE NOVO.");
    return lines.join(QStringLiteral("\r\n"));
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
    for (int row = 0; row < package.orders.rowCount(); ++row)
        importOrder(package, row, result);
    return result;
}

void PackageImport::importOrder(Package &package, int row, PackageImportResult &result)
{
    const PacketRow order(package.orders, row);
    const int pedido = order.value(QStringLiteral("PEDIDO")).toInt();
    CodCli = 0;
    try {
        // The order's look-ups read in the transactions its writes will use.
        OrderWrite write(m_dm);
        bool importing = true;
        std::optional<int> newClient;
        bool clientKnown = false;
        const QString cnpj = order.text(QStringLiteral("CNPJCLI"), QString());
        if (taxNumberAccepted(cnpj)) {
            CodCli = package.clientWithCgc(cnpj);
            clientKnown = CodCli != 0;
            if (!clientKnown) {
                const int senderCode = order.integer(QStringLiteral("CODIGOCLIENTE"));
                newClient = package.clientRecord(senderCode);
                if (!newClient)
                    throw ImportPartError(QStringLiteral("o cliente %1 não está no arquivo dos clientes").arg(senderCode));
            }
        } else {
            m_dialog.MostraMensagem(invalidCnpjMessage(pedido));
            importing = false;
        }

        if (importing) {
            if (const std::optional<ImportEarlierOrder> earlier = package.earlierImport(pedido)) {
                result.ImpOk = 1;
                const bool likelyDuplicate = earlier->valorPedido == order.money(QStringLiteral("VALORPEDIDO")) || clientKnown;
                m_dialog.MostraMensagem(importedBeforeMessage(pedido, earlier->pedido));
                importing = m_dialog.confirma(likelyDuplicate ? likelyDuplicateQuestion()
                                                              : changedResendQuestion(earlier->pedido));
            }
        }

        const int codRep = order.integer(QStringLiteral("CODIGOFORNECEDOR"));
        if (!package.manufacturerExists(codRep)) {
            m_dialog.MostraMensagem(manufacturerMissingMessage(codRep));
            importing = false;
        }

        if (!importing && !newClient) {
            ++result.skipped;
            return;
        }

        if (newClient) {
            storeImportPart(QStringLiteral("cliente"), [&] {
                CodCli = ReceivedClient(m_dm).IncluiClienteRecebido(PacketRow(package.clients, *newClient));
            });
        }
        if (importing) {
            storeImportPart(QStringLiteral("capa"), [&] {
                PedSeqPed = OrderNumbering(m_dm).reserveWithin();
                QVariantMap header = order_packet_rows::header(order);
                header.insert(QStringLiteral("PEDIDO"), PedSeqPed);
                header.insert(QStringLiteral("PEDIDOREP"),
                              QString::number(OrderRowsCopy(m_dm).advanceManufacturerSequence(codRep)));
                header.insert(QStringLiteral("PEDIDOVENDEDOR"), pedido);
                header.insert(QStringLiteral("CODIGOCLIENTE"), CodCli);
                header.insert(QStringLiteral("CODIGOFORNECEDOR"), codRep);
                package.header.insert(header);
            });

            // The order's item discounts by product and colour, in packet order. Identical
            // discount rows that two items of the same product and colour both bring are one
            // discount.
            QHash<std::pair<QString, QString>, QList<int>> discountsOf;
            for (int discountRow : package.itemDiscountsOf.value(pedido)) {
                const PacketRow discount(package.itemDiscounts, discountRow);
                discountsOf[{discount.key(QStringLiteral("PRODUTO")), discount.key(QStringLiteral("COR"))}] << discountRow;
            }
            QSet<QString> discountsStored;
            for (int itemRow : package.itemsOf.value(pedido)) {
                const PacketRow item(package.items, itemRow);
                storeImportPart(QStringLiteral("item %1").arg(item.value(QStringLiteral("ITEM")).toString()), [&] {
                    QVariantMap values = order_packet_rows::item(item);
                    values.insert(QStringLiteral("PEDIDO"), PedSeqPed);
                    values.insert(QStringLiteral("FORNECEDOR"), codRep);
                    package.item.insert(values);

                    QString product = item.key(QStringLiteral("PRODUTO"));
                    QString colour = item.key(QStringLiteral("COR"));
                    if (product.isEmpty())
                        product = kImportNoKey;
                    if (colour.isEmpty() || colour == QLatin1String("."))
                        colour = kImportNoKey;
                    for (int discountRow : discountsOf.value({product, colour})) {
                        const PacketRow discount(package.itemDiscounts, discountRow);
                        QVariantMap stored = order_packet_rows::itemDiscount(discount);
                        stored.insert(QStringLiteral("PEDIDO"), PedSeqPed);
                        const QString key = QStringLiteral("%1\t%2\t%3\t%4")
                                                .arg(stored.value(QStringLiteral("ITEM")).toInt())
                                                .arg(product, colour)
                                                .arg(stored.value(QStringLiteral("SEQ")).toInt());
                        if (discountsStored.contains(key))
                            continue;
                        discountsStored.insert(key);
                        package.itemDiscount.insert(stored);
                    }
                });
            }

            storeImportPart(QStringLiteral("descontos do pedido"), [&] {
                for (int discountRow : package.orderDiscountsOf.value(pedido)) {
                    QVariantMap stored = order_packet_rows::orderDiscount(PacketRow(package.orderDiscounts, discountRow));
                    stored.insert(QStringLiteral("PEDIDO"), PedSeqPed);
                    package.orderDiscount.insert(stored);
                }
            });
        }
        write.commit();
        if (importing) {
            ++result.imported;
            result.orders << PedSeqPed;
        } else {
            ++result.skipped;
        }
    } catch (const ImportPartError &error) {
        result.failures << PackageImportFailure{pedido, error.message()};
    } catch (const PacketValueError &error) {
        result.failures << PackageImportFailure{pedido, error.message()};
    } catch (const DbError &error) {
        result.failures << PackageImportFailure{pedido, plainMessage(error)};
    }
}

} // namespace repquib
