/*
 * Lets the user map sheet columns to client fields, look at a workbook and import its clients. The
 * map grid edits the stored column map, WorksheetPanel reads the chosen workbook into m_sheet, and
 * SheetImportRun drives a ClientSheetImport over that sheet, reporting to the controls it was
 * given. AbrExe tells the import whether a sheet has already been opened for viewing. While a run
 * is going, the window refuses to close and an activation leaves the map alone.
 */
#include "spreadsheets/client_import_window_050.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/computer_flags.h"
#include "platform/error_dialog.h"
#include "spreadsheets/client_import.h"
#include "spreadsheets/sheet_import_run.h"
#include "spreadsheets/sheet_import_widgets.h"
#include "spreadsheets/shared_client_list.h"
#include "ui/template/entry_colours.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/upper_case_edit.h"
#include "ui/template/work_area.h"

#include "ui_client_import_window_050.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

namespace repquib {

TRepForDet050 *RepForDet050 = nullptr;

namespace {

TemplateParameters clientImportParameters050()
{
    TemplateParameters p;
    p.title = QStringLiteral("Importação de cliente usando o excel - 050");
    p.escCloses = false;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

} // namespace

// The option that rule 4 mentions is the check box Ver: ticked, it reaches the import as
// byDocumentOnly, and a zero document is then no longer compared by name.
QString clientImportRules()
{
    return QStringList{QStringLiteral("A IMPORTAÇÃO SERÁ REGIDA NAS SEGUINTES REGRAS:"),
                       QString(),
                       QStringLiteral("1 - SERÃO IMPORTADOS SOMENTE OS CNPJS/CPF QUE NÃO EXISTE "),
                       QStringLiteral("     NO CADASTRO"),
                       QString(),
                       QStringLiteral("2 - SERÃO IMPORTADOS SOMENTE OS  QUE ESTÃO COM CNPJ/CPF "),
                       QStringLiteral("     VÁLIDOS "),
                       QString(),
                       QStringLiteral("3 - SE NÃO COLOCAR NADA NO ENDEREÇO DE ENTREGA OU DE   "),
                       QStringLiteral("     COBRANÇA, ESTES  ASSUMIRÃO OS DADOS  ENDEREÇO."),
                       QStringLiteral(" "),
                       QStringLiteral("4- SE O CNPJ FOR ZERADO O SISTEMA VAI CONSISTIR PELO NOME,"),
                       QStringLiteral("    CASO O USUÁRIO DESEJA QUE O SISTEMA FAÇA A VERIFICAÇÃO  "),
                       QStringLiteral("    SOMENTE PELO CNPJ DEIXE CLICADO A OPÇÃO ABAIXO")}
        .join(QLatin1Char('\n'));
}

TRepForDet050::TRepForDet050(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, clientImportParameters050(), parent), m_ui(std::make_unique<::Ui::ClientImport050>()),
      m_columnMap(std::make_unique<SpreadsheetColumnMap>(clientColumnMap(dm)))
{
    RepForDet050 = this;
    fillWorkArea(Tela1);
    m_ui->setupUi(Tela1);
    m_ui->ActivityIndicator1->hide();
    m_ui->Memo1->setPlainText(clientImportRules());

    m_mapGrid = new ColumnMapGrid(m_ui->DBGrid1, QStringLiteral("Campos do cliente"), this);
    m_mapGrid->scrollOnSwipes(FimLerDbGrid);

    m_panel = new WorksheetPanel(Tela1, m_ui->DBGrid1);

    // Kept as a replaceable function, so the file can come from elsewhere than the dialog.
    // readSheet treats an empty function as an empty path.
    chooseFile = [this] { return chooseWorkbookFile(this, QStringLiteral("Planilha de clientes")); };
    m_run = std::make_unique<SheetImportRun>(
        SheetImportControls{m_ui->Inicio, m_ui->SpeedButtonCancela, m_ui->ActivityIndicator1, m_ui->Memo1},
        [this](const QString &text) { MostraMensagem(text); }, [](const QString &text) { showErrorDialog(text); });

    upperCaseAsTyped(m_ui->Inicio);
    for (QWidget *entry : {static_cast<QWidget *>(m_ui->Inicio), static_cast<QWidget *>(m_ui->DBGrid1),
                           static_cast<QWidget *>(m_panel->grid())})
        entry->installEventFilter(this);
    // Qt delivers a table's mouse events to its viewport but its focus events to the table itself,
    // so the filter has to sit on both.
    m_ui->DBGrid1->viewport()->installEventFilter(this);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &TRepForDet050::SpeedButtonCancelaClick);
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &TRepForDet050::SpeedButton2Click);
}

TRepForDet050::~TRepForDet050()
{
    // A newer window may have taken over the global pointer; it is cleared only if it still names
    // this one.
    if (RepForDet050 == this)
        RepForDet050 = nullptr;
}

QLineEdit *TRepForDet050::Inicio() const { return m_ui->Inicio; }
QPlainTextEdit *TRepForDet050::Memo1() const { return m_ui->Memo1; }
QCheckBox *TRepForDet050::Ver() const { return m_ui->Ver; }
QTableView *TRepForDet050::DBGrid1() const { return m_ui->DBGrid1; }
QTableWidget *TRepForDet050::StringGrid1() const { return m_panel->grid(); }
QFrame *TRepForDet050::MostraPlanilha() const { return m_panel->frame(); }
QStandardItemModel *TRepForDet050::map() const { return m_mapGrid->model(); }
QPushButton *TRepForDet050::processButton() const { return m_ui->SpeedButtonCancela; }
QWidget *TRepForDet050::activityIndicator() const { return m_ui->ActivityIndicator1; }

bool TRepForDet050::event(QEvent *event)
{
    const bool handled = TelaPadrao::event(event);
    // Events can arrive while the constructor is still running, before m_run exists.
    if (!m_run)
        return handled;
    // Every activation: the option string and the map's missing rows.
    if (event->type() == QEvent::WindowActivate && !m_run->running()) {
        try {
            Par = LeParametro(dm());
        } catch (const DbError &) {
            // The keyboard switch stays as it was.
        }
        CriaMapaColunas();
    }
    return handled;
}

void TRepForDet050::CriaMapaColunas()
{
    m_mapGrid->showWithMissingRows(m_columnMap.get());
}

bool TRepForDet050::readSheet()
{
    return m_panel->readChosen(chooseFile ? chooseFile() : QString(), m_sheet,
                               [this](const QString &text) { MostraMensagem(text); });
}

void TRepForDet050::SpeedButton2Click()
{
    // A new sheet must not replace m_sheet while a run is reading it. If no sheet was read, the
    // panel stays as it was.
    if (m_run->running() || !readSheet())
        return;
    // From now on the import uses the sheet on view and does not ask for a file.
    AbrExe = 1;
    // The panel starts 155 pixels left of the rules text, but not beyond the work area's edge:
    // text at 400 puts it at 245, text at 100 puts it at 0.
    const int left = m_ui->Memo1->mapTo(Tela1, QPoint(0, 0)).x() - 155;
    m_panel->frame()->move(std::max(0, left), 0);
    ArredondaPainel(m_panel->frame());
    m_panel->frame()->show();
    m_panel->frame()->raise();
}

void TRepForDet050::SpeedButtonCancelaClick()
{
    // The import builds its own column map from the database, so an edit still open in the grid
    // has to be posted first to count.
    m_mapGrid->post();
    ClientSheetImport import(dm(), m_sheet, m_ui->Ver->isChecked());
    // The import already refers to m_sheet, so a sheet read by this function is the one it
    // imports.
    m_run->run(import, [this] { return AbrExe != 0 || readSheet(); });
    // The run may have given billing and delivery entries a column, so the grid is loaded again to
    // show them.
    m_mapGrid->load();
}

bool TRepForDet050::recusaFechar() const
{
    // m_run is tested because the base class may ask before the constructor has made it.
    return m_run && m_run->running();
}

void TRepForDet050::closeSteps()
{
    // The main window's client list, with the clients just registered.
    try {
        // An error is shown and goes no further, so it does not escape into the closing of the
        // window.
        reopenSharedClientList(dm());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

bool TRepForDet050::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_panel) // the controls are still being made
        return TelaPadrao::eventFilter(watched, event);
    QTableWidget *sheetGrid = m_panel->grid();
    const QEvent::Type type = event->type();
    // The double click only brings up the keyboard and still goes on to the base class, so normal
    // editing is kept.
    if ((watched == m_ui->Inicio || watched == m_ui->DBGrid1->viewport()) && type == QEvent::MouseButtonDblClick)
        MostraTeclado();
    if (watched == m_ui->Inicio || watched == m_ui->DBGrid1 || watched == sheetGrid) {
        auto *entry = static_cast<QWidget *>(watched);
        // On losing focus, Inicio returns to the idle entry colour and the two grids to white.
        if (type == QEvent::FocusIn)
            colourEntry(entry, kFocusedEntry);
        else if (type == QEvent::FocusOut)
            colourEntry(entry, watched == m_ui->Inicio ? kIdleEntry : QColor(Qt::white));
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
