/*
 * Shows the contacts of the current client in a grid, together with a credit limit that can be
 * edited and saved. MostraContatosLimite fills both and shows the panel at its anchor. The limit
 * field is followed through the application's focus signal and an event filter: entering it
 * colours it, leaving it checks and reformats the amount. Saving parses the field again on its
 * own, and closing the panel counts as leaving the field. The client comes from QCli at each use,
 * so the panel stores no code of its own.
 */
#include "main_window/contacts_panel.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "ui/template/entry_colours.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/message_window.h"
#include "ui/template/panel_look.h"
#include "ui/template/rounded_corners.h"

#include "ui_contacts_panel.h"

#include <QApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

namespace repquib {

namespace {

const QColor kFocused(0xFF, 0xFF, 0x8C);
const QColor kIdle(0xF3, 0xF3, 0xF3);
const QString kNoClient = QStringLiteral("Cliente não existe!! - Voce deve cadastrar pelo menos um cliente");

struct ContactColumn {
    const char *field;
    int width;
};
// The order here is the column order of the grid, and the constructor applies the widths by the
// same index.
constexpr std::array<ContactColumn, 5> kColumns = {{
    {"NOME", 210}, {"CARGO", 174}, {"CELULAR", 122}, {"TELEFONE", 133}, {"EMAIL", 279},
}};


// Having no current client is an expected state, so the error becomes an empty result that callers
// test.
std::optional<int> currentClient(const TDMTab &dm)
{
    try {
        return dm.QCli.asInteger(QStringLiteral("Codigo"));
    } catch (const DbError &) {
        return std::nullopt;
    }
}

} // namespace

ContactsPanel::ContactsPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::TelaContatos>()), m_limit(dm)
{
    m_ui->setupUi(this);
    setPanelLook(this, QColor(0xE2, 0xE2, 0xE2), m_ui->Titulo);

    std::vector<QueryModel::Column> columns;
    for (const ContactColumn &c : kColumns)
        columns.push_back({QString::fromLatin1(c.field), QString::fromLatin1(c.field), {}, {}, {}});
    m_contacts = new QueryModel(m_dm.QContatos, std::move(columns), this);
    m_ui->DBGridItem->setModel(m_contacts);
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
        m_ui->DBGridItem->setColumnWidth(i, kColumns.at(static_cast<std::size_t>(i)).width);
    // Lets Escape in the grid close the panel; the filter set on LimCre below checks the typed
    // keys.
    m_ui->DBGridItem->installEventFilter(this);
    new GridSwipe(m_ui->DBGridItem, [this](bool up) { swipe(up); });

    colourEntry(m_ui->LimCre, kIdle);
    m_ui->LimCre->installEventFilter(this);
    // The signal covers the whole application, so focusMoved has to sort out what concerns this
    // window. The connection is kept so that the destructor can cut it.
    m_focusHandler = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget *, QWidget *now) { focusMoved(now); });
    connect(m_ui->GravaItem, &QPushButton::clicked, this, &ContactsPanel::GravaItemClick);
    connect(m_ui->SPRet, &QPushButton::clicked, this, &ContactsPanel::SPRetClick);
}

ContactsPanel::~ContactsPanel()
{
    // The controls go after this body, moving the focus as they go: by then this is
    // no longer a ContactsPanel and must not hear of it.
    disconnect(m_focusHandler);
}

void ContactsPanel::MostraContatosLimite()
{
    const std::optional<int> client = currentClient(m_dm);
    SharedQuery &contacts = m_dm.QContatos;
    try {
        if (client) {
            contacts.setSql({QStringLiteral("SELECT *  FROM CONTATOS"), QStringLiteral(" where ASSOCIA  = 1"),
                             QStringLiteral(" AND CODASS  = :CODASS")});
            contacts.setParam(QStringLiteral("CODASS"), *client);
            contacts.open();
        } else {
            // Without a client the query is closed, so that the contacts of the client shown
            // before do not remain in the grid.
            contacts.close();
        }
    } catch (const DbError &error) {
        // Closed before the message appears, so the failed load leaves no old contacts behind; the
        // reload below then empties the grid too.
        contacts.close();
        showError(error.message());
    }
    m_contacts->reload();

    // Placed before being shown, so the panel does not appear elsewhere and jump. The focus goes
    // to the grid, not to the limit, so opening the panel does not start an edit.
    place();
    show();
    raise();
    m_ui->DBGridItem->setFocus(Qt::OtherFocusReason);

    // The limit needs a current client; without one the field keeps its text.
    if (!client) {
        showError(kNoClient);
        return;
    }
    try {
        m_ui->LimCre->setText(formatLimitOnOpen(m_limit.read(*client)));
    } catch (const DbError &error) {
        showError(error.message());
    }
}

void ContactsPanel::place()
{
    if (!m_anchor || !parentWidget())
        return;
    // Goes through global coordinates because the anchor may have another parent than the panel.
    // An anchor at (200, 80) in the panel's parent puts the panel at (200, 90).
    const QPoint corner = parentWidget()->mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0)));
    move(corner + QPoint(0, 10));
}

// Follows the focus from one control of the window to another; a notice or an
// error dialog taking the focus to its own window and giving it back is no move.
void ContactsPanel::focusMoved(QWidget *now)
{
    // now is null when the application loses the focus. When it returns to the same control, now
    // equals m_focus, and the field is not entered a second time.
    if (!now || now->window() != window() || now == m_focus)
        return;
    // m_focus takes its new value before LimCreExit runs, so a focus change caused there is
    // compared with the current control.
    if (std::exchange(m_focus, now) == m_ui->LimCre)
        LimCreExit();
    if (now == m_ui->LimCre)
        LimCreEnter();
}

void ContactsPanel::LimCreEnter()
{
    // Forgets the last key, or an Escape from an earlier visit would suppress the check when the
    // field is left this time.
    m_key2 = 0;
    colourEntry(m_ui->LimCre, kFocused);
}

void ContactsPanel::LimCreExit()
{
    colourEntry(m_ui->LimCre, kIdle);
    // Done before the Escape test, so an empty field becomes "0" however it is left.
    if (m_ui->LimCre->text().isEmpty())
        m_ui->LimCre->setText(QStringLiteral("0"));
    // After Escape as the last key the text stays as typed, neither checked nor reformatted.
    if (m_key2 == Qt::Key_Escape)
        return;
    const QString text = m_ui->LimCre->text();
    if (const std::optional<double> amount = parseLimit(cleanLimitText(text, LimitCleaning::Leave))) {
        m_ui->LimCre->setText(formatLimitOnLeave(*amount));
        return;
    }
    // After the focus has moved: a modal dialog must not open inside the move.
    QTimer::singleShot(0, this, [this, text] { showError(notAnAmountMessage(text)); });
}

// Returns true to swallow the key and false to let the field have it.
bool ContactsPanel::LimCreKeyPress(const QKeyEvent *key)
{
    m_key2 = key->key();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving the focus brings focusMoved to LimCreExit, so Enter also checks and formats the
        // amount.
        focusNextChild();
        return true;
    case Qt::Key_Backspace:
        return false;
    case Qt::Key_Escape:
        // Swallowed but remembered in m_key2 for LimCreExit. Unlike in the grid, Escape here does
        // not close the panel.
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Arrows, Tab and shortcuts such as Ctrl+V carry no printable text and pass through.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // "5" and "," reach the field, "." and "-" do not. Pasted text is not filtered here, so the
    // later parsing still has to reject what is not an amount.
    return !text.at(0).isDigit() && text.at(0) != QLatin1Char(',');
}

void ContactsPanel::GravaItemClick()
{
    const std::optional<int> client = currentClient(m_dm);
    if (!client) {
        showError(kNoClient);
        return;
    }
    const QString text = m_ui->LimCre->text();
    // Parsed anew, since a text refused on leaving stays in the field and could otherwise be
    // saved.
    const std::optional<double> amount = parseLimit(cleanLimitText(text, LimitCleaning::Save));
    if (!amount) {
        showError(notAnAmountMessage(text));
        return;
    }
    try {
        m_limit.save(*client, *amount);
    } catch (const DbError &error) {
        showError(error.message());
        return;
    }
    MostraMensagem(QStringLiteral("Limite gravado com sucesso!!!"));
}

void ContactsPanel::SPRetClick()
{
    // Hiding runs hideEvent first, so a pending limit edit is finished before closed() is emitted.
    hide();
    Q_EMIT closed();
}

void ContactsPanel::swipe(bool up)
{
    // Between steps the callback selects the query's current row and lets the grid repaint.
    // Processing events also lets other handlers run before the swipe ends.
    RolaGrade(m_dm.QContatos, up, SwipeSteps{}, m_stopSwipe, [this](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        if (m_dm.QContatos.hasCurrentRow())
            m_ui->DBGridItem->selectRow(m_dm.QContatos.recNo());
        QCoreApplication::processEvents();
    });
    // Selects the row once more at the end, so the grid matches the query wherever the last step
    // left it.
    if (m_dm.QContatos.hasCurrentRow())
        m_ui->DBGridItem->selectRow(m_dm.QContatos.recNo());
}

bool ContactsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_ui->LimCre && LimCreKeyPress(key))
            return true;
        if (watched == m_ui->DBGridItem && key->key() == Qt::Key_Escape) {
            SPRetClick();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Closing the panel leaves the control that had the focus.
void ContactsPanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising, and does not
    // count as leaving. Clearing m_focus keeps LimCreExit from running twice and lets the field be
    // entered afresh when the panel is shown again.
    if (!event->spontaneous() && m_focus && isAncestorOf(m_focus)) {
        if (std::exchange(m_focus, nullptr) == m_ui->LimCre)
            LimCreExit();
    }
}

void ContactsPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The corners depend on the size of the panel, so they are redone after a resize.
    ArredondaPainel(this);
}

} // namespace repquib
