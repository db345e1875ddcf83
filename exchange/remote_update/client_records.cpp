#include "exchange/remote_update/client_records.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/client_insert.h"
#include "exchange/remote_update/client_replacement.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_publication.h"
#include "registrations/tax_ids.h"

namespace repquib {

namespace {

const QByteArray kClientRecord = "001";
const QString kBlankCnpj = QStringLiteral("  .   .   /    -  ");
const QString kBlankCpf = QStringLiteral("   .   .   -  ");
const QString kZeroCnpj = QStringLiteral("00.000.000/0000-00");
const QString kZeroCpf = QStringLiteral("000.000.000-00");

UpdateColumn clientText(const char *column)
{
    return {column, UpdateValueKind::Text, "..", WhenUnreadable::Empty};
}

UpdateColumn clientNumber(const char *column)
{
    return {column, UpdateValueKind::Integer, "0", WhenUnreadable::Zero};
}

UpdateRecordKind makeClientRecordKind()
{
    return {kClientRecord,
            {
                {"Codigo", UpdateValueKind::Integer, nullptr, WhenUnreadable::DropRecord},
                clientText("Nome"),
                clientText("NomeFan"),
                {"DataCadastro", UpdateValueKind::Date, "01/01/1900", WhenUnreadable::DropRecord},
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
    static const std::vector<ClientMemoRun> runs{
        {"LCO", "ReferenciaComercial"}, {"LRE", "ReferenciaRepresentante"}, {"LOB", "Observacao"}};
    return runs;
}

// Moves the cursor past the memo runs of the client whose "001" line it has just left, in the
// reader's order; returns each run's text by its column.
QVariantMap readClientMemoRuns(UpdateFileCursor &cursor)
{
    QVariantMap memos;
    for (const ClientMemoRun &run : clientMemoRuns()) {
        if (cursor.code() != run.code)
            continue;
        const QString text = cursor.readMemoRun(run.code);
        if (run.column)
            memos.insert(QString::fromLatin1(run.column), text);
    }
    return memos;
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
    throw DbError(QStringLiteral("CLIENTE: coluna %1 não existe").arg(QString::fromLatin1(column)));
}

} // namespace

const UpdateRecordKind &clientRecordKind()
{
    static const UpdateRecordKind kind = makeClientRecordKind();
    return kind;
}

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

QString receivedClientTaxNumber(const QString &field)
{
    if (field == kBlankCnpj)
        return kZeroCnpj;
    if (field == kBlankCpf)
        return kZeroCpf;
    return field;
}

bool receivedTaxNumberReplacesOthers(const QString &taxNumber)
{
    if (taxNumber.startsWith(QStringLiteral("  ")))
        return false;
    if (!ValidaCpf(taxNumber) && !ValidaCnpj(taxNumber))
        return false;
    // All zeros passes both checks; it marks a client without a number, not one client.
    for (const QChar c : taxNumber) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    }
    return false;
}

void GravaClientesTexto(SalesPersonFile &file)
{
    file.progress(QStringLiteral("Clientes"), QString());
    SharedQuery clients(QStringLiteral("QCliAtualizacao"), file.dm.DalmorQuib);
    QStringList sql{QStringLiteral("select * from CLIENTE"), QStringLiteral("where Situacao <> 1 and Situacao <> 3")};
    if (!file.allClients)
        sql << QStringLiteral("and CodVen = :CodVen");
    clients.setSql(sql);
    if (!file.allClients)
        clients.setParam(QStringLiteral("CodVen"), file.salesPersonCode);
    clients.open();
    const UpdateRowReader valueOf = [&clients](const QString &column) { return clients.value(column); };
    for (bool more = clients.first(); more; more = clients.next()) {
        file.progress(QString(), clients.asString(QStringLiteral("Cgc")));
        const std::optional<QByteArray> line = writeUpdateRecord(clientRecordKind(), valueOf);
        if (!line)
            continue;
        file.file.writeLine(*line);
        for (const ClientMemoRun &run : writtenClientMemoRuns())
            file.file.writeMemoRun(run.code, clients.asString(QString::fromLatin1(run.column)));
    }
}

ClientRecordImporter::ClientRecordImporter() = default;
ClientRecordImporter::~ClientRecordImporter() = default;

void ClientRecordImporter::startFile()
{
    m_clients.reset();
}

bool ClientRecordImporter::importRecord(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    const int line = cursor.lineNumber();
    const QByteArray code = cursor.code();
    std::optional<UpdateRecordValues> record = readUpdateRecordValues(clientRecordKind(), cursor.current());
    cursor.next();
    // The runs belong to this record whether or not it is stored.
    const QVariantMap memos = readClientMemoRuns(cursor);
    if (!record) {
        context.drop(line, code, QStringLiteral("código ou data de cadastro inválidos; cliente não atualizado"));
        return true;
    }

    static const int codigoField = updateColumnIndex(clientRecordKind(), u"Codigo");
    static const int cgcField = updateColumnIndex(clientRecordKind(), u"Cgc");
    UpdateRecordValues &values = *record;
    const int codigo = values[codigoField].toInt();
    const QString taxNumber = receivedClientTaxNumber(values[cgcField].toString());
    values[cgcField] = taxNumber;
    const TableDef &table = clientTable();
    if (const std::optional<OverlongText> overlong = overlongUpdateText(clientRecordKind(), table, values)) {
        context.drop(line, code,
                     QStringLiteral("cliente %1: %2").arg(codigo).arg(fieldWidthMessage(overlong->column, overlong->width)));
        return true;
    }
    std::vector<QVariant> row = updateRecordTableRow(clientRecordKind(), table, std::move(values));
    static const std::size_t selecionado = clientColumnPlace("Selecionado");
    row[selecionado] = 0;
    static const std::vector<std::size_t> memoPlaces = [] {
        std::vector<std::size_t> places;
        for (const ClientMemoRun &run : writtenClientMemoRuns())
            places.push_back(clientColumnPlace(run.column));
        return places;
    }();
    for (std::size_t i = 0; i < memoPlaces.size(); ++i)
        row[memoPlaces[i]] = memos.value(QString::fromLatin1(writtenClientMemoRuns()[i].column));

    context.progress(QStringLiteral("Cliente"), taxNumber);
    if (!m_clients)
        m_clients = std::make_unique<ClientReplacement>(context.dm.DalmorQuib);
    m_clients->removeReplaced(codigo, taxNumber, receivedTaxNumberReplacesOthers(taxNumber));
    insertClientValues(context.dm.QCli, row);
    m_clients->inserted(codigo, taxNumber);
    return true;
}

bool StrayMemoLineImporter::importRecord(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    context.drop(cursor.lineNumber(), cursor.code(), QStringLiteral("linha de texto sem o registro a que pertence"));
    cursor.next();
    return true;
}

} // namespace repquib
