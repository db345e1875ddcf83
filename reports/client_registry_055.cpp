/*
 * Lists clients by situation, segment and sales person, either as cards or as a workbook sheet.
 * Both paths start alike: segmentClients reads the codes linked to the segment,
 * marcaClientesSegmento writes the marks from them, and the client query is then opened with the
 * same ClientConditions and filtered in memory by those codes. The cards narrow by sales person
 * and the workbook does not, which is what bySalesPerson carries. The queries in TDMTab are
 * shared, so a filter set on QCli stays there until the next run clears it.
 */
#include "reports/client_registry_055.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"
#include "reports/client_columns.h"
#include "reports/query_rows.h"

#include <QVariantMap>

namespace repquib {

namespace {

// The run's conditions on CLIENTE: the situation of Sit and, where the run narrows by
// it, the sales person; every value bound.
struct ClientConditions {
    QStringList terms;
    QVariantMap values;

    ClientConditions(const ClientRegistryChoice &choice, bool bySalesPerson)
    {
        // Sit counts from 1 while SITUACAO counts from 0, so item 3 binds 2. Item 0 and values out
        // of range add no term, which lists every situation.
        if (choice.Sit >= 1 && choice.Sit <= 4) {
            terms << QStringLiteral("SITUACAO = :Situacao");
            values.insert(QStringLiteral("Situacao"), choice.Sit - 1);
        }
        if (bySalesPerson && choice.CodVenFil != 0) {
            terms << QStringLiteral("CODVEN = :CodVen");
            values.insert(QStringLiteral("CodVen"), choice.CodVenFil);
        }
    }

    // Appends the conditions, the first after keyword, and binds their values.
    void applyTo(SharedQuery &query, const QString &keyword = QStringLiteral("where")) const
    {
        // Sit 1 with sales person 7 gives "where SITUACAO = :Situacao and CODVEN = :CodVen", bound
        // to 0 and 7. With no terms nothing is appended and values is empty as well, so no
        // parameter is set that the SQL lacks.
        if (!terms.isEmpty())
            query.addSql(keyword + QLatin1Char(' ') + terms.join(QStringLiteral(" and ")));
        for (auto it = values.begin(); it != values.end(); ++it)
            query.setParam(it.key(), it.value());
    }
};

// Narrows the client list to the segment's clients when one is chosen.
void narrowToSegment(SharedQuery &clients, const ClientRegistryChoice &choice, const QSet<int> &linked)
{
    // This tests whether a segment is present, not its number, so code 0 would count as chosen. A
    // chosen segment without links lets no client through.
    if (!choice.CodSeg)
        return;
    const FieldRef code(QStringLiteral("CODIGO"));
    // The set and the field are captured by value because the filter stays on the query after this
    // function has returned.
    clients.setFilter([linked, code](const RowView &row) {
        const QVariant value = row.value(code);
        return !value.isNull() && linked.contains(value.toInt());
    });
}

// Indexed by Sit - 1. Each text ends in a dash because situacao appends the segment's label to it.
const QString kSituacoes[] = {QStringLiteral("SOMENTE OS ATIVADOS - "), QStringLiteral("SOMENTE OS DESATIVADOS - "),
                              QStringLiteral("SOMENTE OS BLOQUEADOS - "), QStringLiteral("SOMENTE OS EM POTENCIAL - ")};

// Serves both as the select list of listaClientes and as the field list of cardRows, so the two
// stay in step.
const QStringList kCardColumns{QStringLiteral("CODIGO"),   QStringLiteral("NOME"),     QStringLiteral("NOMEFAN"),
                               QStringLiteral("DATACADASTRO"), QStringLiteral("IE"),   QStringLiteral("CGC"),
                               QStringLiteral("CONTATO"),  QStringLiteral("RUA"),      QStringLiteral("BAIRRO"),
                               QStringLiteral("CIDADE"),   QStringLiteral("UF"),       QStringLiteral("CEP"),
                               QStringLiteral("TELEFONE"), QStringLiteral("FAX"),      QStringLiteral("EMAIL"),
                               QStringLiteral("SITUACAO"), QStringLiteral("SELECIONADO")};

} // namespace

ReportRows ClientRegistryReport::cardRows()
{
    return ReportRows(QStringLiteral("frxDBDatasetCli"), clientFields(kCardColumns));
}

QSet<int> ClientRegistryReport::segmentClients(TDMTab &dm, const ClientRegistryChoice &choice)
{
    QSet<int> linked;
    if (!choice.CodSeg)
        return linked;
    SharedQuery &links = dm.QSegCli;
    links.clearFilter();
    links.setSql({QStringLiteral("select CODCLI from SegCli"), QStringLiteral(" WHERE CODSEG = :CodSeg")});
    links.setParam(QStringLiteral("CodSeg"), *choice.CodSeg);
    links.open();
    const int column = links.fieldIndex(QStringLiteral("CODCLI"));
    // The set folds repeated links of one client into a single code.
    for (int row = 0; row < links.recordCount(); ++row)
        linked.insert(links.value(row, column).toInt());
    links.close();
    return linked;
}

void ClientRegistryReport::marcaClientesSegmento(TDMTab &dm, const ClientRegistryChoice &choice, const QSet<int> &linked,
                                                 bool bySalesPerson)
{
    if (!choice.CodSeg)
        return;
    const ClientConditions conditions(choice, bySalesPerson);
    SharedQuery &q = dm.QServ;
    FbTransaction transaction(dm.DalmorQuib);
    // First every client that meets the conditions is set to 0, then the linked ones are set to 1,
    // so marks left from another segment do not survive among them. Clients outside the conditions
    // keep their marks.
    q.setSql(QStringLiteral("update  Cliente set  SELECIONADO=0"));
    conditions.applyTo(q);
    q.execSql();
    q.setSql(QStringLiteral("update  Cliente set  SELECIONADO=1 Where CODIGO=:CODIGO"));
    // This statement already has its where, so the conditions are joined with "and": a linked
    // client of another situation is not marked. Their values are bound once, and the loop changes
    // CODIGO alone.
    conditions.applyTo(q, QStringLiteral("and"));
    for (const int code : linked) {
        q.setParam(QStringLiteral("CODIGO"), code);
        q.execSql();
    }
    transaction.commit();
}

void ClientRegistryReport::build(TDMTab &dm, const ClientRegistryChoice &choice, ReportRows &rows, const RunProgress &progress)
{
    dm.QCli.clearFilter();
    const QSet<int> linked = segmentClients(dm, choice);
    // The marks are written before the list is read, because the list selects SELECIONADO too.
    marcaClientesSegmento(dm, choice, linked, true);
    listaClientes(dm, choice, linked, rows, progress);
}

void ClientRegistryReport::listaClientes(TDMTab &dm, const ClientRegistryChoice &choice, const QSet<int> &linked,
                                         ReportRows &rows, const RunProgress &progress)
{
    rows.clear();
    SharedQuery &clients = dm.QCli;
    clients.clearFilter();
    clients.setSql(QStringLiteral("select ") + kCardColumns.join(QStringLiteral(", ")) + QStringLiteral(" from Cliente"));
    ClientConditions(choice, true).applyTo(clients);
    clients.open();
    narrowToSegment(clients, choice, linked);
    appendQueryRows(rows, clients, progress);
}

QString ClientRegistryReport::situacao(const ClientRegistryChoice &choice)
{
    if (choice.Sit < 1 || choice.Sit > 4)
        return QStringLiteral("TODOS");
    return kSituacoes[choice.Sit - 1] + choice.Segmento;
}

QString ClientRegistryReport::nomVen(const ClientRegistryChoice &choice)
{
    return choice.CodVenFil != 0 ? choice.FVen : QStringLiteral("TODOS");
}

WorkbookSheet ClientRegistryReport::buildSheet(TDMTab &dm, const ClientRegistryChoice &choice, ReportRows &rows,
                                               const RunProgress &progress)
{
    dm.QCli.clearFilter();
    const QSet<int> linked = segmentClients(dm, choice);
    // The workbook ignores the sales person, so the marks leave it out here just as the client
    // query does below.
    marcaClientesSegmento(dm, choice, linked, false);

    // One column per segment after the client's own.
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("Clientes");
    sheet.title = QStringLiteral("RELAÇÃO DE CLIENTES");
    sheet.titleRow = 1;
    sheet.headingRow = 2;
    sheet.firstDataRow = 4;
    sheet.columns = clientRegistryColumns();
    // Taken before the segments are added: the heading of segment s is at clientColumns + s in
    // sheet.columns.
    const std::size_t clientColumns = sheet.columns.size();
    std::vector<FieldDef> segmentFields;
    std::vector<int> segmentCodes;
    {
        Statement segments(dm.DalmorQuibTransFB, QStringLiteral("select CODIGO, DESCRICAO from SEGMENTO"));
        segments.exec();
        while (segments.next()) {
            const int code = segments.value(0).toInt();
            // Named by code and not by description, so two segments with the same description
            // still get separate fields, such as Segmento4 and Segmento9.
            const QString field = QStringLiteral("Segmento%1").arg(code);
            segmentCodes.push_back(code);
            segmentFields.push_back(FieldDef{field, FieldType::Text, 40});
            sheet.columns.push_back({SharedQuery::textOf(segments.value(1)), field});
        }
    }
    rows = clientSheetRows(clientRegistryColumns(), segmentFields);

    // The segments of every client, by code.
    QHash<int, QSet<int>> segmentsOf;
    {
        Statement links(dm.DalmorQuibTransFB, QStringLiteral("select CODCLI, CODSEG from SEGCLI"));
        links.exec();
        while (links.next())
            segmentsOf[links.value(0).toInt()].insert(links.value(1).toInt());
    }

    SharedQuery &clients = dm.QCli;
    clients.setSql(QStringLiteral("select ") + clientSheetColumns(rows).join(QStringLiteral(", ")) + QStringLiteral(" from Cliente"));
    ClientConditions(choice, false).applyTo(clients);
    clients.open();
    narrowToSegment(clients, choice, linked);

    const ClientNames names(dm);
    const ClientNameRules rules = clientRegistryNameRules();
    const int codeColumn = clients.fieldIndex(QStringLiteral("CODIGO"));
    // The segment fields are the last ones in rows, so their start is counted from the end: 44
    // fields with 5 segments put the first at 39.
    const int firstSegment = static_cast<int>(rows.fields().size() - segmentFields.size());
    for (int row = 0; row < clients.recordCount(); ++row) {
        const int code = clients.value(row, codeColumn).toInt();
        if (progress)
            progress(code);
        appendClientRow(rows, clients, row, names, rules);
        // A client without links gets an empty set here, and its segment cells are left unset.
        const QSet<int> own = segmentsOf.value(code);
        for (std::size_t s = 0; s < segmentCodes.size(); ++s) {
            if (own.contains(segmentCodes[s]))
                rows.setValue(rows.rowCount() - 1, firstSegment + static_cast<int>(s), sheet.columns[clientColumns + s].heading);
        }
    }
    // Leaves the shared query on its first row rather than wherever the run ended.
    clients.first();
    return sheet;
}

} // namespace repquib
