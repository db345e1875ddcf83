/*
 * Adds a choice between active, deactivated and all products to the window and prints the class
 * list with its lots. The radio buttons carry the numeric values of ProdutosAtivados as ids, so
 * choice and enum convert by a plain cast. A run reads the choice, fills both data sets and
 * prepares the form from them.
 */
#include "reports/products_by_class_report_099.h"

#include "reports/report_form.h"
#include "reports/report_request.h"
#include "reports/report_run.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <algorithm>

namespace repquib {

TRepForDet099::TRepForDet099(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 99, parent), TRepresentatividade2(ProductsByClassReport::products()),
      TLote(ProductsByClassReport::lots())
{
    Ativado = new QGroupBox(QStringLiteral("Filtrar por"), Tela1);
    Ativado->setObjectName(QStringLiteral("Ativado"));
    auto *row = new QHBoxLayout(Ativado);
    m_ativado = new QButtonGroup(Ativado);
    const char *captions[] = {"Ativados", "Desativados", "Todos"};
    for (int item = 0; item < 3; ++item) {
        auto *button = new QRadioButton(QString::fromUtf8(captions[item]), Ativado);
        m_ativado->addButton(button, item);
        row->addWidget(button);
    }
    row->addStretch();
    m_ativado->button(0)->setChecked(true);
    addOwnControls(Ativado);
}

ProdutosAtivados TRepForDet099::ativados() const
{
    // checkedId gives -1 when no button is checked; max turns that into 0, Ativados.
    return static_cast<ProdutosAtivados>(std::max(0, m_ativado->checkedId()));
}

void TRepForDet099::setAtivados(ProdutosAtivados ativados)
{
    // The group returns a null button for an unknown id, so the argument must be one of the three
    // enumerators.
    m_ativado->button(static_cast<int>(ativados))->setChecked(true);
}

void TRepForDet099::Relatorio(const ReportRequest &request)
{
    // Read once before the run starts, so that the whole run works with a single choice.
    const ProdutosAtivados chosen = ativados();
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        ProductsByClassReport::build(dm(), request.filtros, chosen, TRepresentatividade2, TLote, run.progress());
        ReportForm form(dm(), ProductsByClassReport::layout(), {&TRepresentatividade2, &TLote});
        // The lot band is the load's: a product list loads nothing.
        for (const char *name : {"CargaRotulo", "CargaLote"}) {
            if (report::ReportObject *object = form.report().FindObject(QLatin1String(name)))
                object->visible = false;
        }
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), QStringLiteral("Produtos por classe com seus lotes"));
}

} // namespace repquib
