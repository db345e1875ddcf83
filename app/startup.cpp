#include "app/startup.h"

#include "app/arqdir.h"
#include "backup/database_swap_recovery.h"
#include "app/login_check.h"
#include "app/old_password_pages.h"
#include "app/stored_passwords.h"
#include "app/taken_over_switches.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/limbo_transactions.h"
#include "data/missing_tables.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "orders/kept_sender_orders.h"
#include "orders/sent_order_typing.h"
#include "orders/uncalculated_order_calculation.h"
#include "platform/secret_box.h"
#include "platform/termination_requests.h"

namespace repquib {

namespace {

// The notice of the rewrite, shown from its first database until the rewrite ends, however it ends.
class RewriteNotice {
public:
    explicit RewriteNotice(StartupUi &ui) : m_ui(ui) {}
    ~RewriteNotice()
    {
        if (m_shown)
            m_ui.rewriteEnded();
    }
    RewriteNotice(const RewriteNotice &) = delete;
    RewriteNotice &operator=(const RewriteNotice &) = delete;

    void show(const QString &database, int number, int count)
    {
        m_shown = true;
        m_ui.showRewriting(database, number, count);
    }

private:
    StartupUi &m_ui;
    bool m_shown = false;
};

} // namespace

QString semArqDirMessage()
{
    return QStringLiteral("ESTOU SEM O ARQDIR (DEVE ESTAR NO MESMO LOCAL DO EXECUTÁVEL) - ESTE ARQUIVO MOSTRA "
                          "ONDE ESTÃO OS BANCOS DE DADOS DO SISTEMA ");
}

Startup::Startup(TDMTab &dm, MainWindowFields &fields, StartupClientList &clients, StartupUi &ui, QString arqDirPath)
    : m_dm(dm), m_fields(fields), m_clients(clients), m_ui(ui), m_arqDirPath(std::move(arqDirPath))
{
}

bool Startup::readDatabaseFolders()
{
    const std::optional<ArqDir> config = ArqDir::read(m_arqDirPath);
    if (!config) {
        m_ui.MostraMensagem(semArqDirMessage());
        m_ui.FechaTela();
        return false;
    }
    if (const auto line = config->line(1))
        m_fields.GuardaCaminho = folderOfMainDatabase(*line);
    if (const auto line = config->line(2))
        m_fields.GuardaCaminhoTrans = folderOfOtherDatabase(*line);
    if (const auto line = config->line(3))
        m_fields.GuardaCaminhoLocal = folderOfOtherDatabase(*line);
    return true;
}

void Startup::applyArqDir()
{
    const ArqDir config = ArqDir::read(m_arqDirPath).value_or(ArqDir::fromLines({}));
    if (const auto line = config.line(1)) {
        m_dm.VendorLib = clientLibraryBeside(*line, m_dm.VendorLib);
        m_dm.DalmorQuib.setDatabase(*line);
    }
    if (const auto line = config.line(2)) {
        m_dm.DalmorQuibTransFB.setDatabase(*line);
        m_fields.CaminhoTrans = *line;
    }
    if (const auto line = config.line(3))
        m_dm.DalmorLocalFB.setDatabase(*line);
    if (const auto line = config.line(4))
        m_dm.DalmorQuibAvisoPedido_Amazon.setDatabase(*line);
    if (const auto line = config.line(5))
        m_dm.ClienteInadiplente_Amazon.setDatabase(*line);
    FbConnection *const local[] = {&m_dm.DalmorQuib, &m_dm.DalmorLocalFB, &m_dm.DalmorQuibTransFB};
    for (FbConnection *c : local) {
        if (const auto line = config.line(7))
            c->setProtocol(*line);
        if (const auto line = config.line(8))
            c->setServer(*line);
        if (const auto line = config.line(9)) {
            bool ok = false;
            const int port = line->trimmed().toInt(&ok);
            c->setPort(ok ? port : 3050);
        }
    }
}

StartupResult Startup::IniciaSistema()
{
    try {
        applyArqDir();
        recoverDatabaseFiles();
        m_dm.DalmorQuib.open();
        m_dm.DalmorQuibTransFB.open();
        m_dm.DalmorLocalFB.open();
        settleInterruptedCommits();

        m_fields.Par = LeParametro(m_dm);
        m_fields.SouPreposto = souPreposto(m_fields.Par);

        createMissingTables(m_dm);
        upgradeSchema(m_dm);
        try {
            // Building an index on many rows takes a while: a request to end the program
            // is honoured after the index under way, and the next start builds the rest.
            createMissingIndexes(m_dm, &TerminationRequests::pending);
        } catch (const DbError &) {
            // The lists work without them, only slower; the next start tries again.
        }
        // The orders left uncalculated first, each named to the user and taking its stock; the
        // figures the central office's switches ask for are then stored over them as well.
        calculateLeftOrders();
        storeTakenOverFigures();
        retypeKeptOrders();
        if (TerminationRequests::pending() || !protectPasswords())
            return StartupResult::Ending;

        m_dm.QUsu.setSql({QStringLiteral("select * from USUARIO"), QStringLiteral("where CODIGO = 1")});
        m_dm.QUsu.open();
        try {
            m_fields.PorSer = m_dm.QUsu.value(QStringLiteral("NumPor")).toInt();
        } catch (const DbError &) {
            m_fields.PorSer = 0;
        }

        m_fields.TaNoTopo = 1;
        m_fields.FazMou = 1;
        m_fields.JaFez = 1;
        m_fields.TecladoVar = 0;
        m_fields.Tipo = 1;
        m_fields.CampoT = QStringLiteral("Nome");

        // One sorted select loads the client list; the alternative list of names,
        // when in use, is read from its rows.
        m_clients.AbreListaClientes(0);
        if (!ComputerFlags(m_fields.Par).keyboardOff())
            m_ui.setClientNames(m_clients.namesOfOpenList());

        if (!openParEmp())
            return StartupResult::Ending;
        if (!login())
            return StartupResult::Ending;

        LimpaProgramasAbertos();
        m_fields.Par = LeParametro(m_dm);
        finish();
        m_ui.showClientList();
        return StartupResult::Ready;
    } catch (const DbError &error) {
        m_ui.showError(error.message());
        return StartupResult::Failed;
    }
}

// A restore or an update cut short by a crash is finished or undone before anything opens
// the files; a set that cannot be mended is not opened.
void Startup::recoverDatabaseFiles()
{
    QStringList files;
    for (const FbConnection *c : {&m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB, &m_dm.DalmorLocalFB}) {
        if (!c->isOpen() && !c->isRemote())
            files << c->database();
    }
    const SwapRecovery recovery = repquib::recoverDatabaseFiles(files);
    if (!recovery.ok())
        throw DbError(QStringLiteral("UMA TROCA DOS ARQUIVOS DO BANCO DE DADOS FOI INTERROMPIDA E NÃO PÔDE SER "
                                     "CONCLUÍDA NEM DESFEITA - OS ARQUIVOS NÃO SERÃO ABERTOS\n")
                      + recovery.problems.join(QLatin1Char('\n')));
}

// A commit over two databases cut short between its two phases (the program was killed, the power
// went) leaves its rows unreadable in both until it is finished or undone in both: that is done
// here, before anything reads them, in the databases of this computer wherever they were moved.
// What cannot be settled is told (on a server, with what its administrator must do), and the
// start-up goes on: only what reads those rows fails until then.
void Startup::settleInterruptedCommits()
{
    QStringList onServer;
    QStringList here;
    for (const UnsettledCommit &left :
         repquib::settleInterruptedCommits({&m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB, &m_dm.DalmorLocalFB})) {
        const FbConnection &c = *left.database;
        if (c.isRemote())
            onServer << QStringLiteral("%1 (SERVIDOR %2): %3").arg(c.database(), c.server().trimmed(), left.why);
        else
            here << c.database() + QStringLiteral(": ") + left.why;
    }
    if (!here.isEmpty())
        m_ui.MostraMensagem(QStringLiteral("UMA GRAVAÇÃO NOS BANCOS DE DADOS DESTE COMPUTADOR FOI INTERROMPIDA NO MEIO "
                                           "DA SUA CONFIRMAÇÃO E NÃO PÔDE SER CONCLUÍDA NEM DESFEITA - OS REGISTROS "
                                           "QUE ELA ALTEROU NÃO PODEM SER LIDOS; O SISTEMA TENTA DE NOVO CADA VEZ QUE "
                                           "É ABERTO\n")
                            + here.join(QLatin1Char('\n')));
    if (!onServer.isEmpty())
        m_ui.MostraMensagem(QStringLiteral("UMA GRAVAÇÃO NOS BANCOS DE DADOS FOI INTERROMPIDA NO MEIO DA SUA "
                                           "CONFIRMAÇÃO E NÃO PÔDE SER CONCLUÍDA NEM DESFEITA - OS REGISTROS QUE "
                                           "ELA ALTEROU NÃO PODEM SER LIDOS ATÉ QUE O ADMINISTRADOR DO BANCO DE "
                                           "DADOS A CONCLUA OU DESFAÇA COM O USUÁRIO SYSDBA: GFIX -TWO_PHASE ALL EM "
                                           "CADA BANCO ABAIXO (GFIX -LIST MOSTRA AS TRANSAÇÕES PENDENTES)\n")
                            + onServer.join(QLatin1Char('\n')));
}

// The central office's master data came in, and a crash kept the figures of the orders here from
// being stored by the switches they brought: they are stored now (by every manufacturer's switches
// in place when the mark cannot be read, and the user is told so). When that fails the user is
// told, and the next start tries again.
void Startup::storeTakenOverFigures()
{
    try {
        if (const QString notice = storeFiguresOfTakenOverSwitches(m_dm).notice(); !notice.isEmpty())
            m_ui.MostraMensagem(notice);
    } catch (const DbError &error) {
        m_ui.MostraMensagem(QStringLiteral("OS VALORES DOS PEDIDOS NÃO PUDERAM SER GRAVADOS DE NOVO PELOS PARÂMETROS "
                                           "DAS REPRESENTADAS RECEBIDOS DA CENTRAL - ISTO SERÁ FEITO NA PRÓXIMA "
                                           "ENTRADA NO SISTEMA\n")
                            + error.message());
    }
}

// Orders kept at their sender's figures, without what was typed, become orders of typed data where
// typed data give back every figure the sender stated, and the user is told which to check; the
// others stay as they are. A request to end the program stops the work between two orders. When
// that fails the user is told, and the next start tries again.
void Startup::retypeKeptOrders()
{
    try {
        const KeptOrdersRetyped kept = retypeOrdersKeptAtSenderFigures(m_dm, &TerminationRequests::pending);
        if (kept.stopped)
            return;
        if (const QString notice = receivedAsSentNotice(kept.retyped); !notice.isEmpty())
            m_ui.MostraMensagem(notice);
    } catch (const DbError &error) {
        m_ui.MostraMensagem(QStringLiteral("OS PEDIDOS RECEBIDOS SEM O QUE FOI DIGITADO NÃO PUDERAM SER ACERTADOS - "
                                           "ISTO SERÁ FEITO NA PRÓXIMA ENTRADA NO SISTEMA\n")
                            + error.message());
    }
}

// The program ended (a log-out, a shut-down, a crash, a power cut) between an item's save, or a
// change of the items or cascades, and the order's calculation: those orders are calculated now,
// before anything shows, posts or sends them, and the user is told which. An order another
// program running now holds waits for its user's calculation. A request to end the program stops
// the calculation between two orders, and the next start calculates the rest. When that fails the
// user is told, and the next start tries again.
void Startup::calculateLeftOrders()
{
    try {
        const LeftOrders left = calculateUncalculatedOrders(m_dm, &TerminationRequests::pending);
        if (left.calculated.isEmpty() || left.stopped)
            return;
        QStringList numbers;
        for (const int pedido : left.calculated)
            numbers << QString::number(pedido);
        m_ui.MostraMensagem(QStringLiteral("O SISTEMA FOI FECHADO ANTES DO CÁLCULO DO(S) PEDIDO(S) %1 - ELE(S) FOI(RAM) "
                                           "CALCULADO(S) AGORA PELOS SEUS ITENS")
                                .arg(numbers.join(QStringLiteral(", "))));
    } catch (const DbError &error) {
        m_ui.MostraMensagem(QStringLiteral("OS PEDIDOS QUE FICARAM SEM CÁLCULO NÃO PUDERAM SER CALCULADOS - ISTO SERÁ "
                                           "FEITO NA PRÓXIMA ENTRADA NO SISTEMA\n")
                            + error.message());
    }
}

// Without the manufacturers' settings the system cannot be used: say what failed
// and end, rather than go on without asking for a login.
bool Startup::openParEmp()
{
    try {
        m_dm.QParEmp.restoreBuiltinSql();
        m_dm.QParEmp.open();
        return true;
    } catch (const DbError &error) {
        m_ui.MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL ABRIR OS PARÂMETROS DAS REPRESENTADAS - O SISTEMA "
                                           "SERÁ ENCERRADO\n")
                            + error.message());
        m_ui.FechaTela();
        return false;
    }
}

// Passwords an older database kept as they were typed are hashed or sealed before anyone logs in,
// and the databases that held them are written anew, so that the old texts leave the files too;
// when that fails the user is told, and the login still works. A request to end the program stops
// the protection between two passwords (a database whose passwords are not all hashed yet is left
// as it was), and the rewrite between two of its steps; the marks it keeps make the next start
// finish it. Throws DbError when the new file of a database could neither be swapped in nor the
// old one put back.
bool Startup::protectPasswords()
{
    OldPasswordPages pages(m_dm);
    const BeforeProtecting before = [&pages](FbConnection &db) { pages.aboutToProtect(db); };
    try {
        hashClearTextPasswords(m_dm, before, &TerminationRequests::pending);
    } catch (const DbError &error) {
        m_ui.MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL PROTEGER AS SENHAS DOS USUÁRIOS - ELAS CONTINUAM "
                                           "GRAVADAS SEM CRIPTOGRAFIA\n")
                            + error.message());
    }
    // So are the account and remote-access passwords an older version left in clear.
    if (TerminationRequests::pending())
        return false;
    try {
        if (protectStoredPasswords(m_dm, SecretBox(), before, &TerminationRequests::pending).stopped)
            return false;
    } catch (const std::runtime_error &error) { // DbError, or no key or hash could be made
        m_ui.MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL PROTEGER AS SENHAS DAS CONTAS DE FTP E DE E-MAIL E DE "
                                           "ACESSO REMOTO - ELAS CONTINUAM GRAVADAS SEM CRIPTOGRAFIA\n")
                            + QString::fromUtf8(error.what()));
    }
    OldPasswordPages::Report rewritten;
    {
        RewriteNotice notice(m_ui);
        const auto progress = [&notice](const QString &database, int number, int count) {
            notice.show(database, number, count);
        };
        rewritten = pages.rewrite({.progress = progress, .stop = &TerminationRequests::pending, .hook = {}});
    }
    if (rewritten.stopped)
        return false;
    for (const QString &notice : rewritten.notices)
        m_ui.MostraMensagem(notice);
    return true;
}

bool Startup::login()
{
    m_dm.TUsuSen.restoreBuiltinSql();
    m_dm.TUsuSen.open();
    m_dm.QUsuSen.setSql(QStringLiteral("Select * from USUSEN"));
    m_dm.QUsuSen.open();
    m_fields.ConUsu = m_dm.QUsuSen.isEmpty() ? 0 : 1;
    if (m_fields.ConUsu == 0)
        return true;

    if (m_ui.showLogin())
        m_fields.ConUsu = 0;
    if (m_fields.ConUsu == 1) {
        m_ui.FechaTela();
        return false;
    }

    // Each user may keep a local database, and so option flags, of their own.
    const QString pasta = m_dm.QUsuSen.asString(QStringLiteral("Pasta")).trimmed();
    const bool ownFolder = !pasta.isEmpty() && pasta != QLatin1String(".");
    if (ownFolder && pasta != m_fields.GuardaCaminhoLocal) {
        m_dm.DalmorLocalFB.close();
        m_dm.DalmorLocalFB.setDatabase(pasta + databaseFileName(Database::Local));
        m_dm.DalmorLocalFB.open();
        m_fields.Par = LeParametro(m_dm);
    }
    return true;
}

void Startup::LimpaProgramasAbertos()
{
    SharedQuery &q = m_dm.QProAbe;
    q.setSql(QStringLiteral("select * from ProgramasAbertos ORDER BY CODIGO"));
    q.open();
    while (!q.isEmpty()) {
        const int codigo = q.asInteger(QStringLiteral("Codigo"));
        q.setSql(QStringLiteral("delete from ProgramasAbertos where CODIGO =:Codigo"));
        q.setParam(QStringLiteral("Codigo"), codigo);
        q.execSql();
        if (q.rowsAffected() == 0)
            break; // nothing more this loop can remove
        q.setSql(QStringLiteral("select * from ProgramasAbertos ORDER BY CODIGO"));
        q.open();
    }
}

void Startup::finish()
{
    m_dm.QSubTriEmpCli.setSql(QStringLiteral("select * from SUBTRIEMPCLI"));
    m_dm.QSubTriEmpCli.open();
    m_dm.QUsu.setSql(QStringLiteral("SELECT *  FROM usuario"));
    m_dm.QUsu.open();
    m_dm.QUsu.first();
    m_dm.TUsuSen.open();
    m_dm.TUsu.open();
    m_dm.TUsu.first();
    m_dm.ClienteInadiplente_Amazon.close();
}

} // namespace repquib
