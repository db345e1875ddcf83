/*
 * Builds the window whose four check boxes each take a group of objects off the printout, and runs
 * its report. Relatorio hands preparaRelatorio two callbacks: one fills TComVen, the other writes
 * the filter memos and sets each listed object's visibility on the form. Hiding works on the form
 * alone, so the rows hold the same amounts whichever boxes are ticked.
 */
#include "reports/invoiced_commission_report_078.h"

#include "reports/invoiced_commission_078.h"
#include "reports/report_form.h"
#include "reports/report_run.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>

namespace repquib {

namespace {

// Each check box with the layout objects it hides.
struct HiddenColumns {
    // A pointer to member, so the one constant table serves every window; it is resolved against
    // this window during a run.
    QCheckBox *TRepForDet078::*box;
    QStringList objects;
};

// The names must match object names of the layout: a name that FindObject does not find is passed
// over without a message.
const HiddenColumns kHiddenColumns[] = {
    {&TRepForDet078::ValPed, {QStringLiteral("CabVlPedidoFR"), QStringLiteral("ValFR")}},
    {&TRepForDet078::ComRep, {QStringLiteral("PerRepFR"), QStringLiteral("CabPerRepFR")}},
    {&TRepForDet078::ComVen, {QStringLiteral("PerVenFR"), QStringLiteral("CabPerVenFR")}},
    {&TRepForDet078::ValComRep,
     {QStringLiteral("ValComRepFR"), QStringLiteral("SomaValComRepFR"), QStringLiteral("SomaGeralValComRepFR"),
      QStringLiteral("CabValComRep")}},
};

QString filterOrDefault(const ReportRequest &request, Filtro filtro, const QString &none)
{
    return request.filtros.isSet(filtro) ? request.filtros.label(filtro) : none;
}

} // namespace

TRepForDet078::TRepForDet078(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 78, parent), TComVen(InvoicedCommissionReport::dataSet())
{
    auto *boxes = new QWidget(Tela1);
    boxes->setObjectName(QStringLiteral("ColunasOcultas"));
    auto *column = new QVBoxLayout(boxes);
    // Each box takes the name of its member as object name and has the panel as Qt parent, which
    // deletes it; the members are plain pointers that own nothing.
    const auto add = [&](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), boxes);
        box->setObjectName(QString::fromLatin1(name));
        column->addWidget(box);
        return box;
    };
    ValPed = add("ValPed", "Não apresentar valor do pedido");
    ComRep = add("ComRep", "Não apresentar perc.comissão da representada");
    ComVen = add("ComVen", "Não apresentar perc.comissão do vendedor");
    ValComRep = add("ValComRep", "Não apresentar o valor da comissão do representante");
    addOwnControls(boxes);
}

void TRepForDet078::Relatorio(const ReportRequest &request)
{
    // Set by reference inside the build callback, so it is read only after preparaRelatorio has
    // returned.
    int blanks = 0;
    std::optional<report::PreparedReport> prepared = preparaRelatorio(
        request, TComVen, InvoicedCommissionReport::layout(), {},
        [&](ReportRun &run) { blanks = InvoicedCommissionReport::build(dm(), request, TComVen, run.progress()); },
        [&](ReportForm &form) {
            form.setMemo(QStringLiteral("FilRepR"),
                         filterOrDefault(request, Filtro::Representada, QStringLiteral("Sem Filtro Representada")));
            form.setMemo(QStringLiteral("FilVenR"), filterOrDefault(request, Filtro::Vendedor, QStringLiteral("Sem Filtro Vendedor")));
            for (const HiddenColumns &hidden : kHiddenColumns) {
                // Visibility is set both ways, so an unticked box shows its objects even where the
                // layout has them hidden.
                const bool hide = (this->*hidden.box)->isChecked();
                for (const QString &name : hidden.objects) {
                    if (report::ReportObject *object = form.report().FindObject(name))
                        object->visible = !hide;
                }
            }
        });
    // Without a prepared report there is neither notice nor preview.
    if (!prepared)
        return;
    if (blanks > 0)
        MostraMensagem(InvoicedCommissionReport::blanksNotice(blanks));
    preview(std::move(*prepared), QStringLiteral("Comissões Efetivadas"));
}

} // namespace repquib
