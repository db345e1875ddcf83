/*
 * Builds the database that a test server will serve, fills it with rows and runs the server
 * process over it. Rows go in through one data module, which start() closes so that the server's
 * helper has the database to itself. The next call that needs the data module opens it again, so a
 * test must call stop() before it reads or adds rows. The replies folder and the request log lie
 * in a temporary directory apart from the database, so requests() can be read while the server
 * runs.
 */
#include "tests/server_link/central_server.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "tests/registered_client.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cmath>

namespace repquib::testing {

namespace {

// The column order here is a contract: addPhoneClient(), addOrder() and addItem() insert with
// "values (...)" and no column names, so a column added or moved has to be matched there.
const char *const kServerTables[] = {
    "create table CLICELULAR (NOME varchar(80), NOMEFAN varchar(50), IE varchar(18), CNPJ varchar(18), "
    "CONTATO varchar(30), ENDERECO varchar(80), BAIRRO varchar(30), CIDADE varchar(30), UF varchar(2), "
    "CEP varchar(9), TELEFONE varchar(50), CELULAR varchar(21), EMAIL varchar(50), NUMERO varchar(20), "
    "COMPLEMENTO varchar(30))",
    "create table CAPPEDREC (PEDIDO integer not null primary key, CNPJCLI varchar(18), CODCLI integer, "
    "CODVEN integer, DATPED date, OB1 varchar(90), OB2 varchar(90), FORPAG varchar(90), CONPAG varchar(90), "
    "VALTOT numeric(18,4), DESVAL numeric(18,4), QTDTOT double precision, TABELA varchar(20))",
    "create table CORPEDREC (PEDIDO integer not null, FORNECEDOR integer, CLASSE integer, SEQUSUARIO integer, "
    "SEQ integer not null, CODPRO varchar(20), QUANTIDADE double precision, VALUNI double precision, "
    "VALTOT double precision, DESPRO varchar(250), DESPER numeric(18,4), IPI numeric(18,4), "
    "VALBRU numeric(18,4), DESVAL numeric(18,4), primary key (PEDIDO, SEQ))",
};

} // namespace

QStringList serverTableStatements()
{
    QStringList statements;
    for (const char *ddl : kServerTables)
        statements << QString::fromLatin1(ddl);
    return statements;
}

// m_databases is declared before m_dm in the class, so it is already built when the data module is
// taken from it.
CentralServer::CentralServer() : m_dm(m_databases.dataModule())
{
    for (const QString &ddl : serverTableStatements())
        exec(ddl);
    QDir().mkpath(repliesFolder());
}

CentralServer::~CentralServer()
{
    stop();
}

TDMTab &CentralServer::dataModule()
{
    // start() empties m_dm, so the first use after it opens the databases again.
    if (!m_dm)
        m_dm = m_databases.dataModule();
    return *m_dm;
}

FbConnection &CentralServer::connection()
{
    return dataModule().DalmorQuib;
}

void CentralServer::exec(const QString &sql, const QVariantList &values)
{
    Statement(connection(), sql).exec(values);
}

QVariant CentralServer::scalar(const QString &sql, const QVariantList &values)
{
    return Statement(connection(), sql).scalar(values);
}

void CentralServer::addMasterDataTables()
{
    // exec() runs on the main connection, so these tables land beside the orders, although
    // publishMasterData() reads tables of the same names from the master-data connection. Both
    // lists of names must stay equal.
    for (const char *table : {"LINHA", "CLASSE", "PRODUTO", "REPRES", "VENDEDOR"})
        exec(createTableStatement(schemaTable(QString::fromLatin1(table))).join(QLatin1Char('\n')));
}

void CentralServer::publishMasterData()
{
    TDMTab &dm = dataModule();
    for (const char *name : {"LINHA", "CLASSE", "PRODUTO", "REPRES", "VENDEDOR"}) {
        const TableDef &table = schemaTable(QString::fromLatin1(name));
        Statement rows(dm.DalmorQuibTransFB, QStringLiteral("select * from ") + table.name);
        rows.exec();
        // Rows are only added, with nothing deleted first, so a second call would insert the same
        // rows again.
        while (rows.next()) {
            QVariantMap row;
            // "select *" is read by position, so the schema's column list must follow the order of
            // the columns in the database.
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                row.insert(table.columns[i].name, rows.value(static_cast<int>(i)));
            insert(table.name, row);
        }
    }
}

void CentralServer::insert(const QString &table, const QVariantMap &values)
{
    SharedQuery query(QStringLiteral("QCentral"), connection());
    insertRow(query, schemaTable(table), values);
}

void CentralServer::setManufacturerFlags(int manufacturer, const ManufacturerFlags &flags)
{
    writeManufacturerFlags(dataModule(), manufacturer, flags);
}

void CentralServer::addPhoneClient(const QString &cnpj, const QString &name)
{
    exec(QStringLiteral("insert into CLICELULAR values (?, ?, '', ?, 'JOANA', 'RUA DAS FLORES', 'CENTRO', "
                        "'SÃO PAULO', 'SP', '01000-000', '11 5555-0000', '11 99999-0000', 'loja@exemplo.com.br', "
                        "'12', null)"),
         {name, name + QStringLiteral(" FANTASIA"), cnpj});
}

void CentralServer::addOrder(int pedido, const QString &cnpj, int codCli, int codVen, const QDate &date, double valTot,
                             double desVal, double qtdTot)
{
    // Only the code, the CNPJ, the sales person, the date and the three totals vary; the totals
    // are stored as given and not worked out from the items added later.
    exec(QStringLiteral("insert into CAPPEDREC values (?, ?, ?, ?, ?, 'ENTREGAR PELA MANHÃ', '', 'BOLETO', '30/60', "
                        "?, ?, ?, 'TABELA 1')"),
         {pedido, cnpj, codCli, codVen, date, valTot, desVal, qtdTot});
    // m_dm can be used directly here because exec() above has gone through dataModule(), which
    // opens it if start() had closed it. Placed before exec(), this line could meet an empty
    // pointer.
    registerClient(*m_dm, codCli, QStringLiteral("LOJA %1 DO CELULAR").arg(codCli), cnpj);
}

void CentralServer::addItem(int pedido, int seq, const QString &product, double quantity, double unitPrice,
                            double desVal, double ipi)
{
    const double gross = quantity * unitPrice;
    // A percentage rounded to the four decimals of DESPER. For 3 pieces at 50 with 15 off, gross
    // is 150 and 15 / 150 gives 10.0; 10 off 30 gives 33.3333. A gross of zero gives 0 instead of
    // a division by zero.
    const double share = gross != 0 ? std::round(desVal / gross * 1000000) / 10000 : 0.0;
    // seq fills both SEQUSUARIO and SEQ. In the example above VALTOT is 135, VALBRU 150 and DESVAL
    // 15.
    exec(QStringLiteral("insert into CORPEDREC values (?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {pedido, seq, seq, product, quantity, unitPrice, gross - desVal,
          QStringLiteral("PRODUTO ") + product + QStringLiteral(" AÇÚCAR"), share, ipi, gross, desVal});
}

QString CentralServer::repliesFolder() const
{
    return m_dir.filePath(QStringLiteral("replies"));
}

bool CentralServer::start(const QStringList &arguments)
{
    // A server left from an earlier start() ends first, so a test can start again with other
    // arguments.
    stop();
    m_dm.reset(); // the server's helper opens the database alone
    m_server = std::make_unique<ServerProcess>(
        QStringLiteral(REPQUIB_APP_SERVER_SCRIPT),
        QStringList{QStringLiteral("--helper"), QStringLiteral(REPQUIB_CENTRAL_SQL), QStringLiteral("--db"),
                    m_databases.path(Database::Main), QStringLiteral("--log"),
                    m_dir.filePath(QStringLiteral("requests.log")), QStringLiteral("--replies"), repliesFolder()}
            + arguments);
    // A reply without a port reads as 0, which makes start() return false. m_server is kept even
    // then, because startError() takes its text from it.
    m_port = m_server->ready().value(QLatin1String("port")).toInt();
    return m_port > 0;
}

void CentralServer::stop()
{
    m_server.reset();
}

QList<QJsonObject> CentralServer::requests() const
{
    QList<QJsonObject> requests;
    QFile log(m_dir.filePath(QStringLiteral("requests.log")));
    // Without a log that can be opened, as before the first start, the list is empty.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine().trimmed();
        // A line that is not a JSON object still adds an entry, an empty one, so the count follows
        // the lines that are not blank.
        if (!line.isEmpty())
            requests << QJsonDocument::fromJson(line).object();
    }
    return requests;
}

} // namespace repquib::testing
