/*
 * Writes clients into a sales person's update file and reads them back from its lines. One
 * description of the record's columns serves both directions: writing takes the values from a
 * query on CLIENTE, reading returns them placed by the table's columns. Long texts travel apart
 * from the record, as memo runs written right after its line. Writing makes two passes, first the
 * clients selected for the file and then those its orders need, with a set of codes keeping a
 * client from going twice.
 */
#include "exchange/remote_update/client_records.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/remote_update/order_records.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_publication.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace repquib {

namespace {

const QByteArray kClientRecord = "001";
// The masks of a CNPJ and a CPF left blank, and their all-zero forms: plain ASCII.
const QByteArray kBlankCnpjBytes = "  .   .   /    -  ";
// Each mask exists as bytes and as text because a line can be read either way, and readClientRow
// compares it in the form it was read in.
const QByteArray kBlankCpfBytes = "   .   .   -  ";
const QByteArray kZeroCnpjBytes = "00.000.000/0000-00";
const QByteArray kZeroCpfBytes = "000.000.000-00";
const QString kBlankCnpj = QString::fromLatin1(kBlankCnpjBytes);
const QString kBlankCpf = QString::fromLatin1(kBlankCpfBytes);
const QString kZeroCnpj = QString::fromLatin1(kZeroCnpjBytes);
const QString kZeroCpf = QString::fromLatin1(kZeroCpfBytes);

UpdateColumn clientText(const char *column)
{
    return {column, UpdateValueKind::Text, ".."};
}

UpdateColumn clientNumber(const char *column)
{
    return {column, UpdateValueKind::Integer, "0"};
}

// Names the record's columns as CLIENTE has them, in mixed case, since they are looked up without
// regard to case. Codigo alone is given no third value; texts share "..", numbers "0", and the
// date has its own.
UpdateRecordKind makeClientRecordKind()
{
    return {kClientRecord,
            {
                {"Codigo", UpdateValueKind::Integer, nullptr},
                clientText("Nome"),
                clientText("NomeFan"),
                {"DataCadastro", UpdateValueKind::Date, "01/01/1900"},
                clientText("Ie"),
                clientText("Cgc"),
                clientText("Contato"),
                clientText("Rua"),
                clientText("Bairro"),
                clientText("Cidade"),
                clientText("Uf"),
                clientText("Cep"),
                clientText("Telefone"),
                clientText("Fax"),
                clientText("Email"),
                clientText("RuaCob"),
                clientText("BairroCob"),
                clientText("CidadeCob"),
                clientText("UfCob"),
                clientText("CepCob"),
                clientText("TelefoneCob"),
                clientText("FaxCob"),
                clientText("CgcCob"),
                clientText("IeCob"),
                clientText("RuaEnt"),
                clientText("CidadeEnt"),
                clientText("BairroEnt"),
                clientText("UfEnt"),
                clientText("CepEnt"),
                clientText("CgcEnt"),
                clientText("IeEnt"),
                clientNumber("CodigoTransportadora"),
                clientNumber("CodigoRegiao"),
                clientText("ContatoCompra"),
                clientText("TelefoneConCompra"),
                clientText("FaxConCompra"),
                clientText("ContatoFinanceiro"),
                clientText("TelefoneConFinanceiro"),
                clientText("FaxConFinanceiro"),
                clientNumber("Situacao"),
                clientNumber("Selecionado"),
                clientNumber("CodVen"),
                clientNumber("CodGru"),
                clientText("EmailConFinanceiro"),
                clientText("EmailConCompra"),
                clientText("Suframa"),
                clientText("Site"),
                clientNumber("SitIpi"),
                clientNumber("SitEmail"),
                clientNumber("TipPed"),
                clientText("Numero"),
                clientText("NumeroCob"),
                clientText("NumeroEnt"),
                clientText("Complemento"),
                clientText("ComplementoCob"),
                clientText("ComplementoEnt"),
            }};
}

// The runs this system writes, in file order.
const std::vector<ClientMemoRun> &writtenClientMemoRuns()
{
    // Has to agree with clientMemoRuns, which lists these same codes and columns for reading.
    static const std::vector<ClientMemoRun> runs{
        {"LCO", "ReferenciaComercial"}, {"LRE", "ReferenciaRepresentante"}, {"LOB", "Observacao"}};
    return runs;
}

const TableDef &clientTable()
{
    static const TableDef &table = schemaTable(QStringLiteral("CLIENTE"));
    return table;
}

// The place of a column among those of CLIENTE.
std::size_t clientColumnPlace(const char *column)
{
    const TableDef &table = clientTable();
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].name.compare(QLatin1StringView(column), Qt::CaseInsensitive) == 0)
            return i;
    }
    // Throwing here means a place returned is a real index, so callers use it on a row's values
    // without a check.
    throw DbError(QStringLiteral("CLIENTE: coluna %1 não existe").arg(QString::fromLatin1(column)));
}

// The memo columns of a client the file carries as runs.
QStringList writtenMemoColumns()
{
    QStringList columns;
    for (const ClientMemoRun &run : writtenClientMemoRuns())
        columns << QString::fromLatin1(run.column);
    return columns;
}

// Writes the client on the query's current row: its "001" line and its memo runs, with a line for
// the file's list of changed texts when it carries any of them changed. False when its record
// cannot be built.
bool writeClient(SalesPersonFile &file, const SharedQuery &clients)
{
    file.progress(QString(), clients.asString(QStringLiteral("Cgc")));
    const UpdateRowReader valueOf = [&clients](const QString &column) { return clients.value(column); };
    // The record is built before anything is written, so a client that fails leaves no memo runs
    // in the file without their "001" line.
    const std::optional<QByteArray> line = writeUpdateRecord(clientRecordKind(), valueOf);
    if (!line)
        return false;
    file.file.writeLine(*line);
    for (const ClientMemoRun &run : writtenClientMemoRuns())
        file.file.writeMemoRun(run.code, clients.asString(QString::fromLatin1(run.column)));
    // The memo columns are not part of the record's description, so they are passed by name for
    // their texts to be checked too.
    if (const QStringList changed = changedUpdateTexts(clientRecordKind(), valueOf, writtenMemoColumns()); !changed.isEmpty())
        file.changedTexts << changedUpdateTextsLine(QStringLiteral("CLIENTE %1 - %2")
                                                        .arg(clients.asString(QStringLiteral("Codigo")),
                                                             clients.asString(QStringLiteral("Nome")).trimmed()),
                                                    changed);
    return true;
}

} // namespace

const UpdateRecordKind &clientRecordKind()
{
    // Built once and kept for the life of the program, so the reference handed out stays good.
    static const UpdateRecordKind kind = makeClientRecordKind();
    return kind;
}

// A run without a column is still listed, so its code is known; clientMemoPlace answers -1 for it.
const std::vector<ClientMemoRun> &clientMemoRuns()
{
    // Other writers may send the partner and bank references; this table keeps neither.
    static const std::vector<ClientMemoRun> runs{{"LRS", nullptr},
                                                 {"LRB", nullptr},
                                                 {"LCO", "ReferenciaComercial"},
                                                 {"LRE", "ReferenciaRepresentante"},
                                                 {"LOB", "Observacao"}};
    return runs;
}

// Only a mask left wholly blank is replaced: "   .   .   -  " becomes "000.000.000-00". The match
// is exact, blanks included, so a number filled in part comes back as it was.
QString receivedClientTaxNumber(const QString &field)
{
    if (field == kBlankCnpj)
        return kZeroCnpj;
    if (field == kBlankCpf)
        return kZeroCpf;
    return field;
}

void GravaClientesTexto(SalesPersonFile &file)
{
    file.progress(QStringLiteral("Clientes"), QString());
    SharedQuery clients(QStringLiteral("QCliAtualizacao"), file.dm.DalmorQuib);
    // Situations 1 and 3 are left out, and so is a client with a null Situacao, since a comparison
    // with null is not true in SQL. The condition on CodVen and its parameter depend on the same
    // test and must change together.
    QStringList sql{QStringLiteral("select * from CLIENTE"), QStringLiteral("where Situacao <> 1 and Situacao <> 3")};
    if (!file.allClients)
        sql << QStringLiteral("and CodVen = :CodVen");
    clients.setSql(sql);
    if (!file.allClients)
        clients.setParam(QStringLiteral("CodVen"), file.salesPersonCode);
    clients.open();
    // Takes only the codes of clients really written. One whose record could not be built stays
    // out and is tried again below if an order of the file needs it.
    QSet<int> written;
    for (bool more = clients.first(); more; more = clients.next()) {
        if (writeClient(file, clients))
            written.insert(clients.asInteger(QStringLiteral("Codigo")));
    }

    // The receiving computer stores each order under its client's code and has no other way to
    // that client: the client of every order the file carries goes with it, whoever's client it
    // is and whatever its situation.
    SharedQuery orderClients(QStringLiteral("QCliPedAtualizacao"), file.dm.DalmorQuib);
    selectFileOrders(orderClients, file, QStringLiteral("select distinct CodigoCliente from CAPPED"));
    orderClients.open();
    // One query serves the whole loop, with its Codigo set before each opening.
    SharedQuery client(QStringLiteral("QCliDoPedidoAtualizacao"), file.dm.DalmorQuib,
                       {QStringLiteral("select * from CLIENTE where Codigo = :Codigo")});
    for (bool more = orderClients.first(); more; more = orderClients.next()) {
        const QVariant code = orderClients.value(QStringLiteral("CodigoCliente"));
        // An order without a client has nothing to send. The codes written in this pass need not
        // be added to the set, because the select gives each code once.
        if (code.isNull() || written.contains(code.toInt()))
            continue;
        client.setParam(QStringLiteral("Codigo"), code);
        client.open();
        // A code with no row in CLIENTE is passed over, and the loop goes on to the next one.
        if (client.first())
            writeClient(file, client);
    }
}

// Joins the record's columns to the table's own, once, as this is needed for each line read.
const UpdateRecordShape &clientRecordShape()
{
    static const UpdateRecordShape shape(clientRecordKind(), clientTable());
    return shape;
}

// Reads the line through the record's shape, then adjusts two values. A line that could not be
// read goes back with its error before either is touched.
UpdateRecordReading readClientRow(QByteArrayView line, UpdateTexts texts)
{
    UpdateRecordReading reading = clientRecordShape().readRow(line, texts);
    if (!reading.ok())
        return reading;
    // The values are placed by CLIENTE's columns and not by the order of the record's description.
    // This is a reference, so the assignments below change the reading itself.
    QVariant &cgc = reading.values[clientTaxNumberPlace()];
    if (texts == UpdateTexts::Strings) {
        cgc = receivedClientTaxNumber(cgc.toString());
    } else {
        // The number stays bytes in this mode, so the value keeps the same form as the other texts
        // of the reading.
        const QByteArray number = cgc.toByteArray();
        if (number == kBlankCnpjBytes)
            cgc = kZeroCnpjBytes;
        else if (number == kBlankCpfBytes)
            cgc = kZeroCpfBytes;
    }
    static const std::size_t selecionado = clientColumnPlace("Selecionado");
    // Whatever the line carried for Selecionado is replaced, so a client arrives unselected.
    reading.values[selecionado] = 0;
    return reading;
}

// Gives the place among CLIENTE's columns, or -1 for a run this table has no column for; callers
// must test for it before using it as an index.
int clientMemoPlace(const ClientMemoRun &run)
{
    return run.column ? static_cast<int>(clientColumnPlace(run.column)) : -1;
}

std::size_t clientCodePlace()
{
    // Looked up on the first call only, since searching the columns by name for each client would
    // repeat the same work.
    static const std::size_t place = clientColumnPlace("Codigo");
    return place;
}

std::size_t clientTaxNumberPlace()
{
    static const std::size_t place = clientColumnPlace("Cgc");
    return place;
}

} // namespace repquib
