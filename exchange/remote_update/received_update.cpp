/*
 * Checks a whole update file before any of it is used, then turns its lines into table rows on
 * request. readReceivedUpdate splits the bytes into lines and runs one pass of the checker, which
 * stops at the first fault and otherwise leaves an index of clients, orders, the period and
 * repeated discounts. The row functions go back to the indexed lines and convert them only when
 * asked. The lines are views into the bytes held by ReceivedUpdate, so neither they nor the keys
 * made from them may outlive those bytes. Order matters in the file too: each kind of record is
 * accepted only after certain others, and 999 must close it.
 */
#include "exchange/remote_update/received_update.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "exchange/client_tax_number.h"
#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/order_records.h"
#include "exchange/remote_update/update_encoding.h"
#include "exchange/remote_update/update_line.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace repquib {

namespace {

const QByteArray kClientCode = "001";
const QByteArray kOrderHeaderCode = "006";
const QByteArray kItemCode = "007";
const QByteArray kOrderDiscountCode = "008";
const QByteArray kItemDiscountCode = "088";
const QByteArray kEndCode = "999";
// The three bytes that mark a file as UTF-8, looked for at the start of the first line.
const QByteArray kUtf8Mark = "\xEF\xBB\xBF";
// Stands for an item's empty product or colour in its discounts, the same mark the writer uses.
const QByteArray kNoProductOrColour = "*";

// The lines of a file: each ends at LF, with or without CR before it.
QList<QByteArrayView> fileLines(const QByteArray &bytes)
{
    // The views share the storage of `bytes`; no text is copied.
    QList<QByteArrayView> lines;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    // A line feed at the very end adds no empty line, and a last line without one still counts:
    // "001\r\n999" and "001\r\n999\r\n" both give 001 and 999. An empty line in between is kept,
    // and the checker refuses it.
    while (start < size) {
        const void *found = std::memchr(data + start, '\n', static_cast<std::size_t>(size - start));
        const qsizetype end = found ? static_cast<const char *>(found) - data : size;
        qsizetype length = end - start;
        // One CR at most is taken off; a second one stays in the line as data.
        if (length > 0 && data[start + length - 1] == '\r')
            --length;
        lines << QByteArrayView(data + start, length);
        start = end + 1;
    }
    return lines;
}

QByteArrayView codeOf(QByteArrayView line)
{
    // A line shorter than three bytes gives what it has, which then matches none of the three-byte
    // codes.
    return line.first(std::min<qsizetype>(3, line.size()));
}

// A key text as the engine compares it: trailing blanks do not count.
QByteArrayView keyBytes(QByteArrayView field)
{
    // Only blanks at the end go: "AZ  " and "AZ" become one key, while " AZ" stays another.
    while (!field.isEmpty() && field.back() == ' ')
        field.chop(1);
    return field;
}

const UpdateRecordShape &headerShape()
{
    // Pairs the field layout with the table its values go to. Like the three shapes below, it is
    // built once and used by both the checker and the row reading, so what was checked is what is
    // read.
    static const UpdateRecordShape shape(orderHeaderRecordKind(), schemaTable(QStringLiteral("CAPPED")));
    return shape;
}

const UpdateRecordShape &orderDiscountShape()
{
    static const UpdateRecordShape shape(orderDiscountRecordKind(), schemaTable(QStringLiteral("PERMULFIN")));
    return shape;
}

const UpdateRecordShape &itemShape()
{
    static const UpdateRecordShape shape(orderItemRecordKind(), schemaTable(QStringLiteral("IMPPED")));
    return shape;
}

const UpdateRecordShape &itemDiscountShape()
{
    static const UpdateRecordShape shape(itemDiscountRecordKind(), schemaTable(QStringLiteral("PERMUL")));
    return shape;
}

// The text of a memo-run line: its one field, followed by CR LF.
QString runLineText(QByteArrayView line)
{
    UpdateFields fields;
    // The result is not tested here because checkRunLine has already required exactly one field on
    // the line.
    splitUpdateFields(line, fields);
    return readUpdateText(fields.value(0)) + QStringLiteral("\r\n");
}

void appendText(QVariant &memo, const QString &text)
{
    // A null memo is replaced by the text and not converted first, so the first line starts the
    // memo and later ones are added to its end.
    memo = memo.isNull() ? text : memo.toString() + text;
}

// A client's memo that the central office holds as the mark of an empty text ("..", or "."),
// which the file carries as a line of its own: it arrives as that mark, as it left, and not as a
// line the client window would show and write after.
void keepEmptyTextMark(QVariant &memo)
{
    if (memo.isNull())
        return;
    const QString text = memo.toString();
    // Compares the whole memo, so a mark followed by more lines is left alone. The two characters
    // cut are the CR LF that runLineText added: "..\r\n" becomes "..".
    if (text == QLatin1String("..\r\n") || text == QLatin1String(".\r\n"))
        memo = text.chopped(2);
}

// The numbers and the bytes that tell the rows of one order apart (an item's key; an item
// discount's item, sequence, product and colour).
struct RowKey {
    // An item fills a to d with supplier, class, user sequence and sequence, and `first` with its
    // colour. An item discount fills a and b with item and sequence, and `first` and `second` with
    // product and colour.
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    // Views into the file's bytes, already without trailing blanks when they are stored.
    QByteArrayView first;
    QByteArrayView second;

    friend bool operator==(const RowKey &x, const RowKey &y)
    {
        // Must compare the same members that qHash mixes, or equal keys could land apart and a
        // repeat would go unnoticed.
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.first == y.first && x.second == y.second;
    }
};

size_t qHash(const RowKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.a, key.b, key.c, key.d, key.first, key.second);
}

// Thrown inside the checker at the first fault.
struct Damaged {
    // Caught in readReceivedUpdate, which hands the damage to its caller as a result.
    UpdateFileDamage damage;
};

// The first pass over a file: every line checked, nothing made but the index of the records.
class UpdateFileChecker {
public:
    explicit UpdateFileChecker(ReceivedUpdate &update) : m_update(update), m_lines(update.lines()) {}

    // The encoding of a line is looked at before its record, and every line passes through here in
    // order, because the checks depend on what came before.
    void check()
    {
        // Comes before the line loop because the mark would spoil the first record code and lead
        // to a less helpful message. The code is left out of the report, as it would be the mark's
        // own bytes.
        if (!m_lines.isEmpty() && m_lines.first().startsWith(QByteArrayView(kUtf8Mark))) {
            m_index = 0;
            fail(0, QStringLiteral("o arquivo está em UTF-8 (começa com a marca BOM); o arquivo de atualização é "
                                   "texto Windows-1252"),
                 nullptr, false);
        }
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            m_index = static_cast<int>(i);
            m_line = m_lines[i];
            if (const QString problem = updateLineEncodingProblem(m_line); !problem.isEmpty())
                fail(0, problem);
            // Any line after 999 is refused, an empty one included.
            if (m_ended)
                fail(0, QStringLiteral("há linhas depois do registro final 999"));
            dispatch();
        }
        // At this point m_index still stands on the last line, which is the 999 of a complete
        // file, so the last order ends just before it.
        closeOrder();
        if (!m_ended) {
            // In an empty file this gives -1 and so line number 0, which describe() leaves out of
            // the message.
            m_index = static_cast<int>(m_lines.size()) - 1;
            fail(0, m_lines.isEmpty() ? QStringLiteral("o arquivo está vazio; falta o registro final 999")
                                      : QStringLiteral("o arquivo termina sem o registro final 999"));
        }
    }

private:
    enum class Previous { Nothing, Client, Period, Header, Remark, OrderDiscount, Item, ItemDiscount };

    // fieldNumber counts from 1, and 0 means the fault belongs to the whole line. The column name
    // is filled in only when the record kind is given too.
    [[noreturn]] void fail(int fieldNumber, const QString &why, const UpdateRecordKind *kind = nullptr, bool withCode = true)
    {
        UpdateFileDamage damage{m_index + 1, QByteArray(), fieldNumber, QString(), why};
        // The index is tested because an empty file has no line to take a code from.
        if (withCode && m_index >= 0 && m_index < m_lines.size())
            damage.code = codeOf(m_lines[m_index]).toByteArray();
        if (kind && fieldNumber > 0 && fieldNumber <= static_cast<int>(kind->columns.size()))
            damage.column = QString::fromLatin1(kind->columns[static_cast<std::size_t>(fieldNumber - 1)].column).toUpper();
        throw Damaged{damage};
    }

    // The fields of the current line, checked against the shape.
    const UpdateFields &checkedFields(const UpdateRecordShape &shape)
    {
        UpdateRecordReading failure;
        // Fills m_fields, which field(), integerField() and keyField() read, so a check must call
        // this before any of them.
        if (!shape.checkRow(m_line, m_fields, failure))
            fail(failure.failedField, failure.why, &shape.kind());
        return m_fields;
    }
    // A field of the current line by its place (UpdateRecordShape::fieldOf, looked up once).
    QByteArrayView field(std::size_t place) const { return m_fields.value(static_cast<qsizetype>(place)); }
    // A field that gives no integer counts as 0; faulty fields have been refused before by
    // checkedFields.
    int integerField(std::size_t place) const { return readUpdateInteger(field(place)).value_or(0); }
    QByteArrayView keyField(std::size_t place) const { return keyBytes(field(place)); }

    void dispatch()
    {
        const QByteArrayView code = codeOf(m_line);
        if (m_line.isEmpty())
            fail(0, QStringLiteral("linha vazia"));
        // Tested before the plain codes because the period line also begins with 006 and would be
        // taken for an order header.
        if (m_line.startsWith(QByteArrayView(kPeriodRecord)))
            return checkPeriod();
        if (code == QByteArrayView(kClientCode))
            return checkClient();
        if (code == QByteArrayView(kOrderHeaderCode))
            return checkOrderHeader();
        if (code == QByteArrayView(kOrderRemarkRun))
            return checkRemarkLine();
        if (code == QByteArrayView(kOrderDiscountCode))
            return checkOrderDiscount();
        if (code == QByteArrayView(kItemCode))
            return checkItem();
        if (code == QByteArrayView(kItemDiscountCode))
            return checkItemDiscount();
        if (code == QByteArrayView(kEndCode)) {
            // The line must be the three digits alone; "999" followed by anything else is refused.
            if (m_line.size() != kEndCode.size())
                fail(0, QStringLiteral("o registro final 999 não leva campos"));
            m_ended = true;
            return;
        }
        // The memo codes come from the client record's own list, and the place in that list is
        // what checkClientRunLine uses to keep their order.
        for (std::size_t run = 0; run < clientMemoRuns().size(); ++run) {
            if (code == QByteArrayView(clientMemoRuns()[run].code))
                return checkClientRunLine(static_cast<int>(run));
        }
        fail(0, QStringLiteral("código de registro desconhecido"));
    }

    void checkRunLine()
    {
        if (!splitUpdateFields(m_line, m_fields) || m_fields.size() != 1)
            fail(0, QStringLiteral("uma linha de texto leva um campo depois do código"));
    }

    // The lines of the order read so far end here.
    void closeOrder()
    {
        // `end` is the line after the order's last one. With a header at index 5 and the next
        // header at index 9, the order covers 5 to 8.
        if (m_order)
            m_order->end = m_index;
        // The pointer leads into m_update.orders, so it is dropped before another order is pushed
        // there, as the push may move the elements.
        m_order = nullptr;
    }

    void checkClient()
    {
        // A client record ends the order above it, so order rows after it are refused until
        // another header comes.
        closeOrder();
        const UpdateRecordShape &shape = clientRecordShape();
        static const std::size_t codigoField = shape.fieldOf(u"Codigo");
        static const std::size_t taxNumberField = shape.fieldOf(u"Cgc");
        static const std::size_t nameField = shape.fieldOf(u"Nome");
        checkedFields(shape);
        const int codigo = integerField(codigoField);
        // The map holds the index of the first line with this code, counted from 0, hence the + 1
        // in the message.
        if (m_clientLines.contains(codigo))
            fail(1, QStringLiteral("o cliente %1 já veio na linha %2").arg(codigo).arg(m_clientLines.value(codigo) + 1),
                 &shape.kind());
        m_clientLines.insert(codigo, m_index);
        const QString taxNumber = receivedClientTaxNumber(shape.valueOf(m_fields, taxNumberField).toString());
        m_update.clients.push_back(
            {m_index, codigo, taxNumber, taxNumberNamesOneClient(taxNumber), shape.valueOf(m_fields, nameField).toString()});
        m_previous = Previous::Client;
        // No memo line seen yet for this client, so its first one may be of any run.
        m_clientRun = -1;
    }

    void checkClientRunLine(int run)
    {
        // Runs may be left out but not go back: after a line of run 2, another of run 2 or one of
        // run 3 is accepted, and one of run 1 is refused. m_previous stays Client throughout, so
        // any other record closes the memo lines.
        if (m_previous != Previous::Client || run < m_clientRun)
            fail(0, QStringLiteral("linha de texto fora do seu lugar: segue o registro do cliente, na ordem LRS, LRB, "
                                   "LCO, LRE, LOB"));
        checkRunLine();
        m_clientRun = run;
    }

    void checkPeriod()
    {
        closeOrder();
        const QByteArrayView dates = m_line.sliced(kPeriodRecord.size());
        // The length is limited because first() and sliced() may not reach past the end of a view;
        // a short line must get as far as the message below.
        const std::optional<QDate> first = readUpdateDate(dates.first(std::min<qsizetype>(10, dates.size())));
        const std::optional<QDate> last = dates.size() > 10 ? readUpdateDate(dates.sliced(10)) : std::nullopt;
        if (dates.size() != 20 || !first || !last)
            fail(0, QStringLiteral("período dos pedidos inválido: são duas datas dd/mm/aaaa"));
        // A file has one period, since each header's date is compared with it.
        if (m_update.hasPeriod)
            fail(0, QStringLiteral("o período dos pedidos já veio antes"));
        m_update.hasPeriod = true;
        m_update.periodStart = *first;
        m_update.periodEnd = *last;
        m_previous = Previous::Period;
    }

    void checkOrderHeader()
    {
        closeOrder();
        const UpdateRecordShape &shape = headerShape();
        static const std::size_t pedidoField = shape.fieldOf(u"Pedido");
        static const std::size_t dateField = shape.fieldOf(u"DATAPEDIDO");
        static const std::size_t clientField = shape.fieldOf(u"CODIGOCLIENTE");
        // Asked before the fields are checked, as without a period the date below could not be
        // judged.
        if (!m_update.hasPeriod)
            fail(0, QStringLiteral("pedido antes do período dos pedidos (registro 006DATA)"));
        checkedFields(shape);
        const int pedido = integerField(pedidoField);
        const QDate date = readUpdateDate(field(dateField)).value_or(QDate());
        // Both end days belong to the period. A date that could not be read is null and sorts
        // before every valid one, so it is refused here as well.
        if (date < m_update.periodStart || date > m_update.periodEnd)
            fail(static_cast<int>(dateField) + 1,
                 QStringLiteral("o pedido %1 é de %2, fora do período do arquivo (%3 a %4)")
                     .arg(pedido)
                     .arg(QString::fromLatin1(updateDateText(date)), QString::fromLatin1(updateDateText(m_update.periodStart)),
                          QString::fromLatin1(updateDateText(m_update.periodEnd))),
                 &shape.kind());
        if (m_orderLines.contains(pedido))
            fail(1, QStringLiteral("o pedido %1 já veio na linha %2").arg(pedido).arg(m_orderLines.value(pedido) + 1),
                 &shape.kind());
        m_orderLines.insert(pedido, m_index);
        // For now the order ends right after its header; closeOrder sets the real end when a
        // record that closes it, or the end of the file, is reached.
        m_update.orders.push_back({m_index, m_index + 1, pedido, integerField(clientField)});
        m_order = &m_update.orders.back();
        // Item and discount keys need to be unique only within one order, so the sets start empty
        // for each header.
        m_itemKeys.clear();
        m_discountSeqs.clear();
        m_itemDiscounts.clear();
        m_previous = Previous::Header;
    }

    void checkRemarkLine()
    {
        // A remark may take several lines, but once a discount or an item has come, no more are
        // accepted.
        if (m_previous != Previous::Header && m_previous != Previous::Remark)
            fail(0, QStringLiteral("linha de observação fora do seu lugar: segue o registro do pedido (006)"));
        checkRunLine();
        m_previous = Previous::Remark;
    }

    // A row of the current order must belong to that order (its number in the field given).
    void checkOrderOf(const UpdateRecordShape &shape, std::size_t pedidoField, const QString &what)
    {
        // There is no current order at the start of the file or after a period or client line.
        if (!m_order)
            fail(0, QStringLiteral("%1 sem o registro do seu pedido (006) antes").arg(what));
        const int pedido = integerField(pedidoField);
        // Pedido is the first field of every order record, which is why the fault is reported as
        // field 1.
        if (pedido != m_order->pedido)
            fail(1, QStringLiteral("%1 do pedido %2 depois do registro do pedido %3").arg(what).arg(pedido).arg(m_order->pedido),
                 &shape.kind());
    }

    void checkOrderDiscount()
    {
        const UpdateRecordShape &shape = orderDiscountShape();
        static const std::size_t pedidoField = shape.fieldOf(u"Pedido");
        static const std::size_t seqField = shape.fieldOf(u"SEQ");
        checkedFields(shape);
        checkOrderOf(shape, pedidoField, QStringLiteral("desconto do pedido"));
        const int seq = integerField(seqField);
        // Unlike item discounts, a repeated order discount is refused even when its rate is the
        // same.
        if (m_discountSeqs.contains(seq))
            fail(2, QStringLiteral("o desconto %1 do pedido %2 já veio antes").arg(seq).arg(m_order->pedido), &shape.kind());
        m_discountSeqs.insert(seq);
        m_previous = Previous::OrderDiscount;
    }

    void checkItem()
    {
        const UpdateRecordShape &shape = itemShape();
        static const struct {
            std::size_t pedido, fornecedor, classe, seqUsuario, seq, cor, produto;
        } place{shape.fieldOf(u"Pedido"), shape.fieldOf(u"FORNECEDOR"), shape.fieldOf(u"CLASSE"),
                shape.fieldOf(u"SEQUSUARIO"), shape.fieldOf(u"SEQ"),      shape.fieldOf(u"COR"),
                shape.fieldOf(u"PRODUTO")};
        checkedFields(shape);
        checkOrderOf(shape, place.pedido, QStringLiteral("item"));
        // Pieces below 0 are damage, never a load of fewer pieces: no order can hold them.
        static const std::vector<std::size_t> pieces = [&shape] {
            // Sixteen places in all: the total and the sizes T1 to T15, looked up once for all
            // items.
            std::vector<std::size_t> places{shape.fieldOf(u"QTDTOTAL")};
            for (int size = 1; size <= 15; ++size)
                places.push_back(shape.fieldOf(QStringLiteral("T%1").arg(size)));
            return places;
        }();
        for (const std::size_t piecesPlace : pieces) {
            // A field that gives no number counts as 0 and passes; the first negative one stops
            // the file and is named by its column.
            if (readUpdateDecimal(field(piecesPlace)).value_or(0) < 0)
                fail(static_cast<int>(piecesPlace) + 1,
                     QStringLiteral("o item do pedido %1 tem quantidade negativa").arg(m_order->pedido), &shape.kind());
        }
        const QByteArrayView colour = keyField(place.cor);
        const RowKey key{integerField(place.fornecedor), integerField(place.classe), integerField(place.seqUsuario),
                         integerField(place.seq), colour, {}};
        // The key spans several fields, so the fault is reported for the whole line and not for
        // one of them.
        if (m_itemKeys.contains(key))
            fail(0, QStringLiteral("o item já veio antes no pedido %1").arg(m_order->pedido));
        m_itemKeys.insert(key);
        // An item's discounts are kept under "*" for an empty product or colour.
        const QByteArrayView product = keyField(place.produto);
        // Kept for the discounts that follow. An item with product P and colour "." expects them
        // to carry P and "*".
        m_itemProduct = product.isEmpty() ? QByteArrayView(kNoProductOrColour) : product;
        m_itemColour = colour.isEmpty() || colour == QByteArrayView(".") ? QByteArrayView(kNoProductOrColour) : colour;
        m_previous = Previous::Item;
    }

    void checkItemDiscount()
    {
        const UpdateRecordShape &shape = itemDiscountShape();
        static const struct {
            std::size_t pedido, item, seq, produto, cor, percentual;
        } place{shape.fieldOf(u"Pedido"),  shape.fieldOf(u"Item"), shape.fieldOf(u"SEQ"),
                shape.fieldOf(u"PRODUTO"), shape.fieldOf(u"COR"),  shape.fieldOf(u"PERCENTUAL")};
        checkedFields(shape);
        // Discounts may follow one another, but with another record in between it would be unclear
        // which item they belong to.
        if (m_previous != Previous::Item && m_previous != Previous::ItemDiscount)
            fail(0, QStringLiteral("desconto de item que não segue um item (007)"));
        checkOrderOf(shape, place.pedido, QStringLiteral("desconto de item"));
        const QByteArrayView product = keyField(place.produto);
        const QByteArrayView colour = keyField(place.cor);
        // Product and colour are compared with trailing blanks removed on both sides, so padding
        // alone does not count as a difference.
        if (product != m_itemProduct)
            fail(3, QStringLiteral("o desconto é do produto %1, o item que ele segue é do produto %2")
                        .arg(readUpdateText(product), readUpdateText(m_itemProduct)),
                 &shape.kind());
        if (colour != m_itemColour)
            fail(4, QStringLiteral("o desconto é da cor %1, o item que ele segue é da cor %2")
                        .arg(readUpdateText(colour), readUpdateText(m_itemColour)),
                 &shape.kind());
        const RowKey key{integerField(place.item), integerField(place.seq), 0, 0, product, colour};
        const double rate = readUpdateDecimal(field(place.percentual)).value_or(0.0);
        // Set before the early return below, so that a discount after a repeated one is still seen
        // as following its item.
        m_previous = Previous::ItemDiscount;
        if (const auto earlier = m_itemDiscounts.constFind(key); earlier != m_itemDiscounts.constEnd()) {
            // The same row sent again after another item of its product and colour.
            if (*earlier != rate)
                fail(6, QStringLiteral("o desconto já veio antes no pedido %1 com outro percentual").arg(m_order->pedido),
                     &shape.kind());
            // The line stays in the file's index but gives no row later, so the same key is not
            // inserted twice.
            m_update.markRepeated(m_index);
            return;
        }
        m_itemDiscounts.insert(key, rate);
    }

    ReceivedUpdate &m_update;
    const QList<QByteArrayView> &m_lines;
    // Counts from 0, while messages count from 1; -1 until the first line is looked at.
    int m_index = -1;
    QByteArrayView m_line;
    UpdateFields m_fields;
    bool m_ended = false;
    Previous m_previous = Previous::Nothing;
    // The last memo run seen for the current client, as a place in clientMemoRuns(), or -1.
    int m_clientRun = -1;
    QHash<int, int> m_clientLines; // the line of each client code
    QHash<int, int> m_orderLines;  // the line of each order number
    // The order whose lines are being read, or null between orders.
    ReceivedOrder *m_order = nullptr;
    QSet<RowKey> m_itemKeys;
    QSet<int> m_discountSeqs;
    QHash<RowKey, double> m_itemDiscounts;
    // Product and colour that the discounts of the latest item must carry, with "*" already put
    // for an empty one.
    QByteArrayView m_itemProduct;
    QByteArrayView m_itemColour;
};

} // namespace

// The lines are cut from m_bytes, which has to be set first. Moving the object keeps them valid,
// as a moved QByteArray hands over its buffer without copying it.
ReceivedUpdate::ReceivedUpdate(const QByteArray &bytes) : m_bytes(bytes), m_lines(fileLines(m_bytes)) {}

void ReceivedUpdate::markRepeated(int line)
{
    // Grows at the first mark to one entry per line, so a file without repeated discounts needs no
    // such list.
    if (m_repeated.size() <= line)
        m_repeated.resize(m_lines.size());
    m_repeated[line] = true;
}

ReceivedRow ReceivedUpdate::read(const UpdateRecordShape &shape, int line, UpdateTexts texts) const
{
    UpdateRecordReading reading = shape.readRow(m_lines.at(line), texts);
    if (!reading.ok()) // the file was checked whole: this does not happen
        throw DbError(QStringLiteral("linha %1: %2").arg(line + 1).arg(reading.why));
    return std::move(reading.values);
}

ReceivedRow ReceivedUpdate::clientRow(const UpdateFileClient &client, UpdateTexts texts) const
{
    UpdateRecordReading reading = readClientRow(m_lines.at(client.line), texts);
    if (!reading.ok())
        throw DbError(QStringLiteral("linha %1: %2").arg(client.line + 1).arg(reading.why));
    ReceivedRow row = std::move(reading.values);
    // Runs parallel to clientMemoRuns(): the same position gives the run and its place in the row,
    // with a negative place for a run that has no column here.
    static const std::vector<int> memoPlaces = [] {
        std::vector<int> places;
        for (const ClientMemoRun &run : clientMemoRuns())
            places.push_back(clientMemoPlace(run));
        return places;
    }();
    // The client index holds no end, so reading goes on until a line with another code; in a
    // checked file the 999 record stops it at the latest.
    for (qsizetype line = client.line + 1; line < m_lines.size(); ++line) {
        const QByteArrayView code = codeOf(m_lines[line]);
        const auto run = std::find_if(clientMemoRuns().cbegin(), clientMemoRuns().cend(),
                                      [code](const ClientMemoRun &r) { return code == QByteArrayView(r.code); });
        if (run == clientMemoRuns().cend())
            break;
        // Lines of a run without a column are passed over, but the loop continues, since later
        // runs may have one.
        if (const int place = memoPlaces[static_cast<std::size_t>(run - clientMemoRuns().cbegin())]; place >= 0)
            appendText(row[place], runLineText(m_lines[line]));
    }
    // Done only after all lines are joined, because a mark counts as such only when it is the
    // whole memo.
    for (const int place : memoPlaces) {
        if (place >= 0)
            keepEmptyTextMark(row[place]);
    }
    return row;
}

ReceivedRow ReceivedUpdate::orderHeader(const ReceivedOrder &order, UpdateTexts texts) const
{
    static const std::size_t pedidoRep = headerShape().placeOf(u"PEDIDOREP");
    static const TableDef &capped = headerShape().table();
    // The column's distance from the first one is its place in the row.
    static const std::size_t observacao =
        static_cast<std::size_t>(capped.column(QStringLiteral("OBSERVACAO")) - capped.columns.data());
    ReceivedRow header = read(headerShape(), order.line, texts);
    // The column is a text; the file carries it as a whole number.
    header[pedidoRep] = QString::number(header[pedidoRep].toInt());
    // The remark is its lines, empty when the order has none.
    header[observacao] = QStringLiteral("");
    // Stops at the first line that is not a remark, and at the end of the order when there are no
    // other rows.
    for (int line = order.line + 1; line < order.end && codeOf(m_lines[line]) == QByteArrayView(kOrderRemarkRun); ++line)
        appendText(header[observacao], runLineText(m_lines[line]));
    return header;
}

ReceivedUpdate::OrderRow ReceivedUpdate::orderRow(int line, UpdateTexts texts) const
{
    const QByteArrayView code = codeOf(m_lines.at(line));
    const UpdateRecordShape *shape = nullptr;
    if (code == QByteArrayView(kOrderDiscountCode))
        shape = &orderDiscountShape();
    else if (code == QByteArrayView(kItemCode))
        shape = &itemShape();
    else if (code == QByteArrayView(kItemDiscountCode) && !repeats(line))
        shape = &itemDiscountShape();
    // A header, a remark line or a repeated discount gives a result without a table, so a caller
    // can go through all lines of an order and pass over those.
    if (!shape)
        return {};
    return {&shape->table(), read(*shape, line, texts)};
}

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
    ReceivedUpdate update(bytes);
    try {
        // The checker lives only for this statement, while the index it made stays in `update`.
        UpdateFileChecker(update).check();
    } catch (const Damaged &damaged) {
        // The result then carries the damage and no update, so nothing of a faulty file is offered
        // for loading. Other exceptions are not caught here and reach the caller.
        reading.damage = damaged.damage;
        return reading;
    }
    reading.update = std::move(update);
    return reading;
}

} // namespace repquib
