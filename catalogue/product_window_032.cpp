// The product window's panels, bars and the bindings of their controls.
#include "catalogue/product_window_032.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/product_grid_model.h"
#include "data/dmtab.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/house_font.h"
#include "ui/template/window_catalog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace repquib {

// Builds the window for registering products: an entry page with one product's fields, and a list
// page showing the rows of the shared query QPro. Both sit in the stack Paginas, entry page first.
// The constructor creates the stack, then runs the build methods for the entry page, the list page
// and the bars; each creates its controls, lays them out and connects them to the window's slots.
// The list's controls move QPro itself and then call mostraGrade(). The pointer below is set by
// the constructor and cleared by the destructor of the window it points to.
TRepForDet032 *RepForDet032 = nullptr;

namespace {

// A free function, because its result goes to the TelaPadrao constructor, which runs before any
// member of this window exists.
TemplateParameters tela032()
{
    TemplateParameters p = registrationScreen(QStringLiteral("Cadastro de produtos - 032"), QStringLiteral("RepForDet032"));
    p.fade.fadeInStep = 10;
    return p;
}

// Each button's id is the index of its caption, so the group's checkedId() is the position in the
// list: with "Ativado", "Desativado" the second gives 1. Reordering captions therefore changes the
// number read for a choice. No button is checked here, so checkedId() is -1 until one is. The
// group is a child of the box and dies with it; the caller has to put the box, handed back through
// the last argument, into a layout.
QButtonGroup *radios(const QString &name, const QString &title, const QStringList &captions, QWidget *parent,
                     QGroupBox *&box)
{
    box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), box);
        layout->addWidget(radio);
        group->addButton(radio, i);
    }
    return group;
}

} // namespace

// The order of the steps matters. The entry page must be the first widget added to Paginas,
// because campoTexto() parents its fields to widget(0), and it must be there before
// buildEntryPage() runs. TelaCon is created by buildEntryPage(), so it can be passed to
// arredondaSempre() only after that.
TRepForDet032::TRepForDet032(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, tela032(), parent), m_store(dm)
{
    RepForDet032 = this;
    auto *layout = new QVBoxLayout(Tela1);
    layout->setContentsMargins(0, 0, 0, 0);
    Paginas = new QStackedWidget(Tela1);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas);
    auto *entry = new QWidget(Paginas);
    Paginas->addWidget(entry);
    buildEntryPage(entry);
    buildListPage();
    buildBars();
    arredondaSempre(Tela1);
    arredondaSempre(TelaCon);
    esqueceLidos();
}

// Hiding the window here delivers the hide and focus events while its members and overrides still
// exist; left to the base destructor, they would come after this part of the object is gone.
TRepForDet032::~TRepForDet032()
{
    hide();
    // A window built later overwrites the pointer, so an older one being destroyed must leave it
    // alone.
    if (RepForDet032 == this)
        RepForDet032 = nullptr;
}

// Creates a named field on the entry page. A maxLength of 0 leaves QLineEdit's own limit in place;
// buildEntryPage() then narrows such text fields with limitToColumn().
QLineEdit *TRepForDet032::campoTexto(const char *name, int maxLength, bool upper)
{
    auto *edit = new QLineEdit(Paginas->widget(0));
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (upper)
        maiusculas(edit);
    // The window's handlers run after the focus colours: the duplicate warning's colour stays.
    edit->installEventFilter(this);
    // Qt calls the event filter installed last first. Swapping this line with the one above would
    // let the focus colour be painted over what the window's handler has set.
    installFocusColours(edit);
    return edit;
}

// A right-aligned field for an amount, also appended to m_valores, which thus holds these fields
// in the order they are created. Nothing here restricts what is typed: the caller adds the key
// rules or a validator.
QLineEdit *TRepForDet032::campoValor(const char *name)
{
    QLineEdit *edit = campoTexto(name, 0, false);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(200);
    m_valores.push_back(edit);
    return edit;
}

// Works in stages that depend on each other: the fields are created first, then limited to their
// columns, placed in the grid, given their keys and tab order, and finally connected. A new field
// has to be added to each stage that concerns it.
void TRepForDet032::buildEntryPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Holds "1" from the start and is neither shown nor placed in the grid, so the user can't
    // reach it and only code changes it.
    CodigoRepN = new QLineEdit(QStringLiteral("1"), page);
    CodigoRepN->setObjectName(QStringLiteral("CodigoRepN"));
    CodigoRepN->hide();

    // Six digits at most, so the largest entry, 999999, fits the int of CamposProduto::classe.
    CodCla = campoTexto("CodCla", 6, false);
    CodCla->setMaximumWidth(120);
    SpeedButton4 = botaoF2(QStringLiteral("SpeedButton4"), page);
    LC = rotuloNome(QStringLiteral("LC"), page);
    auto *classe = new QWidget(page);
    auto *classeRow = new QHBoxLayout(classe);
    classeRow->setContentsMargins(0, 0, 0, 0);
    classeRow->addWidget(CodCla);
    classeRow->addWidget(SpeedButton4);
    classeRow->addWidget(LC, 1);

    Colecao = campoTexto("Colecao", 0, false);
    SpeedButton6 = botaoF2(QStringLiteral("SpeedButton6"), page);
    auto *colecao = new QWidget(page);
    auto *colecaoRow = new QHBoxLayout(colecao);
    colecaoRow->setContentsMargins(0, 0, 0, 0);
    colecaoRow->addWidget(Colecao, 1);
    colecaoRow->addWidget(SpeedButton6);

    COD_DA_FABRICA = campoTexto("COD_DA_FABRICA", 0);
    UNIDADE = campoTexto("UNIDADE", 0);
    UNIDADE->setMaximumWidth(100);
    COD_BARRA = campoTexto("COD_BARRA", 0);
    PRECO_VENDA = campoValor("PRECO_VENDA");
    PreMin = campoValor("PreMin");
    PreCom = campoValor("PreCom");
    PERCIPI = campoValor("PERCIPI");
    SUBTRI = campoValor("SUBTRI");
    PERCOM = campoValor("PERCOM");
    Altura = campoValor("Altura");
    Largura = campoValor("Largura");
    Profundidade = campoValor("Profundidade");
    SaldoEstoque = campoValor("SaldoEstoque");
    EMBALAGEM1 = campoTexto("EMBALAGEM1", 0);
    DESCRICAO = campoTexto("DESCRICAO", 0);
    // The text fields are as wide as their columns of PRODUTO (the collection is its LINHA).
    const std::pair<QLineEdit *, const char *> columns[] = {
        {Colecao, "LINHA"},     {COD_DA_FABRICA, "COD_DA_FABRICA"}, {UNIDADE, "UNIDADE"},
        {COD_BARRA, "COD_BARRA"}, {EMBALAGEM1, "EMBALAGEM1"},       {DESCRICAO, "DESCRICAO"},
    };
    for (const auto &[edit, column] : columns)
        limitToColumn(edit, QStringLiteral("PRODUTO"), QLatin1String(column));

    Sit = new QLabel(page);
    Sit->setObjectName(QStringLiteral("Sit"));
    Sit->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    mostraSit(QString(), 12);

    // Two columns of fields: label, field, label, field.
    auto pair = [grid, page](int row, int column, const QString &label, QWidget *field) {
        // The logical column is doubled to find the grid column: pair(3, 1, ...) puts its label at
        // row 3, column 2 and its field at row 3, column 3. Fields thus land in columns 1 and 3,
        // the ones given stretch above.
        auto *text = rotuloCampo(label, page);
        grid->addWidget(text, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, column * 2 + 1);
    };
    pair(0, 0, QStringLiteral("Código classe"), classe);
    pair(0, 1, QStringLiteral("Selecione a Coleção"), colecao);
    pair(1, 0, QStringLiteral("Codigo do produto"), COD_DA_FABRICA);
    // Takes the right half of row 1, the cells pair(1, 1, ...) would fill; no field may be placed
    // there.
    grid->addWidget(Sit, 1, 2, 1, 2);
    pair(2, 0, QStringLiteral("Unidade"), UNIDADE);
    pair(2, 1, QStringLiteral("Código de Barra"), COD_BARRA);
    pair(3, 0, QStringLiteral("Preço"), PRECO_VENDA);
    pair(3, 1, QStringLiteral("Preço Mínimo"), PreMin);
    pair(4, 0, QStringLiteral("Preço Compra"), PreCom);
    pair(4, 1, QStringLiteral("Ipi"), PERCIPI);
    pair(5, 0, QStringLiteral("S.T"), SUBTRI);
    pair(5, 1, QStringLiteral("Per.Comissão"), PERCOM);
    pair(6, 0, QStringLiteral("Altura (m)"), Altura);
    pair(6, 1, QStringLiteral("Largura (m)"), Largura);
    pair(7, 0, QStringLiteral("Profundidade (m)"), Profundidade);
    pair(7, 1, QStringLiteral("Saldo Estoque"), SaldoEstoque);
    pair(8, 0, QStringLiteral("Embalagem"), EMBALAGEM1);
    grid->addWidget(rotuloCampo(QStringLiteral("Descrição"), page), 9, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(DESCRICAO, 9, 1, 1, 3);

    MemoCor = new QTableWidget(1, 2, page);
    MemoCor->setObjectName(QStringLiteral("MemoCor"));
    MemoCor->horizontalHeader()->hide();
    MemoCor->verticalHeader()->hide();
    MemoCor->horizontalHeader()->setStretchLastSection(true);
    // Only column 0 is seen. As the last visible section it is the one stretched over the table's
    // width, while column 1 can still hold values for the code.
    MemoCor->setColumnHidden(1, true);
    MemoCor->setMinimumHeight(150);
    MemoCor->installEventFilter(this);
    auto *cores = rotuloCampo(QStringLiteral("Cores/mod. por linha ( ↓ Inclui )"), page);
    cores->setWordWrap(true);
    cores->setMaximumWidth(260);
    grid->addWidget(cores, 10, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(MemoCor, 10, 1);

    QGroupBox *situacao = nullptr;
    QGroupBox *lancamentos = nullptr;
    Ativado = radios(QStringLiteral("Ativado"), QStringLiteral("Situação"),
                     {QStringLiteral("Ativado"), QStringLiteral("Desativado")}, page, situacao);
    LanPorRef = radios(QStringLiteral("LanPorRef"), QStringLiteral("Lançamentos no pedido"),
                       {QStringLiteral("Normal"), QStringLiteral("Por referência"), QStringLiteral("Por Côres"),
                        QStringLiteral("Por Côres gera lançameto em linha")},
                       page, lancamentos);
    auto *groups = new QHBoxLayout;
    groups->addWidget(situacao);
    groups->addWidget(lancamentos, 1);
    grid->addLayout(groups, 10, 2, 1, 2);

    BitBtn2 = botaoGrava(page);
    BitBtn2->installEventFilter(this);
    AutCor = new QCheckBox(QStringLiteral("Associa cor/mod. ao gravar"), page);
    AutPre = new QCheckBox(QStringLiteral("Associa preços ao gravar"), page);
    AutTam = new QCheckBox(QStringLiteral("Associa tamanhos ao gravar"), page);
    AutCor->setObjectName(QStringLiteral("AutCor"));
    AutPre->setObjectName(QStringLiteral("AutPre"));
    AutTam->setObjectName(QStringLiteral("AutTam"));
    auto *saving = new QHBoxLayout;
    saving->addWidget(BitBtn2);
    saving->addSpacing(20);
    saving->addWidget(AutCor);
    saving->addWidget(AutPre);
    saving->addWidget(AutTam);
    saving->addStretch();
    grid->addLayout(saving, 11, 1, 1, 3);
    // The empty row below the last one takes the spare height, so the fields stay together at the
    // top when the window grows.
    grid->setRowStretch(12, 1);

    // The collection list, shown over the page beside the collection field.
    std::tie(TelaCon, LBCON, SpeedButton17, SpeedButton16) = painelConsulta(page, this);

    // Only set up here, not started. Once started it fires every second until stopped, as it is
    // not single-shot.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Keys: Esc goes back to the field named, Enter moves on.
    installFieldKeys(CodCla, FieldKeySettings{TeclasCampo::SoDigitos, [this] { FechaTela(); }, &Key2});
    installFieldKeys(Colecao, TeclasCampo::EscVoltaEnterAvanca, CodCla, &Key2);
    installFieldKeys(COD_DA_FABRICA, TeclasCampo::EscVoltaEnterAvanca, Colecao, &Key2);
    installFieldKeys(UNIDADE, TeclasCampo::EscVoltaEnterAvanca, COD_DA_FABRICA);
    installFieldKeys(COD_BARRA, TeclasCampo::EscVoltaEnterAvanca, UNIDADE);
    // Each field is paired with the one Esc returns to, so the amounts form a chain: from Altura
    // back to PERCOM, from there to SUBTRI, and so on up to COD_BARRA. A field inserted in the
    // middle needs its own pair and a change to the one after it.
    const std::vector<std::pair<QLineEdit *, QWidget *>> valores = {
        {PRECO_VENDA, COD_BARRA}, {PreMin, PRECO_VENDA}, {PreCom, PreMin}, {PERCIPI, PreCom}, {SUBTRI, PERCIPI},
        {PERCOM, SUBTRI},         {Altura, PERCOM},      {Largura, Altura}, {Profundidade, Largura}};
    for (const auto &[field, back] : valores)
        installFieldKeys(field, TeclasCampo::SoValores, back);
    // The stock may be negative.
    SaldoEstoque->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), SaldoEstoque));
    // The validator above limits the characters, not the form: "-1.250,5" passes, but so do "-"
    // and "1,,2". Whether the text is a number is settled by valoresProduto(), which throws
    // DbError if it is not.
    installFieldKeys(SaldoEstoque, TeclasCampo::EscVoltaEnterAvanca, Profundidade);
    installFieldKeys(EMBALAGEM1, TeclasCampo::EscVoltaEnterAvanca, PERCOM);
    installFieldKeys(DESCRICAO, TeclasCampo::EscVoltaEnterAvanca, EMBALAGEM1);

    // Without this, Tab would follow the order of creation, in which DESCRICAO comes before
    // MemoCor. The lookup buttons are left out of the list. This order is separate from the Esc
    // targets set above: MemoCor precedes EMBALAGEM1 here, yet Esc in EMBALAGEM1 goes to PERCOM.
    QWidget *order[] = {CodCla,  Colecao, COD_DA_FABRICA, UNIDADE,      COD_BARRA,    PRECO_VENDA, PreMin,
                        PreCom,  PERCIPI, SUBTRI,         PERCOM,       Altura,       Largura,     Profundidade,
                        SaldoEstoque, MemoCor, EMBALAGEM1, DESCRICAO,   BitBtn2};
    // Links neighbours, so 19 controls give 18 calls; the test on i + 1 keeps order[i + 1] inside
    // the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet032::BitBtn2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TRepForDet032::ClassLookup);
    connect(SpeedButton6, &QPushButton::clicked, this, &TRepForDet032::MostraColecoes);
    connect(SpeedButton16, &QPushButton::clicked, this, &TRepForDet032::EscolheColecao);
    connect(SpeedButton17, &QPushButton::clicked, this, &TRepForDet032::FechaColecoes);
    // A double click on a collection does the same as SpeedButton16.
    connect(LBCON, &QListWidget::itemDoubleClicked, this, &TRepForDet032::EscolheColecao);
    connect(Timer1, &QTimer::timeout, this, &TRepForDet032::Timer1Timer);
}

// Builds the second page of Paginas. The grid keeps no rows of its own: its model reads the data
// module's QPro, so whatever reopens or moves that query affects what is listed here.
void TRepForDet032::buildListPage()
{
    Tela2 = new QFrame(Paginas);
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Paginas->addWidget(Tela2);
    auto *panel = new QVBoxLayout(Tela2);
    auto *middle = new QHBoxLayout;
    DBGrid1 = gradeCatalogo(Tela2);
    m_model = new ProdutoGradeModel(dm().QPro, this);
    m_grade = new GradeDaConsulta(DBGrid1, m_model, dm().QPro);
    // The header emits sectionClicked, connected below to DBGrid1TitleClick(), only while its
    // sections are clickable.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->resizeColumnsToContents();
    // Has to follow resizeColumnsToContents(), which would overwrite these widths. A column for
    // which larguraColunaProduto() gives 0 keeps the width fitted to its contents.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (const int width = larguraColunaProduto(column))
            DBGrid1->setColumnWidth(column, width);
    }
    installFocusColours(DBGrid1, true);
    // Installed after the focus colours, the reverse of campoTexto(), so on the grid the window's
    // filter sees an event first.
    DBGrid1->installEventFilter(this);
    middle->addWidget(DBGrid1, 1);

    Label18 = new QLabel(QStringLiteral("AGUARDE... ELIMINANDO OS REGISTROS"), Tela2);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setStyleSheet(QStringLiteral("color: red;"));
    Label18->setFont(houseFont(QStringLiteral("Segoe UI"), 24));
    MosPro = new QLabel(QStringLiteral("PRODUTO"), Tela2);
    MosPro->setObjectName(QStringLiteral("MosPro"));
    MosPro->setFont(houseFont(QStringLiteral("Segoe UI"), 20));
    ActivityIndicator1 = new QProgressBar(Tela2);
    ActivityIndicator1->setObjectName(QStringLiteral("ActivityIndicator1"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator that shows activity without
    // a percentage.
    ActivityIndicator1->setRange(0, 0);
    ActivityIndicator1->setTextVisible(false);
    ActivityIndicator1->hide();
    auto *waiting = new QVBoxLayout;
    waiting->addStretch();
    waiting->addWidget(Label18, 0, Qt::AlignCenter);
    waiting->addWidget(MosPro, 0, Qt::AlignCenter);
    waiting->addWidget(ActivityIndicator1);
    waiting->addStretch();
    middle->addLayout(waiting);
    // The waiting texts start hidden, like the bar above, and hidden widgets take no room in the
    // layout, which leaves the width to the grid.
    Label18->hide();
    MosPro->hide();

    auto *arrows = new QVBoxLayout;
    SpeedButton5 = new QToolButton(Tela2);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setArrowType(Qt::UpArrow);
    SpeedButton7 = new QToolButton(Tela2);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {SpeedButton5, SpeedButton7}) {
        b->setAutoRaise(true);
        b->setFixedSize(56, 56);
        // Clicking an arrow must not take the keyboard focus away from the control that has it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    arrows->addWidget(SpeedButton5);
    arrows->addStretch();
    arrows->addWidget(SpeedButton7);
    middle->addLayout(arrows);
    panel->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    SpeedButton1 = botaoPlano(QStringLiteral("SpeedButton1"), QStringLiteral("SELECIONA PARA ALTERAR"), Tela2);
    SpeedButton12 = botaoPlano(QStringLiteral("SpeedButton12"), QStringLiteral("ELIMINA REGISTRO POSICIONADO"), Tela2);
    SpeedButton8 = botaoPlano(QStringLiteral("SpeedButton8"), QStringLiteral("ELIMINA TODOS"), Tela2);
    SpeedButton12->setStyleSheet(QStringLiteral("color: red;"));
    SpeedButton8->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton12);
    buttons->addWidget(SpeedButton8);
    buttons->addStretch();
    panel->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet032::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TRepForDet032::SpeedButton12Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &TRepForDet032::SpeedButton8Click);
    // The arrows move the query's current row first and call mostraGrade() afterwards; called
    // before the move, it would work on the old row.
    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        dm().QPro.prior();
        mostraGrade();
    });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] {
        dm().QPro.next();
        mostraGrade();
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRepForDet032::DBGrid1TitleClick);
    connect(DBGrid1, &QTableView::clicked, this, [this] { MostraPagina2(); });
    // mostraGrade() is passed to RolaGrade() as a callback, whose argument is ignored, and is
    // called once more at the end, so the grid is updated even if the callback was not invoked.
    new GridSwipe(DBGrid1, [this](bool up) {
        RolaGrade(dm().QPro, up, SwipeSteps{12, 23, 10}, FimLerDbGrid, [this](int) { mostraGrade(); });
        mostraGrade();
    });
}

// Adds this window's buttons to the bars that the base class has already made. The casts are
// unchecked: both bars must have a QBoxLayout, or the insertions below are undefined behaviour.
void TRepForDet032::buildBars()
{
    auto *footer = static_cast<QBoxLayout *>(TelaRodaPe->layout());
    // One entry per button: the member that receives it, its object name and its caption. The loop
    // below creates them in this order, so moving an entry moves the button in the footer.
    const std::vector<std::pair<QPushButton *TRepForDet032::*, std::pair<const char *, const char *>>> buttons = {
        {&TRepForDet032::CadClasse, {"CadClasse", "Cadastra classe"}},
        {&TRepForDet032::AssCor, {"AssCor", "Associa côres"}},
        {&TRepForDet032::CadCores, {"CadCores", "Cadastra cores"}},
        {&TRepForDet032::CadReg, {"CadReg", "Associa preços"}},
        {&TRepForDet032::CadColecao, {"CadColecao", "Cadastra coleção"}},
        {&TRepForDet032::CadTra, {"CadTra", "Associa tamanhos"}},
        {&TRepForDet032::SpeedButton2, {"SpeedButton2", "Consulta"}},
    };
    // The footer's first two items stay in front: CadClasse goes to index 2 and the seventh
    // button, SpeedButton2, to index 8.
    int at = 2;
    for (const auto &[member, texts] : buttons) {
        QPushButton *button = botaoPlano(QString::fromLatin1(texts.first), QString::fromUtf8(texts.second), TelaRodaPe);
        footer->insertWidget(at++, button);
        // Fills the member named by the table. The connections below use those members, so they
        // must come after the loop.
        this->*member = button;
    }
    // These three windows are opened without anything from this one, while the buttons for
    // associating go through AssociaClick() with the number of theirs. Passing this as context
    // ends the connections when the window is destroyed.
    connect(CadClasse, &QPushButton::clicked, this, [] { openWindow(24); });
    connect(CadCores, &QPushButton::clicked, this, [] { openWindow(26); });
    connect(CadColecao, &QPushButton::clicked, this, [] { openWindow(28); });
    connect(AssCor, &QPushButton::clicked, this, [this] { AssociaClick(35); });
    connect(CadReg, &QPushButton::clicked, this, [this] { AssociaClick(34); });
    connect(CadTra, &QPushButton::clicked, this, [this] { AssociaClick(36); });
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet032::SpeedButton2Click);

    // The page switch in the top bar.
    auto *top = static_cast<QBoxLayout *>(TelaTop->layout());
    Pag1 = new QRadioButton(QStringLiteral("Pag 1"), TelaTop);
    Pag2 = new QRadioButton(QStringLiteral("Pag 2"), TelaTop);
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2->setObjectName(QStringLiteral("Pag2"));
    // Both buttons have the parent TelaTop, which makes them exclusive: checking one unchecks the
    // other.
    for (QRadioButton *radio : {Pag1, Pag2}) {
        radio->setStyleSheet(QStringLiteral("color: white;"));
        radio->setFont(houseFont(QStringLiteral("Segoe UI"), 18));
        radio->setFocusPolicy(Qt::NoFocus);
        radio->installEventFilter(this);
        top->insertWidget(2, radio);
    }
    // The loop inserted both at index 2, so Pag2 pushed Pag1 to index 3. Inserting Pag1 again
    // takes it out of its old place and puts it back in front: Pag1 at 2, Pag2 at 3.
    top->insertWidget(2, Pag1);
    Pag1->setChecked(true);
    // The clicked signal comes from the user's click and not from setChecked(), so marking a
    // button in code, as above, doesn't switch the page; code that changes the page must keep the
    // buttons in step itself.
    connect(Pag1, &QRadioButton::clicked, this, &TRepForDet032::MostraPagina1);
    connect(Pag2, &QRadioButton::clicked, this, &TRepForDet032::MostraPagina2);
}

} // namespace repquib
