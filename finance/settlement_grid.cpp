/*
 * Turns the rows of a shared query into cell text and writes an accepted edit straight to the
 * table behind it. The schema's column type drives both directions: data() formats the stored
 * value by it, and setData() has parseCell() check the typed text against it. An accepted value
 * goes out in a one-column update on the row's key, after which the query is reopened and the
 * model reloaded. Refusals from parsing and errors from the database both reach the recusado
 * callback, when one is set. The delegate reads the same schema to limit text while it is typed.
 */
#include "finance/settlement_grid.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "finance/posting_panel.h"
#include "orders/money_text.h"

#include <QDate>
#include <QLineEdit>

namespace repquib {

namespace {

const QString kSettlementGridDate = QStringLiteral("dd/MM/yyyy");

// Keeps the fields in their given order, so a model column number is also an index into m_fields;
// flags(), data() and setData() depend on that.
std::vector<QueryModel::Column> modelColumns(const QList<SettlementGrid::Field> &fields)
{
    std::vector<QueryModel::Column> columns;
    for (const SettlementGrid::Field &f : fields)
        columns.push_back({f.name, f.title.isEmpty() ? f.name : f.title, {}, {}, f.alignment});
    return columns;
}

// Null when the schema has no such column: data() then shows the value as plain text, while
// parseCell() refuses the edit.
const ColumnDef *settlementColumn(const QString &table, const QString &column)
{
    return schemaTable(table).column(column);
}

} // namespace

// The base class is initialised before the members, so modelColumns() reads the fields before
// m_fields takes them over by move.
SettlementGrid::SettlementGrid(SharedQuery &query, QString table, QStringList key, QList<Field> fields, QObject *parent)
    : QueryModel(query, modelColumns(fields), parent), m_table(std::move(table)), m_key(std::move(key)),
      m_fields(std::move(fields))
{
}

Qt::ItemFlags SettlementGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QueryModel::flags(index);
    if (index.isValid() && m_fields.at(index.column()).editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SettlementGrid::data(const QModelIndex &index, int role) const
{
    // Only the two text roles are formatted here; alignment and the other roles, and a row past
    // the end, stay with the base model.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rowCount())
        return QueryModel::data(index, role);
    const Field &f = m_fields.at(index.column());
    // The empty column has no field behind it, so it must leave before the lookup by name.
    if (f.name.isEmpty())
        return QString();
    const QVariant value = query().value(index.row(), query().fieldIndex(f.name));
    if (value.isNull())
        return QString();
    const ColumnDef *def = settlementColumn(m_table, f.name);
    switch (def ? def->type : ColumnType::Varchar) {
    case ColumnType::Date:
        return value.toDate().toString(kSettlementGridDate);
    case ColumnType::Money:
        // The editor gets its own form of the amount, the cell the grouped one.
        return role == Qt::EditRole ? amountEditText(value.toDouble()) : panelAmountText(value.toDouble());
    case ColumnType::Float:
    case ColumnType::Decimal:
        return plainNumberText(roundMoney(value.toDouble()));
    default:
        return SharedQuery::textOf(value).trimmed();
    }
}

SettlementGrid::Parsed SettlementGrid::parseCell(const QString &table, const QString &column, const QString &typed)
{
    const QString text = typed.trimmed();
    const ColumnDef *def = settlementColumn(table, column);
    if (!def)
        return {{}, QStringLiteral("Coluna desconhecida: %1").arg(column)};
    // Clearing a nullable date or number stores null. Cleared text goes on and is stored as an
    // empty string, and a cleared date or integer that may not be null fails its own parse below
    // and is refused.
    if (text.isEmpty() && !def->notNull && def->type != ColumnType::Varchar)
        return {QVariant(), {}};
    switch (def->type) {
    case ColumnType::Date: {
        const QDate date = QDate::fromString(text, kSettlementGridDate);
        // A date missing from the calendar is refused too: 31/02/2024 matches the pattern but is
        // not valid.
        if (!date.isValid())
            return {{}, QStringLiteral("Data Inválida")};
        return {date, {}};
    }
    case ColumnType::Money:
    case ColumnType::Float:
    case ColumnType::Decimal: {
        const std::optional<double> number = readTypedNumber(withoutThousandsDots(text));
        if (!number)
            return {{}, QStringLiteral("Valor inválido: %1").arg(text)};
        return {roundMoney(*number), {}};
    }
    case ColumnType::Integer: {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok)
            return {{}, QStringLiteral("Número inválido: %1").arg(text)};
        return {number, {}};
    }
    case ColumnType::Varchar:
        // A size of 0 means no limit. With a size of 10, eleven characters are refused, but outer
        // spaces were trimmed before and do not count. The typed text is the last arg(), so a "%1"
        // inside it is not taken for a placeholder.
        if (def->size > 0 && text.size() > def->size)
            return {{}, QStringLiteral("Texto maior que %1 %2: %3")
                            .arg(def->size)
                            .arg(def->size == 1 ? QStringLiteral("caractere") : QStringLiteral("caracteres"))
                            .arg(text)};
        return {text, {}};
    default:
        return {{}, QStringLiteral("Coluna não editável: %1").arg(column)};
    }
}

bool SettlementGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The editable test is repeated from flags() because setData() can be called without going
    // through an editor.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !m_fields.at(index.column()).editable)
        return false;
    const QString column = m_fields.at(index.column()).name;
    const Parsed parsed = parseCell(m_table, column, value.toString());
    if (!parsed.refusal.isEmpty()) {
        if (recusado)
            recusado(parsed.refusal);
        return false;
    }
    SharedQuery &q = query();
    QStringList where;
    // The new value comes first because its placeholder, in the set clause, precedes those of the
    // key.
    QVariantList values{parsed.value};
    for (const QString &k : m_key) {
        where << QStringLiteral("%1 = ?").arg(k);
        // Key values come from the query's row as loaded, so they must be read before the query is
        // reopened below.
        values << q.value(index.row(), q.fieldIndex(k));
    }
    // The table and column names are the grid's own, never typed.
    const QString sql = QStringLiteral("update %1 set %2 = ? where %3").arg(m_table, column, where.join(QStringLiteral(" and ")));
    const int row = index.row();
    try {
        Statement(q.connection(), sql).exec(values);
        // The reopen fetches what the table now holds; the cursor then returns to the same row
        // position, and the model reloads last so that it shows the fresh rows.
        q.open();
        q.moveTo(row);
        reload();
    } catch (const DbError &error) {
        if (recusado)
            recusado(error.message());
        return false;
    }
    return true;
}

QWidget *SettlementGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto *grid = qobject_cast<const SettlementGrid *>(index.model());
    // The limit applies only to a line editor directly over a SettlementGrid; in other cases the
    // length is still checked by parseCell() when the edit is stored.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && grid) {
        const ColumnDef *def = settlementColumn(grid->table(), grid->field(index.column()).name);
        if (def && def->type == ColumnType::Varchar && def->size > 0)
            line->setMaxLength(def->size);
    }
    return editor;
}

} // namespace repquib
