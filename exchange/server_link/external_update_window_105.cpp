/*
 * Builds the window that starts an external computer's update and its initial load, and runs each
 * from a button click. The update takes a sales person's code, a remote access password and a
 * start date, which are checked before ExternalUpdate runs; the initial load asks for an
 * administrator password and a confirmation before InitialLoad runs. Both handlers share the
 * server connection taken in the constructor, the activity indicator and a running flag that keeps
 * a second run from starting during the first. Progress, questions and notices come back from the
 * update through callbacks while the click handler is still waiting.
 */
#include "exchange/server_link/external_update_window_105.h"

#include "data/client_module.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/server_link/external_update.h"
#include "exchange/server_link/initial_load.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_settings.h"
#include "platform/question_dialog.h"
#include "ui/template/message_window.h"
#include "platform/rest_client.h"
#include "registrations/field_keys.h"
#include "registrations/foreign_code_field.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/house_font.h"
#include "ui/template/period_panel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace repquib {

TRepForDet105 *RepForDet105 = nullptr;

namespace {

// Fixed settings for the TelaPadrao base, which the constructor needs before any member of this
// window exists.
TemplateParameters parametros105()
{
    TemplateParameters p;
    p.title = QStringLiteral("Atualização do computador externo - 105");
    p.registeredName = QStringLiteral("RepForDet105");
    p.keyboardExtraHeight = 150;
    p.keyboardRestoresDesignHeight = false; // the saved height comes back, not the design's
    p.minimiseAllIncludesSelf = true;
    p.companion = QStringLiteral("RepForDet020");
    return p;
}

// Describes a panel with a single date field; DataInicial() fetches it as campo(1), so a field put
// before this one would change which date the update reads.
PeriodPanelParameters periodo105()
{
    PeriodPanelParameters p;
    PeriodField field;
    field.name = QStringLiteral("DataInicial");
    field.buttonName = QStringLiteral("SpeedButton23");
    field.label = QStringLiteral("A partir de que data se pega os pedidos");
    field.calendarOffset = QPoint(120, -120);
    // The date is judged in SpeedButton1Click, which puts the focus back on the field itself when
    // the date is invalid.
    field.refocusWhenInvalid = false;
    p.fields = {field};
    return p;
}

// The object name lets the widget be found by findChild or a style sheet; the parent owns the
// label.
QLabel *rotulo105(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton *botao105(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(houseFont(QStringLiteral("Segoe UI"), 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    return button;
}

} // namespace

TRepForDet105::TRepForDet105(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, parametros105(), parent)
{
    // The global points to the window created last.
    RepForDet105 = this;
    setWindowTitle(QStringLiteral("ATUALIZAÇÃO DO COMPUTADOR EXTERNO"));
    // Without the client module Conexao is left unset here, and both click handlers test it before
    // using the connection.
    if (ClientModule1)
        Conexao = &ClientModule1->DSRestConnection1;
    // Held as a replaceable function, so the password can come from somewhere other than the
    // dialog; SpeedButton8Click checks the result again for that reason.
    PedeSenhaAdministrador = [this] { return dialogoSenhaAdministrador(); };
    buildContent();
}

TRepForDet105::~TRepForDet105()
{
    // Cleared only when it still points here: if a second window was created after this one, the
    // global is already that window's and must survive this destructor.
    if (RepForDet105 == this)
        RepForDet105 = nullptr;
}

// Dereferences Periodo, so it can be called only after buildContent has created the panel.
QLineEdit *TRepForDet105::DataInicial() const
{
    return Periodo->campo(1);
}

// Creates the widgets from top to bottom, then ties keys and focus together at the end, once the
// code, password and date fields all exist.
void TRepForDet105::buildContent()
{
    auto *column = new QVBoxLayout(Tela1);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(8);

    column->addWidget(rotulo105(Tela1, "Label1", QStringLiteral("Codigo da Vendedor (zero = pega todos os dados)")));
    auto *codeRow = new QHBoxLayout;
    CodVen = new QLineEdit(Tela1);
    CodVen->setObjectName(QStringLiteral("CodVen"));
    // Six digits give at most 999999, which fits an int.
    CodVen->setMaxLength(6);
    CodVen->setFixedWidth(120);
    // The pattern also accepts an empty field. ExternalUpdate::serverCode treats empty and 0
    // alike, as all sales people, while 12 asks for that one only.
    CodVen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), CodVen));
    SpeedButton3 = new QPushButton(Tela1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("F2"));
    SpeedButton3->setFixedWidth(48);
    codeRow->addWidget(CodVen);
    codeRow->addWidget(SpeedButton3);
    codeRow->addStretch();
    column->addLayout(codeRow);
    LV = rotulo105(Tela1, "LV", QString());
    LV->setStyleSheet(QStringLiteral("color: red;"));
    column->addWidget(LV);

    CodigoEstrangeiroParametros vendedor;
    vendedor.lookupWindow = 9;
    vendedor.query = &dm().QVen;
    vendedor.table = QStringLiteral("VENDEDOR");
    vendedor.descriptionColumn = QStringLiteral("Nome");
    // The same m_key2 is handed to the lookup and to the key handling of both fields, and
    // eventFilter writes to it too, so they all see one last key.
    vendedor.key2 = &m_key2;
    vendedor.missingMessage = QStringLiteral("Registro Inexiste!");
    vendedor.emptyIsZero = true;
    m_codVen = new CodigoEstrangeiro(CodVen, SpeedButton3, LV, vendedor);

    column->addWidget(rotulo105(Tela1, "Label2", QStringLiteral("Senha do acesso remoto")));
    Senha = new QLineEdit(Tela1);
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    Senha->setMaxLength(20);
    Senha->setFixedWidth(260);
    column->addWidget(Senha);
    column->addSpacing(10);

    Periodo = new PainelPeriodo(Tela1, periodo105());
    Periodo->setObjectName(QStringLiteral("Periodo"));
    connect(Periodo, &PainelPeriodo::tecladoPedido, this, &TelaPadrao::MostraTeclado);
    column->addWidget(Periodo);

    auto *runRow = new QHBoxLayout;
    SpeedButton1 = botao105(Tela1, "SpeedButton1", QStringLiteral("ATUALIZAR"));
    SpeedButton1->setMinimumWidth(260);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet105::SpeedButton1Click);
    runRow->addWidget(SpeedButton1);
    // The activity indicator moves while a run goes on; the white panel covers it otherwise.
    auto *indicator = new QWidget(Tela1);
    auto *stack = new QHBoxLayout(indicator);
    stack->setContentsMargins(0, 0, 0, 0);
    ActivityIndicator2 = new QProgressBar(indicator);
    ActivityIndicator2->setObjectName(QStringLiteral("ActivityIndicator2"));
    // An equal minimum and maximum make Qt show a busy bar with no percentage, as the length of a
    // run is not known.
    ActivityIndicator2->setRange(0, 0);
    ActivityIndicator2->setTextVisible(false);
    ActivityIndicator2->setFixedSize(200, 20);
    ActivityIndicator2->hide();
    Esconde = new QWidget(indicator);
    // Same size as the bar and in the same layout, so swapping the two does not shift the row.
    Esconde->setObjectName(QStringLiteral("Esconde"));
    Esconde->setFixedSize(200, 20);
    stack->addWidget(ActivityIndicator2);
    stack->addWidget(Esconde);
    runRow->addWidget(indicator);
    runRow->addStretch();
    column->addSpacing(12);
    column->addLayout(runRow);
    column->addStretch();

    SpeedButton8 = new QPushButton(QStringLiteral("CARREGAR DADOS INICIAIS"), TelaRodaPe);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setFlat(true);
    SpeedButton8->setCursor(Qt::PointingHandCursor);
    // If the footer has no box layout, the button stays a child of the footer but is not placed by
    // a layout.
    if (auto *footer = qobject_cast<QBoxLayout *>(TelaRodaPe->layout()))
        footer->addWidget(SpeedButton8);
    connect(SpeedButton8, &QPushButton::clicked, this, &TRepForDet105::SpeedButton8Click);

    // Esc in the code closes the window, in the password goes back to the code; Enter moves on.
    FieldKeySettings codeKeys;
    codeKeys.kind = TeclasCampo::SoDigitos;
    codeKeys.esc = [this] { FechaTela(); };
    codeKeys.key2 = &m_key2;
    installFieldKeys(CodVen, codeKeys);
    installFieldKeys(Senha, TeclasCampo::EscVoltaEnterAvanca, CodVen, &m_key2);
    for (QLineEdit *field : {CodVen, Senha})
        installFocusColours(field);
    CodVen->installEventFilter(this); // a double click shows the on-screen keyboard
    // Qt calls the filter installed last first, so this one sees Esc before those the panel put on
    // the field when it was built.
    DataInicial()->installEventFilter(this); // Esc goes back to the password, the window stays
    setTabOrder(CodVen, Senha);
    setTabOrder(Senha, DataInicial());
}

void TRepForDet105::pointB()
{
    CodVen->setFocus();
}

// Takes NUMPOR from the USUARIO row with the lowest CODIGO. A database error gives 0 instead of
// stopping the click, and serverSettings then works from 0.
int TRepForDet105::leNumPor()
{
    try {
        return Statement(dm().DalmorQuibTransFB, QStringLiteral("select NUMPOR from USUARIO order by CODIGO")).scalar().toInt();
    } catch (const DbError &) {
        return 0;
    }
}

// The button's own caption shows the progress. It is repainted at once because the click handler
// has not returned to the event loop; SpeedButton1Click restores the caption after the run.
void TRepForDet105::mostraProgresso(const QString &caption)
{
    SpeedButton1->setText(caption);
    repaintKeepingInput();
}

void TRepForDet105::SpeedButton1Click()
{
    // Repaints and dialogs during a run may let another click through, so the flag is tested
    // before anything else.
    if (m_running)
        return;
    if (!Conexao) {
        MostraMensagem(QStringLiteral("O servidor não está disponível neste computador."));
        return;
    }
    // Read again at each click, so a changed NUMPOR takes effect without reopening the window.
    Conexao->settings = serverSettings(leNumPor());
    TServerMethods1Client proxy(*Conexao);
    // The callbacks capture this window and the proxy is a local; all of them are needed only
    // until run returns within this handler.
    ExternalUpdate update(dm(), proxy, [this](const QString &caption) { mostraProgresso(caption); },
                          [this](const QString &text) { MostraMensagem(text); });
    // Any answer other than Yes counts as No, which keeps local data that has not been sent.
    update.setQuestion([](const QString &question) { return askQuestion(question) == Answer::Yes; });
    // Access is checked before the date, so a wrong password is reported first even when both are
    // wrong. Neither refusal has touched the running flag or the indicator.
    if (const QString refusal = update.accessRefusal(CodVen->text(), Senha->text()); !refusal.isEmpty()) {
        MostraMensagem(refusal);
        Senha->setFocus();
        return;
    }
    if (!ExternalUpdate::startDate(DataInicial()->text()).isValid()) {
        MostraMensagem(ExternalUpdate::invalidDateMessage());
        DataInicial()->setFocus();
        return;
    }
    // Set only once the checks have passed; from here to the reset below there is no early return.
    m_running = true;
    Esconde->hide();
    ActivityIndicator2->show();
    repaintKeepingInput();
    const QString message = update.run(CodVen->text().trimmed(), DataInicial()->text(), QDate::currentDate());
    // The progress callback has overwritten the caption by now.
    SpeedButton1->setText(QStringLiteral("ATUALIZAR"));
    ActivityIndicator2->hide();
    Esconde->show();
    m_running = false;
    // Orders stored under other numbers, or staying, are told once: the notice stays until closed.
    if (update.counts().placed.isEmpty())
        MostraMensagem(message);
    else
        repquib::MostraMensagem(message, NoticeStay::UntilClosed);
    CodVen->setFocus();
}

// Returns the accepted password, or nullopt when the dialog is cancelled or closed.
std::optional<QString> TRepForDet105::dialogoSenhaAdministrador()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("CARREGAR DADOS INICIAIS"));
    auto *form = new QFormLayout(&dialog);
    auto *password = new QLineEdit(&dialog);
    auto *confirmation = new QLineEdit(&dialog);
    for (QLineEdit *field : {password, confirmation}) {
        field->setEchoMode(QLineEdit::Password);
        field->setMaxLength(20);
    }
    form->addRow(new QLabel(QStringLiteral("O usuário %1 fica com esta senha.").arg(InitialLoad::administratorName()), &dialog));
    form->addRow(QStringLiteral("Senha do administrador"), password);
    form->addRow(QStringLiteral("Confirme a senha"), confirmation);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Confirmar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // Capturing locals by reference works because exec() below keeps this function alive for as
    // long as the dialog can send the signal.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // A refused password leaves the dialog open with both texts in place, so the user can
        // correct them.
        if (const QString refusal = InitialLoad::passwordRefusal(password->text(), confirmation->text()); !refusal.isEmpty()) {
            MostraMensagem(refusal);
            password->setFocus();
            return;
        }
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return password->text();
}

// Asks for the password first and the confirmation second; giving up at either leaves the
// connection settings and the data as they were.
void TRepForDet105::SpeedButton8Click()
{
    if (m_running)
        return;
    if (!Conexao) {
        MostraMensagem(QStringLiteral("O servidor não está disponível neste computador."));
        return;
    }
    const std::optional<QString> password = PedeSenhaAdministrador ? PedeSenhaAdministrador() : std::nullopt;
    // The password is passed as its own confirmation: the two always match, so only the remaining
    // password rules are applied to what the function returned.
    if (!password || !InitialLoad::passwordRefusal(*password, *password).isEmpty())
        return;
    if (askQuestion(InitialLoad::confirmationQuestion()) != Answer::Yes)
        return;
    Conexao->settings = serverSettings(leNumPor());
    TServerMethods1Client proxy(*Conexao);
    InitialLoad load(dm(), proxy);
    m_running = true;
    Esconde->hide();
    ActivityIndicator2->show();
    repaintKeepingInput();
    const QStringList failures = load.run(*password);
    ActivityIndicator2->hide();
    Esconde->show();
    m_running = false;
    // Each failure gets its own message, after the indicator has stopped and the window can be
    // used again.
    for (const QString &failure : failures)
        MostraMensagem(failure);
}

bool TRepForDet105::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the double click still goes on to the base filter and the field.
    if (watched == CodVen && event->type() == QEvent::MouseButtonDblClick)
        MostraTeclado();
    // Periodo is tested first because DataInicial() dereferences it.
    if (Periodo && watched == DataInicial() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Character 27 is Esc, recorded by hand because the event stops here and no later handler
        // will see it.
        m_key2 = QChar(27);
        Senha->setFocus(Qt::BacktabFocusReason);
        // Returning true ends the event, so Esc does not travel on to the window.
        return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
