/*
 * Puts the choice of instalments on the report window and runs the debits report from it. A radio
 * button's id is the value of TituloSituacao, so situacao and setSituacao convert with a plain
 * cast. Relatorio reads the choice, has the rows built and the memos filled through callbacks,
 * then shows the notice, if one is due, and the preview.
 */
#include "reports/client_debits_report_081.h"

#include "reports/report_form.h"
#include "reports/report_run.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <algorithm>

namespace repquib {

TRepForDet081::TRepForDet081(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 81, parent), TDebCli(ClientDebitsReport::dataSet())
{
    SitCom = new QGroupBox(QStringLiteral("Tipo de título"), Tela1);
    SitCom->setObjectName(QStringLiteral("SitCom"));
    auto *row = new QHBoxLayout(SitCom);
    m_sitCom = new QButtonGroup(SitCom);
    const char *captions[] = {"Todos", "Somente os em abertos", "Somente os pagos"};
    for (int item = 0; item < 3; ++item) {
        auto *button = new QRadioButton(QString::fromUtf8(captions[item]), SitCom);
        m_sitCom->addButton(button, item);
        row->addWidget(button);
    }
    row->addStretch();
    m_sitCom->button(0)->setChecked(true);
    addOwnControls(SitCom);
}

TituloSituacao TRepForDet081::situacao() const
{
    return static_cast<TituloSituacao>(std::max(0, m_sitCom->checkedId()));
}

void TRepForDet081::setSituacao(TituloSituacao situacao)
{
    m_sitCom->button(static_cast<int>(situacao))->setChecked(true);
}

void TRepForDet081::Relatorio(const ReportRequest &request)
{
    int missingOrders = 0;
    // Read once, so that the query and the memo FilSitR describe the same choice.
    const TituloSituacao chosen = situacao();
    std::optional<report::PreparedReport> prepared = preparaRelatorio(
        request, TDebCli, ClientDebitsReport::layout(), {},
        [&](ReportRun &run) { missingOrders = ClientDebitsReport::build(dm(), request, chosen, TDebCli, run.progress()); },
        [&](ReportForm &form) {
            const SelectionFilterValues &filtros = request.filtros;
            form.setMemo(QStringLiteral("FilSitR"), tituloSituacaoText(chosen));
            form.setMemo(QStringLiteral("FilCliR"), filtros.isSet(Filtro::Cliente) ? filtros.label(Filtro::Cliente)
                                                                                  : QStringLiteral("Sem Filtro Cliente"));
            form.setMemo(QStringLiteral("FilVenR"), filtros.isSet(Filtro::Vendedor) ? filtros.label(Filtro::Vendedor)
                                                                                   : QStringLiteral("Sem Filtro Vendedor"));
        });
    // Without a prepared report there is nothing to preview, and the notice about missing orders
    // is skipped too.
    if (!prepared)
        return;
    if (missingOrders > 0)
        MostraMensagem(ClientDebitsReport::missingOrdersNotice(missingOrders));
    preview(std::move(*prepared), QStringLiteral("Débitos dos Clientes"));
}

} // namespace repquib
