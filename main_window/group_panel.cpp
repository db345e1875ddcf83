/*
 * Shows the clients of one group in a grid that floats over the client panel. The group code comes
 * from the current client of QCli or from the caller, m_group loads the clients and builds the
 * heading, and the model is reloaded afterwards so that the grid follows. Escape and the button
 * both end in SGGruCliClick, which hides the panel and emits closed().
 */
#include "main_window/group_panel.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/message_window.h"
#include "ui/template/panel_look.h"
#include "ui/template/rounded_corners.h"

#include "ui_group_panel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>

#include <algorithm>
#include <array>

namespace repquib {

namespace {

const QString kNoGroup = QStringLiteral("NÃO HÁ GRUPO PARA ESTE CLIENTE");

constexpr std::array<int, 6> kColumnWidths = {52, 331, 150, 120, 130, 200};

} // namespace

GroupPanel::GroupPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::TelaGru>()), m_group(dm)
{
    m_ui->setupUi(this);
    setPanelLook(this, QColor(0xE2, 0xE2, 0xE2), m_ui->Label29);

    m_model = new ClientGroupModel(m_group.TCliGru(), this);
    m_ui->DBGrid1->setModel(m_model);
    for (int i = 0; i < static_cast<int>(kColumnWidths.size()); ++i)
        m_ui->DBGrid1->setColumnWidth(i, kColumnWidths.at(static_cast<std::size_t>(i)));
    m_ui->DBGrid1->installEventFilter(this);
    new GridSwipe(m_ui->DBGrid1, [this](bool up) { swipe(up); });

    connect(m_ui->SGGruCli, &QPushButton::clicked, this, &GroupPanel::SGGruCliClick);
}

GroupPanel::~GroupPanel() = default;

bool GroupPanel::showGroupOfCurrentClient()
{
    QString groupCode;
    try {
        // Reading CODIGO and looking up the group can both throw, and either failure ends in the
        // same message.
        groupCode = m_group.groupCodeOfClient(m_dm.QCli.asInteger(QStringLiteral("CODIGO")));
    } catch (const DbError &) {
        MostraMensagem(kNoGroup);
        return false;
    }
    return MostraGrupoCliente(groupCode);
}

bool GroupPanel::MostraGrupoCliente(const QString &groupCode)
{
    QString heading;
    try {
        heading = m_group.MostraGrupoCliente(groupCode);
    } catch (const DbError &) {
        // Reloaded on failure too, so that the grid matches the state the failed call left behind.
        m_model->reload();
        MostraMensagem(kNoGroup);
        return false;
    }
    m_ui->Label29->setText(heading);
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_ui->DBGrid1->setCurrentIndex(m_model->index(0, 0));
    place();
    show();
    raise();
    m_ui->DBGrid1->setFocus(Qt::OtherFocusReason);
    return true;
}

void GroupPanel::place()
{
    if (!m_anchor || !parentWidget())
        return;
    // Going through global coordinates lets the anchor have another parent than this panel. An
    // anchor at (20, 60) in the panel's parent puts the panel at (70, 70).
    const QPoint corner = parentWidget()->mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0)));
    move(corner + QPoint(50, 10));
}

void GroupPanel::SGGruCliClick()
{
    hide();
    Q_EMIT closed();
}

// Moves the grid row by row as the other grids do: up to 16 rows forward on an
// upward swipe, 31 back on a downward one.
void GroupPanel::swipe(bool up)
{
    const SwipeSteps steps;
    const int count = up ? steps.up : steps.down;
    // The row count is tested at each step because processEvents below can run handlers that
    // change the model.
    for (int i = 0; i < count && m_model->rowCount() > 0; ++i) {
        QThread::msleep(static_cast<unsigned long>(steps.pauseMs));
        // With no current row the index is -1, so a step either way is clamped to row 0; at the
        // last row an upward swipe stays there.
        const int row = std::clamp(m_ui->DBGrid1->currentIndex().row() + (up ? 1 : -1), 0, m_model->rowCount() - 1);
        m_ui->DBGrid1->setCurrentIndex(m_model->index(row, 0));
        QCoreApplication::processEvents();
    }
}

bool GroupPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        SGGruCliClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void GroupPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ArredondaPainel(this);
}

} // namespace repquib
