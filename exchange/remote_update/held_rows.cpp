/*
 * Finds, for each received row, the row this computer held for the same client, order, item or
 * item discount, and has restoreHeldTexts() put back the texts the file could not carry. Clients
 * are all read when HeldClients is constructed; an order is read by HeldOrders::read(), which must
 * come before the store deletes it and before the restore calls that name it as `copy`. A row with
 * no counterpart still goes through restoreHeldTexts(), so that its doubtful columns are named in
 * `unheld`.
 */
#include "exchange/remote_update/held_rows.h"

#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/order_records.h"

#include <array>
#include <cmath>

namespace repquib {

namespace {

const TableDef &tableOf(const char *name)
{
    return schemaTable(QLatin1String(name));
}

// The column must exist in the table: its place is the distance of its definition from the first
// one.
qsizetype placeOf(const TableDef &table, const char *column)
{
    return static_cast<qsizetype>(table.column(QLatin1String(column)) - table.columns.data());
}

// The rows a statement gives, each with as many values as the table has columns.
std::vector<QVariantList> rowsOf(Statement &select, const TableDef &table, const QVariantList &values = {})
{
    select.exec(values);
    std::vector<QVariantList> rows;
    while (select.next()) {
        QVariantList row;
        row.reserve(static_cast<qsizetype>(table.columns.size()));
        // Values are taken by position, so the statement has to give the columns in the order of
        // the schema's table; the places from placeOf() index these rows.
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            row << select.value(static_cast<int>(i));
        rows.push_back(std::move(row));
    }
    select.close();
    return rows;
}

const CarriedTexts &clientTexts()
{
    static const CarriedTexts texts = [] {
        QStringList memos;
        for (const ClientMemoRun &run : clientMemoRuns()) {
            // A run without a column has no place in the row, so there is nothing of it to
            // restore.
            if (run.column)
                memos << QString::fromLatin1(run.column);
        }
        return CarriedTexts::of(clientRecordKind(), tableOf("CLIENTE"), memos);
    }();
    return texts;
}

const CarriedTexts &headerTexts()
{
    // OBSERVACAO is listed as a memo, so it is compared line by line and not as a single field.
    static const CarriedTexts texts =
        CarriedTexts::of(orderHeaderRecordKind(), tableOf("CAPPED"), {QStringLiteral("OBSERVACAO")});
    return texts;
}

const CarriedTexts &itemTexts()
{
    static const CarriedTexts texts = CarriedTexts::of(orderItemRecordKind(), tableOf("IMPPED"));
    return texts;
}

const CarriedTexts &itemDiscountTexts()
{
    static const CarriedTexts texts = CarriedTexts::of(itemDiscountRecordKind(), tableOf("PERMUL"));
    return texts;
}

// "…: NOME, NOMEFAN" when any column is named.
void nameUnheld(QStringList &unheld, const QString &row, const QStringList &columns)
{
    if (!columns.isEmpty())
        unheld << row + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
}

// Whether the values of the columns given are the same in both rows (integers).
template <std::size_t N>
bool sameNumbers(const QVariantList &a, const QVariantList &b, const std::array<qsizetype, N> &places)
{
    // A null or missing value reads as 0 here, so it matches a held 0.
    for (const qsizetype place : places) {
        if (a.value(place).toInt() != b.value(place).toInt())
            return false;
    }
    return true;
}

// Whether a held text is the received one as the file carries it.
bool carriedAs(const QVariant &held, const QVariant &received)
{
    // A null held value matches nothing, not even an empty received text.
    return !held.isNull() && carriedFieldText(rowText(held)) == rowText(received);
}

} // namespace

HeldClients::HeldClients(FbConnection &main, const HeldClientPlaces &places) : m_places(places)
{
    static const TableDef &cliente = tableOf("CLIENTE");
    static const qsizetype codigo = placeOf(cliente, "CODIGO");
    static const qsizetype cgc = placeOf(cliente, "CGC");
    Statement clients(main, QStringLiteral("select * from CLIENTE"));
    for (QVariantList &row : rowsOf(clients, cliente)) {
        const int code = row.value(codigo).toInt();
        const QString number = withoutTrailingBlanks(rowText(row.value(cgc)));
        // Where several clients share a number, the first one the database gives keeps it. The
        // number is taken out before the row is moved into m_rows below.
        if (taxNumberNamesOneClient(number) && !m_byNumber.contains(number))
            m_byNumber.insert(number, code);
        m_rows.insert(code, std::move(row));
    }
}

// Picks the held row in three steps, the first that applies deciding alone, and then restores from
// it. The number outranks the code because a client may come back under another code: a received
// client 9 with the number of held client 7 takes the texts of 7, even if a client 9 is held too.
void HeldClients::restore(QVariantList &row, int codigo, const QString &taxNumber, QStringList &unheld) const
{
    static const qsizetype cgc = placeOf(tableOf("CLIENTE"), "CGC");
    static const qsizetype nome = placeOf(tableOf("CLIENTE"), "NOME");
    const QString number = withoutTrailingBlanks(taxNumber);
    const QVariantList *held = nullptr;
    if (taxNumberNamesOneClient(number) && m_byNumber.contains(number)) {
        // Each code in m_byNumber was stored together with its row, so this lookup finds one.
        held = &*m_rows.constFind(m_byNumber.value(number));
    } else if (const auto sameCode = m_rows.constFind(codigo);
               sameCode != m_rows.constEnd() && !m_places.otherPersons.contains(codigo)) {
        const QString heldNumber = withoutTrailingBlanks(rowText(sameCode->value(cgc)));
        // The same code with a different valid number is another person. Then `held` stays null
        // and the client moving into the code is not tried either, because this branch has already
        // been taken.
        if (!taxNumberNamesOneClient(heldNumber) || heldNumber == number)
            held = &*sameCode;
    } else if (const auto movingIn = m_rows.constFind(m_places.movingInto(codigo)); movingIn != m_rows.constEnd()) {
        // Reached when the code has no held row, or when otherPersons marks the one it has as
        // someone else's.
        held = &*movingIn;
    }
    const QStringList columns = restoreHeldTexts(clientTexts(), row, held);
    // The name is read after the restore, so the message shows the held name if it was put back.
    nameUnheld(unheld, QStringLiteral("CLIENTE %1 - %2").arg(codigo).arg(rowText(row.value(nome)).trimmed()), columns);
}

// The product query runs on the master data connection and is kept for the object's life, to be
// executed again for each item.
HeldOrders::HeldOrders(FbConnection &main, FbConnection &masterData)
    : m_main(main),
      m_product(std::make_unique<Statement>(masterData, QStringLiteral("select COD_DA_FABRICA, DESCRICAO, UNIDADE "
                                                                       "from PRODUTO where COD_LINHA = ? and "
                                                                       "COD_CLASSE = ? and SEQ_USUARIO = ?")))
{
}

// Defined here because the header only declares Statement, and destroying the unique_ptr needs its
// full type.
HeldOrders::~HeldOrders() = default;

// Reads the order's header, items and item discounts whole, in column order. An order that is not
// found is still noted, with an empty header and no items; reading the same order again replaces
// its copy and ends the life of pointers into the old one.
void HeldOrders::read(int pedido)
{
    Copy copy;
    Statement header(m_main, QStringLiteral("select * from CAPPED where PEDIDO = ?"));
    std::vector<QVariantList> headers = rowsOf(header, tableOf("CAPPED"), {pedido});
    if (!headers.empty())
        copy.header = std::move(headers.front());
    Statement items(m_main, QStringLiteral("select * from IMPPED where PEDIDO = ?"));
    copy.items = rowsOf(items, tableOf("IMPPED"), {pedido});
    Statement discounts(m_main, QStringLiteral("select * from PERMUL where PEDIDO = ?"));
    copy.itemDiscounts = rowsOf(discounts, tableOf("PERMUL"), {pedido});
    m_copies.insert(pedido, std::move(copy));
}

void HeldOrders::restoreHeader(QVariantList &row, int copy, int pedido, QStringList &unheld) const
{
    const auto held = m_copies.constFind(copy);
    // An empty header means that read() found no such order, which counts as having no copy.
    const QVariantList *header = held != m_copies.constEnd() && !held->header.isEmpty() ? &held->header : nullptr;
    nameUnheld(unheld, QStringLiteral("PEDIDO %1").arg(pedido), restoreHeldTexts(headerTexts(), row, header));
}

// Finds the copy's item by its five key columns, compared as integers, and returns the first
// match. The pointer leads into m_copies, so it must not be kept across a call to read().
const QVariantList *HeldOrders::heldItem(const Copy *copy, const QVariantList &row) const
{
    static const TableDef &impped = tableOf("IMPPED");
    static const std::array<qsizetype, 5> key{placeOf(impped, "FORNECEDOR"), placeOf(impped, "CLASSE"),
                                              placeOf(impped, "SEQUSUARIO"), placeOf(impped, "SEQ"),
                                              placeOf(impped, "ITEM")};
    if (!copy)
        return nullptr;
    for (const QVariantList &item : copy->items) {
        if (sameNumbers(item, row, key))
            return &item;
    }
    return nullptr;
}

void HeldOrders::restoreItem(QVariantList &row, int copy, int pedido, QStringList &unheld)
{
    static const TableDef &impped = tableOf("IMPPED");
    static const qsizetype fornecedor = placeOf(impped, "FORNECEDOR"), classe = placeOf(impped, "CLASSE"),
                           seqUsuario = placeOf(impped, "SEQUSUARIO"), item = placeOf(impped, "ITEM");
    // In the order of the product query's columns, since the loop below pairs the two by index:
    // COD_DA_FABRICA with PRODUTO, then DESCRICAO and UNIDADE with their namesakes.
    static const qsizetype fromCatalogue[] = {placeOf(impped, "PRODUTO"), placeOf(impped, "DESCRICAO"),
                                              placeOf(impped, "UNIDADE")};
    const auto held = m_copies.constFind(copy);
    const QVariantList *copied = heldItem(held != m_copies.constEnd() ? &*held : nullptr, row);
    // A working copy, so that catalogue texts can be mixed in without changing m_copies. Without a
    // held item it is a row of nulls, which restoreHeldTexts() takes as nothing held.
    QVariantList texts = copied ? *copied : QVariantList(row.size());
    // The product's code, description and unit as the catalogue holds them, where the copy's
    // do not stand for the received ones.
    m_product->exec({row.value(fornecedor), row.value(classe), row.value(seqUsuario)});
    if (m_product->next()) {
        for (int i = 0; i < 3; ++i) {
            const qsizetype place = fromCatalogue[i];
            // The copy's text goes first and the catalogue's steps in only if it alone explains
            // the received one. With "A?B" received, a copy holding "AxB" does not match, while a
            // catalogue "A→B" is carried as "A?B" and takes its place. If neither matches, the
            // copy's text stays and the "?" gets reported.
            if (!carriedAs(texts.value(place), row.value(place)) && carriedAs(m_product->value(i), row.value(place)))
                texts[place] = m_product->value(i);
        }
    }
    // Closed only after its values have been read, and before the next item executes it again.
    m_product->close();
    nameUnheld(unheld,
               QStringLiteral("PEDIDO %1, ITEM %2 (%3)")
                   .arg(pedido)
                   .arg(row.value(item).toInt())
                   .arg(rowText(row.value(fromCatalogue[0])).trimmed()),
               restoreHeldTexts(itemTexts(), row, &texts));
}

// Fills the discount only where the received row has none, and leaves the row alone at the first
// condition that fails.
void HeldOrders::restoreValueDiscount(QVariantList &row, int copy) const
{
    static const TableDef &impped = tableOf("IMPPED");
    static const qsizetype valueDiscount = placeOf(impped, "VALDES");
    static const std::array<qsizetype, 4> sameLine{placeOf(impped, "QTDTOTAL"), placeOf(impped, "VALORDIGITADO"),
                                                   placeOf(impped, "PERCDES"), placeOf(impped, "PRECOUNITARIO")};
    if (!row.value(valueDiscount).isNull())
        return;
    const auto held = m_copies.constFind(copy);
    const QVariantList *copied = heldItem(held != m_copies.constEnd() ? &*held : nullptr, row);
    if (!copied || copied->value(valueDiscount).isNull())
        return;
    // The discount belongs to the line as it was, so one changed or null value among the four
    // rules it out. Values are compared to four decimals: 12.5 and 12.50004 both round to 125000
    // and agree, 12.5001 gives 125001 and does not.
    for (const qsizetype place : sameLine) {
        if (copied->value(place).isNull() || row.value(place).isNull()
            || std::llround(copied->value(place).toDouble() * 10000) != std::llround(row.value(place).toDouble() * 10000))
            return;
    }
    row[valueDiscount] = copied->value(valueDiscount);
}

const QVariantList *HeldOrders::heldItemDiscount(const Copy *copy, const QVariantList &row) const
{
    static const TableDef &permul = tableOf("PERMUL");
    static const qsizetype produto = placeOf(permul, "PRODUTO"), cor = placeOf(permul, "COR");
    static const std::array<qsizetype, 2> key{placeOf(permul, "ITEM"), placeOf(permul, "SEQ")};
    if (!copy)
        return nullptr;
    for (const QVariantList &discount : copy->itemDiscounts) {
        // Product and colour match either as the file carries them or as they stand. The second
        // test also lets two null values match, which carriedAs() refuses.
        const bool sameTexts = (carriedAs(discount.value(produto), row.value(produto))
                                || rowText(discount.value(produto)) == rowText(row.value(produto)))
            && (carriedAs(discount.value(cor), row.value(cor)) || rowText(discount.value(cor)) == rowText(row.value(cor)));
        if (sameNumbers(discount, row, key) && sameTexts)
            return &discount;
    }
    return nullptr;
}

// Only the texts are restored. With no matching discount in the copy the row keeps what it
// received, and its columns with a "?" are named under the order and item.
void HeldOrders::restoreItemDiscount(QVariantList &row, int copy, int pedido, QStringList &unheld) const
{
    static const qsizetype item = placeOf(tableOf("PERMUL"), "ITEM");
    const auto held = m_copies.constFind(copy);
    const QVariantList *discount = heldItemDiscount(held != m_copies.constEnd() ? &*held : nullptr, row);
    nameUnheld(unheld, QStringLiteral("PEDIDO %1, DESCONTO DO ITEM %2").arg(pedido).arg(row.value(item).toInt()),
               restoreHeldTexts(itemDiscountTexts(), row, discount));
}

} // namespace repquib
