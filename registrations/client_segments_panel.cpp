/*
 * Shows all segments beside those of one client and lets the user attach or detach them. Each grid
 * and its shared query keep the same current row, so the buttons read their segment from the query
 * and not from the grid. Changes go through ClientSegments, after which the client's list is
 * reopened and both grids are redrawn. A client must be set first, through abre for the floating
 * form or setClient; with client 0 neither button writes anything.
 */
#include "registrations/client_segments_panel.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "platform/error_dialog.h"
#include "registrations/client_segments.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace repquib {

namespace {

// The model is set here because the view gets its selection model from it, and followQuery
// connects to that selection model. Single selection of whole rows matches the one current row a
// query has.
QTableView *segmentGrid(QWidget *parent, QueryModel *model, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(240, 220);
    return grid;
}

// The grid follows its query's current row, and a row chosen in the grid becomes it.
void followQuery(QTableView *grid, SharedQuery &query)
{
    // The query is captured by reference and must outlive the grid. An invalid index, as when the
    // selection is cleared, leaves the query where it is.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&query](const QModelIndex &current) {
                         if (current.isValid())
                             query.moveTo(current.row());
                     });
}

// Goes the other way from followQuery: after the reload the grid takes its row from the query. Row
// numbers count from 0 on both sides, so -1 can stand for a query without a current row, and then
// no row is chosen.
void showCurrent(QTableView *grid, QueryModel *model)
{
    model->reload();
    const int row = model->query().hasCurrentRow() ? model->query().recNo() : -1;
    if (row >= 0)
        grid->setCurrentIndex(model->index(row, 0));
}

} // namespace

ClientSegmentsPanel::ClientSegmentsPanel(TDMTab &dm, QWidget *parent, bool floating)
    : QFrame(parent), m_dm(dm), m_segments(std::make_unique<ClientSegments>(dm)), m_floating(floating)
{
    // A QFrame subclass needs this attribute for a style sheet background to be painted. In the
    // selector below, Qt writes the namespace separator as two hyphens.
    setAttribute(Qt::WA_StyledBackground);
    if (floating) {
        setStyleSheet(QStringLiteral("repquib--ClientSegmentsPanel { background-color: #F3F3F3; border: 2px solid #808080; "
                                     "border-radius: 10px; }"));
    }
    const QueryModel::Column description{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), {}, {},
                                         Qt::AlignLeft | Qt::AlignVCenter};
    m_all = new QueryModel(dm.QSeg, {description}, this);
    m_client_segments = new QueryModel(dm.QSegCli, {description}, this);
    DBGrid1 = segmentGrid(this, m_all, QStringLiteral("DBGrid1"));
    DBGrid2 = segmentGrid(this, m_client_segments, QStringLiteral("DBGrid2"));
    followQuery(DBGrid1, dm.QSeg);
    followQuery(DBGrid2, dm.QSegCli);
    // Installed in both forms; eventFilter itself checks whether the panel is floating.
    DBGrid1->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    auto column = [this](const QString &caption, QTableView *grid) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        box->addWidget(grid, 1);
        return box;
    };
    lists->addLayout(column(QStringLiteral("Seqgmentos"), DBGrid1));
    lists->addLayout(column(QStringLiteral("Associado(s) ao cliente"), DBGrid2));
    layout->addLayout(lists, 1);

    auto *buttons = new QHBoxLayout;
    auto add = [this, buttons](const QString &caption, const QString &name) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    SpeedButton21 = add(QStringLiteral("ASSOCCIA"), QStringLiteral("SpeedButton21"));
    SpeedButton20 = add(QStringLiteral("DESFAZ ASSOCIAÇÃO"), QStringLiteral("SpeedButton20"));
    connect(SpeedButton21, &QPushButton::clicked, this, &ClientSegmentsPanel::SpeedButton21Click);
    connect(SpeedButton20, &QPushButton::clicked, this, &ClientSegmentsPanel::SpeedButton20Click);
    // Only the floating form can be closed and starts hidden until abre. When embedded,
    // SpeedButton30 and SpeedButton22 are not created here.
    if (floating) {
        SpeedButton30 = add(QStringLiteral("CADASTRA SEGMENTOS"), QStringLiteral("SpeedButton30"));
        SpeedButton22 = add(QStringLiteral("SAIR"), QStringLiteral("SpeedButton22"));
        connect(SpeedButton22, &QPushButton::clicked, this, &ClientSegmentsPanel::SpeedButton22Click);
        connect(SpeedButton30, &QPushButton::clicked, this, [this] {
            openWindow(75);
            // The other window may have used the shared queries, so the client's list is opened
            // again.
            AtualizaSegmentosCliente();
        });
        hide();
    }
    layout->addLayout(buttons);
}

// Defined here, where ClientSegments is a complete type, as the unique_ptr needs to delete it.
ClientSegmentsPanel::~ClientSegmentsPanel() = default;

// Rereads all segments before showing the panel; if that fails, the error is shown and the panel
// is not opened. It needs a parent widget, whose size places it.
void ClientSegmentsPanel::abre(int client)
{
    m_client = client;
    try {
        m_segments->openSegments();
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    AtualizaSegmentosCliente();
    QWidget *host = parentWidget();
    // At most 620 wide and at least 320 high, set against the right edge. A host 1000 wide and 300
    // high gives 620 by 320 at x = 1000 - 620 - 10 = 370.
    resize(std::min(host->width() - 20, 620), std::max(320, host->height() - 20));
    move(host->width() - width() - 10, 10);
    show();
    raise();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void ClientSegmentsPanel::setClient(int client)
{
    m_client = client;
    AtualizaSegmentosCliente();
}

void ClientSegmentsPanel::AtualizaSegmentosCliente()
{
    try {
        m_segments->AtualizaSegmentosCliente(m_client);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
    }
    // Runs after an error too, so the grids are redrawn from whatever the queries hold.
    mostraListas();
}

void ClientSegmentsPanel::mostraListas()
{
    showCurrent(DBGrid1, m_all);
    showCurrent(DBGrid2, m_client_segments);
}

void ClientSegmentsPanel::SpeedButton21Click()
{
    SharedQuery &seg = m_dm.QSeg;
    if (m_client == 0 || !seg.hasCurrentRow())
        return;
    // Code, name and position are taken before attaching, because the refresh afterwards sends
    // QSeg back to its first row.
    const int segment = seg.asInteger(QStringLiteral("Codigo"));
    const QString description = seg.asString(QStringLiteral("Descricao"));
    const int at = seg.recNo();
    try {
        if (m_segments->attach(m_client, segment, description) == ClientSegments::Attach::AlreadyAttached) {
            MostraMensagem(alreadyAttachedMessage());
            DBGrid1->setFocus(Qt::OtherFocusReason);
            // The check in attach left QSegCli on that single pair, so the client's full list is
            // opened again.
            AtualizaSegmentosCliente();
            return;
        }
        m_segments->AtualizaSegmentosCliente(m_client);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    // Repeated presses attach consecutive segments.
    if (!seg.moveTo(at + 1))
        seg.first();
    mostraListas();
}

void ClientSegmentsPanel::SpeedButton20Click()
{
    SharedQuery &mine = m_dm.QSegCli;
    if (m_client != 0 && mine.hasCurrentRow()) {
        try {
            m_segments->detach(m_client, mine.asInteger(QStringLiteral("CodSeg")));
        } catch (const DbError &) {
            // The list is shown again with what the database holds.
        }
    }
    // Needed whether or not a row was deleted, since detach replaces the statement in QSegCli.
    AtualizaSegmentosCliente();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void ClientSegmentsPanel::SpeedButton22Click()
{
    hide();
    Q_EMIT fechado();
}

bool ClientSegmentsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Escape closes the panel only from the list of all segments, where abre puts the focus.
    // Returning true keeps the key from going any further.
    if (m_floating && watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        SpeedButton22Click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
