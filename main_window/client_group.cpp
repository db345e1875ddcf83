/*
 * Loads the clients of one group from the database into a memory table and presents that table to
 * a grid. ClientGroup runs the statements and copies the rows; ClientGroupModel keeps no rows and
 * reads the table by reference, so the table must outlive the model. After a new load, reload()
 * has to be called, because nothing here tells the model that the rows changed. The group's
 * description goes through the shared query QGruCli, while the client rows go through a private
 * query.
 */
#include "main_window/client_group.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/empty_mark.h"

#include <QBrush>
#include <QFont>

#include <array>

namespace repquib {

namespace {

// The position in this array is the grid column, and the same name serves as lookup field and as
// header text. SITUACAO is left out on purpose: it is kept in the memory table just to decide the
// highlighting.
const std::array<const char *, 6> kShownFields = {"Codigo", "Nome", "CNPJ", "TELEFONE", "CIDADE", "EMAIL"};

std::vector<FieldDef> cliGruFields()
{
    return {{QStringLiteral("Codigo"), FieldType::Integer},    {QStringLiteral("Nome"), FieldType::Text, 90},
            {QStringLiteral("CNPJ"), FieldType::Text, 18},     {QStringLiteral("TELEFONE"), FieldType::Text, 15},
            {QStringLiteral("CIDADE"), FieldType::Text, 60},   {QStringLiteral("EMAIL"), FieldType::Text, 100},
            {QStringLiteral("SITUACAO"), FieldType::Integer}};
}

} // namespace

ClientGroup::ClientGroup(TDMTab &dm)
    : m_dm(dm),
      m_cli(QStringLiteral("QCli"), dm.DalmorQuib,
            {QStringLiteral("SELECT *  FROM CLIENTE"), QStringLiteral("where SITUACAO <> 1 and SITUACAO <> 3"),
             QStringLiteral(" order by NOME")}),
      m_cliGru(QStringLiteral("TCliGru"), cliGruFields())
{
}

// Replaces the statement of m_cli, as MostraGrupoCliente does, but leaves the memory table alone,
// so a group already shown stays in the grid.
QString ClientGroup::groupCodeOfClient(int client)
{
    m_cli.setSql({QStringLiteral("SELECT * FROM CLIENTE"), QStringLiteral(" where CODIGO = :CODIGO")});
    m_cli.setParam(QStringLiteral("CODIGO"), client);
    m_cli.open();
    const QVariant code = m_cli.value(QStringLiteral("CODGRU")); // throws with no row
    // A null is tested first because toInt() would turn it into 0, and the text "0" would pass as
    // a group code.
    return code.isNull() ? QString() : QString::number(code.toInt());
}

QString ClientGroup::MostraGrupoCliente(const QString &groupCode)
{
    bool ok = false;
    const int code = groupCode.trimmed().toInt(&ok);
    // Checked before any query or table is touched, so a bad code leaves the previous group
    // loaded. " 12 " gives 12, while the empty text that groupCodeOfClient returns for a client
    // with no group ends here as an error.
    if (!ok)
        throw DbError(QStringLiteral("Código de grupo inválido: \"%1\"").arg(groupCode));

    SharedQuery &groups = m_dm.QGruCli;
    groups.setSql({QStringLiteral("select * from GruCli"), QStringLiteral(" where CODIGO = :CODIGO")});
    groups.setParam(QStringLiteral("CODIGO"), code);
    groups.open();
    // A group missing from GruCli is no failure: the heading stops after the colon and the clients
    // carrying that code are still loaded.
    const QString heading =
        QStringLiteral("GRUPO: ") + (groups.hasCurrentRow() ? groups.asString(QStringLiteral("DESCRICAO")) : QString());

    // The old rows are dropped before the client query runs, so a failure there cannot leave one
    // group's clients under another group's heading.
    m_cliGru.close();
    m_cliGru.clear();
    m_cliGru.open();
    // By code, as the memory table's index keeps them; only the columns the grid shows.
    m_cli.setSql({QStringLiteral("SELECT CODIGO, NOME, CGC, TELEFONE, CIDADE, EMAIL, SITUACAO FROM CLIENTE"),
                  QStringLiteral(" where CODGRU = :CODGRU"),
                  QStringLiteral(" order by CODIGO")});
    m_cli.setParam(QStringLiteral("CODGRU"), code);
    m_cli.open();
    for (bool more = m_cli.first(); more; more = m_cli.next()) {
        // The names on the left belong to the memory table, those on the right to CLIENTE; they
        // differ for CNPJ, which is filled from CGC.
        m_cliGru.append({{QStringLiteral("CODIGO"), m_cli.value(QStringLiteral("CODIGO"))},
                         {QStringLiteral("NOME"), m_cli.asString(QStringLiteral("NOME"))},
                         {QStringLiteral("CNPJ"), m_cli.asString(QStringLiteral("CGC"))},
                         {QStringLiteral("TELEFONE"), m_cli.asString(QStringLiteral("TELEFONE"))},
                         {QStringLiteral("CIDADE"), m_cli.asString(QStringLiteral("CIDADE"))},
                         {QStringLiteral("EMAIL"), m_cli.asString(QStringLiteral("EMAIL"))},
                         {QStringLiteral("SITUACAO"), m_cli.value(QStringLiteral("SITUACAO"))}});
    }
    return heading;
}

ClientGroupModel::ClientGroupModel(const MemDataSet &clients, QObject *parent)
    : QAbstractTableModel(parent), m_clients(clients)
{
}

void ClientGroupModel::reload()
{
    // The rows have already changed by now, so the reset encloses no work. It makes attached views
    // drop their indexes and ask for the row count again.
    beginResetModel();
    endResetModel();
}

int ClientGroupModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 under a valid parent. A memory table that is not open
    // also counts as empty.
    return parent.isValid() || !m_clients.isActive() ? 0 : m_clients.recordCount();
}

int ClientGroupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kShownFields.size());
}

bool ClientGroupModel::highlighted(int row) const
{
    // A null SITUACAO converts to 0 and is not highlighted; 1, 2 and 3 are.
    return m_clients.value(row, QStringLiteral("SITUACAO")).toInt() != 0;
}

QVariant ClientGroupModel::data(const QModelIndex &index, int role) const
{
    // Checking against rowCount() also rejects an index kept from a larger load or from before the
    // table was closed.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(SharedQuery::textOf(m_clients.value(
                                                 index.row(), QString::fromLatin1(kShownFields.at(static_cast<std::size_t>(index.column())))))
                             .trimmed());
    case Qt::ForegroundRole:
        return highlighted(index.row()) ? QVariant(QBrush(Qt::red)) : QVariant();
    case Qt::FontRole:
        if (highlighted(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant ClientGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromLatin1(kShownFields.at(static_cast<std::size_t>(section)));
    // Vertical headers and the other roles take Qt's defaults, which number the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace repquib
