/*
 * Builds a panel of masked date fields with one pop-up calendar shared by them all, and keeps
 * text, focus and calendar in step. Events of the fields come in through the event filter, those
 * of the calendar through its signals; m_state holds which field is served and the date to write
 * into it. An invalid date is reported after the focus has settled, through a zero timer and a
 * flag for each field. Fields are numbered from 1 in the methods and from 0 in m_fields.
 */
#include "ui/template/period_panel.h"

#include "ui/template/entry_colours.h"
#include "ui/template/focus_reason.h"
#include "ui/template/house_font.h"
#include "ui/template/message_window.h"
#include "ui/template/period_calendar.h"
#include "ui/template/period_dates.h"
#include "ui/template/rounded_corners.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

namespace {

const QColor kFocusColour(255, 255, 140);
const QColor kRestColour(243, 243, 243);
const QString kInvalidDate = QStringLiteral("Data Inválida");


// A window coming to the front (a notice) or a popup is not entering or leaving a field.
bool windowSwitch(const QFocusEvent *event)
{
    return !userMovedFocus(event);
}

} // namespace

QList<PeriodField> PeriodPanelParameters::startAndEnd(const QString &startLabel, const QString &endLabel)
{
    // The number pair is added to the field's position when the calendar opens: {0, -80} puts its
    // top 80 pixels above the top of the field.
    return {
        {QStringLiteral("DatPedIni"), QStringLiteral("SpeedButton23"), startLabel, {0, 0}},
        {QStringLiteral("DatPedFin"), QStringLiteral("SpeedButton8"), endLabel, {0, -80}},
    };
}

QList<PeriodField> PeriodPanelParameters::threePairs()
{
    const QString start = QStringLiteral("Data inicial (data do pedido)");
    const QString end = QStringLiteral("Data final (data do pedido)");
    auto caption = [](int column) {
        return QStringLiteral("______________________________ %1ª Coluna __________________________________").arg(column);
    };
    QList<PeriodField> fields{
        {QStringLiteral("DatPedIniA"), QStringLiteral("SpeedButton23"), start, {0, 0}, 3},
        {QStringLiteral("DatPedFinA"), QStringLiteral("SpeedButton8"), end, {-200, 0}},
        {QStringLiteral("DatPedIniB"), QStringLiteral("SpeedButton3"), start, {0, 0}, 2},
        {QStringLiteral("DatPedFinB"), QStringLiteral("SpeedButton9"), end, {-200, 0}},
        {QStringLiteral("DatPedIniC"), QStringLiteral("SpeedButton12"), start, {0, -50}, 1},
        {QStringLiteral("DatPedFinC"), QStringLiteral("SpeedButton13"), end, {-200, -50}},
    };
    // Captions go to indexes 0, 2 and 4, the start field of each pair, because the constructor
    // places a caption only before the first field of a row.
    for (int column = 1; column <= 3; ++column)
        fields[2 * (column - 1)].rowCaption = caption(column);
    return fields;
}

PainelPeriodo::PainelPeriodo(QWidget *tela, PeriodPanelParameters parameters)
    : QWidget(tela), m_parameters(std::move(parameters))
{
    setObjectName(QStringLiteral("PainelPeriodo"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Sized once before the loop, which holds references into it; growing it later would move the
    // fields.
    m_fields.resize(static_cast<size_t>(m_parameters.fields.size()));
    // Two fields a row, under the row's caption where it has one.
    int gridRow = -1;
    for (int i = 0; i < fieldCount(); ++i) {
        Field &field = m_fields[static_cast<size_t>(i)];
        field.settings = m_parameters.fields[i];
        buildField(field, i + 1);
        if (i % 2 == 0) {
            // With captions, the first goes to grid row 0 and fields 1 and 2 to row 1, the next
            // caption to row 2 and its fields to row 3. Without captions each pair takes one row.
            ++gridRow;
            if (field.rowCaption)
                grid->addWidget(field.rowCaption, gridRow++, 0, 1, 2);
        }
        auto *cell = new QVBoxLayout;
        cell->addWidget(field.label);
        auto *row = new QHBoxLayout;
        row->addWidget(field.edit);
        row->addWidget(field.button);
        row->addStretch();
        cell->addLayout(row);
        grid->addLayout(cell, gridRow, i % 2);
    }

    // The calendar belongs to the work area so that it can cover the fields.
    m_cal = new PeriodCalendar(tela ? tela : this);
    if (m_parameters.roundedCalendar)
        ArredondaPainel(m_cal);
    connect(m_cal, &PeriodCalendar::dateChanged, this, [this](const QDate &date) { m_state.calendarChanged(date); });
    connect(m_cal, &PeriodCalendar::dayClicked, this, [this](const QDate &date) {
        // Clicking the day already selected changes no date and so emits no dateChanged; the click
        // has to report the date itself.
        m_state.calendarChanged(date);
        writeAndHideCalendar();
    });
    connect(m_cal, &PeriodCalendar::keyPressed, this, [this](int key) { m_state.calendarKey(key); });
    connect(m_cal, &PeriodCalendar::enterPressed, this, &PainelPeriodo::writeAndHideCalendar);
    connect(m_cal, &PeriodCalendar::escapePressed, this, [this] {
        // Without this setting Esc leaves the calendar open here and simply goes on to the window.
        if (m_parameters.escHidesCalendar)
            writeAndHideCalendar();
    });
    connect(m_cal, &PeriodCalendar::focusLeft, this, &PainelPeriodo::calendarLeft);
}

PainelPeriodo::~PainelPeriodo() = default;

void PainelPeriodo::buildField(Field &field, int number)
{
    field.label = new QLabel(field.settings.label, this);
    field.label->setObjectName(QStringLiteral("Label") + field.settings.name);
    field.label->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
    if (!field.settings.rowCaption.isEmpty()) {
        field.rowCaption = new QLabel(field.settings.rowCaption, this);
        field.rowCaption->setObjectName(QStringLiteral("Legenda") + field.settings.name);
        field.rowCaption->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
    }

    field.edit = new QLineEdit(this);
    field.edit->setObjectName(field.settings.name);
    // The 0 in the mask allows a digit without requiring it, so half-typed dates can stay in the
    // field and have to be checked by parseDate.
    field.edit->setInputMask(QStringLiteral("00/00/0000;_"));
    field.edit->setFont(houseFont(QStringLiteral("Segoe UI Semibold"), 18));
    field.edit->setFixedWidth(140);
    colourEntry(field.edit, kRestColour);
    // The field's focus changes, keys and double clicks reach this panel's eventFilter through
    // this.
    field.edit->installEventFilter(this);
    field.label->setBuddy(field.edit);

    field.button = new QToolButton(this);
    field.button->setObjectName(field.settings.buttonName);
    field.button->setText(QStringLiteral("F2"));
    field.button->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    field.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    field.button->setAutoRaise(true);
    // Pressing the button leaves the focus in the field, so the press alone does not count as
    // leaving it.
    field.button->setFocusPolicy(Qt::NoFocus);
    connect(field.button, &QToolButton::clicked, this, [this, number] { AbreCalendario(number); });
}

QLineEdit *PainelPeriodo::campo(int number) const
{
    // A number outside 1 to fieldCount() gives null, which callers use to detect a field that is
    // not there.
    return number >= 1 && number <= fieldCount() ? m_fields[static_cast<size_t>(number - 1)].edit : nullptr;
}

QToolButton *PainelPeriodo::botaoCalendario(int number) const
{
    return number >= 1 && number <= fieldCount() ? m_fields[static_cast<size_t>(number - 1)].button : nullptr;
}

QLabel *PainelPeriodo::rotulo(int number) const
{
    return number >= 1 && number <= fieldCount() ? m_fields[static_cast<size_t>(number - 1)].label : nullptr;
}

QLabel *PainelPeriodo::legendaDaLinha(int number) const
{
    // Null also for a field that has no caption.
    return number >= 1 && number <= fieldCount() ? m_fields[static_cast<size_t>(number - 1)].rowCaption : nullptr;
}

PainelPeriodo::Field *PainelPeriodo::fieldByNumber(int number)
{
    return number >= 1 && number <= fieldCount() ? &m_fields[static_cast<size_t>(number - 1)] : nullptr;
}

int PainelPeriodo::numberOf(const QObject *object) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields[static_cast<size_t>(i)].edit == object)
            return i + 1;
    }
    // Zero means that the object is not one of the date fields.
    return 0;
}

QDate PainelPeriodo::today() const
{
    // A date source given in the parameters replaces the system clock.
    return m_parameters.today ? m_parameters.today() : QDate::currentDate();
}

void PainelPeriodo::notify(const QString &text) const
{
    // MostraMensagem returns only when its window has closed, so the code after a call to notify
    // runs once the user has seen the text.
    if (m_parameters.notice)
        m_parameters.notice(text);
    else
        MostraMensagem(text);
}

void PainelPeriodo::periodoPadrao()
{
    // Only fields 1 and 2 are filled; further pairs keep their text.
    const Period period = defaultPeriod(today());
    if (QLineEdit *start = campo(1))
        start->setText(formatDate(period.start));
    if (QLineEdit *end = campo(2))
        end->setText(formatDate(period.end));
}

QDate PainelPeriodo::data(int number) const
{
    const QLineEdit *edit = campo(number);
    return edit ? parseDate(edit->text()) : QDate();
}

// Stops at the first invalid field, so one call shows one notice at most and the focus goes to
// that field.
bool PainelPeriodo::periodoValido()
{
    for (int number = 1; number <= fieldCount(); ++number) {
        if (!data(number).isValid()) {
            refuse(number);
            return false;
        }
    }
    return true;
}

// Timers already queued by leaveField still fire, but checkLeftField returns at once when its flag
// is cleared.
void PainelPeriodo::refuse(int number)
{
    // A notice already due for a field just left would only repeat this one.
    for (Field &field : m_fields)
        field.leaveCheckPending = false;
    notify(kInvalidDate);
    giveFocusBack(number);
}

void PainelPeriodo::giveFocusBack(int number)
{
    Field *field = fieldByNumber(number);
    // A field that already has the focus would get no FocusIn, and keepText would stay set and
    // wrongly apply to a later entry.
    if (!field || field->edit->hasFocus())
        return;
    // The text stays as typed for the user to mend; entering would replace it.
    field->keepText = true;
    // The flag has to be set first, because setFocus can deliver FocusIn, and so run enterField,
    // before it returns.
    field->edit->setFocus(Qt::OtherFocusReason);
}

bool PainelPeriodo::eventFilter(QObject *watched, QEvent *event)
{
    const int number = numberOf(watched);
    if (number == 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        enterField(number, static_cast<QFocusEvent *>(event));
        break;
    case QEvent::FocusOut:
        // Switching windows leaves the field marked as inside, which is how enterField recognises
        // the return.
        if (!windowSwitch(static_cast<QFocusEvent *>(event)))
            leaveField(number);
        break;
    case QEvent::KeyPress:
        // Only keys handled completely are kept from the field; focus events are watched and still
        // go on to it.
        if (handleFieldKey(number, static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        Q_EMIT tecladoPedido();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PainelPeriodo::enterField(int number, QFocusEvent *event)
{
    Field &field = *fieldByNumber(number);
    colourEntry(field.edit, kFocusColour);
    if (field.inside && windowSwitch(event))
        return; // back from another window: the field was never left
    field.inside = true;
    if (field.keepText) {
        field.keepText = false;
        // The field becomes the served one without its text being looked at or replaced.
        m_state.serveField(number);
        return;
    }
    // With monthsBackWhenEmpty at 3, on 31/05/2024 this gives 29/02/2024, as stepMonths falls back
    // to the last day of a shorter month.
    const QDate emptyDefault = stepMonths(today(), -field.settings.monthsBackWhenEmpty);
    const QString shown = m_state.enterField(number, field.edit->text(), emptyDefault, today());
    // Setting equal text again would still move the cursor and drop the selection.
    if (shown != field.edit->text())
        field.edit->setText(shown);
}

void PainelPeriodo::leaveField(int number)
{
    Field &field = *fieldByNumber(number);
    field.inside = false;
    colourEntry(field.edit, kRestColour);
    // The notice waits until the focus has settled where the user sent it.
    field.leaveCheckPending = true;
    // Runs when control is back in the event loop, and not at all if the panel has been destroyed
    // by then.
    QTimer::singleShot(0, this, [this, number] { checkLeftField(number); });
}

void PainelPeriodo::checkLeftField(int number)
{
    Field &field = *fieldByNumber(number);
    // Leaving a field twice before the timers run queues two checks; the first clears the flag, so
    // the second does nothing.
    if (!field.leaveCheckPending)
        return;
    field.leaveCheckPending = false;
    // A window on its way out (hidden, or disabled while it fades) asks nothing.
    if (!field.edit->isVisible() || !field.edit->isEnabled() || data(number).isValid())
        return;
    notify(kInvalidDate);
    // Fields without this setting only get the notice, and the focus stays where the user went.
    if (field.settings.refocusWhenInvalid)
        giveFocusBack(number);
}

bool PainelPeriodo::handleFieldKey(int number, int key)
{
    switch (key) {
    case Qt::Key_F2:
        AbreCalendario(number);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // On to the next control of the window, as Tab goes.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab passes through eventFilter again, is not one of the keys handled here, and so
        // reaches the field, which moves the focus.
        QCoreApplication::sendEvent(campo(number), &tab);
        return true;
    }
    case Qt::Key_Escape:
        // Not taken: the window also sees Esc and may close on it.
        if (number > 1)
            campo(number - 1)->setFocus(Qt::BacktabFocusReason);
        else
            Q_EMIT escNoPrimeiroCampo();
        return false;
    default:
        return false;
    }
}

void PainelPeriodo::AbreCalendario(int number)
{
    const Field *field = fieldByNumber(number);
    if (!field)
        return;
    const QDate opening = m_state.openCalendar(number, today());
    m_cal->setDate(opening);
    // Needed when the calendar already stood on that date, as setDate then emits nothing. The date
    // is read back from the calendar so that m_state gets what is really selected.
    m_state.calendarChanged(m_cal->date());
    QWidget *area = m_cal->parentWidget();
    // Field and calendar have different parents, so the field's corner is converted through screen
    // coordinates.
    const QPoint fieldPlace = area ? area->mapFromGlobal(field->edit->mapToGlobal(QPoint(0, 0)))
                                   : field->edit->pos();
    m_cal->move(fieldPlace + field->settings.calendarOffset);
    // Shown before the focus is set, because a hidden widget cannot take it.
    m_cal->show();
    m_cal->raise();
    m_cal->Calendar1()->setFocus(Qt::OtherFocusReason);
    // Told last, after the date changes made by this method itself have reached m_state.
    m_state.calendarOpened();
}

void PainelPeriodo::PoeDataNoCampo()
{
    QLineEdit *edit = campo(m_state.CpoDat());
    // Without a valid stored date the field keeps both its text and its focus state.
    if (!edit || !m_state.storedDate().isValid())
        return;
    edit->setText(m_state.fieldText());
    // The old value is restored rather than false, because writeAndHideCalendar calls this with
    // the flag already set and needs it to last until the calendar is hidden.
    const bool moving = m_movingFocus;
    m_movingFocus = true;
    edit->setFocus(Qt::OtherFocusReason);
    m_movingFocus = moving;
}

void PainelPeriodo::writeAndHideCalendar()
{
    // The field takes the focus before the calendar hides, so the focus never
    // wanders off to whatever control follows the calendar.
    const bool moving = m_movingFocus;
    // While this is set, calendarLeft ignores the focus leaving the calendar, which would
    // otherwise write and hide a second time.
    m_movingFocus = true;
    PoeDataNoCampo();
    m_cal->hide();
    m_movingFocus = moving;
}

void PainelPeriodo::calendarLeft()
{
    // Ignores focus moves made by this panel and a calendar already hidden; when m_state says that
    // leaving does not write, the calendar stays open.
    if (m_movingFocus || !m_cal->isVisible() || !m_state.leavingWrites())
        return;
    QLineEdit *edit = campo(m_state.CpoDat());
    // Only the text is written here; PoeDataNoCampo would also set the focus at once, in the
    // middle of the user's move.
    if (edit && m_state.storedDate().isValid())
        edit->setText(m_state.fieldText());
    m_cal->hide();
    // The focus is on its way elsewhere; the served field takes it once it lands.
    if (edit)
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
}

} // namespace repquib
