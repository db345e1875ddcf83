/*
 * Shows the users in a grid and lets one in as soon as the text typed matches the password of the
 * selected row. syncCurrentUser moves TUsuSen to the row chosen in the grid, PassTxtChange sends
 * that row's code and stored password to m_check with the text, and passwordMatched receives a
 * match later. ConUsu carries the result to the caller; once it is 0, further text changes and
 * matches are ignored.
 */
#include "app/login_window_015.h"

#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "ui/template/entry_colours.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/house_font.h"

#include "ui_login_window_015.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QThread>
#include <QValidator>
#include <QVBoxLayout>

#include <utility>

namespace repquib {

TRepForDet015 *RepForDet015 = nullptr;

namespace {

// Every letter typed is kept in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The line edit takes over the changed input, so the check sees capitals too: "ab1"
        // becomes "AB1". No text is refused.
        input = input.toUpper();
        return Acceptable;
    }
};


TemplateParameters loginParameters()
{
    TemplateParameters p;
    p.title = QApplication::applicationDisplayName();
    p.escCloses = false;             // no key closes this window
    p.titleBarHeight = 169;
    p.footerHeight = 64;
    p.loadsPar = false;              // loaded at every activation instead
    p.keyboardRestoresDesignHeight = false;
    return p;
}

} // namespace

TRepForDet015::TRepForDet015(TDMTab &dm, QWidget *parent, LoginPasswordCheck::Verifier passwordCheck)
    : TelaPadrao(dm, loginParameters(), parent), m_ui(std::make_unique<Ui::LoginPanel015>())
{
    RepForDet015 = this;
    FormCreate(std::move(passwordCheck));
}

TRepForDet015::~TRepForDet015()
{
    // Cleared only when it still points here, so a window destroyed late does not wipe the pointer
    // to a newer one.
    if (RepForDet015 == this)
        RepForDet015 = nullptr;
}

void TRepForDet015::FormCreate(LoginPasswordCheck::Verifier passwordCheck)
{
    auto *panel = new QWidget(Tela1);
    m_ui->setupUi(panel);
    auto *layout = new QVBoxLayout(Tela1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    Tela1->setFixedSize(747, 398);

    TitleLabel->setFont(houseFont(QStringLiteral("Segoe UI Light"), 47));
    m_ui->Titulo->setFont(houseFont(QStringLiteral("Segoe UI Light"), 31));
    m_ui->DBGrid2->setFont(houseFont(QStringLiteral("Segoe UI Light"), 17));
    m_ui->PassTxt->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
    // setValidator does not take ownership; the line edit, as its parent, deletes the validator.
    m_ui->PassTxt->setValidator(new UpperCaseValidator(m_ui->PassTxt));
    m_ui->PassTxt->installEventFilter(this);
    m_ui->Panel1->installEventFilter(this);

    m_users = new QueryModel(dm().TUsuSen,
                             {{QStringLiteral("NOME"), QStringLiteral("NOME"), {}, QColor(Qt::darkBlue), {}},
                              {QStringLiteral("PASTA"), QStringLiteral("PASTA"), {}, QColor(Qt::darkBlue), {}}},
                             this);
    m_ui->DBGrid2->setModel(m_users);
    // Shows the row the query already stands on. With no current row the grid starts without a
    // selection, and PassTxtChange then asks for no check.
    if (dm().TUsuSen.hasCurrentRow())
        m_ui->DBGrid2->selectRow(dm().TUsuSen.recNo());
    m_ui->DBGrid2->horizontalHeader()->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_ui->DBGrid2->installEventFilter(this);

    m_check = new LoginPasswordCheck(this, std::move(passwordCheck));
    connect(m_check, &LoginPasswordCheck::matched, this, &TRepForDet015::passwordMatched);
    connect(m_ui->PassTxt, &QLineEdit::textChanged, this, &TRepForDet015::PassTxtChange);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &TRepForDet015::SpeedButtonCancelaClick);
    // A click chooses the user and sends the focus straight to the password field.
    connect(m_ui->DBGrid2, &QTableView::clicked, this, [this] {
        syncCurrentUser();
        m_ui->PassTxt->setFocus();
    });
    // Covers changes of row made without a click, such as with the arrow keys. It must come after
    // setModel, which gives the grid a new selection model.
    connect(m_ui->DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { syncCurrentUser(); });
    new GridSwipe(m_ui->DBGrid2, [this](bool up) {
        // The swipe moves the query, and the callback then lets the grid follow. processEvents
        // keeps the window painted between the steps, so other handlers of this window can run in
        // the middle of a swipe.
        RolaGrade(dm().TUsuSen, up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this](int ms) {
            QThread::msleep(static_cast<unsigned long>(ms));
            QCoreApplication::processEvents();
            m_ui->DBGrid2->selectRow(dm().TUsuSen.recNo());
        });
    });
}

bool TRepForDet015::event(QEvent *event)
{
    // The steps run before the base class handles the activation, and again each time the window
    // becomes active.
    if (event->type() == QEvent::WindowActivate)
        activationSteps();
    return TelaPadrao::event(event);
}

void TRepForDet015::activationSteps()
{
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->DBGrid2->setColumnWidth(0, 390);
    m_ui->DBGrid2->setColumnWidth(1, 320);
    m_ui->PassTxt->setFocus();
    // Without parameters the window still works: an error leaves Par empty instead of keeping the
    // values of an earlier activation.
    try {
        Par = LeParametro(dm());
    } catch (const DbError &) {
        Par.clear();
    }
}

void TRepForDet015::syncCurrentUser()
{
    const QModelIndex current = m_ui->DBGrid2->currentIndex();
    // When the grid merely follows the query, both are on the same row and nothing is done.
    // Clicking the current user again thus does not cancel a check under way.
    if (!current.isValid() || (dm().TUsuSen.hasCurrentRow() && current.row() == dm().TUsuSen.recNo()))
        return;
    // A check still running was asked for the user chosen before: its answer lets nobody in.
    m_check->cancel();
    dm().TUsuSen.moveTo(current.row());
}

void TRepForDet015::PassTxtChange(const QString &text)
{
    // passwordMatched sets 0 before it closes the window, so changes of text during the closing
    // start no new check.
    if (ConUsu == 0)
        return; // already in, and closing
    SharedQuery &users = dm().TUsuSen;
    if (!users.hasCurrentRow())
        return;
    try {
        // Code and stored password are read here, in the window's thread, and the worker gets
        // copies, so it never touches the query. Deleting a letter asks for a check as well, which
        // voids the one before.
        m_check->check(users.asInteger(QStringLiteral("CODUSU")), users.value(QStringLiteral("SENHA")), text);
    } catch (const DbError &) {
        m_check->cancel(); // a row without a code lets nobody in
    }
}

void TRepForDet015::passwordMatched(int codusu)
{
    if (ConUsu == 0)
        return;
    // ConUsu becomes 0 only after the user's row was opened. On an error the message is shown and
    // the window stays open, so the user can try again.
    try {
        chooseLoginUser(dm(), codusu);
    } catch (const DbError &error) {
        MostraMensagem(error.message());
        return;
    }
    ConUsu = 0;
    Tela1->hide();
    FechaTela();
}

void TRepForDet015::SpeedButtonCancelaClick()
{
    // Cancelled first, so a match still on its way cannot turn ConUsu back to 0 after the user
    // gave up.
    m_check->cancel();
    ConUsu = 1;
    FechaTela();
}

// Colours the password field by focus, shows the keyboard on a double click in it and hides it on
// a press on Panel1. These events still go on to the base class; only Enter in the grid is
// consumed.
bool TRepForDet015::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->PassTxt) {
        if (event->type() == QEvent::FocusIn)
            colourEntry(m_ui->PassTxt, QColor(255, 255, 140));
        else if (event->type() == QEvent::FocusOut)
            colourEntry(m_ui->PassTxt, QColor(192, 192, 192));
        else if (event->type() == QEvent::MouseButtonDblClick)
            MostraTeclado();
    } else if (watched == m_ui->Panel1 && event->type() == QEvent::MouseButtonPress) {
        EscondeTeclado();
    } else if (watched == m_ui->DBGrid2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter acts like a click on the row. Returning true keeps the key from the grid.
            syncCurrentUser();
            m_ui->PassTxt->setFocus();
            return true;
        }
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
