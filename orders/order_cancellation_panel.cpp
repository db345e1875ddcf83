/*
 * Lets the user pick one of three parties and type a reason, and offers both to the owner of the
 * panel; nothing is stored here. The owner fills the widgets with MostraCancelamento and reads
 * quem() and motivo() back when a callback fires. The ids of the button group tie the radio
 * buttons to the party numbers. Each callback is tested before its call, so one that was not set
 * is skipped.
 */
#include "orders/order_cancellation_panel.h"

#include "orders/order_cancellation.h"
#include "ui/template/entry_colours.h"
#include "ui_order_cancellation_panel_037.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace repquib {

OrderCancellationPanel::OrderCancellationPanel(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::OrderCancellationPanel037>())
{
    m_ui->setupUi(this);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const QList<QRadioButton *> choices{m_ui->QuemCliente, m_ui->QuemRepresentante, m_ui->QuemRepresentada};
    for (int i = 0; i < choices.size(); ++i) {
        // The id is the position in the list, so checkedId() gives 0 to 2. setQuem lists the
        // buttons in the same order and the two lists must stay alike.
        group->addButton(choices.at(i), i);
        // A choice moves on to the reason.
        connect(choices.at(i), &QRadioButton::clicked, this, [this] { m_ui->CanObs->setFocus(Qt::OtherFocusReason); });
    }
    m_ui->CanObs->installEventFilter(this);
    colourEntry(m_ui->CanObs, kIdleEntry);
    connect(m_ui->SpeedButton53, &QPushButton::clicked, this, [this] {
        if (grava)
            grava();
    });
    connect(m_ui->SpeedButton54, &QPushButton::clicked, this, [this] {
        if (desfazer)
            desfazer();
    });
    connect(m_ui->SpeedButton56, &QPushButton::clicked, this, [this] {
        hide();
        if (left)
            left();
    });
    hide();
}

OrderCancellationPanel::~OrderCancellationPanel() = default;

void OrderCancellationPanel::MostraCancelamento(int bordero, int cancelado, const QString &motivo)
{
    show();
    raise();
    // Removes what the order shown before left behind, since the widgets live as long as the
    // panel.
    setQuem(-1);
    m_ui->CanObs->clear();
    if (bordero == 3) {
        // A party that is not known comes back as -1, which matches no position in setQuem: all
        // three buttons stay unchecked while the reason is still shown.
        setQuem(OrderCancellation::shownParty(bordero, cancelado));
        m_ui->CanObs->setText(motivo);
    }
    m_ui->CanObs->setFocus(Qt::OtherFocusReason);
}

void OrderCancellationPanel::setQuem(int index)
{
    const QList<QRadioButton *> choices{m_ui->QuemCliente, m_ui->QuemRepresentante, m_ui->QuemRepresentada};
    // An exclusive group keeps one button checked: clearing needs it off for a moment.
    auto *group = m_ui->QuemCliente->group();
    group->setExclusive(false);
    for (int i = 0; i < choices.size(); ++i)
        choices.at(i)->setChecked(i == index);
    group->setExclusive(true);
}

int OrderCancellationPanel::quem() const
{
    return m_ui->QuemCliente->group()->checkedId();
}

QString OrderCancellationPanel::motivo() const
{
    return m_ui->CanObs->text();
}

bool OrderCancellationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->CanObs) {
        if (event->type() == QEvent::FocusIn)
            colourEntry(m_ui->CanObs, kFocusedEntry);
        else if (event->type() == QEvent::FocusOut)
            colourEntry(m_ui->CanObs, kIdleEntry);
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            hide();
            if (left)
                left();
            // Esc ends here and does not go on to the line edit. The focus events above only
            // change the colour and fall through, because the field still needs them for its
            // cursor.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
