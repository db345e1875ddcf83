/*
 * Runs the program's start-up and update check inside the test process, for one installation whose
 * files lie under its home folder. A start ends the previous run, makes a new Ui, and lets Startup
 * and, on a laptop, ProxyUpdate work on the shared data module. Messages from all of them gather
 * in one list in the Ui, which takeNotices empties. The program's connections and those of its
 * observers are released separately.
 */
#include "tests/walk/installation.h"

#include "app/proxy_update.h"
#include "app/update_stamps.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "exchange/remote_update/update_reception.h"
#include "main_window/client_list.h"
#include "platform/notifications.h"
#include "platform/question_dialog.h"

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <utility>

namespace repquib::testing::walk {

namespace {

// The notices of the desktop's notification area, kept with the program's others.
class KeptNotifications : public NotificationCentre {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    explicit KeptNotifications(QStringList &notices) : NotificationCentre({}), m_notices(notices) {}

protected:
    bool presentOnDesktop(const Notification &notification) override
    {
        m_notices << notification.text;
        return true;
    }

private:
    QStringList &m_notices;
};

} // namespace

// The main window's part in the start-up, the update check and the update panels: its notices
// are kept, its questions go to the walk's answers.
class Installation::Ui : public StartupUi, public ProxyUpdateHost, public UpdateReceptionHost {
public:
    explicit Ui(Installation &installation) : m_installation(installation) {}

    void MostraMensagem(const QString &text) override { notices << text; }
    void MostraMensagemAteFechar(const QString &text) override { notices << text; }
    // The prefix tells errors from plain messages, as both go into the same list.
    void showError(const QString &text) override { notices << QStringLiteral("ERRO: ") + text; }
    // Answers at once, with no window, so the start-up does not wait for a user.
    bool showLogin() override { return true; }
    void setClientNames(const ClientListNames &) override {}
    void showClientList() override {}
    void FechaTela() override {}
    bool Confirma(const QString &question) override { return askQuestion(question) == Answer::Yes; }
    void MostraPainelAtualizacaoGeral() override {}
    void MostraPainelVendedores() override {}
    // Runs on the same Startup and client list as the first start, not on new ones.
    StartupResult IniciaSistema() override { return startup().IniciaSistema(); }
    void MostraClienteAtual(int) override {}
    void EscondePainelGeral() override {}

    // Made on first use and then kept until the Ui goes. The client list comes first because
    // Startup is given a reference to it.
    Startup &startup()
    {
        if (!m_startup) {
            m_clients = std::make_unique<ClientList>(m_installation.dm());
            m_startup = std::make_unique<Startup>(m_installation.dm(), m_installation.fields(), *m_clients, *this,
                                                  QDir(m_installation.home()).filePath(QStringLiteral("ArqDir.txt")));
        }
        return *m_startup;
    }

    // Declared before notifications, which writes into it by reference; members are destroyed in
    // reverse order, so the list goes last.
    QStringList notices;
    KeptNotifications notifications{notices};

private:
    Installation &m_installation;
    // Stands before m_startup so that it is destroyed after the object that was given it.
    std::unique_ptr<ClientList> m_clients;
    std::unique_ptr<Startup> m_startup;
};

Installation::Installation(Site site, const QString &home)
    : m_site(site), m_home(home), m_check(QDir(home).filePath(QStringLiteral("DistribuidoraQuib/DadosFB"))),
      m_consistency(QDir(home).filePath(QStringLiteral("DistribuidoraQuib/DadosFB")))
{
    // The walk checks the set after every step and judges what it finds (a pending fault).
    allowSetCheckedByItsTest(databases());
    // One full path a line, in the order Main, MasterData, Local; Startup is given the path of
    // this file.
    QFile arqDir(QDir(home).filePath(QStringLiteral("ArqDir.txt")));
    if (arqDir.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (const Database database : {Database::Main, Database::MasterData, Database::Local})
            arqDir.write((databaseFile(databaseFileName(database)) + QLatin1Char('\n')).toUtf8());
    }
}

Installation::~Installation()
{
    end();
    releaseObservers();
}

Stored &Installation::stored()
{
    if (!m_stored)
        m_stored = std::make_unique<Stored>(*this);
    return *m_stored;
}

// Closes m_stored but keeps the object, so references from stored() stay valid, while the held
// connections are destroyed. The program's own connections are not touched: closeConnections or
// end does that.
void Installation::releaseObservers()
{
    if (m_stored)
        m_stored->close();
    m_consistency.close();
    m_held.clear();
}

// Takes ownership; connections held from an earlier call are destroyed.
void Installation::holdDatabases(std::vector<std::unique_ptr<FbConnection>> connections)
{
    m_held = std::move(connections);
}

QString Installation::databases() const
{
    return QDir(m_home).filePath(QStringLiteral("DistribuidoraQuib/DadosFB"));
}

QString Installation::databaseFile(const QString &fileName) const
{
    return QDir(databases()).filePath(fileName);
}

// After end() the next call makes a new module on the same folder, so a reference must not be kept
// across end() or start().
TDMTab &Installation::dm()
{
    if (!m_dm) {
        m_dm = std::make_unique<TDMTab>();
        m_dm->useDatabasesIn(databases());
    }
    return *m_dm;
}

// The Ui goes first, because its Startup and client list were built on the data module. The fields
// are reset too, so the next start finds nothing of this run.
void Installation::end()
{
    m_ui.reset();
    if (m_dm) {
        for (FbConnection *connection : m_dm->connections())
            connection->close();
    }
    m_dm.reset();
    m_fields = MainWindowFields();
}

Installation::Started Installation::start()
{
    // The home folder is an environment variable of the whole process, so it must name this
    // installation before the start-up runs.
    enter();
    end();
    m_ui = std::make_unique<Ui>(*this);
    Started started;
    Startup &startup = m_ui->startup();
    if (!startup.readDatabaseFolders())
        return started;
    started.result = startup.IniciaSistema();
    // Only a laptop whose start-up came out Ready goes on to the update check.
    if (started.result != StartupResult::Ready || !isLaptop(m_site))
        return started;
    // A laptop takes the central office's newer publication at its start.
    ProxyUpdate check(dm(), m_fields, *m_ui, m_ui->notifications);
    const ProxyUpdateReport report = check.run();
    started.masterDataTaken = report.replaced;
    // A failed update does not change the start's result; it shows only among the notices.
    if (!report.error.isEmpty())
        m_ui->notices << QStringLiteral("ATUALIZAÇÃO: ") + report.error;
    return started;
}

// Hands each notice out once. Those not taken before the next start are lost with the old Ui.
QStringList Installation::takeNotices()
{
    if (!m_ui)
        return {};
    return std::exchange(m_ui->notices, {});
}

Installation::Ui &Installation::startedUi()
{
    if (!m_ui)
        throw std::logic_error(QStringLiteral("the program on %1 was not started").arg(name()).toStdString());
    return *m_ui;
}

// The reference holds until the next start() or end(), which destroy the Ui.
UpdateReceptionHost &Installation::receptionHost()
{
    return startedUi();
}

NotificationCentre &Installation::notifications()
{
    return startedUi().notifications;
}

void Installation::enter() const
{
    qputenv("REPQUIB_HOME", QFile::encodeName(m_home));
}

// Unlike end(), keeps the module, the Ui and its notices.
void Installation::closeConnections()
{
    if (!m_dm)
        return;
    for (FbConnection *connection : m_dm->connections())
        connection->close();
}

} // namespace repquib::testing::walk
