/*
 * Presents an order's items as an editable table, where each row is a list of values in the order
 * given by columns(). Rows come from OrderItemList::gridRows, and an accepted edit is written
 * through the same list and then read back, so the grid shows what was stored. The titles and
 * editability of the size columns depend on the current product and arrive separately through
 * setSizeColumns. Null values show as blanks, and the edit text of a number is plain even where
 * its display is formatted.
 */
#include "order_items/item_list_model.h"

#include "data/db_error.h"
#include "data/empty_mark.h"
#include "orders/money_text.h"
#include "orders/posted_items.h"
#include "platform/error_dialog.h"
#include "platform/shown_number.h"
#include "ui/template/message_window.h"


namespace repquib {

namespace {

// Null gives an empty text, not 0. A value that does not convert to a number is returned as it is,
// so unexpected text in a number column still shows.
QString plainText(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? plainNumberText(number) : value.toString();
}

// Works by exclusion: a column added to columns() counts as a number, right-aligned, unless it is
// named here.
bool isNumberField(const QString &field)
{
    return field != QLatin1String("PRODUTO") && field != QLatin1String("DESCRICAO")
           && field != QLatin1String("COMPLEMENTO") && field != QLatin1String("COR");
}

} // namespace

QString moneyText(const QVariant &value)
{
    return value.isNull() ? QString() : shownNumber(value.toDouble(), 2);
}

// Differs from moneyText in leaving out the thousands separators, as the formats in the header
// show.
QString twoDecimals(const QVariant &value)
{
    return value.isNull() ? QString() : shownNumber(value.toDouble(), 2, false);
}

QString threeDecimals(const QVariant &value)
{
    return value.isNull() ? QString() : shownNumber(value.toDouble(), 3, false);
}

// The order is a contract: a position here is both the grid column and the place of the value in
// each row. ITEM must stay first because itemAt reads position 0, and the size columns must stay
// together because they are found by their distance from T1. Ten columns precede T1, so it is
// column 10, and with fifteen slots COR is column 25.
const QStringList &ItemListModel::columns()
{
    static const QStringList list = [] {
        QStringList c{QStringLiteral("ITEM"),          QStringLiteral("PRODUTO"),  QStringLiteral("DESCRICAO"),
                      QStringLiteral("COMPLEMENTO"),   QStringLiteral("VALORDIGITADO"), QStringLiteral("QTDTOTAL"),
                      QStringLiteral("PRECOUNITARIO"), QStringLiteral("SUBTRI"),   QStringLiteral("IPIPER"),
                      QStringLiteral("VALDES")};
        for (int n = 1; n <= kSizeSlots; ++n)
            c << QStringLiteral("T%1").arg(n);
        c << QStringLiteral("COR");
        return c;
    }();
    return list;
}

// Gives -1 for a field not in the list; the match is case-sensitive.
int ItemListModel::columnOf(const QString &field)
{
    return static_cast<int>(columns().indexOf(field));
}

ItemListModel::ItemListModel(OrderItemList &list, QObject *parent) : QAbstractTableModel(parent), m_list(list) {}

// Reads into a local vector first, so a failed read happens before the reset begins and the views
// keep their rows and selection.
void ItemListModel::reload()
{
    std::vector<QVariantList> rows;
    try {
        rows = m_list.gridRows(columns());
    } catch (const DbError &) {
        return; // the list keeps what it shows
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Returns 0 for a row outside the list, such as the -1 of an invalid index.
int ItemListModel::itemAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return m_rows[static_cast<std::size_t>(row)].at(0).toInt();
}

int ItemListModel::rowOfItem(int item) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (itemAt(row) == item)
            return row;
    return -1;
}

// Views are told of new titles and of changed cells, since editability changes along with the
// product. An empty list skips the cell signal because there is no row to build its indexes from.
void ItemListModel::setSizeColumns(const ListSizeColumns &sizes)
{
    m_sizes = sizes;
    const int first = columnOf(QStringLiteral("T1"));
    Q_EMIT headerDataChanged(Qt::Horizontal, first, first + kSizeSlots - 1);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, first), index(rowCount() - 1, first + kSizeSlots - 1));
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ItemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

// The same value can differ by role: a price is shown in money format but opens in the editor as a
// plain number. Number columns without a format of their own, such as QTDTOTAL, show as plain
// numbers in both.
QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString &field = columns().at(index.column());
    const QVariant &value = m_rows[static_cast<std::size_t>(index.row())].at(index.column());
    if (role == Qt::EditRole)
        return isNumberField(field) ? plainText(value) : shownText(value.toString());
    if (role == Qt::TextAlignmentRole)
        return isNumberField(field) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    if (field == QLatin1String("VALORDIGITADO") || field == QLatin1String("PRECOUNITARIO"))
        return moneyText(value);
    if (field == QLatin1String("SUBTRI") || field == QLatin1String("IPIPER"))
        return twoDecimals(value);
    return isNumberField(field) ? plainText(value) : shownText(value.toString()); // an empty text's mark shows empty
}

// Checks the typed text, writes it to the item, then refreshes the row from the database. Returns
// false when the cell is not editable, the text is refused or the write fails, and the row then
// stays as it was.
bool ItemListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Rows are matched to the database by item number, so it is taken before anything is written.
    const int item = itemAt(index.row());
    const QString &column = columns().at(index.column());
    // A cell left as it showed keeps what is stored, the mark of an empty text included.
    const QVariant &stored = m_rows[static_cast<std::size_t>(index.row())].at(index.column());
    if (!isNumberField(column) && value.toString() == shownText(stored.toString()))
        return true;
    // The column's visible title goes along with its field name, so for a size column the check
    // receives the title set for the current product.
    if (const QString refusal =
            OrderItemList::cellRefusal(column, headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                                       value.toString());
        !refusal.isEmpty()) {
        MostraMensagem(0, refusal);
        return false;
    }
    bool written = false;
    try {
        written = m_list.updateCell(item, columns().at(index.column()), value.toString());
    } catch (const PostedItemsRefusal &refusal) {
        MostraMensagem(refusal.message());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    if (!written)
        return false;
    // The whole row is read again, so other columns that changed with the write show too. If this
    // read fails, the edit still counts as done because the write already succeeded; the row keeps
    // its earlier values until the next reload.
    try {
        const std::vector<QVariantList> rows = m_list.gridRows(columns());
        for (const QVariantList &row : rows) {
            if (row.at(0).toInt() == item && index.row() < rowCount()) {
                m_rows[static_cast<std::size_t>(index.row())] = row;
                break;
            }
        }
    } catch (const DbError &) {
    }
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// Size columns follow the current product's slots, the others the fixed rule in OrderItemList.
// With T1 at column 10, column 12 is slot 2, that is T3.
Qt::ItemFlags ItemListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QString &field = columns().at(index.column());
    const int first = columnOf(QStringLiteral("T1"));
    if (index.column() >= first && index.column() < first + kSizeSlots) {
        if (m_sizes.editable[static_cast<std::size_t>(index.column() - first)])
            flags |= Qt::ItemIsEditable;
    } else if (OrderItemList::isEditableColumn(field)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// Size columns take the current product's titles, and a few fields have short captions.
QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int first = columnOf(QStringLiteral("T1"));
    if (section >= first && section < first + kSizeSlots)
        return m_sizes.titles[static_cast<std::size_t>(section - first)];
    static const QHash<QString, QString> titles{
        {QStringLiteral("VALORDIGITADO"), QStringLiteral("Vl.Digit.")}, {QStringLiteral("QTDTOTAL"), QStringLiteral("Qtd.Tot.")},
        {QStringLiteral("PRECOUNITARIO"), QStringLiteral("Vl.Unit.")},  {QStringLiteral("SUBTRI"), QStringLiteral("Sub.Trib.")},
        {QStringLiteral("VALDES"), QStringLiteral("Des.val")}};
    const QString &field = columns().at(section);
    // A field without a caption in the table uses its own name as the title.
    return titles.value(field, field);
}

} // namespace repquib
