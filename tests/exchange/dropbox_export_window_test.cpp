// The window 047 driven through its widgets: the marked orders written as one package into
// the cloud folder's "PEDIDOS" and marked sent only once the folder holds all of it.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/statement.h"
#include "platform/windows1252.h"
#include "exchange/dropbox_export_window_047.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "orders/order_figures_reading.h"
#include "platform/archive.h"
#include "platform/dropbox_folder.h"
#include "platform/file_copy.h"
#include "platform/user_name.h"
#include "order_query/page_switch.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/order_tables_fixture.h"
#include "tests/notice_catcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace repquib::testing {

namespace {

using Packet = OrderExchangePackage::Packet;

QStringList pedidosOf(const DataPacket &packet)
{
    QStringList out;
    for (const QVariantList &row : packet.rows)
        out << row.at(0).toString();
    return out;
}

// A packet's rows as text, one line per row: real fields as the format carries them (single
// precision), memos read as their 8-bit text.
QStringList rowsOf(const DataPacket &packet)
{
    QStringList out;
    for (const QVariantList &row : packet.rows) {
        QStringList values;
        for (const QVariant &value : row) {
            const int type = value.typeId();
            if (type == QMetaType::Double || type == QMetaType::Float)
                values << QString::number(value.toFloat());
            else if (type == QMetaType::QByteArray)
                values << fromWindows1252(value.toByteArray());
            else
                values << value.toString();
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// A folder that refuses new entries, also to root, whom permissions do not stop: the
// immutable attribute is set besides the permissions where the file system has it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_immutable = setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether a new file is really refused here.
    bool refusesFiles() const
    {
        QFile probe(QDir(m_path).filePath(QStringLiteral("sonda")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_immutable = false;
};

} // namespace

class DropboxExportWindow : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        addOrder(1240, 152, {{"BORDERO", 3}}); // cancelled
        pedidos = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/PEDIDOS"));
        ASSERT_TRUE(QDir().mkpath(pedidos));
        window = std::make_unique<TRepForDet047>(dm());
        window->pastaTrabalho = work.path();
        window->pastaPedidos = pedidos + QLatin1Char('/');
        window->agora = [] { return momento(); };
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->JaFez == 1; }));
        window->Executa->click();
    }

    void toggle(int pedido)
    {
        for (int i = 0; i < window->TCapPed().quantidade(); ++i) {
            if (window->TCapPed().linha(i).PEDIDO == pedido)
                window->TCapPed().irPara(i);
        }
        ASSERT_EQ(window->pedidoAtual(), pedido);
        window->DBGrid1DblClick();
    }

    QStringList marks()
    {
        QStringList out;
        for (int pedido : {1234, 1235, 1236, 1237, 1239, 1240})
            out << QStringLiteral("%1:%2").arg(pedido).arg(bordero(pedido));
        return out;
    }

    // The fixture's rows as the registration and order windows store theirs: 0 in a number
    // left empty, "." in a text, and a registration date; the import requires them. An own
    // order's PEDIDOVENDEDOR may stay empty (1239's does).
    void fillAsTheWindowsStore(const QString &table)
    {
        for (const ColumnDef &column : schemaTable(table).columns) {
            if (column.name.compare(QLatin1String("PEDIDOVENDEDOR"), Qt::CaseInsensitive) == 0)
                continue;
            QVariant fill;
            if (column.type == ColumnType::Varchar)
                fill = QStringLiteral(".");
            else if (column.name.compare(QLatin1String("DATACADASTRO"), Qt::CaseInsensitive) == 0)
                fill = QDate(2026, 1, 5);
            else if (column.type != ColumnType::Date && column.type != ColumnType::Timestamp
                     && column.type != ColumnType::TextBlob && column.type != ColumnType::BinaryBlob)
                fill = 0;
            if (fill.isNull())
                continue;
            // The column name comes from the schema, the value is bound.
            Statement(dm().DalmorQuib, QStringLiteral("update %1 set %2 = ? where %2 is null").arg(table, column.name))
                .exec({fill});
        }
    }

    QStringList inFolder() const { return QDir(pedidos).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // The notice of a send, naming the orders of CPF clients that went.
    QString sentMessage(const QString &cpfOrders = QString()) const
    {
        const QString sent = QStringLiteral("PEDIDO(S) ENVIADO(S) PARA O DROPBOX: ") + pedidos + QLatin1Char('/');
        return cpfOrders.isEmpty() ? sent
                                   : sent + QStringLiteral("\nPEDIDO(S) DE CLIENTE COM CPF: ") + cpfOrders
                                         + QStringLiteral(" - UMA CENTRAL QUE SÓ ACEITA CNPJ NÃO OS IMPORTA");
    }

    QTemporaryDir work;
    QTemporaryDir cloud;
    QString pedidos;
    NoticeCatcher catcher;
    std::unique_ptr<TRepForDet047> window;
};

TEST_F(DropboxExportWindow, ListsOwnOrdersWithTheSentAndTheCancelledUnmarkedAndSaysWhenNoneIsMarked)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Envia ped. para a central por DROPBOX-047"));
    EXPECT_EQ(window->CadGruCli->text(), QStringLiteral("Enviar por dropbox"));
    EXPECT_EQ(window->Executa->text(), QStringLiteral("Executa Pesquisa"));
    QStringList listed;
    for (int i = 0; i < window->TCapPed().quantidade(); ++i) {
        const PedidoListado &row = window->TCapPed().linha(i);
        listed << QStringLiteral("%1%2").arg(row.PEDIDO).arg(row.SEL.trimmed());
    }
    EXPECT_EQ(listed, QStringList({"1234X", "1235", "1236X", "1237X", "1239X", "1240"}));

    window->SpeedButton9->click(); // "Tira Seleção"
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{avisoNadaMarcado()});
    EXPECT_EQ(window->TCapPed().quantidade(), 6) << "the list whole again";

    // A search shows the list page, its grid ready for the marks.
    window->Paginas->mostraPagina(1);
    window->Executa->setFocus();
    window->Executa->click();
    EXPECT_EQ(window->Paginas->pagina(), 2);
    EXPECT_EQ(window->focusWidget(), window->DBGrid1);
    EXPECT_TRUE(inFolder().isEmpty());
}

TEST_F(DropboxExportWindow, MarkedOrdersOfCnpjAndCpfClientsArriveAsOnePackageAndOnlyThenAreMarked)
{
    const QStringList before = marks();
    toggle(1237); // the client with the wrong CNPJ stays out
    const PackageBuild expected = PackageWriter(dm()).build({{1234, {}}, {1236, {}}, {1239, {}}});
    window->CadGruCli->click();

    EXPECT_EQ(catcher.notices, QStringList{sentMessage(QStringLiteral("1236, 1239"))});
    ASSERT_EQ(inFolder(), QStringList{kArchive}) << "nothing else left in the folder";
    const PackageContents package = readOrderPackageFile(QDir(pedidos).filePath(kArchive));
    EXPECT_EQ(pedidosOf(package.orders), QStringList({"1234", "1236", "1239"}));
    EXPECT_EQ(pedidosOf(package.clients), QStringList({"152", "160", "160"})) << "a CNPJ and a CPF client";
    for (Packet packet : OrderExchangePackage::kPackets) {
        EXPECT_EQ(rowsOf(package.packet(packet)), rowsOf(expected.contents.packet(packet)))
            << OrderExchangePackage::prefix(packet).toStdString();
    }
    EXPECT_EQ(before, QStringList({"1234:0", "1235:2", "1236:0", "1237:0", "1239:0", "1240:3"}));
    EXPECT_EQ(marks(), QStringList({"1234:2", "1235:2", "1236:2", "1237:0", "1239:2", "1240:3"}));

    // The list keeps the sent rows until the next search, which lists them unmarked.
    EXPECT_EQ(window->TCapPed().quantidade(), 3);
    window->SpeedButton4->click(); // "Seleciona todos" shows the whole list again
    EXPECT_EQ(window->TCapPed().quantidade(), 6);
    window->Executa->click();
    QStringList listed;
    for (int i = 0; i < window->TCapPed().quantidade(); ++i)
        listed << window->TCapPed().linha(i).SEL.trimmed();
    EXPECT_EQ(listed, QStringList({"", "", "", "X", "", ""}));
}

// The central office's reception turns the archive back into the same orders on its own
// databases, which know the manufacturer but none of the clients.
TEST_F(DropboxExportWindow, TheCentralOfficeImportsTheArchiveIntoTheSameOrders)
{
    fillAsTheWindowsStore(QStringLiteral("CLIENTE"));
    fillAsTheWindowsStore(QStringLiteral("CAPPED"));
    fillAsTheWindowsStore(QStringLiteral("IMPPED"));
    for (const int pedido : {1234, 1236, 1239})
        calculateAsMade(dm(), pedido);
    toggle(1237);
    window->CadGruCli->click();
    ASSERT_EQ(inFolder(), QStringList{kArchive});
    QTemporaryDir unpacked;
    extractArchive(QDir(pedidos).filePath(kArchive), unpacked.path());

    TestDatabases centralSet;
    const std::unique_ptr<TDMTab> central = centralSet.dataModule();
    Statement(central->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME, PEDSEQ) values (?, ?, ?)"))
        .exec({7, QStringLiteral("Calçados Aurora Ltda"), 40});
    ScriptedImportDialog answers;
    PackageImport importer(*central, answers);
    const PackageImportResult result =
        importer.ImportaPacotePedidos(QStringLiteral("_13122026102030"), unpacked.path());

    EXPECT_EQ(result.imported, 3) << result.closingMessage().toStdString();
    EXPECT_EQ(result.failed, 0);
    EXPECT_TRUE(answers.questions.isEmpty());
    for (int sent : {1234, 1236, 1239}) {
        SCOPED_TRACE(sent);
        const QVariant local = firstValue(central->DalmorQuib,
                                          QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"), {sent});
        ASSERT_FALSE(local.isNull());
        for (const char *sql : {"select count(*) from IMPPED where PEDIDO = ?",
                                "select sum(QTDTOTAL) from IMPPED where PEDIDO = ?",
                                "select count(*) from PERMULFIN where PEDIDO = ?"}) {
            EXPECT_EQ(firstValue(central->DalmorQuib, QLatin1String(sql), {local}),
                      firstValue(dm().DalmorQuib, QLatin1String(sql), {sent}))
                << sql;
        }
        // Its value as the central office shows it from the items that came: the sender's, but
        // for 1234, whose cascade on the order is taken there from lines that had a discount per
        // piece, which the item packet does not carry.
        const QString value = QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?");
        const double stored = firstValue(central->DalmorQuib, value, {local}).toDouble();
        EXPECT_NEAR(stored, readOrderFigures(central->DalmorQuib, local.toInt(), ManufacturerFlags()).total, 0.00005);
        if (sent != 1234) {
            EXPECT_NEAR(stored, firstValue(dm().DalmorQuib, value, {sent}).toDouble(), 0.00005);
        }
    }
    EXPECT_EQ(firstValue(central->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 2)
        << "a CNPJ and a CPF client registered";
}

TEST_F(DropboxExportWindow, ACancelledOrderMarkedByHandTravelsButKeepsItsCancelledState)
{
    window->SpeedButton9->click();
    toggle(1240);
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{sentMessage()});
    const PackageContents package = readOrderPackageFile(QDir(pedidos).filePath(kArchive));
    EXPECT_EQ(pedidosOf(package.orders), QStringList{"1240"});
    EXPECT_EQ(bordero(1240), 3);
}

TEST_F(DropboxExportWindow, WhenEveryMarkedOrderIsLeftOutNoArchiveIsWrittenAndTheWindowSaysSo)
{
    window->SpeedButton9->click();
    toggle(1237);
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices,
              QStringList({QStringLiteral("CNPJ DO CLIENTE Bazar Sem Cadastro INVÁLIDO - PEDIDO 1237 "
                                          "NÃO SERÁ ENVIADO!!!"),
                           avisoNenhumEnviado()}));
    EXPECT_TRUE(inFolder().isEmpty());
    EXPECT_EQ(bordero(1237), 0);
}

TEST_F(DropboxExportWindow, AnArchiveOfTheSameNameIsKeptAndThePackageTakesTheNextSecond)
{
    toggle(1237);
    QFile earlier(QDir(pedidos).filePath(kArchive));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("de outro computador");
    earlier.close();
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{sentMessage(QStringLiteral("1236, 1239"))});
    EXPECT_EQ(inFolder(), QStringList({kArchive, QStringLiteral("ArqEnv_13122026102031.rar")}));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("de outro computador"));
    EXPECT_EQ(bordero(1234), 2);
}

TEST_F(DropboxExportWindow, AFolderThatCannotTakeTheArchiveLeavesTheMarksAsTheyWereAndSaysWhy)
{
    toggle(1237);
    const QStringList before = marks();

    // No "PEDIDOS" in the cloud folder: nothing is written at all, and the folder looked for is named.
    window->pastaPedidos = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/OUTRA/"));
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Não existe o caminhoa para o DROPBOX!!! - PASTA PEDIDOS\n")
                                           + window->pastaPedidos});
    EXPECT_TRUE(QDir(work.path()).isEmpty()) << "no package was made";
    EXPECT_EQ(window->TCapPed().quantidade(), 3) << "the list stays on the marked orders";
    EXPECT_EQ(marks(), before);
    window->pastaPedidos = pedidos;

    // A full disk: the archive's temporary name leads to a device that is always full.
    const QString temporary = temporaryCopyName(QDir(pedidos).filePath(kArchive));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), temporary));
    catcher.notices.clear();
    window->CadGruCli->click();
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_TRUE(catcher.notices[0].startsWith(QStringLiteral("PEDIDO(S) NÃO ENVIADO(S) - ")))
        << catcher.notices[0].toStdString();
    EXPECT_TRUE(catcher.notices[0].contains(QStringLiteral("cheio"))) << catcher.notices[0].toStdString();
    EXPECT_TRUE(inFolder().isEmpty()) << "what the copy left is removed";
    EXPECT_EQ(marks(), before);

    // A folder that takes no files.
    {
        ReadOnlyFolder readOnly(pedidos);
        if (!readOnly.refusesFiles())
            GTEST_SKIP() << "this file system lets every file in";
        catcher.notices.clear();
        window->CadGruCli->click();
        ASSERT_EQ(catcher.notices.size(), 1);
        EXPECT_TRUE(catcher.notices[0].startsWith(QStringLiteral("PEDIDO(S) NÃO ENVIADO(S) - ")))
            << catcher.notices[0].toStdString();
        EXPECT_TRUE(catcher.notices[0].contains(kArchive)) << catcher.notices[0].toStdString();
    }
    EXPECT_TRUE(inFolder().isEmpty());
    EXPECT_EQ(marks(), before);

    // The same window sends once the folder takes files again.
    catcher.notices.clear();
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{sentMessage(QStringLiteral("1236, 1239"))});
    EXPECT_EQ(inFolder(), QStringList{kArchive});
}

TEST_F(DropboxExportWindow, TheCloudFolderIsTheOneTheSettingsNameAtTheMomentOfTheSend)
{
    toggle(1237); // its client's CNPJ is invalid
    window->pastaPedidos.clear();
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    // Named while the window is open: a folder without "PEDIDOS" is refused by its name...
    const QString other = cloud.filePath(QStringLiteral("OUTRA"));
    settings.setValue(QStringLiteral("Dropbox/Pasta"), other);
    settings.sync();
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{dropboxFolderMissingMessage(other + QStringLiteral("/PEDIDOS/"))});

    // ...and the one named next takes the archive, the window still open.
    settings.setValue(QStringLiteral("Dropbox/Pasta"), QFileInfo(pedidos).path());
    settings.sync();
    catcher.notices.clear();
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{sentMessage(QStringLiteral("1236, 1239"))});
    EXPECT_EQ(inFolder(), QStringList{kArchive});
    settings.remove(QStringLiteral("Dropbox/Pasta"));

    // Without the setting, the folder of the system account running the program.
    EXPECT_TRUE(dropboxOrdersFolder().endsWith(QStringLiteral("/Users/") + currentUserName()
                                               + QStringLiteral("/Dropbox/AtualizacaoRemotaQuib/PEDIDOS/")))
        << dropboxOrdersFolder().toStdString();
}

} // namespace repquib::testing
