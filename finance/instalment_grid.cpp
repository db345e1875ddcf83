/*
 * Shows the DEBCLI instalments of one order through the query QDebCli and writes an edited cell
 * straight back to the table. The order number set by mostraPedido is kept, so that atualiza can
 * run the same select again at any time. An edit is parsed from text, stored by an update on
 * REPRESENTADA and SEQ, and followed by a fresh select, so the grid shows what the table holds and
 * not what was typed.
 */
#include "finance/instalment_grid.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "finance/posting_panel.h"
#include "orders/money_text.h"

#include <QDate>
#include <QLineEdit>

namespace repquib {

namespace {

// The order must match kFields, which is indexed by these values: DataVencimento is 2 and
// kFields[2] is "DATAVENCIMENTO".
enum Column { Empty, Titulo, DataVencimento, Valor, Nf, Documento };

const char *const kFields[] = {"", "TITULO", "DATAVENCIMENTO", "VALOR", "NF", "DOCUMENTO"};

// One format both shows and parses the dates, so a text left as shown reads back as the same day.
const QString kGridDateFormat = QStringLiteral("dd/MM/yyyy");

std::vector<QueryModel::Column> gridColumns()
{
    std::vector<QueryModel::Column> columns;
    for (const char *field : kFields)
        columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field), {}, {}, Qt::AlignLeft | Qt::AlignVCenter});
    columns[Valor].alignment = Qt::AlignRight | Qt::AlignVCenter;
    return columns;
}

// Gives 0 when the schema does not know the column; createEditor takes that as no limit.
int columnSize(int column)
{
    const ColumnDef *def = schemaTable(QStringLiteral("DEBCLI")).column(QString::fromLatin1(kFields[column]));
    return def ? def->size : 0;
}

} // namespace

InstalmentGrid::InstalmentGrid(TDMTab &dm, QObject *parent) : QueryModel(dm.QDebCli, gridColumns(), parent), m_dm(dm) {}

void InstalmentGrid::mostraPedido(int pedido)
{
    m_pedido = pedido;
    atualiza();
}

void InstalmentGrid::atualiza()
{
    SharedQuery &debCli = query();
    debCli.close();
    debCli.setSql({QStringLiteral("select * from  DEBCLI   "), QStringLiteral("where NrPedido  = :Pedido"),
                   QStringLiteral("order by REPRESENTADA, SEQ")});
    debCli.setParam(QStringLiteral("Pedido"), m_pedido);
    debCli.open();
    debCli.first();
    reload();
}

Qt::ItemFlags InstalmentGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QueryModel::flags(index);
    if (index.isValid() && index.column() != Empty)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant InstalmentGrid::data(const QModelIndex &index, int role) const
{
    // Other roles, alignment among them, are left to the base model.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rowCount())
        return QueryModel::data(index, role);
    if (index.column() == Empty)
        return QString();
    // The field is found by name, because "select *" leaves its position to the table.
    const int field = query().fieldIndex(QString::fromLatin1(kFields[index.column()]));
    const QVariant value = query().value(index.row(), field);
    if (value.isNull())
        return QString();
    switch (index.column()) {
    case DataVencimento:
        return value.toDate().toString(kGridDateFormat);
    case Valor:
        return role == Qt::EditRole ? amountEditText(value.toDouble()) : panelAmountText(value.toDouble());
    default:
        return SharedQuery::textOf(value).trimmed();
    }
}

bool InstalmentGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == Empty || index.row() >= rowCount())
        return false;
    const QString text = value.toString().trimmed();
    QVariant stored;
    switch (index.column()) {
    case DataVencimento: {
        // A day that does not exist, such as 31/02/2024, or an empty text gives an invalid date
        // and is refused before the table is touched.
        const QDate date = QDate::fromString(text, kGridDateFormat);
        if (!date.isValid()) {
            if (recusado)
                recusado(QStringLiteral("Data Inválida"));
            return false;
        }
        stored = date;
        break;
    }
    case Valor: {
        // The thousands dots go first, so "1.234,50" is read as 1234.5.
        const std::optional<double> amount = readTypedNumber(withoutThousandsDots(text));
        if (!amount) {
            if (recusado)
                recusado(QStringLiteral("Valor inválido: %1").arg(text));
            return false;
        }
        stored = roundMoney(*amount);
        break;
    }
    default:
        // Cut here too, since a value can reach the model without passing through the delegate's
        // editor.
        stored = text.left(columnSize(index.column()));
        break;
    }
    SharedQuery &debCli = query();
    // The key is read from the edited row, not from the query's current record, and before
    // atualiza closes the query.
    const QVariant representada = debCli.value(index.row(), debCli.fieldIndex(QStringLiteral("REPRESENTADA")));
    const QVariant seq = debCli.value(index.row(), debCli.fieldIndex(QStringLiteral("SEQ")));
    try {
        // A column name cannot be an SQL parameter, so it is put into the text, taken from kFields
        // and not from what was typed.
        Statement(m_dm.DalmorQuib, QStringLiteral("update DEBCLI set %1 = ? where REPRESENTADA = ? and SEQ = ?")
                                       .arg(QString::fromLatin1(kFields[index.column()])))
            .exec({stored, representada, seq});
        // atualiza goes back to the first record. The rows are sorted by REPRESENTADA and SEQ,
        // which cannot be edited here, so the edit itself does not move the instalment and its row
        // number finds it again.
        const int row = index.row();
        atualiza();
        debCli.moveTo(row);
    } catch (const DbError &error) {
        if (recusado)
            recusado(error.message());
        return false;
    }
    return true;
}

QWidget *InstalmentGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Dates are handed over by data as text, for which Qt's default factory makes a line edit; an
    // editor of another kind is left as it is.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const int size = columnSize(index.column());
        if (size > 0)
            line->setMaxLength(size);
    }
    return editor;
}

} // namespace repquib
