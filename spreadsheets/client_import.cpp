/*
 * Turns the rows of a client sheet into CLIENTE records, one transaction per row. A column map
 * says which sheet column feeds each of the numbered fields; ClientSheetImport reads a row through
 * it, asks ClientImportStore whether the client is already held, and stores it if not. prepare has
 * to run before the first importLine, since it fills the billing and delivery columns left open in
 * the map. A row that is refused or fails yields lines for the list and leaves the following rows
 * unaffected.
 */
#include "spreadsheets/client_import.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"
#include "orders/numbered_insert.h"
#include "platform/spreadsheet_reader.h"
#include "platform/windows1252.h"
#include "registrations/client_codes.h"
#include "registrations/client_origin.h"

namespace repquib {

namespace {

// Fills the CLIENTE columns for which the sheet has no field.
const QString kOwnText = QStringLiteral(".");

// The numbers are also the values of ClientLineField: readClientCells casts a number to a field
// and clientTooLongLines casts a field back to a number. Renumbering an entry here alone would put
// its cells into another field.
const std::vector<ColumnMapField> &clientMapFields()
{
    static const std::vector<ColumnMapField> fields{
        {1, QStringLiteral("Nome Cliente")},
        {2, QStringLiteral("Nome Fantasia")},
        {3, QStringLiteral("Ie")},
        {4, QStringLiteral("C.N.P.J")},
        {5, QStringLiteral("Contato")},
        {6, QStringLiteral("Enderêço ")},
        {7, QStringLiteral("Numero ")},
        {8, QStringLiteral("Complemento ")},
        {9, QStringLiteral("Bairro")},
        {10, QStringLiteral("Cidade")},
        {11, QStringLiteral("Uf")},
        {12, QStringLiteral("Cep - Formato xxxxx-xxx")},
        {13, QStringLiteral("Telefone")},
        {14, QStringLiteral("CELULAR")},
        {15, QStringLiteral("Email")},
        {16, QStringLiteral("C.N.P.J Cob.")},
        {17, QStringLiteral("Ie Cob.")},
        {18, QStringLiteral("Enderêço Cob.")},
        {19, QStringLiteral("Numero Cob. ")},
        {20, QStringLiteral("Complemento Cob.")},
        {21, QStringLiteral("Bairro Cob.")},
        {22, QStringLiteral("Cidade Cob.")},
        {23, QStringLiteral("Uf Cob.")},
        {24, QStringLiteral("Cep Cob. - Formato xxxxx-xxx")},
        {25, QStringLiteral("C.N.P.J Ent.")},
        {26, QStringLiteral("Ie Ent.")},
        {27, QStringLiteral("Enderêço Ent.")},
        {28, QStringLiteral("Numero Ent. ")},
        {29, QStringLiteral("Complemento Ent.")},
        {30, QStringLiteral("Bairro Ent.")},
        {31, QStringLiteral("Cidade Ent.")},
        {32, QStringLiteral("Uf Ent.")},
        {33, QStringLiteral("Cep Ent. - Formato xxxxx-xxx")},
        {34, QStringLiteral("Cod.Vendedor")},
        {35, QStringLiteral("Cod.Regiao")},
        {36, QStringLiteral("Suframa")}};
    return fields;
}

// The CLIENTE column that stores each text field of a line.
const std::vector<std::pair<ClientLineField, const char *>> &clientFieldColumns()
{
    using F = ClientLineField;
    // The sales person and region codes (entries 34 and 35) are absent because insertClientWithin
    // stores them from codVen and codReg, not from the texts. The mobile number goes to the column
    // FAX.
    static const std::vector<std::pair<ClientLineField, const char *>> columns{
        {F::Nome, "NOME"}, {F::NomFan, "NOMEFAN"}, {F::Ie, "IE"}, {F::Cnpj, "CGC"}, {F::Contato, "CONTATO"},
        {F::Endereco, "RUA"}, {F::Numero, "NUMERO"}, {F::Complemento, "COMPLEMENTO"}, {F::Bairro, "BAIRRO"},
        {F::Cidade, "CIDADE"}, {F::Uf, "UF"}, {F::Cep, "CEP"}, {F::Telefone, "TELEFONE"}, {F::Celular, "FAX"},
        {F::Email, "EMAIL"}, {F::CnpjCob, "CGCCOB"}, {F::IeCob, "IECOB"}, {F::EnderecoCob, "RUACOB"},
        {F::NumeroCob, "NUMEROCOB"}, {F::ComplementoCob, "COMPLEMENTOCOB"}, {F::BairroCob, "BAIRROCOB"},
        {F::CidadeCob, "CIDADECOB"}, {F::UfCob, "UFCOB"}, {F::CepCob, "CEPCOB"}, {F::CnpjEnt, "CGCENT"},
        {F::IeEnt, "IEENT"}, {F::EnderecoEnt, "RUAENT"}, {F::NumeroEnt, "NUMEROENT"},
        {F::ComplementoEnt, "COMPLEMENTOENT"}, {F::BairroEnt, "BAIRROENT"}, {F::CidadeEnt, "CIDADEENT"},
        {F::UfEnt, "UFENT"}, {F::CepEnt, "CEPENT"}, {F::Suframa, "SUFRAMA"}};
    return columns;
}

} // namespace

QStringList clientTooLongLines(const ImportedClient &client, const SpreadsheetColumnMap &map, int sheetLine)
{
    QStringList lines;
    for (const auto &[field, column] : clientFieldColumns()) {
        const QString &text = client.text[field];
        const int width = columnWidth(QStringLiteral("CLIENTE"), QString::fromLatin1(column));
        // A width of 0 or less means no check for that column. With a width of 40, a text of 40
        // passes and one of 41 is listed; a client with several long texts gets one line for each.
        if (width > 0 && text.size() > width)
            lines << sheetTooLongText(sheetLine, map.column(static_cast<int>(field)), text, width)
                         + QStringLiteral(", CLIENTE NÃO IMPORTADO");
    }
    return lines;
}

SpreadsheetColumnMap clientColumnMap(TDMTab &dm)
{
    return SpreadsheetColumnMap(dm.DalmorQuib, {QStringLiteral("IMPCLIEXC"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QString()},
                                clientMapFields(), QStringLiteral("."));
}

void completeClientMap(SpreadsheetColumnMap &map)
{
    // Billing entries 16 to 24 and delivery entries 25 to 33 each take the column of
    // entry 4, 3, 6, 7, 8, 9, 10, 11, 12 in that order.
    static const int own[] = {4, 3, 6, 7, 8, 9, 10, 11, 12};
    // For example, with first = 25 and i = 2, entry 27 (delivery street) takes the column of
    // own[2], entry 6 (the client's street).
    for (const int first : {16, 25}) {
        // A copy taken before the writes, so the pointers find returns stay valid while setColumn
        // changes the map. The source entries 3 to 12 are not written here, so the copy is not
        // outdated for them.
        const std::vector<ColumnMapRow> rows = map.rows();
        const auto find = [&rows](int number) -> const ColumnMapRow * {
            for (const ColumnMapRow &row : rows) {
                if (row.number == number)
                    return &row;
            }
            return nullptr;
        };
        for (int i = 0; i < 9; ++i) {
            const ColumnMapRow *entry = find(first + i);
            const ColumnMapRow *source = find(own[i]);
            // Only a null column counts as open. A column set to 0 is a choice of the user and
            // stays, and an entry whose source is open too has nothing to take.
            if (!entry || !entry->column.isNull() || !source || source->column.isNull())
                continue;
            try {
                map.setColumn(entry->number, source->column);
            } catch (const DbError &) {
                // The entry stays without a column and reads as its fallback.
            }
        }
    }
    map.reload();
}

ClientCells readClientCells(const SpreadsheetColumnMap &map, const SpreadsheetGrid &grid, int row)
{
    ClientCells cells;
    for (int number = 1; number <= kClientFields; ++number)
        cells[static_cast<ClientLineField>(number)] = map.cell(grid, number, row);
    return cells;
}

ClientImportStore::ClientImportStore(TDMTab &dm) : m_dm(dm) {}

ClientImportStore::~ClientImportStore() = default;

int ClientImportStore::existingClient(const ImportedClient &client, bool byDocumentOnly)
{
    // A zero document cannot tell clients apart, so the name decides. With byDocumentOnly the zero
    // document is looked up like any other: once one client holds it, later lines with the same
    // document count as registered.
    const bool byName = !byDocumentOnly && client.zeroDocument();
    Statement lookup(m_dm.DalmorQuib, byName ? QStringLiteral("select first 1 CODIGO from CLIENTE where NOME = ?")
                                             : QStringLiteral("select first 1 CODIGO from CLIENTE where CGC = ?"));
    return lookup.scalar({byName ? client.text[ClientLineField::Nome] : client.text[ClientLineField::Cnpj]}).toInt();
}

std::pair<int, QString> ClientImportStore::clientThroughCodePage(const ImportedClient &client)
{
    // Read on the first call and kept for the run, so a sheet with many zero documents does not
    // read the whole table for each line. insertClientWithin adds the clients it stores.
    if (!m_names) {
        m_names.emplace();
        Statement clients(m_dm.DalmorQuib, QStringLiteral("select CODIGO, NOME from CLIENTE order by CODIGO"));
        clients.exec();
        while (clients.next())
            m_names->emplace_back(clients.value(0).toInt(), clients.value(1).toString().trimmed());
    }
    const QString name = client.text[ClientLineField::Nome].trimmed();
    const QString carried = throughWindows1252(name);
    for (const auto &[code, held] : std::as_const(*m_names)) {
        // Equal names are left to existingClient. The first test finds a line that lost
        // characters: held "CAFÉ Ω" becomes "CAFÉ ?", which is the line's name. The second finds
        // the reverse, a line "CAFÉ Ω" whose client is held as "CAFÉ ?".
        if (held != name && (throughWindows1252(held) == name || held == carried))
            return {code, held};
    }
    return {0, QString()};
}

FbConnection &ClientImportStore::connection()
{
    return m_dm.DalmorQuib;
}

int ClientImportStore::insertClientWithin(const ImportedClient &client, const QDate &registered)
{
    using F = ClientLineField;
    const ClientCells &t = client.text;
    // The insert names no columns, so these values must follow the column order of CLIENTE
    // exactly, after the code. Note that the delivery address has city before district, unlike the
    // main and billing addresses. A change to the table's columns needs the same change here.
    const QVariantList values{
        t[F::Nome], t[F::NomFan], registered, t[F::Ie], t[F::Cnpj], t[F::Contato], t[F::Endereco],
        t[F::Bairro], t[F::Cidade], t[F::Uf], t[F::Cep], t[F::Telefone], t[F::Celular], t[F::Email],
        t[F::EnderecoCob], t[F::BairroCob], t[F::CidadeCob], t[F::UfCob], t[F::CepCob], QString(), QString(),
        t[F::CnpjCob], t[F::IeCob], t[F::EnderecoEnt], t[F::CidadeEnt], t[F::BairroEnt], t[F::UfEnt], t[F::CepEnt],
        t[F::CnpjEnt], t[F::IeEnt], kOwnText, 0, client.codReg, t[F::Contato], kOwnText, kOwnText,
        kOwnText, kOwnText, kOwnText, kOwnText, kOwnText, 0, 0, client.codVen, 0, kOwnText,
        kOwnText, t[F::Suframa], kOwnText, 0, 0, 0, t[F::Numero], t[F::NumeroCob], t[F::NumeroEnt],
        t[F::Complemento], t[F::ComplementoCob], t[F::ComplementoEnt]};
    if (!m_insert) {
        // Starts with one marker for the code, which NumberedInsert supplies, then adds one per
        // value: 58 values give 59 markers.
        QString markers = QStringLiteral("?");
        for (qsizetype i = 0; i < values.size(); ++i)
            markers += QStringLiteral(", ?");
        m_insert = std::make_unique<NumberedInsert>(m_dm.DalmorQuib, QStringLiteral("CLIENTE"),
                                                    QStringLiteral("insert into CLIENTE values (%1)").arg(markers),
                                                    QStringLiteral("CODIGO"));
        m_insert->highest = [this] { return highestClientCode(m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB); };
    }
    const int code = m_insert->insert(values);
    // Uses the connection of the caller's transaction, so the mark and the new row are kept or
    // dropped together.
    markClientsMadeHere(m_dm.DalmorQuib, {code});
    // Keeps a loaded list in step, so a later line of the same sheet can match this client. A list
    // not yet loaded will read it from the table.
    if (m_names)
        m_names->emplace_back(code, t[F::Nome].trimmed());
    return code;
}

// The grid is held by reference and must outlive the import. It may still be filled after
// construction, as its rows are read only when asked for.
ClientSheetImport::ClientSheetImport(TDMTab &dm, const SpreadsheetGrid &grid, bool byDocumentOnly, QDate registered)
    : m_map(std::make_unique<SpreadsheetColumnMap>(clientColumnMap(dm))), m_store(dm), m_grid(grid),
      m_byDocumentOnly(byDocumentOnly), m_registered(registered)
{
}

ClientSheetImport::~ClientSheetImport() = default;

void ClientSheetImport::prepare()
{
    completeClientMap(*m_map);
}

int ClientSheetImport::rowCount() const
{
    return m_grid.rowCount();
}

QString ClientSheetImport::firstField(int row) const
{
    return m_map->cell(m_grid, 1, row);
}

QStringList ClientSheetImport::importLine(int row, const std::function<void(const QString &)> &caption)
{
    // The caption gets the document even when the line is then refused, so progress shows for each
    // row.
    const ClientLine line = readClientLine(readClientCells(*m_map, m_grid, row));
    if (caption)
        caption(line.document);
    if (!line.client)
        return {line.refusal};
    // The look-up and the insert of a line share one transaction.
    FbTransaction transaction(m_store.connection());
    // Leaving without a commit is enough here, since nothing has been written.
    if (m_store.existingClient(*line.client, m_byDocumentOnly) != 0) {
        ++m_skipped;
        return {};
    }
    // Reached only when the exact name was not found, and only where the name decides. The match
    // is listed as well as counted, so the user can check which client was meant.
    if (!m_byDocumentOnly && line.client->zeroDocument()) {
        if (const auto [code, held] = m_store.clientThroughCodePage(*line.client); code != 0) {
            ++m_skipped;
            return {clientHeldThroughCodePageLine(row + 1, code, held)};
        }
    }
    if (const QStringList tooLong = clientTooLongLines(*line.client, *m_map, row + 1); !tooLong.isEmpty())
        return tooLong;
    try {
        m_store.insertClientWithin(*line.client, m_registered);
        transaction.commit();
    } catch (const DbError &error) {
        // The transaction goes out of scope uncommitted, so only this client is lost. m_stored
        // grows only after a commit.
        return {clientNotStoredLine(row + 1, line.document, error.message())};
    }
    ++m_stored;
    return {};
}

QStringList ClientSheetImport::closingLines() const
{
    return {clientsAlreadyRegisteredLine(m_skipped)};
}

QString clientsAlreadyRegisteredLine(int count)
{
    return QStringLiteral("CLIENTES JÁ CADASTRADOS, NÃO IMPORTADOS: %1").arg(count);
}

QString clientHeldThroughCodePageLine(int sheetLine, int code, const QString &name)
{
    return QStringLiteral("CLIENTE DA LINHA %1 JÁ CADASTRADO: %2 - %3, DE MESMO NOME NA PÁGINA DE CÓDIGO DA PLANILHA")
        .arg(sheetLine)
        .arg(code)
        .arg(name);
}

QString clientNotStoredLine(int sheetLine, const QString &document, const QString &reason)
{
    // The document and the reason go in with a single arg call, so a "%3" inside the document is
    // not taken for the place of the reason.
    return QStringLiteral("CLIENTE DA LINHA %1 NÃO GRAVADO - %2 - %3").arg(sheetLine).arg(document, reason);
}

} // namespace repquib
