/*
 * Puts the stock import on screen: a grid to edit the column map, a panel showing the worksheet,
 * and the button that starts the run. The window owns the sheet, m_sheet, and lends it to a
 * StockSheetImport made for each press, while m_run drives that import and the controls. AbrExe
 * records that the sheet was already read for display, which spares the run a second file choice.
 * Activation, the map refresh and closing all ask m_run whether a run is going on.
 */
#include "spreadsheets/stock_import_window_104.h"

#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/shared_client_list.h"
#include "spreadsheets/sheet_import_run.h"
#include "spreadsheets/sheet_import_widgets.h"
#include "spreadsheets/stock_import.h"
#include "ui/template/entry_colours.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/upper_case_edit.h"
#include "ui/template/work_area.h"

#include "ui_stock_import_window_104.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace repquib {

TRepForDet104 *RepForDet104 = nullptr;

namespace {

TemplateParameters stockImportParameters104()
{
    TemplateParameters p;
    p.title = QStringLiteral("Importação de estoque usando o excel - 104");
    p.escCloses = false;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

} // namespace

TRepForDet104::TRepForDet104(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, stockImportParameters104(), parent), m_ui(std::make_unique<::Ui::StockImport104>()),
      m_columnMap(std::make_unique<SpreadsheetColumnMap>(stockColumnMap(dm)))
{
    RepForDet104 = this;
    fillWorkArea(Tela1);
    m_ui->setupUi(Tela1);
    m_ui->ActivityIndicator1->hide();

    m_mapGrid = new ColumnMapGrid(m_ui->DBGrid1, QStringLiteral("Campos da imprtacao"), this);
    m_mapGrid->scrollOnSwipes(FimLerDbGrid);
    m_panel = new WorksheetPanel(Tela1, m_ui->DBGrid1);

    chooseFile = [this] { return chooseWorkbookFile(this, QStringLiteral("Planilha do estoque")); };
    m_run = std::make_unique<SheetImportRun>(
        SheetImportControls{m_ui->Inicio, m_ui->SpeedButtonCancela, m_ui->ActivityIndicator1, m_ui->Memo1},
        [this](const QString &text) { MostraMensagem(text); }, [](const QString &text) { showErrorDialog(text); });

    upperCaseAsTyped(m_ui->Inicio);
    for (QWidget *entry : {static_cast<QWidget *>(m_ui->Inicio), static_cast<QWidget *>(m_ui->DBGrid1),
                           static_cast<QWidget *>(m_panel->grid())})
        entry->installEventFilter(this);
    // Qt sends an item view's mouse events to its viewport but its focus events to the view
    // itself, so the grid needs the filter on both.
    m_ui->DBGrid1->viewport()->installEventFilter(this);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &TRepForDet104::SpeedButtonCancelaClick);
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &TRepForDet104::SpeedButton2Click);
}

TRepForDet104::~TRepForDet104()
{
    // A window created later may have taken the pointer over; only the one it still names clears
    // it.
    if (RepForDet104 == this)
        RepForDet104 = nullptr;
}

QLineEdit *TRepForDet104::Inicio() const { return m_ui->Inicio; }
QPlainTextEdit *TRepForDet104::Memo1() const { return m_ui->Memo1; }
QTableView *TRepForDet104::DBGrid1() const { return m_ui->DBGrid1; }
QPushButton *TRepForDet104::processButton() const { return m_ui->SpeedButtonCancela; }
QWidget *TRepForDet104::activityIndicator() const { return m_ui->ActivityIndicator1; }
QTableWidget *TRepForDet104::StringGrid1() const { return m_panel->grid(); }
QFrame *TRepForDet104::MostraPlanilha() const { return m_panel->frame(); }
QStandardItemModel *TRepForDet104::map() const { return m_mapGrid->model(); }

bool TRepForDet104::event(QEvent *event)
{
    const bool handled = TelaPadrao::event(event);
    // m_run is null until the constructor makes it. An activation during a run is passed over, so
    // that neither the parameters nor the map on screen are reloaded in the middle of it.
    if (m_run && event->type() == QEvent::WindowActivate && !m_run->running()) {
        try {
            Par = LeParametro(dm());
        } catch (const DbError &) {
            // The keyboard switch stays as it was.
        }
        CriaMapaColunas();
    }
    return handled;
}

void TRepForDet104::CriaMapaColunas()
{
    m_mapGrid->showWithMissingRows(m_columnMap.get());
}

bool TRepForDet104::readSheet()
{
    return m_panel->readChosen(chooseFile ? chooseFile() : QString(), m_sheet,
                               [this](const QString &text) { MostraMensagem(text); });
}

void TRepForDet104::SpeedButton2Click()
{
    if (m_run->running() || !readSheet())
        return;
    // Set only after a successful read, so that after a failed one the run still asks for a
    // workbook.
    AbrExe = 1;
    QFrame *panel = m_panel->frame();
    // The left edge is at most 600 and keeps the panel inside the work area: a width of 1000 and a
    // panel of 700 give 300, and a panel wider than the area starts at 0.
    panel->move(std::max(0, std::min(600, Tela1->width() - panel->width())), 0);
    ArredondaPainel(panel);
    panel->show();
    panel->raise();
}

void TRepForDet104::SpeedButton1Click()
{
    m_panel->frame()->hide();
    m_ui->DBGrid1->setFocus();
}

void TRepForDet104::SpeedButtonCancelaClick()
{
    // Posted first because the import reads the map through its own SpreadsheetColumnMap, not
    // through this grid.
    m_mapGrid->post();
    StockSheetImport import(dm(), m_sheet);
    // The import was built before the sheet may have been read; this works because it refers to
    // m_sheet and takes the rows later. A read made here leaves AbrExe at 0, so the next press
    // asks for the workbook again.
    m_run->run(import, [this] { return AbrExe != 0 || readSheet(); });
    m_mapGrid->load();
}

bool TRepForDet104::recusaFechar() const
{
    return m_run && m_run->running();
}

void TRepForDet104::closeSteps()
{
    // A failure is shown and goes no further, so it does not interrupt the closing.
    try {
        reopenSharedClientList(dm());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

bool TRepForDet104::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_panel) // the controls are still being made
        return TelaPadrao::eventFilter(watched, event);
    QTableWidget *sheetGrid = m_panel->grid();
    const QEvent::Type type = event->type();
    // Double clicks are matched on the viewport, focus changes below on the grid itself.
    if ((watched == m_ui->Inicio || watched == m_ui->DBGrid1->viewport()) && type == QEvent::MouseButtonDblClick)
        MostraTeclado();
    if (watched == m_ui->Inicio || watched == m_ui->DBGrid1 || watched == sheetGrid) {
        auto *entry = static_cast<QWidget *>(watched);
        if (type == QEvent::FocusIn)
            colourEntry(entry, kFocusedEntry);
        else if (type == QEvent::FocusOut)
            colourEntry(entry, watched == m_ui->Inicio ? kIdleEntry : QColor(Qt::white));
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
