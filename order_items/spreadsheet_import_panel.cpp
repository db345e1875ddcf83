/*
 * Imports order items from an Excel sheet, using a stored map that says which sheet column holds
 * each item value. open() takes the order and shows the map, whose edits are stored as they are
 * typed. The sheet can be opened beforehand to look at it in a side panel, or is asked for when
 * the import starts. The import works on the sheet held in m_sheet and ends with imported() or,
 * when the user gives up, cancelled(). AbrExe records whether the sheet was already opened by its
 * own button.
 */
#include "order_items/spreadsheet_import_panel.h"

#include "data/db_error.h"
#include "order_items/spreadsheet_item_import.h"
#include "platform/error_dialog.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/entry_colours.h"
#include "ui/template/message_window.h"

#include "ui_spreadsheet_import_panel.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace repquib {

namespace {

// The button shows product codes during an import, so its caption has to be restored from here.
const QString kProcessa = QStringLiteral("PROCESSA");

// Puts "PROCESSA" and the activity indicator back however the import ends.
class ProcessingState {
public:
    // Disabling the button keeps a second import from being started by a click while the first
    // repaints the window.
    ProcessingState(QPushButton *button, QWidget *indicator) : m_button(button), m_indicator(indicator)
    {
        m_button->setEnabled(false);
        m_indicator->show();
    }
    ~ProcessingState()
    {
        m_button->setText(kProcessa);
        m_button->setEnabled(true);
        m_indicator->hide();
    }
    // A copy would restore the button a second time, possibly in the middle of an import.
    ProcessingState(const ProcessingState &) = delete;
    ProcessingState &operator=(const ProcessingState &) = delete;

private:
    QPushButton *m_button;
    QWidget *m_indicator;
};

} // namespace

SpreadsheetImportPanel::SpreadsheetImportPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::SpreadsheetImportPanelUi>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("TelaExcel"));
    setStyleSheet(QStringLiteral("QFrame#TelaExcel { background-color: rgb(0, 45, 66); } "
                                 "QFrame#TelaExcel QLabel { color: white; background: transparent; font-size: 12pt; }"));
    m_ui->TituloTelaExcel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_ui->ActivityIndicator1->hide();

    m_map = new QStandardItemModel(0, 2, this);
    m_map->setHorizontalHeaderLabels({QStringLiteral("Campos do pedido"), QStringLiteral("Coluna no excel")});
    m_ui->DBGrid3->setModel(m_map);
    m_ui->DBGrid3->verticalHeader()->hide();
    m_ui->DBGrid3->setColumnWidth(0, 364);
    m_ui->DBGrid3->horizontalHeader()->setStretchLastSection(true);
    // Row 0 holds value 1, hence the + 1. Only the second column is stored, and only a whole
    // number from 0 up. loadMap removes the edited item, so item must not be used after that call.
    connect(m_map, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_loadingMap || item->column() != 1)
            return;
        bool ok = false;
        const int column = item->text().trimmed().toInt(&ok);
        try {
            if (ok && column >= 0)
                ItemImportColumnMap(m_dm).setColumn(item->row() + 1, column);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        loadMap(); // a text that is no column shows the stored column again
    });

    // The sheet as read, beside the panel.
    m_sheetPanel = new QFrame(parent ? parent : this);
    m_sheetPanel->setObjectName(QStringLiteral("MostraPlanilha"));
    m_sheetPanel->setStyleSheet(QStringLiteral("QFrame#MostraPlanilha { background-color: rgb(0, 45, 66); }"));
    auto *sheetLayout = new QVBoxLayout(m_sheetPanel);
    m_stringGrid = new QTableWidget(m_sheetPanel);
    m_stringGrid->setObjectName(QStringLiteral("StringGrid1"));
    m_stringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *close = new QPushButton(QStringLiteral("FECHA"), m_sheetPanel);
    close->setObjectName(QStringLiteral("SpeedButton40"));
    sheetLayout->addWidget(m_stringGrid);
    sheetLayout->addWidget(close);
    m_sheetPanel->resize(560, 420);
    m_sheetPanel->hide();

    // The file dialog is held in a replaceable function, so another source of the file name can be
    // set. An empty name means that nothing was chosen.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Planilha do pedido"), QDir::homePath(),
                                            QStringLiteral("Planilhas do Excel (*.xls *.xlsx)"));
    };

    m_ui->Inicio->installEventFilter(this);
    connect(m_ui->SpeedButtonCancela, &QPushButton::clicked, this, &SpreadsheetImportPanel::SpeedButtonCancelaClick);
    connect(m_ui->SpeedButton39, &QPushButton::clicked, this, &SpreadsheetImportPanel::SpeedButton39Click);
    connect(m_ui->SpeedButton44, &QPushButton::clicked, this, &SpreadsheetImportPanel::SpeedButton44Click);
    connect(close, &QPushButton::clicked, this, &SpreadsheetImportPanel::SpeedButton40Click);
    hide();
}

SpreadsheetImportPanel::~SpreadsheetImportPanel() = default;

QLineEdit *SpreadsheetImportPanel::Inicio() const { return m_ui->Inicio; }
QPushButton *SpreadsheetImportPanel::processButton() const { return m_ui->SpeedButtonCancela; }
QWidget *SpreadsheetImportPanel::activityIndicator() const { return m_ui->ActivityIndicator1; }

// Rebuilds the rows from the database. The flag keeps the itemChanged handler from storing and
// reloading while the rows are being filled, and the rows must stay in value order because the
// handler derives the value's number from the row.
void SpreadsheetImportPanel::loadMap()
{
    m_loadingMap = true;
    m_map->removeRows(0, m_map->rowCount());
    const std::array<int, kImportValues> columns = ItemImportColumnMap(m_dm).columns();
    for (int campo = 1; campo <= kImportValues; ++campo) {
        auto *name = new QStandardItem(ItemImportColumnMap::valueName(campo));
        name->setEditable(false);
        auto *column = new QStandardItem(QString::number(columns[static_cast<std::size_t>(campo - 1)]));
        column->setTextAlignment(Qt::AlignCenter);
        m_map->appendRow({name, column});
    }
    m_loadingMap = false;
}

// The map's rows are ensured before they are read. A database error leaves the panel as it was,
// without showing it.
void SpreadsheetImportPanel::open(const OrderContext &order)
{
    m_order = order;
    try {
        ItemImportColumnMap(m_dm).ensureRows();
        loadMap();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    show();
    raise();
    m_ui->Inicio->setFocus();
}

// Returns true only when a new sheet was read and shown. A cancelled choice keeps the sheet held
// before, while an unreadable file empties it, so that old rows are not imported in its place.
bool SpreadsheetImportPanel::loadSheet()
{
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty())
        return false;
    try {
        m_sheet = readSpreadsheet(file);
    } catch (const SpreadsheetError &error) {
        m_sheet = {};
        MostraMensagem(error.message());
        return false;
    }
    showSheet();
    return true;
}

void SpreadsheetImportPanel::showSheet()
{
    m_stringGrid->clear();
    m_stringGrid->setRowCount(m_sheet.rowCount());
    m_stringGrid->setColumnCount(m_sheet.columnCount);
    for (int r = 0; r < m_sheet.rowCount(); ++r)
        for (int c = 0; c < m_sheet.columnCount; ++c)
            m_stringGrid->setItem(r, c, new QTableWidgetItem(m_sheet.cell(r, c)));
}

void SpreadsheetImportPanel::SpeedButton39Click()
{
    loadSheet();
    // From here on PROCESSA works on the sheet held and no longer asks for a file.
    AbrExe = 1;
    // Sets the sheet against the right edge at this panel's height: an area 1000 wide and a sheet
    // 560 wide give x = 440. In a narrower area x stays at 0, so the left side remains visible.
    if (QWidget *area = m_sheetPanel->parentWidget())
        m_sheetPanel->move(std::max(0, area->width() - m_sheetPanel->width()), y());
    m_sheetPanel->show();
    m_sheetPanel->raise();
}

void SpreadsheetImportPanel::SpeedButton40Click()
{
    m_sheetPanel->hide();
    m_ui->Inicio->setFocus();
}

void SpreadsheetImportPanel::SpeedButton44Click()
{
    hide();
    m_sheetPanel->hide();
    Q_EMIT cancelled();
}

// Despite its name this runs the import. It checks the start line, gets a sheet if none was
// opened, runs the import, and then shows its messages before deciding whether the panel closes.
void SpreadsheetImportPanel::SpeedButtonCancelaClick()
{
    bool whole = false;
    // Only whether the text is a whole number matters here; the import receives the text itself.
    m_ui->Inicio->text().trimmed().toInt(&whole);
    if (!whole) {
        MostraMensagem(kImportStartLine);
        m_ui->Inicio->setFocus();
        return;
    }
    if (AbrExe == 0)
        loadSheet();

    ItemImportResult result;
    {
        // Lives in a block of its own so that button and indicator are restored before the
        // messages below appear.
        ProcessingState processing(m_ui->SpeedButtonCancela, m_ui->ActivityIndicator1);
        try {
            // Called with a code during the run, which becomes the button's caption as a sign of
            // progress.
            result = SpreadsheetItemImport(m_dm, m_order).run(m_sheet, m_ui->Inicio->text(), [this](const QString &code) {
                m_ui->SpeedButtonCancela->setText(code);
                repaintKeepingInput();
            });
        } catch (const DbError &error) {
            showErrorDialog(error.message());
            return;
        }
    }
    for (const QString &message : result.messages)
        MostraMensagem(message);
    // An error with 3 items saved still closes the panel and emits imported(), so the order window
    // learns of them; with none saved the panel stays open. An import that never started returns
    // the user to the start line.
    if (!result.error.isEmpty()) {
        showErrorDialog(result.error);
        // The items saved before the error stay in the order, which needs its calculation.
        if (result.saved == 0)
            return;
    } else if (!result.started) {
        m_ui->Inicio->setFocus();
        return;
    }
    hide();
    m_sheetPanel->hide();
    Q_EMIT imported();
}

// Only colours the start line field on focus changes; the event is passed on, so the field still
// handles it itself.
bool SpreadsheetImportPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->Inicio) {
        if (event->type() == QEvent::FocusIn)
            colourEntry(m_ui->Inicio, kFocusedEntry);
        else if (event->type() == QEvent::FocusOut)
            colourEntry(m_ui->Inicio, palette().color(QPalette::Base));
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
