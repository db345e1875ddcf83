/*
 * Lets the user choose what a product import runs under, edit the column map and start the run.
 * Confirming a manufacturer sets CodRep and loads its map into the grid; the class and collection
 * fields then only supply values for the target. A click on the process button posts the map grid,
 * builds an import from the fields and hands it to the run object, which gets its rows from
 * m_sheet. That sheet is shared by the preview panel and the import, so it must not be read again
 * while a run is going on.
 */
#include "spreadsheets/product_import_window_051.h"

#include "catalogue/manufacturer_code_field.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "platform/error_dialog.h"
#include "registrations/code_field.h"
#include "registrations/field_keys.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/product_import.h"
#include "spreadsheets/sheet_import_run.h"
#include "spreadsheets/sheet_import_widgets.h"
#include "ui/template/entry_colours.h"
#include "ui/template/message_window.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/upper_case_edit.h"
#include "ui/template/window_catalog.h"
#include "ui/template/work_area.h"

#include "ui_product_import_window_051.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace repquib {

TRepForDet051 *RepForDet051 = nullptr;

namespace {

TemplateParameters productImportParameters051()
{
    TemplateParameters p;
    p.title = QStringLiteral("Importação de produtos usando o excel - 051");
    p.escCloses = false;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

// Shown both by the class lookup and by the process button when no manufacturer is set.
const QString kNoManufacturer051 = QStringLiteral("Erro - sem a empresa");

// The class code field: F2 or an empty field leaving opens the class lookup of the
// confirmed manufacturer; a code is checked among that manufacturer's classes and the
// general ones.
class ProductClassField051 : public CampoDeCodigo {
public:
    // Reads CodCla() and CodigoRep(), so it can only be made once the window's setupUi has run.
    ProductClassField051(TRepForDet051 &window, TDMTab &dm) : CampoDeCodigo(window.CodCla()), m_window(window), m_dm(dm)
    {
        installFieldKeys(window.CodCla(), TeclasCampo::SoDigitos, window.CodigoRep(), &window.Key2);
        installFocusColours(window.CodCla());
        window.CodCla()->installEventFilter(this);
    }

    // The lookup; writes the code of its pick ("0" when none can be read).
    bool pick()
    {
        // Refuses only when neither a confirmed manufacturer nor a number other than 0 in the
        // field exists; toInt gives 0 for an empty or unreadable text.
        if (m_window.CodRep == 0 && m_window.CodigoRep()->text().trimmed().toInt() == 0) {
            MostraMensagem(kNoManufacturer051);
            m_window.CodigoRep()->setFocus();
            return false;
        }
        openWindow(25, {{QStringLiteral("CodRep"), m_window.CodRep}});
        try {
            // QCla is read as soon as openWindow returns, so the lookup's pick has to be its
            // current row by then.
            m_window.CodCla()->setText(QString::number(m_dm.QCla.value(QStringLiteral("Codigo")).toLongLong()));
        } catch (const DbError &) {
            m_window.CodCla()->setText(QStringLiteral("0"));
        }
        return true;
    }

    // Looks the code up and either writes its description and moves on to the collection, or shows
    // a message and goes back to the field. A text that is no number and a failed query share the
    // first message through ok; a null description gets the second.
    void check()
    {
        bool ok = false;
        const int code = m_window.CodCla()->text().trimmed().toInt(&ok);
        QVariant description;
        try {
            // The manufacturer is the confirmed CodRep, not the text of its field; with CodRep 0
            // only the general classes match.
            if (ok)
                description = Statement(m_dm.DalmorQuibTransFB,
                                        QStringLiteral("select DESCRICAO from CLASSE where CODIGO = ? and "
                                                       "(REPRESENTADA = ? or REPRESENTADA = 0)"))
                                  .scalar({code, m_window.CodRep});
        } catch (const DbError &) {
            ok = false;
        }
        if (!ok) {
            MostraMensagem(QStringLiteral("CÓDIGO INEXISTE "));
            voltaParaCampo();
            return;
        }
        if (description.isNull()) {
            MostraMensagem(QStringLiteral("Registro Inexiste!"));
            voltaParaCampo();
            return;
        }
        m_window.LC()->setText(description.toString());
        m_window.Colecao()->setFocus();
    }

protected:
    void focoEntrou() override
    {
        // The old description goes at once, so LC never shows the name of a class while another
        // code is being typed.
        m_window.LC()->clear();
        // Passing through the blank field leaves "0", which focoSaiu neither looks up nor checks;
        // the lookup opens on leaving only if the user erased that 0.
        if (m_window.CodCla()->text().trimmed().isEmpty())
            m_window.CodCla()->setText(QStringLiteral("0"));
    }
    void focoSaiu() override
    {
        // 27 is Escape: leaving by that key must not open the lookup or complain about the code.
        if (m_window.Key2 == QChar(27))
            return;
        if (m_window.CodCla()->text().trimmed().isEmpty())
            pick();
        // Read again because pick() may just have written the field; its "0" for an unreadable
        // pick skips the check.
        if (m_window.CodCla()->text().trimmed() != QLatin1String("0"))
            check();
    }
    void teclaF2() override
    {
        if (pick())
            check();
    }

private:
    TRepForDet051 &m_window;
    TDMTab &m_dm;
};

} // namespace

TRepForDet051::TRepForDet051(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, productImportParameters051(), parent), m_ui(std::make_unique<::Ui::ProductImport051>())
{
    RepForDet051 = this;
    fillWorkArea(Tela1);
    // Everything below reaches its controls through m_ui, so this comes before the code fields,
    // the grids and the run are made.
    m_ui->setupUi(Tela1);
    m_ui->ActivityIndicator1->hide();
    m_ui->LimpaDados->hide();
    m_ui->CodigoRep->setToolTip(QStringLiteral("Digite a representada para a qual vc quer cdastrar os produtos"));
    m_ui->CodCla->setToolTip(QStringLiteral("Digite o código da classe"));
    // Without the focus policy a click on these buttons would take the focus from the field being
    // filled and set off its leaving checks before the list opens.
    for (QPushButton *f2 : {m_ui->SpeedButton4, m_ui->SpeedButton6})
        f2->setFocusPolicy(Qt::NoFocus);

    m_busca = new BuscaRepresentada(dm, m_ui->CodigoRep, m_ui->SpeedButton3, m_ui->LR, varianteRepresentada(51), &Key2);
    m_busca->fechaJanela = [this] { FechaTela(); };
    // LimpaDados stays hidden until manufacturerConfirmed has a map that it could delete.
    m_busca->entrada = [this] {
        m_ui->LimpaDados->hide();
        m_ui->LR->clear();
        m_ui->LC->clear();
    };
    m_busca->atualiza = [this](int code) { manufacturerConfirmed(code); };
    m_busca->aposAchar = [this] { m_ui->CodCla->setFocus(); };
    auto *classField = new ProductClassField051(*this, dm);
    m_classField = classField;
    // Unlike F2, the button only writes the code; the check is left to focoSaiu.
    connect(m_ui->SpeedButton4, &QPushButton::clicked, this, [classField] { classField->pick(); });
    installFieldKeys(m_ui->Colecao, TeclasCampo::SoDigitos, m_ui->CodCla, &Key2);
    installFocusColours(m_ui->Colecao);
    installFocusColours(m_ui->Inicio);

    m_mapGrid = new ColumnMapGrid(m_ui->DBGrid1, QStringLiteral("Campos do produto"), this);
    m_mapGrid->scrollOnSwipes(FimLerDbGrid);
    m_mapGrid->setLabelNotes(productMapNotes());
    m_panel = new WorksheetPanel(Tela1, m_ui->DBGrid1);
    buildCollectionList();

    chooseFile = [this] { return chooseWorkbookFile(this, QStringLiteral("Planilha de produtos")); };
    // One run object serves the window for its whole life, so its running() can guard the other
    // buttons and the closing of the window.
    m_run = std::make_unique<SheetImportRun>(
        SheetImportControls{m_ui->Inicio, m_ui->SpeedButtonCancela, m_ui->ActivityIndicator1, m_ui->Memo1},
        [this](const QString &text) { MostraMensagem(text); }, [](const QString &text) { showErrorDialog(text); });

    upperCaseAsTyped(m_ui->Inicio);
    // The casts give the three different widget types one common type, which the braced list
    // needs.
    for (QWidget *entry : {static_cast<QWidget *>(m_ui->DBGrid1), static_cast<QWidget *>(m_panel->grid()),
                           static_cast<QWidget *>(m_ui->Colecao)})
        entry->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport while focus events arrive at the view
    // itself, so both are watched.
    m_ui->DBGrid1->viewport()->installEventFilter(this);
    m_ui->Inicio->installEventFilter(this);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &TRepForDet051::SpeedButtonCancelaClick);
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &TRepForDet051::SpeedButton2Click);
    connect(m_ui->LimpaDados, &QPushButton::clicked, this, &TRepForDet051::LimpaDadosClick);
    connect(m_ui->SpeedButton6, &QPushButton::clicked, this, &TRepForDet051::MostraColecoes);
}

TRepForDet051::~TRepForDet051()
{
    // A newer window may have taken over the global pointer; only the window it still names may
    // clear it.
    if (RepForDet051 == this)
        RepForDet051 = nullptr;
}

QLineEdit *TRepForDet051::CodigoRep() const { return m_ui->CodigoRep; }
QLineEdit *TRepForDet051::CodCla() const { return m_ui->CodCla; }
QLineEdit *TRepForDet051::Colecao() const { return m_ui->Colecao; }
QLabel *TRepForDet051::LR() const { return m_ui->LR; }
QLabel *TRepForDet051::LC() const { return m_ui->LC; }
QCheckBox *TRepForDet051::Ig() const { return m_ui->Ig; }
QLineEdit *TRepForDet051::Inicio() const { return m_ui->Inicio; }
QPlainTextEdit *TRepForDet051::Memo1() const { return m_ui->Memo1; }
QTableView *TRepForDet051::DBGrid1() const { return m_ui->DBGrid1; }
QPushButton *TRepForDet051::processButton() const { return m_ui->SpeedButtonCancela; }
QPushButton *TRepForDet051::LimpaDados() const { return m_ui->LimpaDados; }
QWidget *TRepForDet051::activityIndicator() const { return m_ui->ActivityIndicator1; }
QTableWidget *TRepForDet051::StringGrid1() const { return m_panel->grid(); }
QFrame *TRepForDet051::MostraPlanilha() const { return m_panel->frame(); }
QStandardItemModel *TRepForDet051::map() const { return m_mapGrid->model(); }

// Builds the collection list once, hidden, as a child of Tela1; MostraColecoes fills and places it
// at each opening.
void TRepForDet051::buildCollectionList()
{
    m_telaCon = new QFrame(Tela1);
    m_telaCon->setObjectName(QStringLiteral("TelaCon"));
    // The object name in the selector keeps the colour off the table inside, which is a QFrame
    // too.
    m_telaCon->setStyleSheet(QStringLiteral("QFrame#TelaCon { background-color: rgb(0, 45, 66); }"));
    auto *layout = new QVBoxLayout(m_telaCon);
    m_gridCon = new QTableWidget(0, 1, m_telaCon);
    m_gridCon->setObjectName(QStringLiteral("GridCon"));
    m_gridCon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridCon->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridCon->setHorizontalHeaderLabels({QStringLiteral("DESCRICAO")});
    m_gridCon->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QHBoxLayout;
    auto *select = new QPushButton(QStringLiteral("SELECIONA"), m_telaCon);
    select->setObjectName(QStringLiteral("SpeedButton16"));
    auto *cancel = new QPushButton(QStringLiteral("CANCELA"), m_telaCon);
    cancel->setObjectName(QStringLiteral("SpeedButton17"));
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addWidget(m_gridCon);
    layout->addLayout(buttons);
    m_telaCon->resize(420, 320);
    m_telaCon->hide();
    // Lets eventFilter turn Enter into a selection and Escape into a cancel while the list has the
    // focus.
    m_gridCon->installEventFilter(this);
    connect(select, &QPushButton::clicked, this, &TRepForDet051::SelecionaColecao);
    connect(m_gridCon, &QTableWidget::cellDoubleClicked, this, &TRepForDet051::SelecionaColecao);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_telaCon->hide();
        m_ui->Colecao->setFocus();
    });
}

// Makes the code the one that the class check, the collection list and the run use, and swaps the
// map for that manufacturer's.
void TRepForDet051::manufacturerConfirmed(int code)
{
    CodRep = code;
    m_columnMap = std::make_unique<SpreadsheetColumnMap>(productColumnMap(dm(), code));
    // Has to follow the swap directly: the grid was handed a raw pointer to the map that the
    // assignment has just destroyed.
    CriaMapaColunas();
    m_ui->LimpaDados->show();
}

void TRepForDet051::CriaMapaColunas()
{
    m_mapGrid->showWithMissingRows(m_columnMap.get());
}

void TRepForDet051::LimpaDadosClick()
{
    if (m_run->running() || !m_columnMap)
        return;
    // A database error is shown but does not stop the rest: the map leaves the screen either way
    // and has to be loaded again.
    try {
        clearProductColumnMap(dm(), CodRep);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // The map shows nothing until the manufacturer field is left again.
    m_mapGrid->setMap(nullptr);
    // Freed only after the grid has let go of it. CodRep keeps its value, so it is the null map
    // that makes the process button refuse until a manufacturer is confirmed again.
    m_columnMap.reset();
    m_ui->CodigoRep->setFocus();
    m_ui->LimpaDados->hide();
}

// Fills and opens the list over the collection field. Before a manufacturer is confirmed CodRep is
// 0 and only the general collections are listed; a query without rows opens an empty list, and
// only a database error gives the message.
void TRepForDet051::MostraColecoes()
{
    m_gridCon->setRowCount(0);
    try {
        Statement select(dm().DalmorQuibTransFB, QStringLiteral("select DESCRICAO from LINHA where REPRESENTADA = ? "
                                                                "or REPRESENTADA = 0 order by DESCRICAO"));
        select.exec({CodRep});
        while (select.next()) {
            const int row = m_gridCon->rowCount();
            m_gridCon->insertRow(row);
            m_gridCon->setItem(row, 0, new QTableWidgetItem(select.value(0).toString()));
        }
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Não há coleção"));
        return;
    }
    // The frame is a child of Tela1, so the field's corner has to be translated into Tela1's
    // coordinates.
    m_telaCon->move(m_ui->Colecao->mapTo(Tela1, QPoint(0, 0)));
    m_telaCon->show();
    m_telaCon->raise();
    // A current row lets Enter select straight away, without an arrow key first.
    if (m_gridCon->rowCount() > 0)
        m_gridCon->setCurrentCell(0, 0);
    m_gridCon->setFocus();
}

void TRepForDet051::SelecionaColecao()
{
    // With an empty list there is no current item, and the field keeps the text it had.
    if (const QTableWidgetItem *item = m_gridCon->currentItem())
        m_ui->Colecao->setText(item->text());
    m_telaCon->hide();
    m_ui->Colecao->setFocus();
}

// Fills m_sheet from the chosen workbook. An empty choice is passed on as well, so what giving up
// means is settled in readChosen.
bool TRepForDet051::readSheet()
{
    return m_panel->readChosen(chooseFile ? chooseFile() : QString(), m_sheet,
                               [this](const QString &text) { MostraMensagem(text); });
}

void TRepForDet051::SpeedButton2Click()
{
    // A running import holds a reference to m_sheet, so another workbook must not be read into it
    // meanwhile.
    if (m_run->running() || !readSheet())
        return;
    // From here on the process button uses the sheet already read instead of asking for a file.
    AbrExe = 1;
    QFrame *panel = m_panel->frame();
    // A panel wider than the work area would get a negative position: 800 - 900 gives -100, and
    // max keeps it at 0.
    panel->move(std::max(0, Tela1->width() - panel->width()), 0); // at the right edge
    ArredondaPainel(panel);
    panel->show();
    panel->raise();
}

// Only hides the panel; m_sheet and AbrExe stay, so a later run still uses the sheet that was
// shown.
void TRepForDet051::SpeedButton1Click()
{
    m_panel->frame()->hide();
    m_ui->DBGrid1->setFocus();
}

void TRepForDet051::SpeedButtonCancelaClick()
{
    // The import is given the database and the target, not m_columnMap, so an edit of the map has
    // to be posted before the import is built.
    m_mapGrid->post();
    if (!m_columnMap || CodRep == 0) {
        MostraMensagem(kNoManufacturer051);
        m_ui->CodigoRep->setFocus();
        return;
    }
    ProductImportTarget target;
    target.manufacturer = CodRep;
    // An empty or unreadable class becomes 0.
    target.classe = m_ui->CodCla->text().trimmed().toInt();
    target.collection = m_ui->Colecao->text();
    target.newWhenCodeExists = m_ui->Ig->isChecked();
    // Made anew for each click, so its counts start at 0. It keeps a reference to m_sheet, not a
    // copy, and therefore sees the rows even when the callback below reads the workbook only after
    // this line.
    ProductSheetImport import(dm(), m_sheet, target);
    // Without an earlier preview the user is asked for the file at each run; a false result means
    // there is no sheet to work on.
    m_run->run(import, [this] { return AbrExe != 0 || readSheet(); });
    m_mapGrid->load();
}

bool TRepForDet051::recusaFechar() const
{
    // The window owns the sheet that a run reads, so it must outlive the run. The null test covers
    // a call made before the constructor has created m_run.
    return m_run && m_run->running();
}

// Handles the keys of the collection field and its list, the double click that opens the keyboard,
// and the focus colours of both grids. Handled keys return true and go no further; the rest still
// reaches the base class.
bool TRepForDet051::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_gridCon) // the controls are still being made
        return TelaPadrao::eventFilter(watched, event);
    // The panel is made before m_gridCon, so the test above also covers this call.
    QTableWidget *sheetGrid = m_panel->grid();
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_ui->Colecao && key == Qt::Key_F2) {
            MostraColecoes();
            return true;
        }
        if (watched == m_gridCon && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            SelecionaColecao();
            return true;
        }
        // Consumed here, so Escape closes just the list and is not handled by the window as well.
        if (watched == m_gridCon && key == Qt::Key_Escape) {
            m_telaCon->hide();
            m_ui->Colecao->setFocus();
            return true;
        }
    }
    if ((watched == m_ui->Inicio || watched == m_ui->DBGrid1->viewport()) && type == QEvent::MouseButtonDblClick)
        MostraTeclado();
    if (watched == m_ui->DBGrid1 || watched == sheetGrid) {
        auto *entry = static_cast<QWidget *>(watched);
        if (type == QEvent::FocusIn)
            colourEntry(entry, kFocusedEntry);
        else if (type == QEvent::FocusOut)
            colourEntry(entry, QColor(Qt::white));
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
