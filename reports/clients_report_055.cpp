/*
 * Runs the client list window, with a situation group and a cancel button added to the inherited
 * controls. Clicks in the segment grid set CodSeg and the Segmento label together, and escolha
 * gathers these with the situation and the sales person filter into one choice. Relatorio and
 * Planilha each take that choice once at the start, then build into their own rows: TClientes for
 * print, TPlanilha for the workbook.
 */
#include "reports/clients_report_055.h"

#include "data/dmtab.h"
#include "reports/report_form.h"
#include "reports/report_run.h"
#include "ui/template/house_font.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace repquib {

namespace {

// Serves both as the label's text and as the mark by which escolha recognises that no segment is
// chosen, so both uses must keep the same string.
const QString kSemSegmento = QStringLiteral("SEM SEGMENTO");

} // namespace

TRepForDet055::TRepForDet055(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 55, parent), TClientes(ClientRegistryReport::cardRows()), TPlanilha(ClientRegistryReport::cardRows())
{
    SpeedButton2->setObjectName(QStringLiteral("ParaExc"));
    buildSituations();
    buildCancel();
    connect(DBGrid1, &QTableView::clicked, this, &TRepForDet055::DBGrid1CellClick);
}

void TRepForDet055::buildSituations()
{
    Sit = new QGroupBox(QStringLiteral("SELECIONE PARA A IMPRESSÃO"), Tela1);
    Sit->setObjectName(QStringLiteral("Sit"));
    SitItens = new QButtonGroup(Sit);
    auto *items = new QHBoxLayout(Sit);
    const QString captions[] = {QStringLiteral("TODOS"), QStringLiteral("ATIVADOS"), QStringLiteral("DESATIVADOS"),
                                QStringLiteral("BLOQUEADOS"), QStringLiteral("EM POTENCIAL")};
    // The button ids follow the order of the captions and are what SitIndex returns, so reordering
    // the captions changes the meaning of choice.Sit.
    for (int id = 0; id < 5; ++id) {
        auto *item = new QRadioButton(captions[id], Sit);
        SitItens->addButton(item, id);
        items->addWidget(item);
    }
    items->addStretch();
    SitItens->button(0)->setChecked(true);
    // The cast is unchecked: Tela1's layout has to be a QVBoxLayout. Index 0 puts the group above
    // everything else in it.
    static_cast<QVBoxLayout *>(Tela1->layout())->insertWidget(0, Sit);
}

void TRepForDet055::buildCancel()
{
    Cancela = new QPushButton(QStringLiteral("Cancela"), Tela1);
    Cancela->setObjectName(QStringLiteral("SpeedButton1"));
    // Without this, Enter in a dialog could press the button and drop the chosen segment.
    Cancela->setAutoDefault(false);
    connect(Cancela, &QPushButton::clicked, this, &TRepForDet055::SpeedButton1Click);
    if (auto *row = Tela1->findChild<QHBoxLayout *>(QStringLiteral("LinhaSegmento")))
        row->addWidget(Cancela);
}

int TRepForDet055::SitIndex() const
{
    return std::max(0, SitItens->checkedId());
}

void TRepForDet055::setSitIndex(int index)
{
    // An index without a button gives null, and the present selection stays.
    if (QAbstractButton *item = SitItens->button(index))
        item->setChecked(true);
}

void TRepForDet055::DBGrid1CellClick(const QModelIndex &index)
{
    SharedQuery &segments = dm().QSeg;
    // Relies on grid rows and QSeg records having the same order. A click that doesn't land on a
    // record falls through to the reset below.
    if (index.isValid() && segments.moveTo(index.row()) && segments.hasCurrentRow()) {
        CodSeg = segments.asInteger(QStringLiteral("CODIGO"));
        Segmento->setText(segments.asString(QStringLiteral("DESCRICAO")) + QStringLiteral(" - ") + QString::number(CodSeg));
        return;
    }
    SpeedButton1Click();
}

void TRepForDet055::SpeedButton1Click()
{
    // Label and code are reset together, because escolha reads the label to decide whether the
    // code counts.
    Segmento->setText(kSemSegmento);
    CodSeg = 0;
}

ClientRegistryChoice TRepForDet055::escolha() const
{
    ClientRegistryChoice choice;
    choice.Sit = SitIndex();
    // A segment counts as chosen while the label names one.
    choice.Segmento = Segmento->text();
    if (choice.Segmento != kSemSegmento)
        choice.CodSeg = CodSeg;
    const ReportRequest request = pedido();
    choice.CodVenFil = request.filtros.CodVenFil;
    choice.FVen = request.filtros.label(Filtro::Vendedor);
    return choice;
}

void TRepForDet055::Relatorio(const ReportRequest &request)
{
    const ClientRegistryChoice choice = escolha();
    imprimeRelatorio(
        request, TClientes, ClientRegistryReport::layout(), QStringLiteral("Relatório de clientes"), FilterMemos{false, false, false},
        [&](ReportRun &run) { ClientRegistryReport::build(dm(), choice, TClientes, run.progress()); },
        [&](ReportForm &form) {
            form.setMemo(QStringLiteral("Situacao"), ClientRegistryReport::situacao(choice));
            form.setMemo(QStringLiteral("NomVen"), ClientRegistryReport::nomVen(choice));
        });
}

void TRepForDet055::Planilha(const ReportRequest &)
{
    const ClientRegistryChoice choice = escolha();
    const QString caption = SpeedButton2->text();
    // Puts the button's caption back on every way out, an exception included.
    const auto restore = qScopeGuard([this, caption] { SpeedButton2->setText(caption); });
    WorkbookSheet sheet;
    // The sheet is fetched through a function because it is still empty when this call is made;
    // the run below fills it.
    exportaPlanilha(
        TPlanilha, [&sheet] { return sheet; }, true,
        [&](ReportRun &run) {
            SpeedButton2->setText(QStringLiteral("AGUARDE!!!!"));
            sheet = ClientRegistryReport::buildSheet(dm(), choice, TPlanilha, run.progress());
        });
}

} // namespace repquib
