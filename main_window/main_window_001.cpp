/*
 * Runs the main window: a client grid with its search text and side panels on one page, the
 * functions on the other. FormCreate builds the widgets and the shared DMTab, the first activation
 * runs the start-up, and showClientList enables the functions once the list is open. QCli holds
 * the current client: user moves in the grid move the query, and refreshGrid moves the grid after
 * the query, with m_syncing keeping the two from calling each other. Keys and clicks from several
 * widgets meet in eventFilter and functionKey.
 */
#include "main_window/main_window_001.h"

#include "main_window/client_search.h"
#include "main_window/client_status.h"
#include "main_window/contacts_panel.h"
#include "main_window/function_halves.h"
#include "main_window/group_panel.h"
#include "main_window/observation_panel.h"
#include "ui/template/window_catalog.h"
#include "platform/notifications.h"
#include "platform/question_dialog.h"
#include "app/login_window_015.h"
#include "backup/database_rewrite_notice.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "platform/error_dialog.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/house_font.h"
#include "ui/template/message_window.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/screen_scaling.h"
#include "ui/template/swipe_tracker.h"
#include "ui/template/touch_keyboard.h"
#include "ui/template/window_fader.h"
#include "ui/template/window_references.h"

#include "ui_main_window_001.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QThread>
#include <QVBoxLayout>

namespace repquib {

TRepFor001 *RepFor001 = nullptr;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Grid columns, in order, with their design widths.
struct GridColumn {
    const char *field;
    int width;
};
// A column's position here is also the index given to clientSearchColumn and the value
// gridTitleClick stores in fields.Tipo, so a change of order has to be made in those places
// together.
constexpr GridColumn kGridColumns[] = {{"CODIGO", 70},    {"NOME", 292},  {"NOMEFAN", 269}, {"TELEFONE", 192},
                                       {"CIDADE", 166},   {"CGC", 164},   {"EMAIL", 378}};

std::vector<QueryModel::Column> gridColumns()
{
    std::vector<QueryModel::Column> columns;
    for (const GridColumn &c : kGridColumns)
        columns.push_back({QString::fromLatin1(c.field), QString::fromLatin1(c.field), {}, kNavy,
                           Qt::AlignLeft | Qt::AlignVCenter});
    columns.front().alignment = Qt::AlignCenter;
    return columns;
}

} // namespace

TRepFor001::TRepFor001(QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TRepFor001>())
{
    // Closing the window deletes it, so it has to be created with new and must not be used through
    // a kept pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowReference(QStringLiteral("RepFor001"), this);
    FormCreate();
}

TRepFor001::~TRepFor001()
{
    // Only the instance the global points to clears it; destroying another one leaves the pointer
    // as it is.
    if (RepFor001 == this)
        RepFor001 = nullptr;
}

void TRepFor001::FormCreate()
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QApplication::applicationDisplayName());
    m_ui->Image3->setText(QApplication::applicationDisplayName());
    m_ui->Image3->setFont(houseFont(QStringLiteral("Segoe UI Light"), 31));
    m_ui->Label2->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
    m_ui->TelaRodaPe->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
    // The update panels take a password as long as the registrations let it be.
    m_ui->PassTxt->setMaxLength(kRemotePasswordLength);
    m_ui->Edit2->setMaxLength(kRemotePasswordLength);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the layout is worked out for 1200 x 600.
    const QSize screenSize = screen ? screen->size() : QSize(1200, 600);
    const QSize reference = mainWindowReferenceScreen(screenSize);
    ScreenWidth = reference.width();
    ScreenHeight = reference.height();
    // Scaling runs when the designed widgets and their fonts are set, and before the panels
    // created further down, which this call therefore does not reach.
    if (needsScaling(screenSize.width(), reference)) {
        resize(scaledWindowSize(size(), screenSize, reference));
        scaleWidgetTree(this, screenSize.width(), reference.width());
    }
    // Taken after the scaling, since this is the height EscondeTeclado gives back to the bar.
    TelaTopHeightSalva = m_ui->TelaTop->height();
    // The groups of the function panel, each with its heading; the first one's heading
    // ("FUNÇÕES") stands above the panel.
    m_halves = std::make_unique<FunctionHalves>(
        *m_ui->ScrollBox1,
        QList<FunctionHalves::Group>{{m_ui->Man, m_ui->Grafico, m_ui->Rel, m_ui->EnvEma, m_ui->ConPro, m_ui->Cli,
                                      m_ui->FazPed, m_ui->VerPed, m_ui->EnvPed},
                                     {m_ui->CopSeg, m_ui->ResCop},
                                     {m_ui->SeparadorFTP, m_ui->EnvPedFtp, m_ui->RecPed},
                                     {m_ui->SeparadorDROPBOX, m_ui->Panel6, m_ui->Panel5},
                                     {m_ui->SeparadorAMAZON, m_ui->Panel8, m_ui->Panel9}});

    // Owned by the application object and not by the window. It must exist before the list, the
    // start-up, the grid model and the panels, which are all built on it.
    DMTab = new TDMTab(qApp);
    m_clients = std::make_unique<ClientList>(*DMTab);
    m_startup = std::make_unique<Startup>(*DMTab, fields, *m_clients, static_cast<StartupUi &>(*this),
                                          QDir::current().filePath(QStringLiteral("ArqDir.txt")));

    m_grid = new QueryModel(DMTab->QCli, gridColumns(), this);
    m_ui->DBGridCli->setModel(m_grid);
    for (int i = 0; i < static_cast<int>(std::size(kGridColumns)); ++i)
        m_ui->DBGridCli->setColumnWidth(i, kGridColumns[i].width);
    m_ui->DBGridCli->verticalHeader()->setDefaultSectionSize(24);
    m_ui->DBGridCli->horizontalHeader()->setSectionsClickable(true);
    m_names = new QStringListModel(this);
    m_ui->LBCli->setModel(m_names);

    m_keyboard = new TouchKeyboard(m_ui->TelaTop);
    m_keyboard->setObjectName(QStringLiteral("TouchKeyboard1"));
    m_keyboard->hide();
    // The keyboard fills the bar while it shows.
    static_cast<QBoxLayout *>(m_ui->TelaTop->layout())->addWidget(m_keyboard, 1);
    // The side panels of the current client and the backup panel.
    m_observations = new ObservationPanel(*DMTab, m_ui->Tela1);
    // The new panel takes the placeholder's slot in the layout, so the exchange must come before
    // the placeholder is deleted.
    m_ui->Tela1->layout()->replaceWidget(m_ui->TelaCliObls, m_observations);
    delete m_ui->TelaCliObls;
    m_ui->TelaCliObls = nullptr;
    m_observations->hide();
    m_observations->openManufacturerLookup = [] { openWindow(23); };
    m_contacts = new ContactsPanel(*DMTab, m_ui->Pagina1);
    m_contacts->setAnchor(m_ui->Tela1);
    m_contacts->hide();
    m_group = new GroupPanel(*DMTab, m_ui->Pagina1);
    m_group->setAnchor(m_ui->Tela1);
    m_group->hide();
    connect(m_observations, &ObservationPanel::closed, this, &TRepFor001::focusList);
    connect(m_observations, &ObservationPanel::clicked, this, &TRepFor001::EscondeTeclado);
    connect(m_contacts, &ContactsPanel::closed, this, &TRepFor001::focusList);
    connect(m_group, &GroupPanel::closed, this, &TRepFor001::focusList);
    m_telaCopia = new TelaCopiaPanel(m_ui->Pagina1);
    delete m_ui->TelaCopia;
    m_ui->TelaCopia = nullptr;
    m_telaCopia->hide();
    m_telaCopia->attach(*DMTab, fields, static_cast<ExitReminderHost &>(*this));
    m_notifications = new NotificationCentre([](const QString &text) { repquib::MostraMensagem(text); }, this);

    // The update panels stand over the client list when the start-up shows them.
    for (QWidget *panel : {static_cast<QWidget *>(m_ui->TelaCon), static_cast<QWidget *>(m_ui->TelaConGer)}) {
        panel->setParent(m_ui->Pagina1);
        panel->hide();
    }

    // The functions stay disabled until showClientList turns them on at the end of a start-up that
    // worked.
    setFunctionsEnabled(false);
    m_fader = new WindowFader(this, mainWindowFade());
    ArredondaPainel(m_ui->Tela1);
    // The update panels take the size of the list when they show: rounded at that size.
    for (QWidget *panel : {static_cast<QWidget *>(m_ui->TelaCon), static_cast<QWidget *>(m_ui->TelaConGer)})
        keepRounded(panel);
    // The handlers are connected last because they use the models and panels created above.
    connectHandlers();
}

void TRepFor001::connectHandlers()
{
    m_ui->DBGridCli->installEventFilter(this);
    new GridSwipe(m_ui->DBGridCli, [this](bool up) { swipe(up); });
    // A swipe to the left on the workspace or the name list shows the functions, to
    // the right the client list.
    for (QWidget *pane : {m_ui->ScrollBox2->viewport(), m_ui->LBCli->viewport()}) {
        pane->installEventFilter(this);
        new SwipeTracker(pane, [this](SwipeTracker::Direction direction) {
            if (direction == SwipeTracker::Direction::Left)
                MostraPagina2();
            else if (direction == SwipeTracker::Direction::Right)
                MostraPagina1();
        });
    }
    m_ui->Pag1->installEventFilter(this);
    m_ui->Pag2->installEventFilter(this);
    m_ui->Label3->installEventFilter(this);
    m_ui->Tela1->installEventFilter(this); // its rounded shape follows its size
    // A click on a grid cell, the name list or the workspace hides the on-screen keyboard.
    for (QWidget *pane : {m_ui->DBGridCli->viewport(), static_cast<QWidget *>(m_ui->Pagina1),
                          static_cast<QWidget *>(m_ui->Pagina2), static_cast<QWidget *>(m_ui->ScrollBox2Contents)})
        pane->installEventFilter(this);

    connect(m_ui->Image1, &QToolButton::clicked, this, [this] { m_telaCopia->LembreteCopia(); });
    connect(m_ui->AreaTrabalho, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(m_ui->Pag1, &QRadioButton::clicked, this, [this] {
        MostraPagina1();
        m_ui->DBGridCli->setFocus();
    });
    connect(m_ui->Pag2, &QRadioButton::clicked, this, &TRepFor001::MostraPagina2);
    connect(m_ui->MudCon, &QPushButton::clicked, this, &TRepFor001::MudConClick);
    // The footer buttons go through functionKey, so that a click and its key take the same path.
    const std::pair<QPushButton *, int> footerKeys[] = {{m_ui->ObsCli, Qt::Key_F3}, {m_ui->Localizacao, Qt::Key_F4},
                                                        {m_ui->ConLim, Qt::Key_F7}, {m_ui->Grupo, Qt::Key_F8},
                                                        {m_ui->VerPedidos, Qt::Key_F9}};
    for (const auto &[button, key] : footerKeys)
        connect(button, &QPushButton::clicked, this, [this, key = key] { functionKey(key); });
    connect(m_ui->TecTel, &QToolButton::clicked, this, [this] {
        MostraTeclado();
        m_ui->DBGridCli->setFocus();
    });
    connect(m_ui->DBGridCli, &QTableView::doubleClicked, this, &TRepFor001::IniciaPedido);
    connect(m_ui->LBCli, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        LBCliClick(index.row());
        IniciaPedido();
    });
    for (QWidget *watched : {static_cast<QWidget *>(m_ui->LBCli), static_cast<QWidget *>(m_ui->Pag3),
                             static_cast<QWidget *>(m_ui->Pag4), m_ui->ScrollBox1->viewport()})
        watched->installEventFilter(this);
    connect(m_ui->Pag3, &QRadioButton::clicked, this, [this] { showFunctionHalf(false, kUpperHalfApproach); });
    connect(m_ui->Pag4, &QRadioButton::clicked, this, [this] { showFunctionHalf(true, kLowerHalfApproach); });
    connectFunctionPanel();
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TRepFor001::Edit1Change);
    connect(m_ui->DBGridCli->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRepFor001::gridTitleClick);
    // The selection model exists from setModel on. Another setModel on the grid would install a
    // new one, which this connection would not follow.
    connect(m_ui->DBGridCli->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // While refreshGrid places the grid on the query's row, the change must not move
                // the query again or repeat the reading of the client.
                if (m_syncing || !current.isValid())
                    return;
                DMTab->QCli.moveTo(current.row());
                showCurrentClient(true);
                MostraSituacaoCliente();
            });
    connect(m_ui->LBCli, &QListView::clicked, this, [this](const QModelIndex &index) { LBCliClick(index.row()); });
    connect(m_ui->ParaCima, &QToolButton::clicked, this, [this] {
        DMTab->QCli.prior();
        refreshGrid();
    });
    connect(m_ui->ParaBaixo, &QToolButton::clicked, this, [this] {
        DMTab->QCli.next();
        refreshGrid();
    });
    const auto moveColumn = [this](int delta) {
        QTableView *grid = m_ui->DBGridCli;
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : DMTab->QCli.recNo();
        // The column stops at both ends: from the last one, 6, a step of 1 stays at 6. With no
        // current cell the step starts from column 0 on the query's own row.
        const int column = std::clamp((current.isValid() ? current.column() : 0) + delta, 0, m_grid->columnCount() - 1);
        if (row >= 0)
            grid->setCurrentIndex(m_grid->index(row, column));
        grid->setFocus();
    };
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, [moveColumn] { moveColumn(1); });
    connect(m_ui->SpeedButton5, &QToolButton::clicked, this, [moveColumn] { moveColumn(-1); });
}

void TRepFor001::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_fader->FormShow();
    layoutPages();
}

void TRepFor001::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutPages();
}

// The workspace holds the two pages side by side, each as wide as the view.
void TRepFor001::layoutPages()
{
    // A view 1000 wide gives pages of 1000 and contents of 2000.
    const QSize view = m_ui->ScrollBox2->viewport()->size();
    m_ui->Pagina1->setFixedSize(view);
    m_ui->Pagina2->setFixedSize(view);
    m_ui->ScrollBox2Contents->setFixedSize(view.width() * 2, view.height());
    // The scroll value is in pixels, so after a change of width the old value would show parts of
    // both pages; the checked button tells which page to return to.
    showPage(m_ui->Pag2->isChecked() ? 2 : 1);
}

void TRepFor001::showPage(int page)
{
    QScrollBar *bar = m_ui->ScrollBox2->horizontalScrollBar();
    bar->setValue(page == 2 ? m_ui->Pagina2->x() : 0);
    // setChecked does not emit clicked, so marking the buttons here does not call the page
    // handlers again.
    m_ui->Pag1->setChecked(page == 1);
    m_ui->Pag2->setChecked(page == 2);
    fields.NaoFazMou = page == 2 ? 777 : 222;
}

bool TRepFor001::event(QEvent *event)
{
    // The flag set by showError is used up by one activation; the next one runs FormActivate
    // again.
    if (event->type() == QEvent::WindowActivate) {
        if (m_skipNextActivation)
            m_skipNextActivation = false;
        else
            FormActivate();
    }
    return QMainWindow::event(event);
}

void TRepFor001::FormActivate()
{
    // Messages and the login opened during the start-up give the activation back to this window
    // when they close. Without this test that would start a second start-up inside the first.
    if (m_starting)
        return;
    // On the first activation the start-up opens the own company itself, on the
    // databases that ArqDir.txt names.
    if (fields.JaFez != 0) {
        try {
            DMTab->QUsu.setSql({QStringLiteral("select * from USUARIO"), QStringLiteral("where CODIGO = 1")});
            DMTab->QUsu.open();
        } catch (const DbError &error) {
            showError(error.message());
            return;
        }
    }
    if (!m_startup->readDatabaseFolders())
        return;
    fields.NaoFazMou = 0;
    fields.TipoLeitura = 0;
    if (fields.JaFez != 0) {
        // Coming back from a message or a window: the focus stays where the user put it.
        m_ui->Tela1->show();
        QWidget *had = focusWidget();
        if (had && had->isVisible() && had->isEnabled())
            had->setFocus(Qt::ActiveWindowFocusReason);
        else
            focusList();
        // From here on the code runs only while fields.JaFez is 0; later activations end at this
        // return.
        return;
    }
    // The proxy update needs the databases the start-up has opened, so it runs only after a Ready
    // result. When its result ends the activation, the client text is left alone.
    if (runStartup() == StartupResult::Ready && fields.SouPreposto == 1) {
        ProxyUpdate update(*DMTab, fields, static_cast<ProxyUpdateHost &>(*this), *m_notifications);
        if (update.run().endsActivation)
            return;
    }
    showCurrentClient(true);
}

StartupResult TRepFor001::runStartup()
{
    // The flag gets its old value back on every way out, an exception included; left at true it
    // would block all later activations.
    const QScopedValueRollback<bool> starting(m_starting, true);
    const StartupResult result = m_startup->IniciaSistema();
    // Only failure is handled here, because enabling is done by showClientList.
    if (result != StartupResult::Ready)
        setFunctionsEnabled(false);
    return result;
}

void TRepFor001::setFunctionsEnabled(bool enabled)
{
    // m_ready also decides whether showError leaves out a repeated message, so the flag and the
    // enabled state have to change together.
    m_ready = enabled;
    // The close image and the minimise image stay usable in any case.
    for (QWidget *part : {static_cast<QWidget *>(m_ui->ScrollBox1Contents), static_cast<QWidget *>(m_ui->Tela1),
                          static_cast<QWidget *>(m_ui->MudCon), static_cast<QWidget *>(m_ui->ObsCli),
                          static_cast<QWidget *>(m_ui->Localizacao), static_cast<QWidget *>(m_ui->ConLim),
                          static_cast<QWidget *>(m_ui->Grupo), static_cast<QWidget *>(m_ui->VerPedidos)})
        part->setEnabled(enabled);
}

bool TRepFor001::Confirma(const QString &question)
{
    // Any answer other than Yes counts as a refusal.
    return askQuestion(question) == Answer::Yes;
}

void TRepFor001::MostraMensagem(const QString &text)
{
    repquib::MostraMensagem(text);
}

void TRepFor001::MostraMensagemAteFechar(const QString &text)
{
    repquib::MostraMensagem(text, NoticeStay::UntilClosed);
}

void TRepFor001::showError(const QString &text)
{
    // Until the system is up, a start-up that fails again the same way at a later
    // activation says so once.
    if (!m_ready && text == m_shownError)
        return;
    if (!m_ready)
        m_shownError = text;
    // The dialog's closing activates this window again: that activation must not
    // run the failed start-up once more at once.
    m_skipNextActivation = true;
    showErrorDialog(text);
}

bool TRepFor001::showLogin()
{
    TRepForDet015 login(*DMTab);
    login.exec();
    return login.ConUsu == 0;
}

void TRepFor001::setClientNames(const ClientListNames &names)
{
    // Row n of the name list stands for the client code V[n], so the names and the codes must be
    // replaced together and in the same order.
    m_names->setStringList(names.names);
    V = names.codes;
}

void TRepFor001::showClientList()
{
    m_ui->Tela1->show();
    m_ui->DBGridCli->show();
    m_ui->LBCli->hide();
    showPage(1);
    // Resets all titles first and marks the one of fields.CampoT; the NOME settings that follow
    // would lose their title if this ran after them.
    AtualizaTitulosGradeClientes();
    m_grid->column(1).title = QStringLiteral("NOME");
    m_grid->column(1).foreground = kRed;
    m_grid->columnsChanged();
    refreshGrid();
    setFunctionsEnabled(true);
    // A text reported during a failed start-up may be shown again if the window later stops being
    // ready.
    m_shownError.clear();
    showCurrentClient(true);
    MostraSituacaoCliente();
    m_ui->DBGridCli->setFocus();
}

void TRepFor001::showRewriting(const QString &database, int number, int count)
{
    // One notice serves all the databases of a rewrite: it is created for the first and lasts
    // until rewriteEnded destroys it.
    if (!m_rewriteNotice)
        m_rewriteNotice = std::make_unique<DatabaseRewriteNotice>(this);
    m_rewriteNotice->showDatabase(database, number, count);
}

void TRepFor001::rewriteEnded()
{
    m_rewriteNotice.reset();
}

void TRepFor001::FechaTela()
{
    m_fader->FechaTela();
}

// Shows the rows of QCli and puts the grid on its current row.
void TRepFor001::refreshGrid()
{
    // Setting the current index below emits currentChanged, which the handler ignores while this
    // is true. Callers therefore update the client text and the situation themselves.
    m_syncing = true;
    m_grid->reload();
    const int row = DMTab->QCli.recNo();
    if (row >= 0) {
        // An invalid index has column -1, which becomes column 0; otherwise the user's column is
        // kept.
        const int column = std::max(0, m_ui->DBGridCli->currentIndex().column());
        m_ui->DBGridCli->setCurrentIndex(m_grid->index(row, column));
    }
    m_syncing = false;
}

void TRepFor001::showCurrentClient(bool keepOnError)
{
    try {
        // After a failed read the field gets a single space when keepOnError is true and is
        // emptied when it is false, so the text of the previous client goes in both cases.
        m_ui->Edit3->setText(m_clients->currentClientText());
    } catch (const DbError &) {
        m_ui->Edit3->setText(keepOnError ? QStringLiteral(" ") : QString());
    }
}

void TRepFor001::AbreListaClientes(int code)
{
    m_clients->AbreListaClientes(code);
    refreshGrid();
}

void TRepFor001::MostraClienteAtual(int code)
{
    m_clients->MostraClienteAtual(code);
    refreshGrid();
    // The plain look is restored before MostraSituacaoCliente, which hands the same widgets to
    // applyClientStatus; in the other order this would overwrite what that call sets.
    m_ui->SituacaoCliente->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    m_ui->RodaPeTela1->setStyleSheet(QStringLiteral("#RodaPeTela1 { background-color: white; }"));
    showCurrentClient(true);
    MostraSituacaoCliente();
}

void TRepFor001::GuardaClienteAtual()
{
    // The code and name are stored before the list is moved. If they cannot be read, the code is 0
    // and the name "..".
    try {
        CodCliGuarda = DMTab->QCli.asInteger(QStringLiteral("Codigo"));
        NomCliGuarda = DMTab->QCli.asString(QStringLiteral("Nome"));
    } catch (const DbError &) {
        CodCliGuarda = 0;
        NomCliGuarda = QStringLiteral("..");
    }
    const QModelIndex entry = m_ui->LBCli->currentIndex();
    // With the name list on screen its selected entry decides which client is shown, otherwise the
    // stored code does. CodCliGuarda keeps the code read from QCli in both cases.
    if (m_ui->LBCli->isVisible() && entry.isValid() && entry.row() < static_cast<int>(V.size()))
        MostraClienteAtual(V[static_cast<std::size_t>(entry.row())]);
    else
        MostraClienteAtual(CodCliGuarda);
}

void TRepFor001::PesquisaCliente(const QString &text)
{
    m_clients->PesquisaCliente(text, fields.Tipo);
    refreshGrid();
    // The client the search leaves current, not the one before the last key.
    showCurrentClient(false);
    MostraSituacaoCliente();
}

void TRepFor001::AtualizaTitulosGradeClientes()
{
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        m_grid->column(i).title = clientSearchColumn(i).unmarkedTitle;
        m_grid->column(i).titleBackground = QColor();
    }
    // A negative result means that no column belongs to fields.CampoT: no title is marked and
    // fields.Tipo keeps its value.
    const int tipo = tipoOfField(fields.CampoT);
    if (tipo >= 0) {
        m_grid->column(tipo).title = clientSearchColumn(tipo).markedTitle;
        m_grid->column(tipo).titleBackground = kSilver;
        fields.Tipo = tipo;
    }
    m_grid->columnsChanged();
}

void TRepFor001::OrdenaListaClientes()
{
    try {
        m_clients->OrdenaListaClientes(fields.Tipo);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // The grid is reloaded even when the ordering failed, so that it shows what QCli now holds.
    refreshGrid();
}

void TRepFor001::gridTitleClick(int column)
{
    // Clearing a text that was not empty runs Edit1Change, which marks the titles by the old
    // fields.CampoT and sets fields.Tipo from it. It comes first so that the values written below
    // are the ones that remain.
    m_ui->Edit1->clear();
    fields.CampoT = clientSearchColumn(column).field;
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        m_grid->column(i).title = clientSearchColumn(i).unmarkedTitle;
        m_grid->column(i).titleBackground = QColor();
        m_grid->column(i).foreground = kNavy;
    }
    m_grid->column(column).title = clientSearchColumn(column).markedTitle;
    m_grid->column(column).foreground = kRed;
    m_grid->columnsChanged();
    fields.Tipo = column;
    OrdenaListaClientes();
}

void TRepFor001::Edit1Change(const QString &text)
{
    m_ui->Label3->setText(fields.Tipo == 5 ? asciiLower(text) : asciiUpper(text));
    showCurrentClient(false);
    // An empty text or a single space means no search: the label is cleared and the titles go back
    // to the marks of fields.CampoT.
    if (text.isEmpty() || text == QLatin1String(" ")) {
        m_ui->Label3->clear();
        AtualizaTitulosGradeClientes();
    }
}

void TRepFor001::gridKeyPress(QKeyEvent *event)
{
    // The focus stays in the grid while the search text grows in Edit1. Setting that text only
    // updates the label through Edit1Change, so each branch that changes it also calls
    // PesquisaCliente.
    const QString typed = event->text();
    if (event->key() == Qt::Key_Backspace) {
        QString text = m_ui->Edit1->text();
        // "SIL" becomes "SI" and is searched again; an empty text stays empty.
        text.chop(1);
        m_ui->Edit1->setText(text);
        PesquisaCliente(text);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        IniciaPedido();
    } else if (typed.size() == 1 && isSearchCharacter(typed.at(0))) {
        const QString text = m_ui->Edit1->text() + searchCharacterFor(typed.at(0), fields.Tipo);
        m_ui->Edit1->setText(text);
        m_ui->Edit1->setCursorPosition(static_cast<int>(text.size()));
        PesquisaCliente(text);
    }
}

void TRepFor001::pageButtonKeyPress(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys that give no printable character, such as the arrows, have no effect here.
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return;
    m_ui->DBGridCli->setFocus();
    // The character replaces the old search text and does not search yet. The focus is now in the
    // grid, so the next character is appended by gridKeyPress, which searches for both.
    m_ui->Edit1->setText(asciiUpper(typed));
}

void TRepFor001::MudConClick()
{
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also be false
    // when only the page or the window is not shown.
    if (m_ui->DBGridCli->isHidden()) {
        m_ui->LBCli->hide();
        m_ui->DBGridCli->show();
        m_ui->DBGridCli->setFocus();
        m_ui->Label3->show();
    } else if (m_ui->LBCli->isHidden()) {
        m_ui->LBCli->show();
        m_ui->DBGridCli->hide();
        QString name;
        // If the name cannot be read it stays empty. The list opens all the same, and its
        // selection changes only when findNameEntry returns an entry.
        try {
            name = DMTab->QCli.asString(QStringLiteral("NOME"));
        } catch (const DbError &) {
        }
        const int entry = findNameEntry(m_names->stringList(), name);
        if (entry >= 0)
            m_ui->LBCli->setCurrentIndex(m_names->index(entry));
        m_ui->LBCli->setFocus();
        m_ui->Label3->hide();
    }
}

void TRepFor001::LBCliClick(int row)
{
    // Guards the access to V below against a row without a code, including the -1 of an invalid
    // index.
    if (row < 0 || row >= static_cast<int>(V.size()))
        return;
    MostraClienteAtual(V[static_cast<std::size_t>(row)]);
}

void TRepFor001::swipe(bool up)
{
    // The callback handles pending events between steps, so a click on a title could reorder QCli
    // in the middle of the scrolling; the header takes no clicks until it ends.
    m_ui->DBGridCli->horizontalHeader()->setSectionsClickable(false);
    RolaGradeClientes(DMTab->QCli, up, [this](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        refreshGrid();
        QCoreApplication::processEvents();
    });
    m_ui->DBGridCli->horizontalHeader()->setSectionsClickable(true);
    // refreshGrid silences the row handler during the steps, so the client text is brought up to
    // date once, at the end.
    showCurrentClient(true);
}

void TRepFor001::MostraTeclado()
{
    // TecOri is 1 while the keyboard shows. Calling this again then does nothing, and neither does
    // it when the computer's flags turn the keyboard off.
    if (ComputerFlags(fields.Par).keyboardOff() || TecOri == 1)
        return;
    auto *frame = static_cast<QVBoxLayout *>(m_ui->Central->layout());
    // Taking the bar out and adding it again moves it to the end of the layout, so the keyboard
    // appears at the bottom of the window. EscondeTeclado puts it back at index 0.
    frame->removeWidget(m_ui->TelaTop);
    frame->addWidget(m_ui->TelaTop);
    const QMargins room = m_ui->TelaTop->layout()->contentsMargins();
    // A saved height of 60 asks for 110; the margins and the window height are passed along for
    // keyboardBarHeight to work out the final value.
    m_ui->TelaTop->setFixedHeight(keyboardBarHeight(TelaTopHeightSalva + 50, room.top() + room.bottom(), height()));
    m_ui->TelaRodaPe->hide();
    TecOri = 1;
    m_ui->AreaTrabalho->hide();
    m_ui->Image1->hide();
    m_ui->Image3->hide();
    m_keyboard->show();
    m_ui->Pag1->hide();
    m_ui->LabelF12->hide();
    m_ui->Pag2->hide();
}

void TRepFor001::EscondeTeclado()
{
    // Clicks on many areas call this, so it returns at once when the keyboard is not showing. The
    // rest undoes MostraTeclado and has to follow any widget added to that method.
    if (TecOri == 0)
        return;
    auto *frame = static_cast<QVBoxLayout *>(m_ui->Central->layout());
    frame->removeWidget(m_ui->TelaTop);
    frame->insertWidget(0, m_ui->TelaTop);
    m_ui->TecTel->setEnabled(true);
    TecOri = 0;
    m_ui->Image3->show();
    m_ui->Image1->show();
    m_ui->AreaTrabalho->show();
    m_ui->TelaRodaPe->show();
    m_keyboard->hide();
    m_ui->TelaTop->setFixedHeight(TelaTopHeightSalva);
    m_ui->Pag1->show();
    m_ui->LabelF12->show();
    m_ui->Pag2->show();
}

void TRepFor001::MostraSituacaoCliente()
{
    // The qualifier is needed because this method hides the free function of the same name.
    const ClientStatus status = repquib::MostraSituacaoCliente(*DMTab);
    m_sitCli = status.situation;
    applyClientStatus(status, m_ui->SituacaoCliente, m_ui->GruCli, m_ui->RodaPeTela1);
}

StartupResult TRepFor001::IniciaSistema()
{
    return runStartup();
}

void TRepFor001::placeReminderPanel(QWidget &panel)
{
    // The client page comes up first, since the panel is placed by the position of Tela1: with
    // Tela1 at (10, 40) it goes to (160, 35).
    MostraPagina1();
    m_ui->ScrollBox2->horizontalScrollBar()->setValue(0);
    panel.move(m_ui->Tela1->x() + 150, m_ui->Tela1->y() - 5);
    panel.raise();
}

void TRepFor001::focusClientList()
{
    focusList();
}

void TRepFor001::LocalizacaoCliente()
{
    // Stores the code in CodCliGuarda, which is passed to the window and used again after the call
    // to put the list back on that client.
    GuardaClienteAtual();
    openWindow(73, {{QStringLiteral("CodCliTra"), CodCliGuarda}});
    MostraClienteAtual(CodCliGuarda);
    MostraClienteAtual(CodCliGuarda);
    fields.PedTra = 0;
    focusList();
}

void TRepFor001::notYetAvailable()
{
    MostraMensagem(QStringLiteral("FUNÇÃO AINDA NÃO DISPONÍVEL NESTA VERSÃO"));
}

void TRepFor001::keyPressEvent(QKeyEvent *event)
{
    static const QSet<int> listKeys{Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7,
                                    Qt::Key_F8, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12};
    // A button lets these keys by: they would be lost once a click has put the keyboard there.
    if (listKeys.contains(event->key()) && qobject_cast<QAbstractButton *>(focusWidget()) && functionKey(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TRepFor001::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->DBGridCli && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Function keys are tried first, and a key that functionKey handles goes no further. Of
        // the rest, only editing keys and printable characters become search input; others, such
        // as the arrows, go on to the grid.
        if (functionKey(key->key()))
            return true;
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || (key->text().size() == 1 && key->text().at(0).isPrint())) {
            gridKeyPress(key);
            return true;
        }
    } else if ((watched == m_ui->Pag1 || watched == m_ui->Pag2 || watched == m_ui->Pag3 || watched == m_ui->Pag4
                || watched == m_ui->LBCli)
               && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // On these widgets only F11 and F12 are taken over; other keys keep their usual effect
        // there, even after pageButtonKeyPress has used them.
        if (key->key() == Qt::Key_F11 || key->key() == Qt::Key_F12) {
            functionKey(key->key());
            return true;
        }
        if (watched == m_ui->Pag1 || watched == m_ui->Pag2)
            pageButtonKeyPress(key);
    } else if (event->type() == QEvent::Enter) {
        // Moving the pointer over a page button is enough to change the page. The checked test
        // keeps the pointer from opening again the page already shown.
        if (watched == m_ui->Pag1) {
            if (m_ui->Pag1->isChecked())
                DesceCursor();
            else {
                MostraPagina1();
                m_ui->DBGridCli->setFocus();
            }
        } else if (watched == m_ui->Pag2 && !m_ui->Pag2->isChecked()) {
            MostraPagina2();
        } else if (watched == m_ui->Pag3 && !m_ui->Pag3->isChecked() && fields.TaNoTopo != 1) {
            showFunctionHalf(false, kUpperHalfApproach);
        } else if (watched == m_ui->Pag4 && !m_ui->Pag4->isChecked() && fields.TaNoTopo != 3) {
            showFunctionHalf(true, kLowerHalfApproach);
        }
    } else if (watched == m_ui->ScrollBox1->viewport() && event->type() == QEvent::Resize) {
        // The view's height decides which groups fit, so a new size can move the border between
        // the halves.
        keepFunctionHalf();
    } else if (watched == m_ui->ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        showFunctionHalf(true, kWheelApproach);
        // The event stops here, so the scroll area does not also move its own bar to a place
        // between the halves.
        return true;
    } else if (watched == m_ui->Label3 && event->type() == QEvent::MouseButtonPress) {
        m_ui->DBGridCli->setFocus();
    }
    if (watched == m_ui->Tela1 && event->type() == QEvent::Resize)
        ArredondaPainel(m_ui->Tela1);
    // Tested apart from the chain above and without returning true, so the click hides the
    // keyboard and still does its normal work in the widget.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_ui->DBGridCli->viewport() || watched == m_ui->LBCli->viewport()
            || watched == m_ui->Pagina1 || watched == m_ui->Pagina2 || watched == m_ui->ScrollBox2Contents
            || watched == m_ui->ScrollBox2->viewport()))
        EscondeTeclado();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace repquib
