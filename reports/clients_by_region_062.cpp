/*
 * Reads the active clients, of one region or of all, into card rows sorted by city and district.
 * The statement is built in clause order on the shared QCli: the fixed condition first, then the
 * optional region, then the sorting.
 */
#include "reports/clients_by_region_062.h"

#include "data/dmtab.h"
#include "reports/client_columns.h"
#include "reports/query_rows.h"

namespace repquib {

namespace {

// One list feeds both the select and the fields of dataSet, so a column added here reaches both.
const QStringList kRegionColumns{QStringLiteral("CODIGO"),  QStringLiteral("NOME"),     QStringLiteral("NOMEFAN"),
                           QStringLiteral("CONTATO"), QStringLiteral("RUA"),      QStringLiteral("BAIRRO"),
                           QStringLiteral("CIDADE"),  QStringLiteral("UF"),       QStringLiteral("CEP"),
                           QStringLiteral("TELEFONE"), QStringLiteral("FAX"),     QStringLiteral("EMAIL"),
                           QStringLiteral("SITUACAO"), QStringLiteral("CODIGOREGIAO"), QStringLiteral("NUMERO"),
                           QStringLiteral("COMPLEMENTO")};

} // namespace

ReportRows ClientsByRegionReport::dataSet()
{
    return ReportRows(QStringLiteral("frxDBDatasetCli"), clientFields(kRegionColumns));
}

void ClientsByRegionReport::build(TDMTab &dm, int CodRegFil, ReportRows &rows, const RunProgress &progress)
{
    rows.clear();
    SharedQuery &clients = dm.QCli;
    clients.clearFilter();
    clients.setSql({QStringLiteral("select ") + kRegionColumns.join(QStringLiteral(", ")) + QStringLiteral(" from Cliente"),
                    QStringLiteral(" where SITUACAO = 0")});
    // The region's parameter is bound only together with its clause; with 0 neither is added. The
    // where already exists, hence "AND".
    if (CodRegFil != 0) {
        clients.addSql(QStringLiteral(" AND CODIGOREGIAO = :CodRegFil"));
        clients.setParam(QStringLiteral("CodRegFil"), CodRegFil);
    }
    clients.addSql(QStringLiteral(" order by CIDADE, BAIRRO"));
    clients.open();
    appendQueryRows(rows, clients, progress);
}

} // namespace repquib
