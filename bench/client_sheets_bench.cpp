// Clients in and out of workbooks: the client import over 20,000 worksheet lines (its
// look-ups and inserts, each client in its own transaction) beside the raw client API doing
// the same look-ups and inserts; and the client export of 50,000 clients beside the raw API
// feeding libxlsxwriter the same 48 text cells per client.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "platform/spreadsheet_reader.h"
#include "spreadsheets/client_export.h"
#include "spreadsheets/client_import.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

using namespace repquib;
using namespace Firebird;

// Both sizes reach a benchmark and its raw twin through a shared fixture, so the pair keeps
// working on the same data. The 20k and 50k in the benchmark names are plain text and do not
// follow these values.
const int kImportLines = bench::dataSize(20000, 100);
const int kExportClients = bench::dataSize(50000, 200);

// A valid CNPJ for a number: eight digits of it, "0001" and the check digits.
QString benchCnpj(int number)
{
    // Number 1 gives 000000010001, then check digits 3 and 6: 00000001000136. The width of 8 is a
    // minimum, so the number must stay at or below 99999999, or the digits shift under the
    // weights.
    QString digits = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    // The second pass also weighs the check digit appended by the first, so 12 has to come before
    // 13.
    for (const int length : {12, 13}) {
        int sum = 0;
        int weight = length == 12 ? 5 : 6;
        for (int i = 0; i < length; ++i) {
            sum += digits.at(i).digitValue() * weight;
            // Weights fall to 2 and start again at 9: for 12 digits they run 5, 4, 3, 2, 9, 8, 7,
            // 6, 5, 4, 3, 2. Number 1 sums to 1 * 6 + 1 * 2 = 8, and 11 - 8 gives the digit 3.
            weight = weight == 2 ? 9 : weight - 1;
        }
        // A rest of 0 or 1 would give 11 or 10, which is not one digit, so both become 0.
        const int rest = sum % 11;
        digits += QString::number(rest < 2 ? 0 : 11 - rest);
    }
    return digits;
}

// Name, trade name, CNPJ, street, number, district, city, state, postal code, telephone,
// e-mail, sales person: every tenth line repeats an earlier client's CNPJ.
SpreadsheetGrid importSheet()
{
    // The fixed seed starts the same random sequence in each run, which keeps results comparable
    // between runs.
    std::mt19937 random(20261213);
    SpreadsheetGrid grid;
    grid.columnCount = 12;
    for (int line = 1; line <= kImportLines; ++line) {
        const QVariantMap client = bench::realisticClient(line, random);
        const int document = line % 10 == 0 ? line / 2 : line;
        // The order of these twelve cells must agree with kImportColumns and columnCount: the CNPJ
        // is the third cell, and field 4 is mapped to column 3.
        grid.rows.push_back({client.value(QStringLiteral("NOME")).toString(), client.value(QStringLiteral("NOMEFAN")).toString(),
                             benchCnpj(document), QStringLiteral("Rua das Palmeiras"), QString::number(line % 900),
                             QStringLiteral("Centro"), client.value(QStringLiteral("CIDADE")).toString(), QStringLiteral("SP"),
                             QStringLiteral("1310%1").arg(line % 1000, 3, 10, QLatin1Char('0')),
                             client.value(QStringLiteral("TELEFONE")).toString(), client.value(QStringLiteral("EMAIL")).toString(),
                             QString::number(1 + line % 7)});
    }
    return grid;
}

// The client fields (by number) in the sheet's columns.
const int kImportColumns[][2] = {{1, 1}, {2, 2}, {4, 3}, {6, 4}, {7, 5}, {9, 6}, {10, 7}, {11, 8}, {12, 9}, {13, 10}, {15, 11}, {34, 12}};

// Run by SeededDatabases on the source database, so the copies start with the mapping already
// stored and no import spends time on it.
void seedClientColumnMap(TDMTab &dm)
{
    SpreadsheetColumnMap map = clientColumnMap(dm);
    map.ensureRows();
    for (const auto &[field, column] : kImportColumns)
        map.setColumn(field, column);
}

// Shared by the import and its raw twin, so that both read the same grid and start from copies of
// the same seeded databases.
struct ImportFixture {
    SpreadsheetGrid grid = importSheet();
    // No client yet, the sheet's columns mapped: each import goes into a copy of its own.
    bench::SeededDatabases noClients{seedClientColumnMap};
};

ImportFixture &importFixture()
{
    // Built at the first call and kept until the program ends, so a run that selects no import
    // benchmark does not pay for it.
    static ImportFixture instance;
    return instance;
}

void BM_ClientImport_20k(benchmark::State &state)
{
    ImportFixture &f = importFixture();
    int stored = 0;
    for (auto _ : state) {
        // Making the copy is kept off the clock. A fresh one is needed because an import leaves
        // its clients behind: a second pass over the same database would find the CNPJs and have
        // nothing to insert.
        state.PauseTiming();
        auto copy = std::make_unique<bench::AttachedCopy>(f.noClients);
        state.ResumeTiming();
        // Building the import and preparing it are timed along with the lines, as they are part of
        // the work an import costs.
        ClientSheetImport import(copy->dm, f.grid, true);
        import.prepare();
        for (int row = 0; row < import.rowCount(); ++row)
            import.importLine(row, {});
        stored = import.stored();
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    // The count of the last iteration. It can be held against the raw twin's counter to see that
    // both inserted the same number of clients.
    state.counters["stored"] = stored;
}
// A fixed number of iterations replaces the library's own search for one, which would otherwise
// repeat this long run, with its database copy, until enough time had passed.
REPQUIB_BENCHMARK(BM_ClientImport_20k)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

// The same clients, their texts prepared beforehand: per line a look-up by CNPJ and, for a new
// client, the last code, the insert of its 59 values and its mark of a client made here, in a
// transaction of its own.
void BM_ClientImport_20k_Raw(benchmark::State &state)
{
    ImportFixture &f = importFixture();
    // Reading the cells into clients happens before the timed loop, so the raw figure covers the
    // database work and not the parsing.
    std::vector<ImportedClient> clients;
    for (int row = 0; row < f.grid.rowCount(); ++row) {
        ClientCells cells;
        // Fields without a sheet column keep a single dot, so the insert below has a text for them
        // too.
        for (int n = 1; n <= kClientFields; ++n)
            cells[static_cast<ClientLineField>(n)] = QStringLiteral(".");
        // Mapped columns count from 1 and grid cells from 0: field 4 in column 3 is read from cell
        // 2.
        for (const auto &[field, column] : kImportColumns)
            cells[static_cast<ClientLineField>(field)] = f.grid.cell(row, column - 1);
        // The result is used without a test, so importSheet must make only lines that
        // readClientLine accepts.
        clients.push_back(*readClientLine(cells).client);
    }
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto databases = std::make_unique<bench::DatabaseCopy>(f.noClients);
        auto raw = std::make_unique<bench::RawDatabase>(databases->file(Database::Main));
        state.ResumeTiming();
        // Set back for each iteration, so the counter shows the clients of one import and not the
        // sum of them.
        stored = 0;
        // One marker plus 58 more makes 59. The insert names no columns, so the values must follow
        // the table's own column order, and a column added to CLIENTE needs a marker and a value
        // here.
        QString markers = QStringLiteral("?");
        for (int i = 1; i < 59; ++i)
            markers += QStringLiteral(", ?");
        const QByteArray insertSql = QStringLiteral("insert into CLIENTE values (%1)").arg(markers).toUtf8();
        for (const ImportedClient &client : clients) {
            using F = ClientLineField;
            const ClientCells &t = client.text;
            // One transaction per line, committed before the next begins. That is how a later line
            // with the same CNPJ finds the earlier client, and how max(CODIGO) includes the code
            // just given.
            ITransaction *transaction = raw->begin();
            bench::RawStatement lookup(*raw, transaction, "select first 1 CODIGO from CLIENTE where CGC = ?");
            lookup.setText(0, t[F::Cnpj].toUtf8());
            // A 0 is taken to mean that no client has this CNPJ, so real codes must differ from 0.
            if (lookup.fetchInt(transaction) == 0) {
                bench::RawStatement last(*raw, transaction, "select max(CODIGO) from CLIENTE");
                const int code = last.fetchInt(transaction) + 1;
                bench::RawStatement insert(*raw, transaction, insertSql.constData());
                const QString texts[] = {t[F::Nome], t[F::NomFan]};
                // Position of the next marker, counted from 0. Each set call moves it on by one,
                // so the order of the calls is the order of the columns; after the last loop it
                // stands at 59, the number of markers.
                int at = 0;
                insert.setInt(at++, code);
                for (const QString &text : texts)
                    insert.setText(at++, text.toUtf8());
                // A constant date, so that the stored row does not depend on the day of the run.
                insert.setDate(at++, 2026, 12, 13);
                for (const F field : {F::Ie, F::Cnpj, F::Contato, F::Endereco, F::Bairro, F::Cidade, F::Uf, F::Cep, F::Telefone,
                                      F::Celular, F::Email, F::EnderecoCob, F::BairroCob, F::CidadeCob, F::UfCob, F::CepCob})
                    insert.setText(at++, t[field].toUtf8());
                insert.setText(at++, QByteArray());
                insert.setText(at++, QByteArray());
                // In this delivery address the city comes before the district, the reverse of the
                // two address groups above. Swapping them would still run but would store each
                // text in the other's column.
                for (const F field : {F::CnpjCob, F::IeCob, F::EnderecoEnt, F::CidadeEnt, F::BairroEnt, F::UfEnt, F::CepEnt,
                                      F::CnpjEnt, F::IeEnt})
                    insert.setText(at++, t[field].toUtf8());
                // A Firebird blob is created inside a transaction, so this setter takes the one
                // that will also run the insert.
                insert.setBlobText(at++, transaction, ".");
                insert.setInt(at++, 0);
                insert.setInt(at++, client.codReg);
                insert.setText(at++, t[F::Contato].toUtf8());
                for (int i = 0; i < 5; ++i)
                    insert.setText(at++, ".");
                insert.setBlobText(at++, transaction, ".");
                insert.setBlobText(at++, transaction, ".");
                insert.setInt(at++, 0);
                insert.setInt(at++, 0);
                insert.setInt(at++, client.codVen);
                insert.setInt(at++, 0);
                insert.setText(at++, ".");
                insert.setText(at++, ".");
                insert.setText(at++, t[F::Suframa].toUtf8());
                insert.setText(at++, ".");
                for (int i = 0; i < 3; ++i)
                    insert.setInt(at++, 0);
                for (const F field : {F::Numero, F::NumeroCob, F::NumeroEnt, F::Complemento, F::ComplementoCob, F::ComplementoEnt})
                    insert.setText(at++, t[field].toUtf8());
                insert.execute(transaction);
                // The select sees the client inserted just above because both run in the same
                // transaction. The "not exists" test keeps a code from being marked twice.
                bench::RawStatement mark(*raw, transaction,
                                         "insert into CLILOC (CODIGO) select c.CODIGO from CLIENTE c where c.CODIGO = ? "
                                         "and not exists (select 1 from CLILOC l where l.CODIGO = c.CODIGO)");
                mark.setInt(0, code);
                mark.execute(transaction);
                ++stored;
            }
            // Reached for clients already present as well, so every transaction opened by the loop
            // is ended.
            transaction->commit(&raw->status());
        }
        state.PauseTiming();
        // The connection goes before the copy whose file it has open, and both go while the clock
        // is stopped.
        raw.reset();
        databases.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
}
REPQUIB_BENCHMARK(BM_ClientImport_20k_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

struct ExportFixture {
    // Declared first and so destroyed last: the connections below are closed before the folder
    // with their files is removed.
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;

    ExportFixture()
    {
        // Set before the databases and TDMTab are made, so that code reading the variable from
        // then on gets the temporary folder. It holds for the whole process, not just for this
        // fixture.
        qputenv("REPQUIB_HOME", dir.path().toUtf8());
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        std::mt19937 random(20261214);
        {
            // One transaction for all the main database's rows avoids a commit per client. The
            // block ends it before the raw connections are opened.
            FbTransaction transaction(dm->DalmorQuib);
            const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
            const TableDef &invoice = schemaTable(QStringLiteral("CLINOTFISELE"));
            for (int code = 1; code <= kExportClients; ++code) {
                QVariantMap client = bench::realisticClient(code, random);
                // The remainders include 0, for which no region, sales person or group is stored.
                // Client 7 gets region 2, sales person 7 and group 3; client 40 gets 0 for all
                // three, so the export also meets codes without a name.
                client.insert(QStringLiteral("CODIGOREGIAO"), code % 5);
                client.insert(QStringLiteral("CODVEN"), code % 8);
                client.insert(QStringLiteral("CODGRU"), code % 4);
                client.insert(QStringLiteral("DATACADASTRO"), QDate(2024, 1, 1).addDays(code % 700));
                client.insert(QStringLiteral("RUA"), QStringLiteral("Rua das Palmeiras, %1").arg(code % 900));
                insertRow(dm->QServ, cliente, client);
                // A third of the clients get an invoice e-mail; for the others the look-up by
                // client code finds nothing.
                if (code % 3 == 0)
                    insertRow(dm->QServ, invoice, {{QStringLiteral("CODCLI"), code}, {QStringLiteral("SITNOT"), 1},
                                                   {QStringLiteral("EMAIL"), QStringLiteral("nf%1@exemplo.com.br").arg(code)}});
            }
            for (int code = 1; code <= 3; ++code)
                insertRow(dm->QServ, schemaTable(QStringLiteral("GRUCLI")), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO %1").arg(code)}});
            transaction.commit();
        }
        // These names go through QTransf, apart from the transaction above, and the raw twin reads
        // them over its master connection. Seven sales persons and four regions cover the non-zero
        // remainders given to the clients.
        for (int code = 1; code <= 7; ++code) {
            insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("VENDEDOR %1").arg(code)}});
            if (code <= 4)
                insertRow(dm->QTransf, schemaTable(QStringLiteral("REGIAO")), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), QStringLiteral("REGIAO %1").arg(code)}});
        }
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        master = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }

    std::unique_ptr<bench::RawDatabase> master;
};

ExportFixture &exportFixture()
{
    // One set of databases serves both export benchmarks and all their iterations, since exporting
    // only reads from it.
    static ExportFixture instance;
    return instance;
}

void BM_ClientExport_50k(benchmark::State &state)
{
    ExportFixture &f = exportFixture();
    int rows = 0;
    for (auto _ : state) {
        const ReportRows clients = clientExportRows(*f.dm, 0);
        // writeWorkbook gives back the path of its file, which is removed at once so that
        // workbooks do not pile up. The removal is inside the timed part; the raw twin writes over
        // one file instead.
        QFile::remove(writeWorkbook(clientExportSheet(), clients));
        rows = clients.rowCount();
    }
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_ClientExport_50k)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

// A code-to-text table read through the raw API.
QHash<int, std::string> rawNames(bench::RawDatabase &db, const char *sql)
{
    // The query must give an INTEGER and then a VARCHAR, both filled, as null indicators are not
    // looked at here. If a code comes twice, the later row replaces the earlier.
    QHash<int, std::string> names;
    ThrowStatusWrapper &status = db.status();
    ITransaction *transaction = db.begin(true);
    IStatement *statement = db.prepare(transaction, sql);
    IMessageMetadata *out = statement->getOutputMetadata(&status);
    // The buffer takes one whole row in the layout described by the metadata. The same metadata is
    // handed to the cursor, so the offsets taken from it fit the rows fetched.
    std::vector<unsigned char> row(out->getMessageLength(&status));
    const unsigned code = out->getOffset(&status, 0);
    const unsigned text = out->getOffset(&status, 1);
    IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, out, 0);
    while (cursor->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
        int key = 0;
        short length = 0;
        // Values are copied out of the byte buffer, which avoids reading it through a pointer of
        // another type.
        std::memcpy(&key, &row[code], sizeof key);
        std::memcpy(&length, &row[text], sizeof length);
        // A VARCHAR is a two-byte length followed by its bytes, without a closing zero: "GRUPO 1"
        // is the length 7 and then seven bytes.
        names.insert(key, std::string(reinterpret_cast<const char *>(&row[text + sizeof length]), static_cast<std::size_t>(length)));
    }
    cursor->close(&status);
    // The metadata has to be released by hand, while a successful close, free or commit gives up
    // its own interface.
    out->release();
    statement->free(&status);
    transaction->commit(&status);
    return names;
}

// The clients' columns fetched through the engine's interface, the names looked up in tables
// read once, 48 text cells a client written with libxlsxwriter, then the column widths.
void BM_ClientExport_50k_Raw(benchmark::State &state)
{
    ExportFixture &f = exportFixture();
    const QByteArray path = QFile::encodeName(f.dir.filePath(QStringLiteral("raw.xlsx")));
    const std::vector<WorkbookColumn> &columns = clientExportColumns();
    // Export columns that exist in CLIENTE are selected; the rest, such as names from other
    // tables, are worked out row by row below.
    QStringList own;
    for (const WorkbookColumn &column : columns) {
        if (schemaTable(QStringLiteral("CLIENTE")).column(column.field))
            own << column.field;
    }
    // Three helper columns come first, at 0, 1 and 2, so the export's own columns start at 3. The
    // row loop relies on these positions.
    const QByteArray sql = (QStringLiteral("select CODGRU, SITUACAO, DATACADASTRO, ") + own.join(QStringLiteral(", "))
                            + QStringLiteral(" from CLIENTE")).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        // Read anew in each iteration, so the cost of fetching the names counts as part of the
        // export.
        const QHash<int, std::string> groups = rawNames(*f.raw, "select CODIGO, DESCRICAO from GRUCLI");
        const QHash<int, std::string> emails = rawNames(*f.raw, "select CODCLI, EMAIL from CLINOTFISELE");
        const QHash<int, std::string> regions = rawNames(*f.master, "select CODIGO, DESCRICAO from REGIAO");
        const QHash<int, std::string> people = rawNames(*f.master, "select CODIGO, NOME from VENDEDOR");

        ThrowStatusWrapper &status = f.raw->status();
        ITransaction *transaction = f.raw->begin(true);
        IStatement *statement = f.raw->prepare(transaction, sql.constData());
        IMessageMetadata *out = statement->getOutputMetadata(&status);
        const unsigned count = out->getCount(&status);
        std::vector<unsigned> offsets, nulls, types;
        for (unsigned i = 0; i < count; ++i) {
            offsets.push_back(out->getOffset(&status, i));
            nulls.push_back(out->getNullOffset(&status, i));
            // The lowest bit of a type code only says that the column may be null. Clearing it
            // turns 497 into 496, SQL_LONG, so one comparison in text() covers both forms.
            types.push_back(out->getType(&status, i) & ~1u);
        }
        std::vector<unsigned char> row(out->getMessageLength(&status));
        IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, out, 0);
        auto isNull = [&](unsigned i) {
            short null = 0;
            std::memcpy(&null, &row[nulls[i]], sizeof null);
            return null != 0;
        };
        // Null reads as 0, which the row loop treats like a missing code. Four bytes are copied,
        // so the column must be an INTEGER.
        auto integer = [&](unsigned i) {
            int value = 0;
            if (!isNull(i))
                std::memcpy(&value, &row[offsets[i]], sizeof value);
            return value;
        };
        // Whatever is not an INTEGER is read as a VARCHAR, so columns of other types must not come
        // through here; the date is decoded separately for that reason.
        auto text = [&](unsigned i) {
            if (isNull(i))
                return std::string();
            if (types[i] == SQL_LONG)
                return std::to_string(integer(i));
            short length = 0;
            std::memcpy(&length, &row[offsets[i]], sizeof length);
            return std::string(reinterpret_cast<const char *>(&row[offsets[i] + sizeof length]), static_cast<std::size_t>(length));
        };

        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        worksheet_write_string(sheet, 0, 0, "RELATORIO DE CLIENTES   ", nullptr);
        for (std::size_t c = 0; c < columns.size(); ++c)
            worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(c), columns[c].heading.toUtf8().constData(), nullptr);
        std::vector<std::size_t> widths(columns.size(), 0);
        // Rows 0 and 1 hold the title and the headings, so clients start at row 2.
        lxw_row_t at = 2;
        rows = 0;
        while (cursor->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
            // Next column of the query to read. It moves apart from the cell number c, because
            // some cells have no column in CLIENTE.
            unsigned next = 3;
            std::vector<std::string> cells;
            cells.reserve(columns.size());
            // Cells 0 to 27 read columns 3 to 30, cell 28 stays empty without using up a column,
            // and cells 29 to 36 read 31 to 38. The region code is then at 39, the sales person at
            // 40 and the last text at 41.
            for (std::size_t c = 0; c < 37; ++c)
                cells.push_back(c == 28 ? std::string() : text(next++)); // TELEFONEENT is no column
            const int group = integer(0);
            // A null group or one not in GRUCLI leaves both the code and the description blank,
            // unlike the region and sales person below, whose codes are written even when no name
            // is found.
            const bool found = !isNull(0) && groups.contains(group);
            cells.push_back(found ? std::to_string(group) : " ");
            cells.push_back(found ? groups.value(group) : " ");
            // Stays empty for a null date. Otherwise it holds ten characters and the closing zero:
            // client 1, registered on 2 January 2024, shows 02/01/2024.
            char date[16] = "";
            if (!isNull(2)) {
                ISC_DATE raw = 0;
                std::memcpy(&raw, &row[offsets[2]], sizeof raw);
                unsigned y = 0, m = 0, d = 0;
                f.raw->master()->getUtilInterface()->decodeDate(raw, &y, &m, &d);
                std::snprintf(date, sizeof date, "%02u/%02u/%04u", d, m, y);
            }
            cells.push_back(date);
            const int region = integer(next++);
            cells.push_back(std::to_string(region));
            cells.push_back(region != 0 && regions.contains(region) ? regions.value(region) : " ");
            const int person = integer(next++);
            cells.push_back(std::to_string(person));
            cells.push_back(people.contains(person) ? people.value(person) : " ");
            // Column 3, the first of the export's own, must be the client code, the key of this
            // table. A client without an entry gets an empty text.
            cells.push_back(emails.value(integer(3)));
            cells.push_back(text(next++));
            cells.push_back(" ");
            // A null situation reads as 0 and, like any value outside 1 to 3, is shown as ATIVADO.
            const int situation = integer(1);
            cells.push_back(situation == 1 ? "DESATIVADO" : situation == 2 ? "BLOQUEADO" : situation == 3 ? "EM POTENCIAL" : "ATIVADO");
            // The pushes above make 48 cells, in the order of the headings. widths has one entry
            // per export column, so there must be at least as many columns as cells.
            for (std::size_t c = 0; c < cells.size(); ++c) {
                worksheet_write_string(sheet, at, static_cast<lxw_col_t>(c), cells[c].c_str(), nullptr);
                // Lengths are UTF-8 bytes, so an accented letter counts as two. The headings are
                // not measured.
                widths[c] = std::max(widths[c], cells[c].size());
            }
            ++at;
            ++rows;
        }
        // Set after the rows, since the longest text of a column is known only then; one extra
        // character leaves a margin.
        for (std::size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), static_cast<double>(widths[c] + 1), nullptr);
        // Closing is what writes the file and frees the workbook, so it belongs inside the timed
        // loop and after the last change to the sheet.
        workbook_close(workbook);
        cursor->close(&status);
        out->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_ClientExport_50k_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

} // namespace
