#include "exchange/remote_update/received_update.h"

#include "data/schema.h"
#include "exchange/client_tax_number.h"
#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/order_records.h"
#include "exchange/remote_update/update_encoding.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_record_kind.h"

#include <QHash>
#include <QSet>

#include <cstring>

namespace repquib {

namespace {

const QByteArray kClientCode = "001";
const QByteArray kOrderHeaderCode = "006";
const QByteArray kItemCode = "007";
const QByteArray kOrderDiscountCode = "008";
const QByteArray kItemDiscountCode = "088";
const QByteArray kEndCode = "999";
const QByteArray kUtf8Mark = "\xEF\xBB\xBF";

// The lines of a file: each ends at LF, with or without CR before it.
QList<QByteArrayView> fileLines(const QByteArray &bytes)
{
    QList<QByteArrayView> lines;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        const void *found = std::memchr(data + start, '\n', static_cast<std::size_t>(size - start));
        const qsizetype end = found ? static_cast<const char *>(found) - data : size;
        qsizetype length = end - start;
        if (length > 0 && data[start + length - 1] == '\r')
            --length;
        lines << QByteArrayView(data + start, length);
        start = end + 1;
    }
    return lines;
}

// A key text as the engine compares it: trailing blanks do not count.
QString keyText(const QVariant &value)
{
    return withoutTrailingBlanks(value.toString());
}

// The place of a column among those of a table.
std::size_t placeIn(const TableDef &table, const char *column)
{
    const ColumnDef *def = table.column(QString::fromLatin1(column));
    return static_cast<std::size_t>(def - table.columns.data());
}

// The value of a column in a record read by its kind.
const QVariant &field(const UpdateRecordKind &kind, const UpdateRecordValues &values, QStringView column)
{
    return values[static_cast<std::size_t>(updateColumnIndex(kind, column))];
}

// Thrown inside the reader at the first fault.
struct Damaged {
    UpdateFileDamage damage;
};

class UpdateFileReader {
public:
    explicit UpdateFileReader(const QByteArray &bytes) : m_lines(fileLines(bytes)) {}

    ReceivedUpdate read()
    {
        if (!m_lines.isEmpty() && m_lines.first().startsWith(QByteArrayView(kUtf8Mark))) {
            m_number = 1;
            m_code.clear();
            fail(0, QStringLiteral("o arquivo está em UTF-8 (começa com a marca BOM); o arquivo de atualização é "
                                   "texto Windows-1252"));
        }
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            m_number = static_cast<int>(i) + 1;
            m_line = m_lines[i];
            m_code = m_line.first(std::min<qsizetype>(3, m_line.size())).toByteArray();
            if (const QString problem = updateLineEncodingProblem(m_line); !problem.isEmpty())
                fail(0, problem);
            if (m_ended)
                fail(0, QStringLiteral("há linhas depois do registro final 999"));
            dispatch();
        }
        if (!m_ended) {
            m_number = static_cast<int>(m_lines.size());
            m_code = m_lines.isEmpty() ? QByteArray() : m_lines.last().first(std::min<qsizetype>(3, m_lines.last().size())).toByteArray();
            fail(0, m_lines.isEmpty() ? QStringLiteral("o arquivo está vazio; falta o registro final 999")
                                      : QStringLiteral("o arquivo termina sem o registro final 999"));
        }
        return std::move(m_update);
    }

private:
    enum class Previous { Nothing, Client, Period, Header, Remark, OrderDiscount, Item, ItemDiscount };

    [[noreturn]] void fail(int fieldNumber, const QString &why, const UpdateRecordKind *kind = nullptr)
    {
        UpdateFileDamage damage{m_number, m_code, fieldNumber, QString(), why};
        if (kind && fieldNumber > 0 && fieldNumber <= static_cast<int>(kind->columns.size()))
            damage.column = QString::fromLatin1(kind->columns[static_cast<std::size_t>(fieldNumber - 1)].column).toUpper();
        throw Damaged{damage};
    }

    UpdateRecordValues readRecord(const UpdateRecordKind &kind, const TableDef &table)
    {
        UpdateRecordReading reading = readUpdateRecordValues(kind, m_line);
        if (!reading.ok())
            fail(reading.failedField, reading.why, &kind);
        if (const std::optional<UpdateFieldMisfit> misfit = misfitUpdateValue(kind, table, reading.values))
            fail(misfit->field, misfit->why, &kind);
        return std::move(reading.values);
    }

    void dispatch()
    {
        if (m_line.isEmpty())
            fail(0, QStringLiteral("linha vazia"));
        if (m_line.startsWith(QByteArrayView(kPeriodRecord)))
            return readPeriod();
        if (m_code == kClientCode)
            return readClient();
        if (m_code == kOrderHeaderCode)
            return readOrderHeader();
        if (m_code == kOrderRemarkRun)
            return readRemarkLine();
        if (m_code == kOrderDiscountCode)
            return readOrderDiscount();
        if (m_code == kItemCode)
            return readItem();
        if (m_code == kItemDiscountCode)
            return readItemDiscount();
        if (m_code == kEndCode) {
            if (m_line.size() != kEndCode.size())
                fail(0, QStringLiteral("o registro final 999 não leva campos"));
            m_ended = true;
            return;
        }
        for (std::size_t run = 0; run < clientMemoRuns().size(); ++run) {
            if (m_code == clientMemoRuns()[run].code)
                return readClientRunLine(static_cast<int>(run));
        }
        fail(0, QStringLiteral("código de registro desconhecido"));
    }

    // The text of a memo-run line: its one field.
    QString runText()
    {
        UpdateFields fields;
        if (!splitUpdateFields(m_line, fields) || fields.size() != 1)
            fail(0, QStringLiteral("uma linha de texto leva um campo depois do código"));
        return readUpdateText(fields.first()) + QStringLiteral("\r\n");
    }

    static void append(QVariant &memo, const QString &text)
    {
        memo = memo.isNull() ? text : memo.toString() + text;
    }

    void readClient()
    {
        static const TableDef &table = schemaTable(QStringLiteral("CLIENTE"));
        ReceivedClient client;
        client.line = m_number;
        client.row = receivedClientRow(readRecord(clientRecordKind(), table));
        client.codigo = client.row[clientCodePlace()].toInt();
        client.taxNumber = client.row[clientTaxNumberPlace()].toString();
        if (m_clientCodes.contains(client.codigo))
            fail(1, QStringLiteral("o cliente %1 já veio na linha %2").arg(client.codigo).arg(m_clientCodes.value(client.codigo)),
                 &clientRecordKind());
        m_clientCodes.insert(client.codigo, m_number);
        m_update.clients.push_back(std::move(client));
        m_previous = Previous::Client;
        m_clientRun = -1;
        m_order = nullptr;
    }

    void readClientRunLine(int run)
    {
        if (m_previous != Previous::Client || run < m_clientRun)
            fail(0, QStringLiteral("linha de texto fora do seu lugar: segue o registro do cliente, na ordem LRS, LRB, "
                                   "LCO, LRE, LOB"));
        m_clientRun = run;
        const QString text = runText();
        if (const int place = clientMemoPlace(clientMemoRuns()[static_cast<std::size_t>(run)]); place >= 0)
            append(m_update.clients.back().row[static_cast<std::size_t>(place)], text);
    }

    void readPeriod()
    {
        const qsizetype length = kPeriodRecord.size();
        const QByteArrayView dates = m_line.sliced(length);
        const std::optional<QDate> first = readUpdateDate(dates.first(std::min<qsizetype>(10, dates.size())));
        const std::optional<QDate> last = dates.size() > 10 ? readUpdateDate(dates.sliced(10)) : std::nullopt;
        if (dates.size() != 20 || !first || !last)
            fail(0, QStringLiteral("período dos pedidos inválido: são duas datas dd/mm/aaaa"));
        if (m_update.hasPeriod)
            fail(0, QStringLiteral("o período dos pedidos já veio antes"));
        m_update.hasPeriod = true;
        m_update.periodStart = *first;
        m_update.periodEnd = *last;
        m_previous = Previous::Period;
        m_order = nullptr;
    }

    void readOrderHeader()
    {
        static const TableDef &table = schemaTable(QStringLiteral("CAPPED"));
        static const std::size_t pedidoRep = placeIn(table, "PEDIDOREP");
        const UpdateRecordKind &kind = orderHeaderRecordKind();
        if (!m_update.hasPeriod)
            fail(0, QStringLiteral("pedido antes do período dos pedidos (registro 006DATA)"));
        UpdateRecordValues values = readRecord(kind, table);
        const int pedido = field(kind, values, u"Pedido").toInt();
        const QDate date = field(kind, values, u"DATAPEDIDO").toDate();
        if (date < m_update.periodStart || date > m_update.periodEnd)
            fail(updateColumnIndex(kind, u"DATAPEDIDO") + 1,
                 QStringLiteral("o pedido %1 é de %2, fora do período do arquivo (%3 a %4)")
                     .arg(pedido)
                     .arg(QString::fromLatin1(updateDateText(date)), QString::fromLatin1(updateDateText(m_update.periodStart)),
                          QString::fromLatin1(updateDateText(m_update.periodEnd))),
                 &kind);
        if (m_orderLines.contains(pedido))
            fail(1, QStringLiteral("o pedido %1 já veio na linha %2").arg(pedido).arg(m_orderLines.value(pedido)), &kind);
        m_orderLines.insert(pedido, m_number);

        ReceivedOrder order;
        order.line = m_number;
        order.pedido = pedido;
        order.header = updateRecordTableRow(kind, table, std::move(values));
        // The column is a text; the file carries it as a whole number.
        order.header[pedidoRep] = QString::number(order.header[pedidoRep].toInt());
        m_update.orders.push_back(std::move(order));
        m_order = &m_update.orders.back();
        m_itemKeys.clear();
        m_discountSeqs.clear();
        m_itemDiscounts.clear();
        m_previous = Previous::Header;
    }

    void readRemarkLine()
    {
        static const std::size_t observacao = placeIn(schemaTable(QStringLiteral("CAPPED")), "OBSERVACAO");
        if (m_previous != Previous::Header && m_previous != Previous::Remark)
            fail(0, QStringLiteral("linha de observação fora do seu lugar: segue o registro do pedido (006)"));
        append(m_order->header[observacao], runText());
        m_previous = Previous::Remark;
    }

    // The order a row of the current order belongs to must be that order.
    void checkOrderOf(const UpdateRecordKind &kind, const UpdateRecordValues &values, const QString &row)
    {
        if (!m_order)
            fail(0, QStringLiteral("%1 sem o registro do seu pedido (006) antes").arg(row));
        const int pedido = field(kind, values, u"Pedido").toInt();
        if (pedido != m_order->pedido)
            fail(1, QStringLiteral("%1 do pedido %2 depois do registro do pedido %3").arg(row).arg(pedido).arg(m_order->pedido),
                 &kind);
    }

    void readOrderDiscount()
    {
        static const TableDef &table = schemaTable(QStringLiteral("PERMULFIN"));
        const UpdateRecordKind &kind = orderDiscountRecordKind();
        UpdateRecordValues values = readRecord(kind, table);
        checkOrderOf(kind, values, QStringLiteral("desconto do pedido"));
        const int seq = field(kind, values, u"SEQ").toInt();
        if (m_discountSeqs.contains(seq))
            fail(2, QStringLiteral("o desconto %1 do pedido %2 já veio antes").arg(seq).arg(m_order->pedido), &kind);
        m_discountSeqs.insert(seq);
        m_order->discounts.push_back(updateRecordTableRow(kind, table, std::move(values)));
        m_previous = Previous::OrderDiscount;
    }

    void readItem()
    {
        static const TableDef &table = schemaTable(QStringLiteral("IMPPED"));
        const UpdateRecordKind &kind = orderItemRecordKind();
        UpdateRecordValues values = readRecord(kind, table);
        checkOrderOf(kind, values, QStringLiteral("item"));
        const QString colour = keyText(field(kind, values, u"COR"));
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(field(kind, values, u"FORNECEDOR").toInt())
                                .arg(field(kind, values, u"CLASSE").toInt())
                                .arg(field(kind, values, u"SEQUSUARIO").toInt())
                                .arg(field(kind, values, u"SEQ").toInt())
                                .arg(colour);
        if (m_itemKeys.contains(key))
            fail(0, QStringLiteral("o item já veio antes no pedido %1").arg(m_order->pedido));
        m_itemKeys.insert(key);
        // An item's discounts are kept under "*" for an empty product or colour.
        const QString product = keyText(field(kind, values, u"PRODUTO"));
        m_itemProduct = product.isEmpty() ? QStringLiteral("*") : product;
        m_itemColour = colour.isEmpty() || colour == QLatin1String(".") ? QStringLiteral("*") : colour;
        m_order->items.push_back(updateRecordTableRow(kind, table, std::move(values)));
        m_previous = Previous::Item;
    }

    void readItemDiscount()
    {
        static const TableDef &table = schemaTable(QStringLiteral("PERMUL"));
        const UpdateRecordKind &kind = itemDiscountRecordKind();
        UpdateRecordValues values = readRecord(kind, table);
        if (m_previous != Previous::Item && m_previous != Previous::ItemDiscount)
            fail(0, QStringLiteral("desconto de item que não segue um item (007)"));
        checkOrderOf(kind, values, QStringLiteral("desconto de item"));
        const QString product = keyText(field(kind, values, u"PRODUTO"));
        const QString colour = keyText(field(kind, values, u"COR"));
        if (product != m_itemProduct)
            fail(3, QStringLiteral("o desconto é do produto %1, o item que ele segue é do produto %2").arg(product, m_itemProduct),
                 &kind);
        if (colour != m_itemColour)
            fail(4, QStringLiteral("o desconto é da cor %1, o item que ele segue é da cor %2").arg(colour, m_itemColour), &kind);
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(field(kind, values, u"Item").toInt())
                                .arg(field(kind, values, u"SEQ").toInt())
                                .arg(product, colour);
        const double rate = field(kind, values, u"PERCENTUAL").toDouble();
        m_previous = Previous::ItemDiscount;
        if (const auto earlier = m_itemDiscounts.constFind(key); earlier != m_itemDiscounts.constEnd()) {
            // The same row sent again after another item of its product and colour.
            if (*earlier == rate)
                return;
            fail(6, QStringLiteral("o desconto já veio antes no pedido %1 com outro percentual").arg(m_order->pedido), &kind);
        }
        m_itemDiscounts.insert(key, rate);
        m_order->itemDiscounts.push_back(updateRecordTableRow(kind, table, std::move(values)));
    }

    const QList<QByteArrayView> m_lines;
    ReceivedUpdate m_update;
    int m_number = 0;
    QByteArrayView m_line;
    QByteArray m_code;
    bool m_ended = false;
    Previous m_previous = Previous::Nothing;
    int m_clientRun = -1;
    QHash<int, int> m_clientCodes; // line of each client code
    QHash<int, int> m_orderLines;  // line of each order number
    ReceivedOrder *m_order = nullptr;
    QSet<QString> m_itemKeys;
    QSet<int> m_discountSeqs;
    QHash<QString, double> m_itemDiscounts;
    QString m_itemProduct;
    QString m_itemColour;
};

} // namespace

QString UpdateFileDamage::describe(const QString &file) const
{
    QString where = file;
    if (line > 0) {
        where += QStringLiteral(", linha %1").arg(line);
        if (!code.isEmpty())
            where += QStringLiteral(" (registro %1)").arg(readUpdateText(code));
    }
    if (field > 0) {
        where += QStringLiteral(", campo %1").arg(field);
        if (!column.isEmpty())
            where += QStringLiteral(" (%1)").arg(column);
    }
    return where + QStringLiteral(": ") + why;
}

ReceivedUpdateReading readReceivedUpdate(const QByteArray &bytes)
{
    ReceivedUpdateReading reading;
    try {
        reading.update = UpdateFileReader(bytes).read();
    } catch (const Damaged &damaged) {
        reading.damage = damaged.damage;
    }
    return reading;
}

} // namespace repquib
