/*
 * Exports the clients of a chosen situation to a new workbook and opens it. ExecutaClick reads the
 * rows, writes the workbook and only then shows the notice, minimises the window and opens the
 * workbook. While rows are read and written, m_running is true, which blocks a second export and
 * makes the window refuse to close. Reading leaves QCli on the export's statement, so closeSteps
 * reopens the shared client list for the screens that use it.
 */
#include "spreadsheets/client_export_window_044.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "platform/spreadsheet_writer.h"
#include "registrations/radio_choice.h"
#include "spreadsheets/client_export.h"
#include "spreadsheets/shared_client_list.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/work_area.h"

#include "ui_client_export_window_044.h"

#include <QGroupBox>
#include <QPushButton>

namespace repquib {

TRepForDet044 *RepForDet044 = nullptr;

namespace {

TemplateParameters clientExportParameters044()
{
    TemplateParameters p;
    p.title = QStringLiteral("Exporta clientes para o excel - 044");
    p.registeredName = QStringLiteral("RepForDet044");
    p.companion = QStringLiteral("RepForDet020");
    return p;
}

// Gives "Exporta" and the indicator back however the export ends.
class ClientExportState {
public:
    ClientExportState(QPushButton *button, QWidget *indicator, bool &running)
        : m_button(button), m_indicator(indicator), m_running(running)
    {
        m_running = true;
        m_button->setEnabled(false);
        m_indicator->show();
    }
    ~ClientExportState()
    {
        m_button->setText(QStringLiteral("Exporta"));
        m_button->setEnabled(true);
        m_indicator->hide();
        m_running = false;
    }
    ClientExportState(const ClientExportState &) = delete;
    ClientExportState &operator=(const ClientExportState &) = delete;

private:
    QPushButton *m_button;
    QWidget *m_indicator;
    // A reference to the window's own flag, so the window must outlive this object.
    bool &m_running;
};

} // namespace

QString clientExportMinimiseMessage()
{
    return QStringLiteral("VOU MINIMIZAR PARA VOCÊ TER ACESSO AO EXCEL    PARA RETORNAR CLIQUE NA ÍCONE DO SISTEMA NA "
                          "BARRA DE TAREFA");
}

TRepForDet044::TRepForDet044(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, clientExportParameters044(), parent), m_ui(std::make_unique<::Ui::ClientExport044>())
{
    RepForDet044 = this;
    fillWorkArea(Tela1);
    m_ui->setupUi(Tela1);
    m_ui->ActivityIndicator1->hide();
    connect(m_ui->Executa, &QPushButton::clicked, this, &TRepForDet044::ExecutaClick);
}

TRepForDet044::~TRepForDet044()
{
    if (RepForDet044 == this)
        RepForDet044 = nullptr;
}

QGroupBox *TRepForDet044::Sit() const { return m_ui->Sit; }
QPushButton *TRepForDet044::Executa() const { return m_ui->Executa; }
QWidget *TRepForDet044::activityIndicator() const { return m_ui->ActivityIndicator1; }

void TRepForDet044::ExecutaClick()
{
    // The disabled button stops clicks, but this method is public and can be called directly, so
    // the flag is tested too.
    if (m_running)
        return;
    // Declared outside the block because it is needed after the state object is gone. The block
    // ends before the notice, so the button is usable again and the window can close by then.
    QString path;
    {
        ClientExportState state(m_ui->Executa, m_ui->ActivityIndicator1, m_running);
        repaintKeepingInput();
        try {
            const ReportRows rows = clientExportRows(dm(), chosenItem(m_ui->Sit), [this](int code) {
                m_ui->Executa->setText(QString::number(code));
                repaintKeepingInput();
            });
            path = writeWorkbook(clientExportSheet(), rows);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
            // The early return still runs the state's destructor, and m_lastWorkbook keeps the
            // path of the previous export.
            return;
        } catch (const SpreadsheetWriteError &error) {
            showErrorDialog(error.message());
            return;
        }
    }
    m_lastWorkbook = path;
    MostraMensagem(clientExportMinimiseMessage());
    ATClick();
    openReportFile(path);
}

void TRepForDet044::closeSteps()
{
    try {
        reopenSharedClientList(dm());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

} // namespace repquib
