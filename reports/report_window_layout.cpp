// The widgets of the report shell: where the period, the filters, the window's own
// controls and Executa stand in Tela1, and the chart panel Tela2 with its pages.
#include "reports/report_window.h"

#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "reports/chart_view.h"
#include "ui/template/swipe_tracker.h"
#include "ui/template/house_font.h"
#include "ui/template/period_panel.h"
#include "ui/template/selection_filter.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

namespace {

// Read-only grid that selects one whole row at a time. Both users of it, buildSegments and
// buildChartPanel, keep the result in DBGrid1, and a definition has a single grid value, so a
// window gets one of them at the most.
QTableView *dataGrid(QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

// Runs once per window: both branches install a layout on Tela1, and Qt refuses a second layout on
// a widget that already has one.
void TelaRelatorio::buildContent()
{
    if (m_definition.dialog)
        buildDialogContent();
    else
        buildFullScreenContent();
}

void TelaRelatorio::buildDialogContent()
{
    auto *column = new QVBoxLayout(Tela1);
    // The stretch takes the free height, so the button ends up at the bottom right of the dialog.
    column->addStretch();
    buildExecuta(Tela1);
    column->addWidget(Executa, 0, Qt::AlignRight);
}

// The order of the steps is the order on the screen: period, filters, segments or years, then the
// buttons. Periodo has to come before Filtros, which takes its focus field from it.
void TelaRelatorio::buildFullScreenContent()
{
    auto *column = new QVBoxLayout(Tela1);
    if (m_definition.period != ReportPeriod::None) {
        Periodo = new PainelPeriodo(Tela1, m_definition.periodPanel);
        Periodo->setObjectName(QStringLiteral("Periodo"));
        column->addWidget(Periodo);
        connect(Periodo, &PainelPeriodo::tecladoPedido, this, &TelaPadrao::MostraTeclado);
        if (m_definition.escInStartFieldCloses)
            connect(Periodo, &PainelPeriodo::escNoPrimeiroCampo, this, &TelaPadrao::FechaTela);
    }
    if (!m_definition.filters.offers.isEmpty()) {
        Filtros = new FiltroSelecao(dm(), m_definition.filters, Tela1);
        Filtros->setAreaDeTrabalho(ScrollBox1);
        // Without a period there is no field to hand over, and Filtros is left without a focus
        // field.
        if (Periodo)
            Filtros->setCampoFoco(Periodo->DatPedIni());
        column->addWidget(Filtros);
    }
    // buildSegments and buildYears fetch the column through parent->layout(), so it must already
    // be installed on Tela1.
    if (m_definition.grid == ReportGrid::Segments)
        buildSegments(Tela1);
    // FirstFocus::A1 does more than place the focus: it also decides that the three year fields
    // exist. A definition that names A1 gets them without any further switch.
    if (m_definition.focusAtPointB == FirstFocus::A1)
        buildYears(Tela1);
    buildExecuta(Tela1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!m_definition.chart) {
        ActivityIndicator2 = new QProgressBar(Tela1);
        ActivityIndicator2->setObjectName(QStringLiteral("ActivityIndicator2"));
        // Equal minimum and maximum turn the bar into a busy indicator, which moves without
        // showing a percentage.
        ActivityIndicator2->setRange(0, 0);
        ActivityIndicator2->setTextVisible(false);
        ActivityIndicator2->setFixedSize(160, 12);
        ActivityIndicator2->hide();
        buttons->addWidget(ActivityIndicator2, 0, Qt::AlignVCenter);
    }
    if (m_definition.workbook) {
        SpeedButton2 = new QPushButton(QStringLiteral("PARA O EXCEL"), Tela1);
        SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
        SpeedButton2->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
        SpeedButton2->setMinimumWidth(160);
        connect(SpeedButton2, &QPushButton::clicked, this, &TelaRelatorio::SpeedButton2Click);
        buttons->addWidget(SpeedButton2);
    }
    // buildExecuta creates the button without placing it, so that it can be added last here and
    // stand at the right end of the row, after the workbook button.
    buttons->addWidget(Executa);
    column->addLayout(buttons);
    column->addStretch();
    if (m_definition.chart)
        buildChartPanel();
}

// Puts a report's own controls under the filters, or under the period when there are no filters,
// or at the top when there is neither. With both present Filtros has index 1 and the controls go
// to index 2, above the segments and the buttons. It needs the layout made by buildContent. A
// second call inserts at the same index, so its controls land above the earlier ones.
void TelaRelatorio::addOwnControls(QWidget *controls)
{
    auto *column = static_cast<QVBoxLayout *>(Tela1->layout());
    // The casts give both branches of the conditional a common pointer type; a null Periodo stays
    // null and leads to index 0.
    QWidget *above = Filtros ? static_cast<QWidget *>(Filtros) : static_cast<QWidget *>(Periodo);
    column->insertWidget(above ? column->indexOf(above) + 1 : 0, controls);
}

// Creates and connects the button but leaves its place in a layout to the caller. A caption or
// name in the definition wins over the defaults, so the object may be called Executa2 while the
// member that points to it is still Executa.
void TelaRelatorio::buildExecuta(QWidget *parent)
{
    const QString caption = m_definition.chart ? QStringLiteral("Executar Pesquisa") : QStringLiteral("Imprime");
    Executa = new QPushButton(m_definition.executaCaption.isEmpty() ? caption : m_definition.executaCaption, parent);
    Executa->setObjectName(m_definition.executaName.isEmpty() ? QStringLiteral("Executa") : m_definition.executaName);
    Executa->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
    Executa->setMinimumWidth(160);
    connect(Executa, &QPushButton::clicked, this, &TelaRelatorio::ExecutaClick);
    // Key presses on the button then pass through the window's eventFilter before the button sees
    // them.
    if (m_definition.executaEscCloses)
        Executa->installEventFilter(this);
}

// 055: the client segments, listed for the report's segment filter, with the chosen one
// right-aligned under them.
void TelaRelatorio::buildSegments(QWidget *parent)
{
    // The cast is unchecked: parent must carry a vertical box layout.
    auto *column = static_cast<QVBoxLayout *>(parent->layout());
    column->addWidget(new QLabel(QStringLiteral("Selecione o segmento que o cliente compra"), parent));
    DBGrid1 = dataGrid(parent);
    QueryModel::Column description;
    description.field = QStringLiteral("DESCRICAO");
    description.title = QStringLiteral("Segmento");
    // The rows come from the shared query QSeg, which is not opened here; the definition of report
    // 055 lists its SQL under atPointB.
    m_gridModel = new QueryModel(dm().QSeg, {description}, DBGrid1);
    DBGrid1->setModel(m_gridModel);
    DBGrid1->setMinimumHeight(240);
    column->addWidget(DBGrid1);

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("LinhaSegmento"));
    Segmento = new QLabel(parent);
    Segmento->setObjectName(QStringLiteral("Segmento"));
    Segmento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Segmento->setStyleSheet(QStringLiteral("color: red;"));
    // The label takes the full width of the row, so its right alignment puts the text at the right
    // edge.
    row->addWidget(Segmento, 1);
    column->addLayout(row);
}

// 061: the three years the chart compares, each under its caption.
void TelaRelatorio::buildYears(QWidget *parent)
{
    auto *row = new QHBoxLayout;
    // Addresses of the three members, so that the loop can fill them by index: index 0 gives the
    // caption "1 º ANO", the names LabelA1 and A1, and the member A1.
    QLineEdit **years[] = {&A1, &A2, &A3};
    for (int index = 0; index < 3; ++index) {
        auto *cell = new QVBoxLayout;
        auto *caption = new QLabel(QStringLiteral("%1 º ANO").arg(index + 1), parent);
        caption->setObjectName(QStringLiteral("LabelA%1").arg(index + 1));
        caption->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
        auto *year = new QLineEdit(parent);
        year->setObjectName(QStringLiteral("A%1").arg(index + 1));
        // Four required digits; with fewer the field does not count as acceptable input.
        year->setInputMask(QStringLiteral("9999"));
        year->setMaximumWidth(80);
        caption->setBuddy(year);
        cell->addWidget(caption);
        cell->addWidget(year);
        row->addLayout(cell);
        *years[index] = year;
    }
    row->addStretch();
    static_cast<QVBoxLayout *>(parent->layout())->addLayout(row);
}

// Charts: the chart page Tela2 right of the filter page Tela1, the page indicators in the
// title bar and the bottom bar's "Exporta para pdf".
void TelaRelatorio::buildChartPanel()
{
    QWidget *contents = ScrollBox1->widget();
    auto *work = static_cast<QVBoxLayout *>(contents->layout());
    // Tela1 leaves the vertical layout before it joins the row below. removeWidget does not touch
    // the parent, so Tela1 remains a child of the scroll box contents.
    work->removeWidget(Tela1);
    // As wide as its content needs, the chart page taking the rest.
    Tela1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Tela2 = new QFrame(contents);
    Tela2->setObjectName(QStringLiteral("Tela2"));
    // The selector matches the object name set above and keeps the white border off the widgets
    // inside Tela2.
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    Tela2->setMinimumHeight(450);
    auto *pages = new QHBoxLayout;
    // Aligned to the top, the filter page is not stretched to the height of the chart page.
    pages->addWidget(Tela1, 0, Qt::AlignTop);
    pages->addWidget(Tela2, 1);
    work->insertLayout(0, pages, 1);

    auto *chartPage = new QHBoxLayout(Tela2);
    auto *chartColumn = new QVBoxLayout;
    DBChart1 = new ChartView(m_definition.chartTitle, Tela2);
    DBChart1->setMinimumSize(500, 400);
    chartColumn->addWidget(DBChart1, 1);
    if (m_definition.chart3d) {
        Cb3d = new QCheckBox(QStringLiteral("EM 3D"), Tela2);
        Cb3d->setObjectName(QStringLiteral("Cb3d"));
        Cb3d->setChecked(true);
        // The box is checked before toggled is connected, so the chart has to be told its first
        // state directly.
        DBChart1->set3D(true);
        connect(Cb3d, &QCheckBox::toggled, DBChart1, &ChartView::set3D);
        chartColumn->addWidget(Cb3d, 0, Qt::AlignLeft);
    }
    chartPage->addLayout(chartColumn, 1);
    // The grid starts without a model; a window such as TRepForDet060 supplies its rows later
    // through mostraNaGrade.
    if (m_definition.grid == ReportGrid::ChartData) {
        DBGrid1 = dataGrid(Tela2);
        DBGrid1->setFixedWidth(335);
        chartPage->addWidget(DBGrid1);
    }

    auto *titleBar = static_cast<QHBoxLayout *>(TelaTop->layout());
    Pag1 = new QPushButton(QStringLiteral("1"), TelaTop);
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2 = new QPushButton(QStringLiteral("2"), TelaTop);
    Pag2->setObjectName(QStringLiteral("Pag2"));
    for (QPushButton *page : {Pag1, Pag2}) {
        page->setFlat(true);
        page->setAutoDefault(false);
        page->setCheckable(true);
        // Auto-exclusive buttons exclude each other among siblings, which is why both share the
        // parent TelaTop.
        page->setAutoExclusive(true);
        page->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 0 8px; }"
                                           "QPushButton:checked { color: rgb(255, 255, 140); text-decoration: underline; }"));
        page->setFont(houseFont(QStringLiteral("Segoe UI Light"), 20));
        // Pag1 goes right after the title and Pag2 one place further: with the title at index 0
        // they get 1 and 2. This relies on Pag1 being inserted first.
        titleBar->insertWidget(titleBar->indexOf(TitleLabel) + 1 + (page == Pag2 ? 1 : 0), page);
        page->installEventFilter(this);
    }
    // setChecked does not emit clicked, so marking page 1 changes no page while the window is
    // still being built.
    Pag1->setChecked(true);
    connect(Pag1, &QPushButton::clicked, this, [this] { TrocaPagina(1); });
    connect(Pag2, &QPushButton::clicked, this, [this] { TrocaPagina(2); });
    // The chart page lies to the right, so a swipe to the left brings it in and a swipe to the
    // right goes back. Other directions do nothing.
    new SwipeTracker(ScrollBox1->viewport(), [this](SwipeTracker::Direction direction) {
        if (direction == SwipeTracker::Direction::Left)
            TrocaPagina(2);
        else if (direction == SwipeTracker::Direction::Right)
            TrocaPagina(1);
    });
    buildChartFooter();
}

void TelaRelatorio::buildChartFooter()
{
    SpeedButton1 = new QToolButton(TelaRodaPe);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // A click on the button itself runs the default action, the pdf export, and the arrow beside
    // it opens the menu with "Imprimir".
    SpeedButton1->setPopupMode(QToolButton::MenuButtonPopup);
    SpeedButton1->setFont(houseFont(QStringLiteral("Segoe UI Light"), 16));
    SpeedButton1->setMinimumWidth(190);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; }"));
    auto *exporta = new QAction(QStringLiteral("Exporta para pdf"), SpeedButton1);
    connect(exporta, &QAction::triggered, this, &TelaRelatorio::SpeedButton1Click);
    SpeedButton1->setDefaultAction(exporta);
    // setMenu does not take ownership, so the menu is given the button as parent and is deleted
    // with it.
    auto *menu = new QMenu(SpeedButton1);
    menu->addAction(QStringLiteral("Imprimir"), this, &TelaRelatorio::imprimeGrafico);
    SpeedButton1->setMenu(menu);
    static_cast<QHBoxLayout *>(TelaRodaPe->layout())->addWidget(SpeedButton1);
}

} // namespace repquib
