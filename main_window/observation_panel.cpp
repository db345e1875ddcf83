/*
 * Runs the panel that edits a client's observation for one manufacturer. Opening it fixes CodCli
 * and puts the focus on Rep; the work then follows the focus, since entering Rep clears the fields
 * and leaving it sets CodRep, looks up the name and reads the observation. Saving and deleting use
 * that pair of codes and send the focus back to Rep. m_focus, m_key2, m_returning and m_announced
 * tell a real move from an Esc, a return after a notice or a repeated code.
 */
#include "main_window/observation_panel.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/entry_colours.h"
#include "ui/template/message_window.h"
#include "ui/template/panel_look.h"
#include "ui/template/rounded_corners.h"

#include "ui_observation_panel.h"

#include <QApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <utility>

namespace repquib {

namespace {

const QColor kObservationFocused(0xFF, 0xFF, 0x8C);
const QColor kObservationIdle(0xF3, 0xF3, 0xF3);
const QString kObservationNoClient = QStringLiteral("Cliente não existe!! - Voce deve cadastrar pelo menos um cliente");


} // namespace

ObservationPanel::ObservationPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::TelaCliObls>()), m_observations(dm)
{
    m_ui->setupUi(this);
    setPanelLook(this, QColor(0xE6, 0xE6, 0xE6), m_ui->Titulo);

    // Accepts an empty field and at most six digits, so the largest code, 999999, fits easily in
    // an int. RepExit turns an empty field into 0.
    m_ui->Rep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_ui->Rep));
    colourEntry(m_ui->Rep, kObservationIdle);
    colourEntry(m_ui->CliObs, kObservationIdle);
    m_ui->Rep->installEventFilter(this);
    m_ui->CliObs->installEventFilter(this);

    // The signal covers the whole application, so focusMoved has to sort out which changes concern
    // this window. The connection is kept for the destructor to cut.
    m_focusHandler = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget *, QWidget *now) { focusMoved(now); });
    // A changed code has not been announced yet, so RepExit may give its notice again.
    connect(m_ui->Rep, &QLineEdit::textChanged, this, [this] { m_announced.clear(); });
    connect(m_ui->SpeedButton10, &QPushButton::clicked, this, [this] { pickManufacturer(true); });
    connect(m_ui->GraCliObs, &QPushButton::clicked, this, &ObservationPanel::GraCliObsClick);
    connect(m_ui->DelCliObs, &QPushButton::clicked, this, &ObservationPanel::DelCliObsClick);
    connect(m_ui->CanCliObs, &QPushButton::clicked, this, &ObservationPanel::CanCliObsClick);
}

ObservationPanel::~ObservationPanel()
{
    // The controls go after this body, moving the focus as they go: by then this is
    // no longer a ObservationPanel and must not hear of it.
    disconnect(m_focusHandler);
}

bool ObservationPanel::showForCurrentClient()
{
    try {
        // The client is read before anything is shown: on failure the panel stays as it was.
        CodCli = m_dm.QCli.asInteger(QStringLiteral("Codigo"));
    } catch (const DbError &) {
        MostraMensagem(kObservationNoClient);
        return false;
    }
    m_announced.clear();
    // Has to be reset before setFocus, because RepEnter reads it during the focus change: left
    // true, it would keep the fields of the previous client.
    m_returning = false;
    show();
    raise();
    m_ui->Rep->setFocus(Qt::OtherFocusReason);
    return true;
}

void ObservationPanel::LeObservacao()
{
    // The qualified name picks the free function; unqualified, the member hides it and would call
    // itself.
    m_ui->CliObs->setPlainText(repquib::LeObservacao(m_dm.QCliObs));
}

// Follows the focus from one control of the window to another. A notice or a lookup
// taking the focus to its own window and giving it back is no move: the field that
// had the focus is neither left nor entered again.
void ObservationPanel::focusMoved(QWidget *now)
{
    // now is null when the application loses the focus. m_focus keeps its value then, so coming
    // back to the same control ends here too. Controls of the same window outside the panel do
    // count as a move.
    if (!now || now->window() != window() || now == m_focus)
        return;
    // m_focus already holds the new control when focusLeaves runs, so a notice opened in there
    // that shifts the focus meets an up-to-date state.
    focusLeaves(std::exchange(m_focus, now));
    if (now == m_ui->Rep)
        RepEnter();
    else if (now == m_ui->CliObs)
        colourEntry(m_ui->CliObs, kObservationFocused);
}

void ObservationPanel::focusLeaves(const QWidget *control)
{
    if (control == m_ui->Rep)
        RepExit();
    else if (control == m_ui->CliObs)
        colourEntry(m_ui->CliObs, kObservationIdle);
}

void ObservationPanel::RepEnter()
{
    colourEntry(m_ui->Rep, kObservationFocused);
    // The flag serves one entry only. When it is set, the fields survive; otherwise they are
    // emptied for a new code, and m_key2 is reset so that an old Esc cannot skip the next RepExit.
    // The text of Rep itself is kept.
    if (std::exchange(m_returning, false))
        return;
    m_key2 = 0;
    m_ui->LR->clear();
    m_ui->CliObs->clear();
    m_ui->Apresenta->setChecked(false);
    m_ui->Trans->setChecked(false);
}

// Turns the code in Rep into the fields shown. Take 15 with no such manufacturer: the first exit
// stores "15" in m_announced and schedules the notice, the second finds the same text and stays
// quiet, and both read the observation. The code "0" skips the name lookup and is read directly.
// If nothing is stored, the fields stay as they are.
void ObservationPanel::RepExit()
{
    colourEntry(m_ui->Rep, kObservationIdle);
    m_returning = false;
    if (m_key2 == Qt::Key_Escape)
        return;
    if (m_ui->Rep->text().isEmpty())
        m_ui->Rep->setText(QStringLiteral("0"));
    const QString rep = m_ui->Rep->text();
    CodRep = manufacturerCodeOf(rep).value_or(0);
    try {
        if (rep != QLatin1String("0")) {
            if (const std::optional<QString> name = m_observations.manufacturerName(CodRep))
                m_ui->LR->setText(*name);
            else if (rep != m_announced) {
                m_announced = rep;
                // After the focus has moved: a modal notice must not open inside the move.
                QTimer::singleShot(0, this, &ObservationPanel::announceUnknownManufacturer);
            }
        }
        // The observation of the code is read even when no manufacturer has it.
        if (const std::optional<ClientObservation> observation = m_observations.read(CodCli, CodRep)) {
            LeObservacao();
            m_ui->Apresenta->setChecked(observation->apresenta);
            m_ui->Trans->setChecked(observation->trans);
        }
    } catch (const DbError &error) {
        showError(error.message());
    }
}

// Announces once that the code left in Rep is no manufacturer's and gives Rep the
// focus back, keeping what was read for it: leaving Rep again with the same code
// goes on to its observation.
void ObservationPanel::announceUnknownManufacturer()
{
    MostraMensagem(QStringLiteral("Registro Inexiste"));
    // The panel may have been closed before the timer fired or while the notice was open; the
    // focus must not be pulled back into it then.
    if (!isVisible())
        return;
    // Set first, because RepEnter runs within the focus change that follows.
    m_returning = true;
    m_ui->Rep->setFocus(Qt::OtherFocusReason);
}

// Returns true to swallow the key. Digits pass, as do control characters and keys without text,
// such as the arrows; other printable characters, the space included, are stopped here.
bool ObservationPanel::RepKeyPress(const QKeyEvent *key)
{
    // Stored before the key is acted on: Esc hides the panel at once, and the RepExit called from
    // hideEvent must already see Esc to skip its reading.
    m_key2 = key->key();
    switch (key->key()) {
    case Qt::Key_Escape:
        CanCliObsClick();
        return true;
    case Qt::Key_F2:
        pickManufacturer(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    case Qt::Key_Backspace:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit();
}

// Serves F2 and the button beside Rep. They differ only when nothing was picked: F2 quietly puts 0
// in Rep, while the button shows a notice, empties Rep and focuses it. A picked code is set before
// the focus moves, which works because RepEnter leaves the text of Rep alone.
void ObservationPanel::pickManufacturer(bool fromButton)
{
    if (openManufacturerLookup)
        openManufacturerLookup();
    if (const std::optional<int> code = pickedManufacturer(m_dm)) {
        m_ui->Rep->setText(QString::number(*code));
        // Leaving Rep then reads the observation of the picked manufacturer.
        m_ui->Rep->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!fromButton) {
        m_ui->Rep->setText(QStringLiteral("0"));
        return;
    }
    MostraMensagem(QStringLiteral("Registro inexiste!"));
    m_ui->Rep->clear();
    m_ui->Rep->setFocus(Qt::OtherFocusReason);
}

// Saves under CodRep, the code taken at the last exit from Rep, whereas DelCliObsClick parses the
// text of Rep itself. After an error the fields and the focus stay, so the user can try again.
void ObservationPanel::GraCliObsClick()
{
    const ClientObservation observation{m_ui->CliObs->toPlainText(), m_ui->Apresenta->isChecked(),
                                        m_ui->Trans->isChecked()};
    ObservationSaved saved = ObservationSaved::Inserted;
    try {
        saved = m_observations.save(CodCli, CodRep, observation);
    } catch (const DbError &error) {
        showError(error.message());
        return;
    }
    MostraMensagem(saved == ObservationSaved::Updated ? QStringLiteral("Registro ALTERADO")
                                                      : QStringLiteral("Registro Incluido"));
    m_ui->Rep->setFocus(Qt::OtherFocusReason);
}

void ObservationPanel::DelCliObsClick()
{
    const std::optional<int> code = manufacturerCodeOf(m_ui->Rep->text());
    if (!code) {
        MostraMensagem(QStringLiteral("COLOQUE UM CÓDIGO VÁLIDO PARA A REPRESENTADA OU ZERO"));
        m_ui->Rep->setFocus(Qt::OtherFocusReason);
        return;
    }
    CodRep = *code;
    try {
        m_observations.remove(CodCli, CodRep);
    } catch (const DbError &error) {
        showError(error.message());
        return;
    }
    MostraMensagem(QStringLiteral("Registro Excluído"));
    m_ui->CliObs->clear();
    m_ui->Rep->setFocus(Qt::OtherFocusReason);
}

void ObservationPanel::CanCliObsClick()
{
    // Hiding comes first: hideEvent finishes with the focused control before the receivers of
    // closed() move the focus elsewhere.
    hide();
    Q_EMIT closed();
}

bool ObservationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_ui->Rep && RepKeyPress(key))
            return true;
        // Esc goes back one step here: from the text to Rep, where RepEnter empties the fields,
        // and only a second Esc in Rep closes the panel.
        if (watched == m_ui->CliObs && key->key() == Qt::Key_Escape) {
            m_ui->Rep->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ObservationPanel::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT clicked();
    QFrame::mousePressEvent(event);
}

// Closing the panel leaves the control that had the focus.
void ObservationPanel::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // A spontaneous hide, such as minimising the window, is no closing. m_focus may also name a
    // control outside the panel, which is not left by this. Clearing it makes the next focus on
    // Rep count as an entry, so RepEnter runs again.
    if (!event->spontaneous() && m_focus && isAncestorOf(m_focus))
        focusLeaves(std::exchange(m_focus, nullptr));
}

void ObservationPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ArredondaPainel(this);
}

} // namespace repquib
