/*
 * Puts an order back from its four XML copy files, replacing the stored rows. The header file's
 * name yields the order number and the names of the other three files. All files are parsed and
 * checked against that number first; only then does the database work begin, under one OrderWrite
 * that is committed at the very end. Because the old rows are deleted on the way, values the copy
 * lacks are read beforehand and put back afterwards, and figures and stock are brought into line
 * last.
 */
#include "orders/order_recovery.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/dmtab_datasets.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/xml_packet.h"
#include "orders/central_order_mark.h"
#include "orders/order_client_moves.h"
#include "orders/order_in_use.h"
#include "orders/order_packet_rows.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/posted_figures.h"
#include "orders/posted_switches.h"
#include "orders/switch_change_figures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace repquib {

namespace {

// Larger than any copy the order window writes.
constexpr qint64 kRecoveryFileLimit = 64LL * 1024 * 1024;

// Takes the list by value and drops the calculated fields, so the packet reader is given only the
// stored ones.
std::vector<FieldDef> recoveryStoredFields(std::vector<FieldDef> fields)
{
    std::erase_if(fields, [](const FieldDef &field) { return field.calculated; });
    return fields;
}

// Turns each failure it checks for into an OrderRecoveryError that names the file, so the caller
// has one error type for an unreadable copy.
DataPacket readRecoveryFile(const QString &path, const std::vector<FieldDef> &fields)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists())
        throw OrderRecoveryError(QStringLiteral("Arquivo %1 não encontrado").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw OrderRecoveryError(QStringLiteral("Arquivo %1 não pode ser lido (%2)").arg(name, file.errorString()));
    // The size is tested before readAll, so an oversized file is not loaded into memory; exactly
    // 64 MiB (67108864 bytes) still passes.
    if (file.size() > kRecoveryFileLimit)
        throw OrderRecoveryError(QStringLiteral("Arquivo %1: grande demais para uma cópia de pedido").arg(name));
    try {
        return readDataPacket(file.readAll(), recoveryStoredFields(fields), name);
    } catch (const DataPacketError &error) {
        throw OrderRecoveryError(error.message());
    }
}

// Every row of a packet as a table row, checked before anything is written.
std::vector<QVariantMap> recoveryRows(const DataPacket &packet, const QString &path, int pedido,
                                      QVariantMap (*toRow)(const PacketRow &))
{
    const QString name = QFileInfo(path).fileName();
    const PacketFields fields(packet);
    std::vector<QVariantMap> rows;
    for (int row = 0; row < fields.rowCount(); ++row) {
        QVariantMap values;
        try {
            values = toRow(PacketRow(fields, row));
        } catch (const PacketValueError &error) {
            throw OrderRecoveryError(QStringLiteral("Arquivo %1, linha %2: %3").arg(name).arg(row + 1).arg(error.message()));
        }
        // A row without PEDIDO reads as 0 and is refused too, since fromHeaderPath lets only
        // numbers above 0 through. This keeps a file of another order from being mixed in.
        if (values.value(QStringLiteral("PEDIDO")).toInt() != pedido)
            throw OrderRecoveryError(QStringLiteral("Arquivo %1, linha %2: é do pedido %3, não do pedido %4")
                                         .arg(name)
                                         .arg(row + 1)
                                         .arg(values.value(QStringLiteral("PEDIDO")).toInt())
                                         .arg(pedido));
        rows.push_back(std::move(values));
    }
    return rows;
}

} // namespace

// For "P1234_50.xml" the captures are "1234" and "_50.xml", which gives ITEM1234_50.xml,
// IPM1234_50.xml and CPMF1234_50.xml in the same folder. Whether those files exist is found out
// only when they are read.
std::optional<OrderCopyFiles> OrderCopyFiles::fromHeaderPath(const QString &path)
{
    // Nine digits at most keep the number inside an int: 999999999 is below 2147483647, while ten
    // digits could overflow and make toInt return 0.
    static const QRegularExpression form(QStringLiteral("^P([0-9]{1,9})(_.*\\.xml)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(path);
    const QRegularExpressionMatch match = form.match(info.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    OrderCopyFiles files;
    files.pedido = match.captured(1).toInt();
    // A name such as P000_1.xml fits the pattern but has no usable order number.
    if (files.pedido <= 0)
        return std::nullopt;
    const QDir folder = info.dir();
    // The file names are built from the digits as written, not from the int: P0012_5.xml is order
    // 12, but its items are in ITEM0012_5.xml.
    const QString number = match.captured(1);
    const QString suffix = match.captured(2);
    files.header = info.filePath();
    files.items = folder.filePath(QStringLiteral("ITEM") + number + suffix);
    files.itemDiscounts = folder.filePath(QStringLiteral("IPM") + number + suffix);
    files.orderDiscounts = folder.filePath(QStringLiteral("CPMF") + number + suffix);
    return files;
}

QString OrderRecovery::recoveredMessage()
{
    return QStringLiteral("PEDIDO RECUPERADO !!!!");
}

QString OrderRecovery::badNameMessage(const QString &fileName)
{
    return QStringLiteral("O arquivo %1 não é a capa de uma cópia de pedido: o nome deve ser P + número do pedido + "
                          "_ + valor + .xml")
        .arg(fileName);
}

QString OrderRecovery::inUseMessage(int pedido)
{
    return QStringLiteral("O PEDIDO %1 ESTÁ ABERTO EM UMA TELA DE PEDIDOS (EM USO) - FECHE-O E RECUPERE DE NOVO. "
                          "NADA FOI ALTERADO.")
        .arg(pedido);
}

void OrderRecovery::recover(const QString &headerPath)
{
    const std::optional<OrderCopyFiles> files = OrderCopyFiles::fromHeaderPath(headerPath);
    if (!files)
        throw OrderRecoveryError(badNameMessage(QFileInfo(headerPath).fileName()));
    const int pedido = files->pedido;

    // Everything is read and checked before the order is touched.
    const DataPacket headerPacket = readRecoveryFile(files->header, cdsPedidoFields());
    const DataPacket itemPacket = readRecoveryFile(files->items, cdsItemFields());
    const DataPacket itemDiscountPacket = readRecoveryFile(files->itemDiscounts, cdsPerMulFields());
    const DataPacket orderDiscountPacket = readRecoveryFile(files->orderDiscounts, cdsPerMulFinFields());
    if (headerPacket.rows.empty())
        throw OrderRecoveryError(QStringLiteral("Arquivo %1: não tem a capa do pedido")
                                     .arg(QFileInfo(files->header).fileName()));
    // Only the first header row is used, because one CAPPED row is restored; further rows are
    // dropped before the check and so cannot cause a refusal.
    DataPacket firstHeader = headerPacket;
    firstHeader.rows.resize(1);
    const std::vector<QVariantMap> header = recoveryRows(firstHeader, files->header, pedido, order_packet_rows::header);
    const std::vector<QVariantMap> items = recoveryRows(itemPacket, files->items, pedido, order_packet_rows::item);
    const std::vector<QVariantMap> itemDiscounts =
        recoveryRows(itemDiscountPacket, files->itemDiscounts, pedido, order_packet_rows::itemDiscount);
    const std::vector<QVariantMap> orderDiscounts =
        recoveryRows(orderDiscountPacket, files->orderDiscounts, pedido, order_packet_rows::orderDiscount);

    FbConnection &main = m_dm.DalmorQuib;
    // From here on, an exception leaves before write.commit() is reached. Keep new file checks
    // above this line, so that a bad copy is refused before the write starts.
    OrderWrite write(m_dm);
    // The mark is read after the write has begun and before the first delete, so an order open in
    // a window is refused with its rows still in place.
    if (Statement(main, QStringLiteral("select SEL from CAPPED where PEDIDO = ?")).scalar({pedido}).toString()
        == OrderInUseMark::kInUse)
        throw OrderRecoveryError(inUseMessage(pedido));
    // What goes with the header row and the copy does not hold comes back as it was: the
    // switches of a posted order and the central office's marks.
    const std::optional<QString> postedSwitches = postedSwitchesOf(main, pedido);
    const CentralOrderMarks centralMarks = centralOrderMarks(main, pedido);
    // The detail tables are emptied before CAPPED and refilled after it, so no detail row of this
    // order stands without its header. Only the table name is put into the text, from this fixed
    // list; the order number is bound.
    for (const char *table : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
        Statement(main, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QLatin1String(table))).exec({pedido});
    // A copy written before the order's client moved to another code names the old one.
    QVariantMap restored = header.front();
    // A header without a client keeps its null instead of being looked up as client 0.
    if (const QVariant client = restored.value(QStringLiteral("CODIGOCLIENTE")); !client.isNull())
        restored.insert(QStringLiteral("CODIGOCLIENTE"), clientAfterMoves(main, pedido, client.toInt()));
    TableRowInsert(main, schemaTable(QStringLiteral("CAPPED"))).insert(restored);
    // The marks can be put back only once the CAPPED row exists again.
    restoreCentralOrderMarks(main, pedido, centralMarks);
    // One TableRowInsert serves all rows of a table. The error is rethrown with the file and row
    // because the database message alone would not say which copy row failed; i + 1 matches the
    // file, since recoveryRows keeps the order and skips no row. The header insert above does not
    // pass through here, so its error keeps its own text.
    const auto insertAll = [&main](const char *table, const std::vector<QVariantMap> &rows, const QString &file) {
        TableRowInsert insert(main, schemaTable(QLatin1String(table)));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            try {
                insert.insert(rows[i]);
            } catch (const DbError &error) {
                throw DbError(QStringLiteral("Arquivo %1, linha %2: %3\nO pedido ficou como estava.")
                                  .arg(QFileInfo(file).fileName())
                                  .arg(i + 1)
                                  .arg(error.message()));
            }
        }
    };
    insertAll("IMPPED", items, files->items);
    insertAll("PERMUL", itemDiscounts, files->itemDiscounts);
    insertAll("PERMULFIN", orderDiscounts, files->orderDiscounts);
    // The copy was written under the switches of its day: an order with a posting keeps those it
    // was posted under, one without is stored by the switches in place.
    if (postedSwitches && hasPosting(main, pedido))
        keepPostedSwitches(main, pedido, *postedSwitches);
    // Comes after the rows and any posted switches are back, since the figures depend on both. The
    // stock follows, because it is taken for the items as they now stand.
    storeFiguresBySwitchesInPlace(m_dm, pedido);
    // The stock it took by its last calculation becomes what the items put back hold.
    OrderStock(m_dm).retakeForNewItems(pedido);
    // The deletes, inserts, figures and stock become permanent together here; a step added after
    // this line would no longer be part of the same write.
    write.commit();
}

} // namespace repquib
