#pragma once

#include "main_window/client_list.h"
#include "backup/exit_reminder_panel.h"
#include "data/main_window_fields.h"
#include "app/proxy_update.h"
#include "exchange/remote_update/update_reception.h"
#include "app/startup.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QLineEdit;
class QStringListModel;

namespace repquib {

namespace Ui {
class TRepFor001;
}

class ContactsPanel;
class DatabaseRewriteNotice;
class FunctionHalves;
class GroupPanel;
class NotificationCentre;
class ObservationPanel;
class QueryModel;
class WindowFader;

// The main window: the list of active clients with the current client, and the way
// to every function of the system. Its creation makes the shared data module; its
// first activation brings the system up; closing it ends the program.
class TRepFor001 : public QMainWindow,
                   private StartupUi,
                   private ExitReminderHost,
                   private ProxyUpdateHost,
                   private UpdateReceptionHost {
    Q_OBJECT
public:
    explicit TRepFor001(QWidget *parent = nullptr);
    ~TRepFor001() override;

    MainWindowFields fields;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int TelaTopHeightSalva = 0;
    int CodCliGuarda = 0;
    QString NomCliGuarda;
    std::vector<int> V; // client codes of the name list's entries

    // Runs the steps of an activation (the first one brings the system up).
    void FormActivate();
    void AbreListaClientes(int code);
    void MostraClienteAtual(int code) override;
    void GuardaClienteAtual();
    void PesquisaCliente(const QString &text);
    void AtualizaTitulosGradeClientes();
    void OrdenaListaClientes();
    void FechaTela() override;
    void MudConClick();

    // Pages of the workspace and halves of the function panel.
    void TrocaPaginaPrincipal();
    void TrocaMetadeFuncoes();
    void MostraPagina1();
    void MostraPagina2();
    void DesceCursor();
    void MostraPainelVendedores() override;
    void MostraPainelAtualizacaoGeral() override;
    // The handlers of the update panels: "ATUALIZAR VENDEDOR", "DESEJO ATUALIZAR COMO PREPOSTO",
    // "ATUALIZAR GERAL".
    void SpeedButton16Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Starting an order for the current client, and opening one of its orders.
    void IniciaPedido();
    void VerPedClick();
    void MostraSituacaoCliente();
    // The keys of the client list (F2 to F12, Esc); true when the key had an action.
    bool functionKey(int key);
    WindowFader &fader() const { return *m_fader; }
    // The notices for the desktop's notification area (orders waiting, updates).
    NotificationCentre &notificationCentre() const { return *m_notifications; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The function keys of the client list, on whichever button has the keyboard (the page
    // buttons, the function panel).
    void keyPressEvent(QKeyEvent *event) override;

private:
    // StartupUi, ExitReminderHost, ProxyUpdateHost, UpdateReceptionHost
    void MostraMensagem(const QString &text) override;
    void MostraMensagemAteFechar(const QString &text) override;
    bool Confirma(const QString &question) override;
    void EscondePainelGeral() override;
    UpdateReception updateReception();
    // After a reception handler: a wrong password keeps the focus in its field, a done update
    // clears it; true when the update was done.
    bool receptionDone(ReceptionResult result, QLineEdit *password);
    StartupResult IniciaSistema() override;
    void placeReminderPanel(QWidget &panel) override;
    // Places an update panel (sales people or general) over the client list.
    void placeUpdatePanel(QWidget *panel);
    void focusClientList() override;
    void LocalizacaoCliente();
    void showError(const QString &text) override;
    bool showLogin() override;
    void setClientNames(const ClientListNames &names) override;
    void showClientList() override;
    void showRewriting(const QString &database, int number, int count) override;
    void rewriteEnded() override;

    void FormCreate();
    void connectHandlers();
    void layoutPages();
    void showPage(int page);
    void refreshGrid();
    void showCurrentClient(bool keepOnError);
    void gridTitleClick(int column);
    void gridKeyPress(QKeyEvent *event);
    void pageButtonKeyPress(QKeyEvent *event);
    void Edit1Change(const QString &text);
    void LBCliClick(int row);
    void swipe(bool up);
    void notYetAvailable();
    void connectFunctionPanel();
    // The current client's code; false (after the notice when asked) when there is none.
    bool readClientCode(int &code, bool notice);
    void openAndReload(int window, const QVariantMap &inputs = {});
    void openKeepingClient(int window);
    // Slides the function panel to a half, from this many pixels below its place (negative: above).
    void showFunctionHalf(bool lower, int approach);
    static constexpr int kUpperHalfApproach = 10;
    static constexpr int kLowerHalfApproach = -200;
    static constexpr int kWheelApproach = -100;
    // Puts the panel on its current half again after its view changed size.
    void keepFunctionHalf();
    void verificaPedidos();
    void focusList();

    std::unique_ptr<Ui::TRepFor001> m_ui;
    std::unique_ptr<ClientList> m_clients;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<FunctionHalves> m_halves;
    QueryModel *m_grid = nullptr;
    QStringListModel *m_names = nullptr;
    WindowFader *m_fader = nullptr;
    int m_sitCli = 0; // SitCli: situation of the current client as last shown
    int TecOri = 0;
    QWidget *m_keyboard = nullptr;
    ObservationPanel *m_observations = nullptr;
    ContactsPanel *m_contacts = nullptr;
    GroupPanel *m_group = nullptr;
    TelaCopiaPanel *m_telaCopia = nullptr;
    NotificationCentre *m_notifications = nullptr;
    void MostraTeclado();
    void EscondeTeclado();
    // The functions that act on the databases, usable once the start-up has connected them.
    void setFunctionsEnabled(bool enabled);
    StartupResult runStartup();
    std::unique_ptr<DatabaseRewriteNotice> m_rewriteNotice;
    bool m_syncing = false;
    bool m_skipNextActivation = false;
    // The start-up runs: an activation meanwhile (its notices, its login, its rewrite let the event
    // loop run) does not start it again.
    bool m_starting = false;
    bool m_ready = false;  // the start-up has connected the databases and loaded the list
    QString m_shownError;  // the start-up error last shown, not repeated until it changes
};

extern TRepFor001 *RepFor001;

} // namespace repquib
