/*
 * Extends the lookup template into the product lookup, with filter captions, side grids for sizes,
 * prices and colours, and filter buttons in the footer. pointA() copies the caller's fields into
 * the ProductLookupSearch, which keeps the filters from then on. When the current product changes,
 * refreshDetails() lets ProductDetails reopen the three side queries and then reloads the grids. A
 * filter button opens another lookup modally, reads the pick from the shared query it leaves
 * behind and applies it through guarded().
 */
#include "ui/lookup/product_lookup_033.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/collection_lookup_029.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/product_details.h"
#include "ui/lookup/product_lookup_search.h"
#include "ui/template/rounded_corners.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

TRepForDet033 *RepForDet033 = nullptr;

namespace {

const QString kClassFree = QStringLiteral("CLAS.sem filtro");
const QString kCollectionFree = QStringLiteral("COLEC.sem filtro");
// Both panels move up by this much while the keyboard shows.
constexpr int kKeyboardShift = 40;

ConsultaParametros parametros033()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta produtos - 033"), QString(),
                          {QStringLiteral("RepForDet032"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet037")});
    p.tela.fade.fadeInStep = 10;
    p.tela.fade.fadeInProcessesEvents = false;
    p.tela.fade.closeBelow = 0;
    p.tela.keyboardRestoresDesignHeight = false;
    p.keys = LookupKeySet::Product;
    p.gridName = QStringLiteral("DBGridPro");
    p.selectName = QStringLiteral("SpeedButton6");
    p.upName = QStringLiteral("SpeedButton4");
    p.downName = QStringLiteral("SpeedButton5");
    // These three columns need a format besides their width, so they are built apart and placed in
    // the list below.
    LookupColumn preco = gridColumn(QStringLiteral("PRECO_VENDA"), 93);
    preco.format = ColumnFormat::Money;
    LookupColumn ipi = gridColumn(QStringLiteral("PERCIPI"), 58, QStringLiteral("IPI(%)"));
    ipi.format = ColumnFormat::Percent;
    LookupColumn subTri = gridColumn(QStringLiteral("SUBTRI"), 61, QStringLiteral("STRI(%)"));
    subTri.format = ColumnFormat::Percent;
    p.columns = {gridColumn(QStringLiteral("COD_DA_FABRICA"), 155), gridColumn(QStringLiteral("DESCRICAO"), 348), preco, ipi,
                 subTri, gridColumn(QStringLiteral("LINHA"), 166), gridColumn(QStringLiteral("COD_BARRA"), 141)};
    // The captions follow the seven grid columns in order, while the second list holds only the
    // four that can be searched. Its number is the grid column, not the place in the list: LINHA
    // is third here but has 5, because price, IPI and tax take columns 2 to 4. Moving a column
    // means changing both lists and the column 5 used in pointB().
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Descrição *"), QStringLiteral("Preço "), QStringLiteral("Ipi"),
         QStringLiteral("Sub.Trib."), QStringLiteral("Coleção *"), QStringLiteral("Cod.barra *")},
        {{QStringLiteral("COD_DA_FABRICA"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 1},
         {QStringLiteral("LINHA"), QStringLiteral("COLEÇÃO"), 5},
         {QStringLiteral("COD_BARRA"), QStringLiteral("COD.BARRA"), 6}}};
    p.titles.resetMarksAsClick = true;
    // The mark, tipo and campoT all name the description column and have to agree, so that the
    // marked title is the one being searched.
    p.initialMark = InitialMark{1, QStringLiteral("DESCRICAO")};
    p.tipo = 1;
    p.campoT = QStringLiteral("DESCRICAO");
    // This is the count that scrollLimit() returns by default: one row for a press.
    p.scrollSteps = 1;
    p.scrollTimer = false;
    p.closes.select = CloseStyle::AtOnce;
    p.keepsScrollBarHidden = true;
    p.searchGuarded = true;
    return p;
}

QTableView *detailGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TRepForDet033::TRepForDet033(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros033(), std::make_unique<ProductLookupSearch>(dm), parent),
      m_details(std::make_unique<ProductDetails>(dm))
{
    // The template part is complete by now, so the code below can use Tela1's layout, the footer
    // and the select button.
    RepForDet033 = this;
    buildProductContent();
}

TRepForDet033::~TRepForDet033()
{
    // Cleared only by the window it points to, so an older window that closes later does not reset
    // a newer one's pointer.
    if (RepForDet033 == this)
        RepForDet033 = nullptr;
}

// The cast is not checked at run time. It relies on the constructor passing a ProductLookupSearch
// as the source.
ProductLookupSearch &TRepForDet033::products() const
{
    return static_cast<ProductLookupSearch &>(source());
}

int TRepForDet033::FilCla() const
{
    return products().FilCla;
}

QString TRepForDet033::FilCol() const
{
    return products().FilCol;
}

int TRepForDet033::FilRep() const
{
    return products().FilRep;
}

void TRepForDet033::buildProductContent()
{
    auto *filters = new QHBoxLayout;
    FCla = new QLabel(QStringLiteral("CLAS.sem fiktro"), Tela1);
    FCla->setObjectName(QStringLiteral("FCla"));
    FCol = new QLabel(kCollectionFree, Tela1);
    FCol->setObjectName(QStringLiteral("FCol"));
    SpeedButton12 = new QToolButton(Tela1);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton12->setArrowType(Qt::LeftArrow);
    SpeedButton11 = new QToolButton(Tela1);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->setArrowType(Qt::RightArrow);
    // The arrows must not take the focus from the grid, where the search text is typed.
    for (QToolButton *button : {SpeedButton11, SpeedButton12})
        button->setFocusPolicy(Qt::NoFocus);
    filters->addWidget(FCla);
    filters->addWidget(FCol);
    filters->addStretch();
    filters->addWidget(SpeedButton12);
    filters->addWidget(SpeedButton11);
    // The template has already filled this layout, so the filter row lands below the grid.
    static_cast<QVBoxLayout *>(Tela1->layout())->addLayout(filters);

    Tela2 = new QFrame(ScrollBox1->widget());
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    Tela2->setMinimumHeight(180);
    auto *sideGrids = new QHBoxLayout(Tela2);
    DBGrTamPro = detailGrid(Tela2, QStringLiteral("DBGrTamPro"));
    DBGrPrePro = detailGrid(Tela2, QStringLiteral("DBGrPrePro"));
    DBGrCorPro = detailGrid(Tela2, QStringLiteral("DBGrCorPro"));
    // The order here is sizes, prices, colours. m_detailModels is filled in this order, and
    // refreshDetails() pairs its models, grids and flags by index, so its arrays must match.
    // ProductDetails itself numbers colours before prices.
    const struct {
        QTableView *grid;
        SharedQuery *query;
        QStringList fields;
        std::vector<ColumnFormat> formats;
    } grids[] = {
        {DBGrTamPro, &dm().QTamPro, {QStringLiteral("TAMANHO")}, {ColumnFormat::Text}},
        {DBGrPrePro, &dm().QPrePro, {QStringLiteral("REFERENCIA"), QStringLiteral("PRECO")},
         {ColumnFormat::Text, ColumnFormat::Money}},
        {DBGrCorPro, &dm().QCorPro, {QStringLiteral("DESCRICAO")}, {ColumnFormat::Text}},
    };
    for (const auto &g : grids) {
        std::vector<TitleLook> looks;
        for (const QString &field : g.fields)
            looks.push_back({field, {}, {}});
        // The model gets the shared query of the data module itself, which ProductDetails reopens
        // for each new product.
        auto *model = new LookupGridModel(*g.query, GridTitles(g.fields, std::move(looks), TitleRules{}), {}, g.formats, this);
        g.grid->setModel(model);
        // A side grid stays disabled until refreshDetails() finds its query open.
        g.grid->setEnabled(false);
        // Lets eventFilter() pass keys typed in this grid on to the product search.
        g.grid->installEventFilter(this);
        m_detailModels.push_back(model);
        sideGrids->addWidget(g.grid);
    }
    auto *work = static_cast<QVBoxLayout *>(ScrollBox1->widget()->layout());
    // Places the side grids directly below the main panel, whatever else the work area holds.
    work->insertWidget(work->indexOf(Tela1) + 1, Tela2);

    auto *footer = static_cast<QHBoxLayout *>(TelaRodaPe->layout());
    Label1 = new QLabel(QStringLiteral("_____________________filtrar por_________________"), TelaRodaPe);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    VerPed = footerButton(TelaRodaPe, QStringLiteral("VerPed"), QStringLiteral("Classe"));
    SpeedButton2 = footerButton(TelaRodaPe, QStringLiteral("SpeedButton2"), QStringLiteral("Desfaz"));
    CadReg = footerButton(TelaRodaPe, QStringLiteral("CadReg"), QStringLiteral("Coleção"));
    SpeedButton3 = footerButton(TelaRodaPe, QStringLiteral("SpeedButton3"), QStringLiteral("Desfaz"));
    // The new widgets go in front of the select button, in the order listed. If it stands at 0,
    // they take 0 to 4 and it moves to 5.
    const int selectAt = footer->indexOf(Seleciona);
    int at = selectAt;
    for (QWidget *widget : std::initializer_list<QWidget *>{Label1, VerPed, SpeedButton2, CadReg, SpeedButton3})
        footer->insertWidget(at++, widget);

    connect(VerPed, &QPushButton::clicked, this, &TRepForDet033::VerPedClick);
    connect(CadReg, &QPushButton::clicked, this, &TRepForDet033::CadRegClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet033::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRepForDet033::SpeedButton3Click);
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { moveSelectedColumn(1); });
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { moveSelectedColumn(-1); });
}

// The search works on copies, so a field the caller changes after this step no longer reaches it.
void TRepForDet033::pointA()
{
    ProductLookupSearch &s = products();
    s.CodLinhaS = CodLinhaS;
    s.CodClasseS = CodClasseS;
    s.SeqUsuarioS = SeqUsuarioS;
    s.NumLer = NumLer;
    s.FilProTra = FilProTra;
    s.FilColTra = FilColTra;
    s.FilRepTra = FilRepTra;
    s.FilClaTra = 0;
    // The caller's FilClaTra only switches the class filter on. The class itself comes from the
    // current row of QCla, which the caller must have placed on the wanted class. If the code
    // cannot be read, the filter stays 0 and the caption says there is none.
    if (FilClaTra != 0) {
        try {
            s.FilClaTra = dm().QCla.asInteger(QStringLiteral("Codigo"));
            FCla->setText(dm().QCla.asString(QStringLiteral("Descricao")));
        } catch (const DbError &) {
            FCla->setText(kClassFree);
        }
    }
    if (!FilColTra.isEmpty())
        FCol->setText(FilColTra);
}

void TRepForDet033::pointB()
{
    ConsultaPadrao::pointB();
    // The collection column reads in capitals from the first showing on.
    gridModel().titles().setCaption(5, QStringLiteral("COLEÇÃO"));
    gridModel().columnsChanged();
    ArredondaPainel(Tela2);
    // Forced, so the side queries are read even if the product key equals the one remembered.
    refreshDetails(true);
}

void TRepForDet033::currentRowChanged()
{
    // Not forced: a notice that leaves the same product current costs only a key comparison.
    refreshDetails(false);
}

void TRepForDet033::refreshDetails(bool force)
{
    if (!m_details)
        return;
    if (force)
        m_details->forget();
    // False means the same product is still shown, so neither the models nor the enabled states
    // need a change.
    if (!m_details->MostraDetalhesProduto(resultQuery()))
        return;
    const bool active[] = {m_details->sizesShown(), m_details->pricesShown(), m_details->coloursShown()};
    QTableView *grids[] = {DBGrTamPro, DBGrPrePro, DBGrCorPro};
    for (std::size_t i = 0; i < m_detailModels.size(); ++i) {
        // All three are reloaded, also those whose query failed, so that a closed query empties
        // its grid instead of leaving old rows on view.
        m_detailModels[i]->reload();
        grids[i]->setEnabled(active[i]);
    }
}

void TRepForDet033::VerPedClick()
{
    // AbreConsulta returns once the window has closed and been freed, so the pick is read from
    // QCla and not from the window. Lookups have no cancel: closing this one on any row picks that
    // class, and the undo button is the way back to no filter.
    AbreConsulta(new TRepForDet025(dm(), this));
    classPicked();
}

void TRepForDet033::CadRegClick()
{
    auto *colecoes = new TRepForDet029(dm(), this);
    // The representative has to be passed on before the lookup opens. With 0 the collection lookup
    // keeps its own default.
    if (FilRep() != 0)
        colecoes->CodRep = FilRep();
    // The pointer is dead after this call, as the window has been freed.
    AbreConsulta(colecoes);
    collectionPicked();
}

void TRepForDet033::classPicked()
{
    int classe = 0;
    QString descricao = kClassFree;
    try {
        classe = dm().QCla.asInteger(QStringLiteral("CODIGO"));
        descricao = dm().QCla.asString(QStringLiteral("Descricao"));
    } catch (const DbError &) {
        // Both values are reset because the code may have been read before the description failed.
        // With code 7 read and no description, the result is 0 and the free caption, never a mix
        // of the two.
        classe = 0;
        descricao = kClassFree;
    }
    guarded([this, classe] { products().AplicaFiltroClasse(classe); });
    FCla->setText(descricao);
}

void TRepForDet033::collectionPicked()
{
    // Collections are filtered by their description, not by a code. If it cannot be read or is
    // empty, the caption shows that no collection is set.
    QString colecao;
    try {
        colecao = dm().QLin.asString(QStringLiteral("Descricao"));
    } catch (const DbError &) {
        colecao.clear();
    }
    guarded([this, &colecao] { products().AplicaFiltroColecao(colecao); });
    FCol->setText(colecao.isEmpty() ? kCollectionFree : colecao);
}

// Only the class caption changes here; the collection has its own undo button.
void TRepForDet033::SpeedButton2Click()
{
    FCla->setText(kClassFree);
    guarded([this] { products().DesfazClasse(); });
}

void TRepForDet033::SpeedButton3Click()
{
    FCol->setText(kCollectionFree);
    guarded([this] { products().DesfazColecao(); });
}

void TRepForDet033::moveSelectedColumn(int delta)
{
    const QModelIndex current = Grade->currentIndex();
    // Without a current cell the row comes from the query and the column counts from 0. A negative
    // row means there is no record, and then no cell is selected.
    const int row = current.isValid() ? current.row() : resultQuery().recNo();
    // The column stops at both ends instead of wrapping. With seven columns, a step right from 6
    // gives 7 and is held at 6, and a step left from 0 stays at 0.
    const int column = std::clamp((current.isValid() ? current.column() : 0) + delta, 0, gridModel().columnCount() - 1);
    // This also fires the grid's currentChanged handler, but the row is the same, so the side
    // queries are not read again.
    if (row >= 0)
        Grade->setCurrentIndex(gridModel().index(row, column));
    Grade->setFocus();
}

void TRepForDet033::keyboardShown(bool shown)
{
    ConsultaPadrao::keyboardShown(shown);
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    // A higher scroll value moves the content up, so both panels rise by 40 when the keyboard
    // appears and go down by 40 when it leaves.
    bar->setValue(bar->value() + (shown ? kKeyboardShift : -kKeyboardShift));
}

bool TRepForDet033::eventFilter(QObject *watched, QEvent *event)
{
    // The side grids pass typed keys to the search as the product grid does.
    if (event->type() == QEvent::KeyPress
        && (watched == DBGrTamPro || watched == DBGrPrePro || watched == DBGrCorPro)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key the search takes is consumed here. Otherwise, as with the arrow keys, the event
        // goes on to the template's filter.
        if (GradeKeyPress(key->key(), key->text()))
            return true;
    }
    return ConsultaPadrao::eventFilter(watched, event);
}

} // namespace repquib
