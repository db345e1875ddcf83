// The program itself, on an X server of its own and driven by xdotool, asked by the
// system to end while an order is open in the order window: the order is not left
// marked in use (CAPPED.SEL), as the window's own closing leaves it.
#include "data/dmtab.h"
#include "data/schema.h"
#include "tests/patience.h"
#include "tests/program_display.h"
#include "tests/program_run.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace repquib;
using repquib::testing::kEndingMs;
using repquib::testing::kPatienceMs;
using repquib::testing::ReactionClock;
using repquib::testing::XServer;

namespace {

// Fresh databases made by the program's own maker, with order 7 of a deactivated client:
// opening it shows a notice, which tells that the order is being opened.
class ProgramData {
public:
    ProgramData()
    {
        QProcess::execute(QStringLiteral(REPQUIB_NEWDB), {m_runtime.path()});
        run(Database::Main, QStringLiteral("insert into CLIENTE (CODIGO, NOME, SITUACAO, CODVEN) "
                                           "values (1, 'Loja Azul', 0, 0)"));
        run(Database::Main, QStringLiteral("insert into CLIENTE (CODIGO, NOME, SITUACAO, CODVEN) "
                                           "values (2, 'Loja Parada', 1, 0)"));
        run(Database::Main, QStringLiteral("insert into CAPPED (PEDIDO, CODIGOCLIENTE, CODIGOFORNECEDOR, "
                                           "CODIGOVENDEDOR, DATAPEDIDO, SEL) values (7, 2, 5, 0, '2024-05-10', '.')"));
        run(Database::MasterData, QStringLiteral("insert into REPRES (CODIGO, NOME, PEDSEQ) values (5, 'Calçados Sul', 1)"));
    }
    const QTemporaryDir &runtime() const { return m_runtime; }

    // Runs a statement while the program is not running; the first column of its first row.
    QVariant run(Database database, const QString &sql) const
    {
        TDMTab dm;
        dm.useDatabasesIn(m_runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB")));
        FbConnection &connection = database == Database::Main ? dm.DalmorQuib : dm.DalmorQuibTransFB;
        connection.open();
        QSqlQuery query(connection.sqlDatabase());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QTemporaryDir m_runtime;
    repquib::testing::CheckedDatabaseSet m_check{m_runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB"))};
};

// Opens order 7 in the program's order window ("Pedidos - F5", the number typed and
// left), asks the program to end with the signal, and returns the order's in-use mark
// once the program has ended.
QString markAfterEndingWithAnOrderOpen(int signalNumber)
{
    ProgramData data;
    XServer x;
    EXPECT_FALSE(x.display().isEmpty()) << "no X server for the program";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), data.runtime().path());
    env.insert(QStringLiteral("REPQUIB_HOME"), data.runtime().path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(data.runtime().path());
    program.start(QStringLiteral(REPQUIB_PROGRAM), {});
    EXPECT_TRUE(program.waitForStarted(kPatienceMs));

    // Shown, the main window has its handler of the signals set up already.
    EXPECT_TRUE(x.onWindow(QStringLiteral("ZIDUVAVADOZUVO$"), {QStringLiteral("windowfocus"), QStringLiteral("--sync")}));
    bool orderWindow = false;
    for (int attempt = 0; attempt < 5 && !orderWindow; ++attempt) {
        x.xdotool({QStringLiteral("key"), QStringLiteral("F5")});
        orderWindow = x.onWindow(QStringLiteral("Inclusão de pedidos"));
    }
    EXPECT_TRUE(orderWindow) << "the order window never opened";
    EXPECT_TRUE(x.onWindow(QStringLiteral("Inclusão de pedidos"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                                  QStringLiteral("type"), QStringLiteral("7")}));
    EXPECT_TRUE(x.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    EXPECT_TRUE(x.onWindow(QStringLiteral("MENSAGEM"))) << "the order was never opened";

    ReactionClock ending(program);
    EXPECT_EQ(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
    EXPECT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    return data.run(Database::Main, QStringLiteral("select SEL from CAPPED where PEDIDO = 7")).toString();
}

} // namespace

TEST(OrderWindowSignal, AnOrderOpenWhenTheSessionEndsIsLeftFree)
{
    EXPECT_EQ(markAfterEndingWithAnOrderOpen(SIGHUP), QStringLiteral(" "));
}

// SIGTERM and SIGINT too: the in-process database engine leaves both to the program, so its
// attachments are still there when the window lets go of the order.
TEST(OrderWindowSignal, AnOrderOpenWhenTheSystemAsksIsLeftFree)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        EXPECT_EQ(markAfterEndingWithAnOrderOpen(signalNumber), QStringLiteral(" "));
    }
}
