// The lookup template's window: its content and footer built from the parameters,
// and the handlers bound to them.
#include "ui/lookup/lookup_window.h"

#include "data/shared_query.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/house_font.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

namespace {

// Titles are collected in column order, so a title's index is also its grid column. A column with
// an empty title shows its field name instead.
GridTitles gridTitles(const ConsultaParametros &p)
{
    QStringList fields;
    std::vector<TitleLook> looks;
    for (const LookupColumn &column : p.columns) {
        fields << column.field;
        looks.push_back({column.title.isEmpty() ? column.field : column.title, {}, {}});
    }
    return GridTitles(fields, std::move(looks), p.titles);
}

QToolButton *scrollButton(QWidget *parent, const QString &name, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    // Without a focus policy a press leaves the keyboard focus where it was, so typing in the grid
    // can go on after a scroll.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QPushButton *ConsultaPadrao::footerButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // In a dialog, an auto-default button would be pressed by Enter while the user is working
    // elsewhere in the window.
    button->setAutoDefault(false);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(153, 38);
    return button;
}

// The base class, Tipo and CampoT read parameters before m_consulta moves it away. This holds
// because members are initialised in declaration order, so m_consulta must stay declared after the
// two fields. The source must not be null: buildContent() already asks it for its query.
ConsultaPadrao::ConsultaPadrao(TDMTab &dm, ConsultaParametros parameters, std::unique_ptr<LookupSource> source,
                               QWidget *parent)
    : TelaPadrao(dm, parameters.tela, parent),
      Tipo(parameters.tipo),
      CampoT(parameters.campoT),
      m_consulta(std::move(parameters)),
      m_source(std::move(source))
{
    if (!m_consulta.caption.isEmpty())
        setWindowTitle(m_consulta.caption);
    // The content comes first: connectHandlers() needs the widgets, and also the grid's selection
    // model, which setModel() creates.
    buildContent();
    connectHandlers();
}

// The subclass part is already destroyed here, so a virtual hook reached while hiding runs the
// version of this class. m_source goes after this body, but the child widgets and the model live
// until the QObject base deletes them.
ConsultaPadrao::~ConsultaPadrao()
{
    // Hidden while the search logic still exists: hiding makes the grid ask its model.
    hide();
}

const GridTitles &ConsultaPadrao::titles() const
{
    return m_model->titles();
}

SharedQuery &ConsultaPadrao::resultQuery() const
{
    return m_source->query();
}

void ConsultaPadrao::buildContent()
{
    Tela1->setMinimumHeight(450);
    auto *content = new QVBoxLayout(Tela1);

    // The hidden edit holds the search text. Changing it from code still emits textChanged, which
    // runs Edit1Change, and a text longer than kSearchTextLimit is cut to that length.
    Edit1 = new QLineEdit(Tela1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kSearchTextLimit);
    Edit1->hide();

    Label3 = new QLabel(Tela1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    QFont labelFont = houseFont(QStringLiteral("Segoe UI"), 24);
    labelFont.setBold(true);
    Label3->setFont(labelFont);
    Label3->setStyleSheet(QStringLiteral("color: blue;"));
    Label3->setMinimumHeight(30);
    content->addWidget(Label3);

    auto *middle = new QHBoxLayout;
    Grade = new QTableView(Tela1);
    Grade->setObjectName(m_consulta.gridName);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setFont(houseFont(QStringLiteral("Segoe UI Light"), 14));
    Grade->verticalHeader()->setDefaultSectionSize(26);
    // Without a click scheme the header emits no sectionClicked, so DBGridTitleClick does not run
    // from it.
    Grade->horizontalHeader()->setSectionsClickable(m_consulta.titles.click.has_value());
    // Both lists run parallel to m_consulta.columns: entry i belongs to grid column i.
    std::vector<Qt::Alignment> alignments;
    std::vector<ColumnFormat> formats;
    for (const LookupColumn &column : m_consulta.columns) {
        alignments.push_back(column.alignment);
        formats.push_back(column.format);
    }
    m_model = new LookupGridModel(resultQuery(), gridTitles(m_consulta), alignments, std::move(formats), this);
    Grade->setModel(m_model);
    // Widths can be set only now, because the header has no sections before setModel(). A width of
    // 0 keeps the default of the view.
    for (std::size_t i = 0; i < m_consulta.columns.size(); ++i) {
        if (m_consulta.columns[i].width > 0)
            Grade->setColumnWidth(static_cast<int>(i), m_consulta.columns[i].width);
    }
    middle->addWidget(Grade, 1);

    // An empty listName means a lookup without a list view: Lista and MudaConsulta then stay null,
    // and connectHandlers() skips their handlers by the same test. The list starts hidden beside
    // the grid.
    if (!m_consulta.listName.isEmpty()) {
        Lista = new QListWidget(Tela1);
        Lista->setObjectName(m_consulta.listName);
        Lista->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
        Lista->hide();
        middle->addWidget(Lista, 1);
    }

    auto *arrows = new QVBoxLayout;
    RolaAcima = scrollButton(Tela1, m_consulta.upName, Qt::UpArrow);
    RolaAbaixo = scrollButton(Tela1, m_consulta.downName, Qt::DownArrow);
    arrows->addWidget(RolaAcima);
    arrows->addStretch();
    arrows->addWidget(RolaAbaixo);
    middle->addLayout(arrows);
    content->addLayout(middle, 1);

    // The timer is only prepared here, not started. Once running it fires every 50 ms, about 20
    // times a second, and each timeout calls Timer1Timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);

    // The cast is not checked at run time: the footer's layout has to be a QHBoxLayout.
    auto *footer = static_cast<QHBoxLayout *>(TelaRodaPe->layout());
    if (Lista) {
        MudaConsulta = footerButton(TelaRodaPe, QStringLiteral("SpeedButton4"), QStringLiteral("Muda consuta"));
        footer->addWidget(MudaConsulta);
    }
    Seleciona = footerButton(TelaRodaPe, m_consulta.selectName, QStringLiteral("SELECIONA"));
    Seleciona->setToolTip(QStringLiteral("Retorna ao itens"));
    footer->addWidget(Seleciona);
}

void ConsultaPadrao::connectHandlers()
{
    // A view receives its keys itself but its mouse events through the viewport, so the filter
    // goes on both.
    Grade->installEventFilter(this);
    Grade->viewport()->installEventFilter(this);
    Label3->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &ConsultaPadrao::Edit1Change);
    // Moves the result query to the row chosen in the grid, then tells the subclass. While
    // m_syncing is set the change is ignored, so the grid can follow the query without moving it
    // again. An invalid index, as in an emptied grid, moves nothing.
    connect(Grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        resultQuery().moveTo(current.row());
        currentRowChanged();
    });
    connect(Grade, &QTableView::clicked, this, [this] {
        if (m_consulta.cellClickHidesKeyboard)
            EscondeTeclado();
    });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &ConsultaPadrao::DBGridTitleClick);
    if (m_consulta.gridSwipes)
        new GridSwipe(Grade, [this](bool up) { RolaGradeSwipe(up); });

    if (Lista) {
        Lista->installEventFilter(this);
        Lista->viewport()->installEventFilter(this);
        // Keyboard moves run LBClick from here. While the mouse button is down the row change is
        // skipped, since the clicked signal below runs LBClick for that same press.
        connect(Lista, &QListWidget::currentRowChanged, this, [this] {
            if (!m_listMouseDown)
                LBClick();
        });
        connect(Lista, &QListWidget::clicked, this, &ConsultaPadrao::LBClick);
        connect(Lista, &QListWidget::doubleClicked, this, &ConsultaPadrao::LBDblClick);
        connect(MudaConsulta, &QPushButton::clicked, this, &ConsultaPadrao::MudaConsultaClick);
        if (m_consulta.listSwipes)
            new GridSwipe(Lista, [this](bool up) { RolaGradeSwipe(up); });
    }
    connect(Seleciona, &QPushButton::clicked, this, &ConsultaPadrao::SelecionaClick);
    // The lambdas call the virtual hook at click time, so a subclass override takes effect
    // although this is connected in the base constructor. The upper button passes 2 (back), the
    // lower one 1 (forward).
    connect(RolaAcima, &QToolButton::clicked, this, [this] { scrollButtonClicked(2); });
    connect(RolaAbaixo, &QToolButton::clicked, this, [this] { scrollButtonClicked(1); });
    connect(Timer1, &QTimer::timeout, this, &ConsultaPadrao::Timer1Timer);
}

} // namespace repquib
