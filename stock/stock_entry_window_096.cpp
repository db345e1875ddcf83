/*
 * Builds the window in which a supplier's invoice is entered into stock and sends its keys and
 * focus changes to the steps that handle them. The constructor lays out the entry panel with the
 * lines grid, then the hidden invoice list, and connects the buttons last. m_passos reports the
 * fields entered and left to entrou() and saiu(), which pick the step for each field. Key2 tells
 * those steps that Esc caused the move, and CpoDat tells which date field is being served. The two
 * grids read QMovEstE and QMovEstECab of the shared TDMTab.
 */
#include "stock/stock_entry_window_096.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "data/dmtab.h"
#include "registrations/date_field_calendar.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "registrations/registration_widgets.h"
#include "stock/field_steps.h"
#include "stock/stock_grid_model.h"
#include "stock/stock_window_parts.h"
#include "ui/template/period_calendar.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <tuple>

namespace repquib {

// Points to the window constructed last; null before the first one and again once that window is
// destroyed.
TRepForDet096 *RepForDet096 = nullptr;

namespace {

using Formato = StockGridModel::Formato;

// A flat button beside the lines or in the list, out of the tab order.
QPushButton *botao(const char *name, const QString &caption, QWidget *parent)
{
    return botaoPlano(QString::fromLatin1(name), caption, parent);
}

} // namespace

// The order counts: campo() and campoData() hand each field to m_passos, so it must exist before
// the panels are built. ligaBotoes() comes last because the build steps are what set the base's
// BitBtn2, SpeedButton12 and SpeedButton1.
TRepForDet096::TRepForDet096(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm, telaEstoque(QStringLiteral("Entrada de estoque - 096"), QStringLiteral("RepForDet096")), parent),
      m_entry(dm)
{
    RepForDet096 = this;
    m_passos = new PassosDosCampos(this);
    m_passos->entrou = [this](QObject *field) { entrou(field); };
    m_passos->saiu = [this](QObject *field) { saiu(field); };
    buildEntryPanel();
    buildListPanel();
    ligaBotoes();
}

TRepForDet096::~TRepForDet096()
{
    // Hidden while m_entry and m_produto are still alive: a field that loses the focus can start
    // saiu(), whose steps work on this object.
    hide();
    // A window constructed later has taken the pointer over, and destroying this one must not
    // clear it.
    if (RepForDet096 == this)
        RepForDet096 = nullptr;
}

// Makes a text field of the entry panel that both eventFilter() and m_passos watch: the first for
// F2 and double clicks, the second for the entering and leaving steps.
QLineEdit *TRepForDet096::campo(const char *name, int maxLength, bool upper)
{
    QLineEdit *edit = campoDeTexto(QString::fromLatin1(name), maxLength, upper, Tela1);
    edit->installEventFilter(this);
    m_passos->observa(edit);
    return edit;
}

// Unlike campo(), installs no event filter of this window; only the entering and leaving steps are
// needed here.
QLineEdit *TRepForDet096::campoData(const char *name)
{
    QLineEdit *edit = campoDeData(QString::fromLatin1(name), Tela1);
    m_passos->observa(edit);
    return edit;
}

// The calendar opens at its field (left: pixels further right).
void TRepForDet096::calendario(QLineEdit *field, QPushButton *button, QFrame *panel, int cpoDat, int left)
{
    // The position is worked out in a callback, not now, because the layouts have not placed the
    // field yet. A negative left moves the calendar to the left: with -100, a field at x = 400 in
    // the panel gives 300.
    auto *calendar = new DateFieldCalendar(field, button, panel,
                                           [field, panel, left] { return field->mapTo(panel, QPoint(left, 0)); });
    connect(button, &QPushButton::clicked, this, [this, cpoDat] { CpoDat = cpoDat; });
    m_passos->popup(calendar->calendar());
}

void TRepForDet096::buildEntryPanel()
{
    auto *columns = new QHBoxLayout(Tela1);
    auto *entry = new QGridLayout;
    entry->setColumnStretch(1, 1);
    columns->addLayout(entry, 1);

    // Made by hand instead of through campo(), so m_passos does not observe it: its entering step
    // comes from m_busca->entrada, which is why entrou() has no branch for it.
    CodForN = new QLineEdit(Tela1);
    CodForN->setObjectName(QStringLiteral("CodForN"));
    CodForN->setMaximumWidth(120);
    CodForN->installEventFilter(this);
    ConFor = botaoF2(QStringLiteral("ConFor"), Tela1);
    LR = rotuloNome(QStringLiteral("LR"), Tela1);
    linhaCampo(entry, 0, QStringLiteral("Codigo do fornecedor"), campoComBotao(CodForN, ConFor, LR, Tela1));

    // The invoice number goes into the lots too: it takes the narrowest of its columns.
    NotaFiscal = campo("NotaFiscal", larguraDaColuna("LOTE", "NOTAFISCAL"), true);
    NotaFiscal->setMaximumWidth(280);
    linhaCampo(entry, 1, QStringLiteral("Nota Fiscal"), NotaFiscal);
    DataMovimento = campoData("DataMovimento");
    SpeedButton23 = botaoF2(QStringLiteral("SpeedButton23"), Tela1);
    linhaCampo(entry, 2, QStringLiteral("Data do movimento"), campoComBotao(DataMovimento, SpeedButton23, nullptr, Tela1));

    // The length limit is the width of the column the code is stored in, so a longer code cannot
    // be typed.
    CodigoProduto = campo("CodigoProduto", larguraDaColuna("MOVESTE", "PRODUTO"), true);
    CodigoProduto->setMaximumWidth(280);
    F2Pro = botaoF2(QStringLiteral("F2Pro"), Tela1);
    linhaCampo(entry, 3, QStringLiteral("Código produto"), campoComBotao(CodigoProduto, F2Pro, nullptr, Tela1));
    // The product's name and stock under its code, in a row of two lines whatever they take:
    // the fields below stay where they are.
    LP = rotuloNomeDuasLinhas(QStringLiteral("LP"), Tela1);
    linhaCampo(entry, 4, QString(), LP);

    int row = 5;
    // Each tuple holds the address of a member pointer, so the loop fills Quantidade and the three
    // prices themselves. They take rows 5 to 8; Lote, DatLot and GravaReg follow in 9, 10 and 11.
    for (auto [field, name, label] : {std::tuple{&Quantidade, "Quantidade", "Quantidade"},
                                      std::tuple{&PrecoCompra, "PrecoCompra", "Preço de compra"},
                                      std::tuple{&PrecoVenda, "PrecoVenda", "Preço de venda"},
                                      std::tuple{&PrecoMinimo, "PrecoMinimo", "Preço mínimo"}}) {
        *field = campo(name, 20);
        (*field)->setMaximumWidth(200);
        (*field)->setAlignment(Qt::AlignRight);
        // The labels are plain char literals with accents, as in "Preço", so they are read as
        // UTF-8; Latin-1 would turn the two bytes of "ç" into two wrong characters.
        linhaCampo(entry, row++, QString::fromUtf8(label), *field);
    }
    Lote = campo("Lote", larguraDaColuna("LOTE", "LOTE"), true);
    Lote->setMaximumWidth(360);
    linhaCampo(entry, row++, QStringLiteral("Lote"), Lote);
    DatLot = campoData("DatLot");
    SpeedButton7 = botaoF2(QStringLiteral("SpeedButton7"), Tela1);
    linhaCampo(entry, row++, QStringLiteral("Data de vencimento do lote"), campoComBotao(DatLot, SpeedButton7, nullptr, Tela1));

    // One button under two names: the base knows it as BitBtn2, this window as GravaReg. Its click
    // is not connected here but left to the base, which calls BitBtn2Click().
    BitBtn2 = GravaReg = botaoGrava(Tela1);
    GravaReg->setObjectName(QStringLiteral("GravaReg"));
    GravaReg->installEventFilter(this);
    entry->addWidget(GravaReg, row++, 1, Qt::AlignLeft);
    // row is 12 by now, an empty row that takes the spare height and keeps the fields together at
    // the top.
    entry->setRowStretch(row, 1);

    auto *lines = new QVBoxLayout;
    columns->addLayout(lines, 1);
    // Must run before the lines below, which put the grid and buttons it creates into the layout,
    // and before the tab order, which ends at the grid.
    buildLinesPanel(Tela1);
    lines->addWidget(DBGMovEstE, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(EliminaReg);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(EfetivaMovN);
    buttons->addStretch(1);
    lines->addLayout(buttons);

    // The third argument is the field Esc goes back to. CodigoProduto names NotaFiscal, passing
    // over the movement date. Key2 is handed over by address, so all these fields share the one
    // value that depoisDeEsc() tests.
    installFieldKeys(NotaFiscal, TeclasCampo::EscVoltaEnterAvanca, CodForN, &Key2);
    installFieldKeys(DataMovimento, TeclasCampo::EscVoltaEnterAvanca, NotaFiscal, &Key2);
    installFieldKeys(CodigoProduto, TeclasCampo::EscVoltaEnterAvanca, NotaFiscal, &Key2);
    installFieldKeys(Quantidade, TeclasCampo::SoValores, CodigoProduto, &Key2);
    installFieldKeys(PrecoCompra, TeclasCampo::SoValores, Quantidade, &Key2);
    installFieldKeys(PrecoVenda, TeclasCampo::SoValores, PrecoCompra, &Key2);
    installFieldKeys(PrecoMinimo, TeclasCampo::SoValores, PrecoVenda, &Key2);
    installFieldKeys(Lote, TeclasCampo::EscVoltaEnterAvanca, PrecoMinimo, &Key2);
    installFieldKeys(DatLot, TeclasCampo::EscVoltaEnterAvanca, Lote, &Key2);
    QWidget *order[] = {CodForN, NotaFiscal, DataMovimento, CodigoProduto, Quantidade, PrecoCompra,
                        PrecoVenda, PrecoMinimo, Lote, DatLot, GravaReg, DBGMovEstE};
    // setTabOrder() links two widgets at a time, so the pairs must run in sequence: the twelve
    // widgets make eleven links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Needs CodForN, ConFor and LR already created. The search also reports back through the two
    // callbacks set next: closing the window and entering the supplier field.
    m_busca = new BuscaRepresentada(dm(), CodForN, ConFor, LR, varianteRepresentada(96), &Key2);
    m_busca->fechaJanela = [this] { FechaTela(); };
    m_busca->entrada = [this] { CodForNEnter(); };
    connect(F2Pro, &QPushButton::clicked, this, &TRepForDet096::F2ProClick);

    // The numbers 1 and 4 are the CpoDat values of these fields; the list's period fields use 2
    // and 3.
    calendario(DataMovimento, SpeedButton23, Tela1, 1, 0);
    calendario(DatLot, SpeedButton7, Tela1, 4, -100);
}

// Creates the grid and its buttons but places none of them; buildEntryPanel() does that
// afterwards.
void TRepForDet096::buildLinesPanel(QWidget *panel)
{
    DBGMovEstE = gradeCatalogo(panel);
    DBGMovEstE->setObjectName(QStringLiteral("DBGMovEstE"));
    // The columns are found by the query's field names, so QMovEstE must deliver these names
    // whatever the captions say.
    auto *model = new StockGridModel(dm().QMovEstE,
                                     {{"PRODUTO", QStringLiteral("Cod. prod.")},
                                      {"QUANTIDADE", QStringLiteral("Quantidade"), Formato::Quantidade},
                                      {"PRECOCOMPRA", QStringLiteral("Preço compra"), Formato::Dinheiro},
                                      {"PRECOMINIMO", QStringLiteral("Preço mínimo"), Formato::Dinheiro},
                                      {"PRECOVENDA", QStringLiteral("Preço venda"), Formato::Dinheiro}},
                                     this);
    m_linhas = new GradeDaConsulta(DBGMovEstE, model, dm().QMovEstE);
    installFocusColours(DBGMovEstE, true);
    DBGMovEstE->installEventFilter(this);
    rolagemDaGrade(DBGMovEstE, dm().QMovEstE, [this] { m_linhas->mostra(); });

    // The base's SpeedButton12 is this button too, so its click reaches SpeedButton12Click()
    // without a connect here.
    SpeedButton12 = EliminaReg = botao("EliminaReg", QStringLiteral("ELIMINA REGISTRO"), panel);
    EliminaReg->setStyleSheet(QStringLiteral("color: red;"));
    SpeedButton2 = botao("SpeedButton2", QStringLiteral("Visualiza notas lançadas"), panel);
    EfetivaMovN = botao("EfetivaMovN", QStringLiteral("Efetiva a nota"), panel);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet096::SpeedButton2Click);
    connect(EfetivaMovN, &QPushButton::clicked, this, &TRepForDet096::EfetivaMovNClick);
}

void TRepForDet096::buildListPanel()
{
    Tela1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The list opens over the left of the entry panel (SpeedButton2Click places it).
    Tela2 = new QFrame(Tela1->parentWidget());
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 2px solid navy; }"));
    arredondaSempre(Tela1);
    arredondaSempre(Tela2);

    auto *list = new QVBoxLayout(Tela2);
    auto *period = new QGridLayout;
    // Differs from campoData() in its parent, Tela2, and in the event filter, which eventFilter()
    // needs to catch Esc on DataIni.
    auto dateField = [this](const char *name) {
        QLineEdit *edit = campoDeData(QString::fromLatin1(name), Tela2);
        edit->installEventFilter(this);
        m_passos->observa(edit);
        return edit;
    };
    DataIni = dateField("DataIni");
    // Mind the name: this calendar button is called "SpeedButton1", while the base's pointer
    // SpeedButton1 is set further down to "Seleciona".
    CalDataIni = botaoF2(QStringLiteral("SpeedButton1"), Tela2);
    DataFin = dateField("DataFin");
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela2);
    period->addWidget(rotuloCampo(QStringLiteral("Data Inicial"), Tela2), 0, 0);
    period->addWidget(campoComBotao(DataIni, CalDataIni, nullptr, Tela2), 0, 1);
    period->addWidget(rotuloCampo(QStringLiteral("Data final"), Tela2), 1, 0);
    period->addWidget(campoComBotao(DataFin, SpeedButton3, nullptr, Tela2), 1, 1);
    Pesquisa = botao("Pesquisa", QStringLiteral("Pesquisa"), Tela2);
    period->addWidget(Pesquisa, 2, 1, Qt::AlignLeft);
    list->addLayout(period);
    installFieldKeys(DataIni, TeclasCampo::EscVoltaEnterAvanca, nullptr, &Key2);
    installFieldKeys(DataFin, TeclasCampo::EscVoltaEnterAvanca, DataIni, &Key2);
    setTabOrder(DataIni, DataFin);

    DBGrid1 = gradeCatalogo(Tela2);
    auto *model = new StockGridModel(dm().QMovEstECab,
                                     {{"NOTAFISCAL", QStringLiteral("Nota Fiscal")},
                                      {"DATAMOVIMENTO", QStringLiteral("Data Movimento"), Formato::Data},
                                      {"CODIGOFORNECEDOR", QStringLiteral("Cod.fornecedor")},
                                      {"EFETIVADO", QStringLiteral("0 = não  efetiv. 1 = efetiv.")}},
                                     this);
    m_notas = new GradeDaConsulta(DBGrid1, model, dm().QMovEstECab);
    // Columns count from 0, so these are the movement date, the supplier and the state; the
    // invoice number in column 0 keeps its default width.
    DBGrid1->setColumnWidth(1, 140);
    DBGrid1->setColumnWidth(2, 130);
    DBGrid1->setColumnWidth(3, 210);
    installFocusColours(DBGrid1, true);
    list->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = SpeedButton4 = botao("SpeedButton4", QStringLiteral("Seleciona"), Tela2);
    SpeedButton5 = botao("SpeedButton5", QStringLiteral("Retorna"), Tela2);
    SpeedButton6 = botao("SpeedButton6", QStringLiteral("Elimina registro"), Tela2);
    SpeedButton6->setStyleSheet(QStringLiteral("color: red;"));
    for (QPushButton *button : {SpeedButton4, SpeedButton5, SpeedButton6})
        buttons->addWidget(button);
    buttons->addStretch(1);
    list->addLayout(buttons);
    // "Seleciona" has no connect here, since it is the base's SpeedButton1 and arrives through
    // SpeedButton1Click().
    connect(Pesquisa, &QPushButton::clicked, this, &TRepForDet096::PesquisaClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &TRepForDet096::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TRepForDet096::SpeedButton6Click);
    calendario(DataIni, CalDataIni, Tela2, 2, 0);
    calendario(DataFin, SpeedButton3, Tela2, 3, 0);
    Tela2->hide();
}

void TRepForDet096::pointB()
{
    CodForN->setFocus(Qt::OtherFocusReason);
}

void TRepForDet096::voltaPara(QWidget *field)
{
    m_passos->voltaPara(field);
}

// Handles the keys that depend on the widget: returning true stops the event there, and whatever
// is not handled goes on to the base.
bool TRepForDet096::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == CodigoProduto && key->key() == Qt::Key_F2) {
            F2ProClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Esc on the save button goes to Lote, passing over DatLot. Key2 is set before
            // setFocus() here and in the cases below, because Qt sends the focus events from
            // within that call and the steps they start must already see the Esc.
            if (watched == GravaReg) {
                Key2 = QChar(27);
                Lote->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            if (watched == DBGMovEstE) {
                Key2 = QChar(27);
                CodigoProduto->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            if (watched == DataIni) {
                Key2 = QChar(27);
                // Hiding the list takes the focus away from DataIni, and Qt would choose the next
                // widget itself; the setFocus() that follows settles it on the supplier.
                escondeLista();
                CodForN->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)
               && static_cast<QLineEdit *>(watched)->inputMask().isEmpty()) {
        // Fields with an input mask are left out. The event is not swallowed, so the field still
        // receives its double click.
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

// Fields without a branch, such as the prices, have no entering step. The list's dates only set
// CpoDat, so it is right even when the calendar button was not used.
void TRepForDet096::entrou(QObject *field)
{
    if (field == NotaFiscal)
        NotaFiscalEnter();
    else if (field == DataMovimento)
        DataMovimentoEnter();
    else if (field == CodigoProduto)
        CodigoProdutoEnter();
    else if (field == DatLot)
        DatLotEnter();
    else if (field == DataIni)
        CpoDat = 2;
    else if (field == DataFin)
        CpoDat = 3;
}

// The three prices share PrecoExit(); its flag is true for the purchase and sale price and false
// for the minimum price. The list's dates have no leaving step.
void TRepForDet096::saiu(QObject *field)
{
    if (field == NotaFiscal)
        NotaFiscalExit();
    else if (field == DataMovimento)
        DataMovimentoExit();
    else if (field == CodigoProduto)
        CodigoProdutoExit();
    else if (field == Quantidade)
        QuantidadeExit();
    else if (field == PrecoCompra)
        PrecoExit(PrecoCompra, true);
    else if (field == PrecoVenda)
        PrecoExit(PrecoVenda, true);
    else if (field == PrecoMinimo)
        PrecoExit(PrecoMinimo, false);
    else if (field == Lote)
        LoteExit();
    else if (field == DatLot)
        DatLotExit();
}

void TRepForDet096::mostraLinhas(bool naUltima)
{
    SharedQuery &q = dm().QMovEstE;
    // An inactive query has no records to move through, so only the grid is refreshed. Otherwise
    // the query is moved first and the grid shown after it, on the last line or the first.
    if (q.isActive())
        naUltima ? q.last() : q.first();
    m_linhas->mostra();
}

void TRepForDet096::escondeLista()
{
    // Only hides the panel; the period typed and the query behind the list are left as they are.
    Tela2->hide();
}

} // namespace repquib
