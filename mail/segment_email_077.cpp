/*
 * Lets the user pick a customer segment and opens the e-mail window addressed to its clients. A
 * click in the grid moves the shared query QSeg to that row and stores its code in CodSeg;
 * ExecutaClick passes the code to segmentRecipients and hands over the addresses. CodSeg is the
 * only state that links the two steps, and it returns to 0 whenever the window is activated.
 */
#include "mail/segment_email_077.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/work_area.h"
#include "data/query_model.h"
#include "mail/segment_mailing.h"
#include "platform/error_dialog.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include "ui_segment_email_077.h"

#include <QBoxLayout>
#include <QHeaderView>

namespace repquib {

TRepForDet077 *RepForDet077 = nullptr;

namespace {

TemplateParameters screenParameters()
{
    TemplateParameters p;
    p.title = QStringLiteral("Envia email para um segemento de cliente - 077");
    p.registeredName = QStringLiteral("RepForDet077");
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

} // namespace

QString chooseSegmentMessage()
{
    return QStringLiteral("VOCÊ DEVE SELECIONAR (CLICANDO) UM SEGMENTO");
}

TRepForDet077::TRepForDet077(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, screenParameters(), parent), m_ui(std::make_unique<::Ui::SegmentEmail077>())
{
    RepForDet077 = this;
    fillWorkArea(Tela1);
    m_ui->setupUi(Tela1);
    // The list shows the segments as their last user left them.
    m_model = new QueryModel(dm.QSeg,
                             {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter}},
                             this);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->verticalHeader()->hide();
    m_ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_ui->ActivityIndicator1->hide();
    try {
        // QSeg is shared, so a query that is already open keeps its statement and rows. After a
        // failure the window still opens, with the error shown.
        if (!dm.QSeg.isActive()) {
            dm.QSeg.setSql(QStringLiteral("select * from SEGMENTO"));
            dm.QSeg.open();
        }
    } catch (const DbError &error) {
        showErrorDialog(error.what());
    }
    m_model->reload();
    connect(m_ui->DBGrid1, &QTableView::clicked, this, &TRepForDet077::DBGrid1CellClick);
    connect(m_ui->Executa, &QPushButton::clicked, this, &TRepForDet077::ExecutaClick);
}

TRepForDet077::~TRepForDet077()
{
    // The pointer is cleared only if it still refers to this window, so a newer instance stays
    // registered.
    if (RepForDet077 == this)
        RepForDet077 = nullptr;
}

QString TRepForDet077::segmentoText() const
{
    return m_ui->Segmento->text();
}

bool TRepForDet077::event(QEvent *event)
{
    // A new Envia needs a new click on a segment.
    if (event->type() == QEvent::WindowActivate)
        CodSeg = 0;
    return TelaPadrao::event(event);
}

void TRepForDet077::DBGrid1CellClick()
{
    SharedQuery &q = dm().QSeg;
    const int row = m_ui->DBGrid1->currentIndex().row();
    // The grid row is used as the row number in QSeg, so model and query must keep the same order.
    // When the row can't be reached, the code goes back to 0 and ExecutaClick refuses to run.
    if (row < 0 || !q.moveTo(row)) {
        m_ui->Segmento->setText(QStringLiteral("SEM SEGMENTO"));
        CodSeg = 0;
        return;
    }
    CodSeg = q.asInteger(QStringLiteral("CODIGO"));
    m_ui->Segmento->setText(QStringLiteral("%1 - %2").arg(q.asString(QStringLiteral("DESCRICAO"))).arg(CodSeg));
}

void TRepForDet077::ExecutaClick()
{
    if (CodSeg == 0) {
        MostraMensagem(chooseSegmentMessage());
        return;
    }
    // The button stays disabled while the addresses are collected; both the error path and the
    // normal end must enable it again.
    m_ui->Executa->setEnabled(false);
    m_ui->ActivityIndicator1->show();
    QStringList recipients;
    try {
        recipients = segmentRecipients(dm(), CodSeg);
    } catch (const DbError &error) {
        m_ui->ActivityIndicator1->hide();
        m_ui->Executa->setEnabled(true);
        showErrorDialog(error.what());
        return;
    }
    // Blind copies: no client sees the others' addresses.
    openWindow(2, {{QStringLiteral("edtTo"), QString()}, {QStringLiteral("edtBCC"), recipients.join(QLatin1Char(';'))}});
    m_ui->ActivityIndicator1->hide();
    m_ui->Executa->setEnabled(true);
}

} // namespace repquib
