/*
 * Builds a screen with the client list beside a panel of segments. A clicked title or a typed
 * character runs a search on QCli; mostraLista then reloads the model, puts the grid on the
 * query's current row and hands that row's code to the panel. Moving through the grid works the
 * other way: the selection moves the query, and the panel follows. Both paths share the one QCli
 * cursor, so grid row and query row have to stay in step. A DbError during a search is swallowed
 * and the list is redrawn all the same.
 */
#include "registrations/client_segments_window_076.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/work_area.h"
#include "data/query_model.h"
#include "registrations/client_segments_panel.h"
#include "registrations/registration_template.h"
#include "ui/lookup/client_lookup_search.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_keys.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

namespace repquib {

TRepForDet076 *RepForDet076 = nullptr;

namespace {

struct ListColumn {
    const char *field;
    const char *title;
    // Title shown while the column is the search column; it lacks the asterisk the other titles
    // carry.
    const char *marked;
    // Goes into Tipo and on to the search. It is not the column index: the fourth column has index
    // 3 but tipo 6.
    int tipo;
    int width;
};

// The order here is the column order of model and grid. The loops and the range check in
// tituloClicado use a literal 4, so a new entry means changing those too.
const ListColumn kColumns[] = {
    {"CODIGO", "Código *", "CÓDIGO", 0, 65},
    {"NOME", "Nome *", "NOME", 1, 319},
    {"CIDADE", "Cidade *", "CIDADE", 2, 157},
    {"NOMEFAN", "NomeFan *", "NOMEFAN", 6, 198},
};

TemplateParameters screenParameters076()
{
    TemplateParameters p = registrationScreen(QStringLiteral("Associa ao cliente segemento(s) do produto - 076"),
                                              QStringLiteral("RepForDet076"));
    p.escCloses = false; // Esc in the client list closes, through its keys
    return p;
}

} // namespace

TRepForDet076::TRepForDet076(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, screenParameters076(), parent), m_search(std::make_unique<ClientLookupSearch>(dm))
{
    RepForDet076 = this;
    fillWorkArea(Tela1);
    m_search->ConAti = 1;
    std::vector<QueryModel::Column> columns;
    for (const ListColumn &c : kColumns)
        columns.push_back({QLatin1String(c.field), QString::fromUtf8(c.title), titleFaceColour(), titleNavy(),
                           Qt::AlignLeft | Qt::AlignVCenter});
    m_model = new QueryModel(dm.QCli, std::move(columns), this);

    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Label3 = new QLabel(Tela1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setMinimumHeight(24);
    DBGridCli = new QTableView(Tela1);
    DBGridCli->setObjectName(QStringLiteral("DBGridCli"));
    DBGridCli->setModel(m_model);
    DBGridCli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCli->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridCli->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridCli->verticalHeader()->hide();
    for (int i = 0; i < 4; ++i)
        DBGridCli->setColumnWidth(i, kColumns[i].width);
    // The filter sees keys before the table does, so typed letters search the database instead of
    // starting the table's own keyboard search.
    DBGridCli->installEventFilter(this);
    left->addWidget(Label3);
    left->addWidget(DBGridCli, 1);
    row->addLayout(left, 5);
    Segmentos = new ClientSegmentsPanel(dm, Tela1, false);
    Segmentos->setObjectName(QStringLiteral("Segmentos"));
    row->addWidget(Segmentos, 3);
    auto *work = new QVBoxLayout(Tela1);
    work->addLayout(row);

    // Connected after setModel, because setModel gives the view a new selection model.
    connect(DBGridCli->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The panel's client code is read from the query, not from the model, so the query
                // has to reach the row first.
                if (current.isValid() && this->dm().QCli.moveTo(current.row()))
                    MostraSegmentosCliente();
            });
    connect(DBGridCli->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRepForDet076::tituloClicado);
    connect(Label3, &QLabel::linkActivated, this, [this] { DBGridCli->setFocus(); });
}

TRepForDet076::~TRepForDet076()
{
    // Cleared only while it still points here, so destroying one window does not wipe the pointer
    // to another one created later.
    if (RepForDet076 == this)
        RepForDet076 = nullptr;
}

void TRepForDet076::pointB()
{
    try {
        m_search->columnChosen(1);
        // Zero makes the first non-empty search in pesquisa call activate(). A DbError in
        // columnChosen skips this line.
        m_search->JaFezSql = 0;
    } catch (const DbError &) {
        // An empty list.
    }
    // The name column is the search column.
    m_model->column(1).title = QStringLiteral("NOME");
    m_model->column(1).foreground = titleRed();
    m_model->columnsChanged();
    Tipo = 1;
    // Client 0 only opens the panel; mostraLista passes the code of the current row right after.
    Segmentos->abre(0);
    mostraLista();
    DBGridCli->setFocus(Qt::OtherFocusReason);
}

void TRepForDet076::mostraLista()
{
    // Reload comes before index() below, which must be asked of the rows the query holds now.
    m_model->reload();
    SharedQuery &q = dm().QCli;
    if (!q.hasCurrentRow())
        q.first();
    if (q.hasCurrentRow())
        DBGridCli->setCurrentIndex(m_model->index(q.recNo(), 0));
    // Called directly because currentRowChanged is not emitted when the row number stays the same,
    // and an empty list selects no row. With no row the panel gets client 0.
    MostraSegmentosCliente();
}

void TRepForDet076::MostraSegmentosCliente()
{
    SharedQuery &q = dm().QCli;
    Segmentos->setClient(q.hasCurrentRow() ? q.asInteger(QStringLiteral("Codigo")) : 0);
}

void TRepForDet076::tituloClicado(int column)
{
    if (column < 0 || column >= 4)
        return;
    // The typed text belonged to the previous column, so the new column starts with an empty
    // search.
    Pesquisa.clear();
    Label3->clear();
    for (int i = 0; i < 4; ++i) {
        QueryModel::Column &c = m_model->column(i);
        c.title = QString::fromUtf8(i == column ? kColumns[i].marked : kColumns[i].title);
        c.foreground = i == column ? titleRed() : titleNavy();
    }
    m_model->columnsChanged();
    Tipo = kColumns[column].tipo;
    try {
        m_search->columnChosen(Tipo);
    } catch (const DbError &) {
        // Errors of a search are not reported.
    }
    mostraLista();
}

bool TRepForDet076::teclaPesquisa(const QString &text, int key)
{
    if (key == Qt::Key_Backspace) {
        Pesquisa = withoutLastCharacter(Pesquisa);
    } else {
        // Keys without a single character of text, such as the arrows, are reported as unhandled
        // and keep their usual effect in the list.
        if (text.size() != 1)
            return false;
        const std::optional<QChar> added = searchCharacter(text.front(), LookupKeySet::Client);
        if (!added || Pesquisa.size() >= kSearchTextLimit)
            return false;
        Pesquisa += *added;
    }
    pesquisa();
    return true;
}

void TRepForDet076::pesquisa()
{
    Label3->setText(Pesquisa);
    try {
        if (Pesquisa.isEmpty()) {
            m_search->columnChosen(Tipo);
        } else {
            // The first search looks at the clients of every situation.
            if (m_search->JaFezSql == 0)
                m_search->activate();
            m_search->ConAti = 0;
            m_search->search(Pesquisa, Tipo);
            // Starts at the top of the result, which mostraLista then selects.
            dm().QCli.first();
        }
    } catch (const DbError &) {
        // Errors of a search are not reported.
    }
    mostraLista();
}

bool TRepForDet076::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridCli && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tested before teclaPesquisa, since Enter and Escape also carry a one-character text.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            FechaTela();
            return true;
        }
        if (teclaPesquisa(key->text(), key->key()))
            return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
