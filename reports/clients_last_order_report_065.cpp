/*
 * Builds the window that lists clients with their last orders and gives the result two ways out: a
 * preview, or a PDF handed to a mailing. Relatorio and EnvEmailClick both check the region first
 * and then call prepara, which fills TCapPed and lays the report out. Since the two share TCapPed,
 * each run replaces the rows of the one before.
 */
#include "reports/clients_last_order_report_065.h"

#include "platform/error_dialog.h"
#include "platform/report/report_error.h"
#include "reports/report_form.h"
#include "reports/report_run.h"
#include "reports/sales_person_mailing.h"
#include "ui/template/house_font.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace repquib {

QString regionRequiredMessage()
{
    return QStringLiteral("VOCÊ DEVE ESCOLHER UMA REGIÃO");
}

TRepForDet065::TRepForDet065(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 65, parent), TCapPed(ClientsLastOrderReport::dataSet())
{
    EnvEmail = new QPushButton(QStringLiteral("Enviar por email para o vendedor"), Tela1);
    EnvEmail->setObjectName(QStringLiteral("EnvEmail"));
    EnvEmail->setFont(Executa->font());
    connect(EnvEmail, &QPushButton::clicked, this, &TRepForDet065::EnvEmailClick);
    // indexOf gives -1 for a row that doesn't hold Executa. Inserting at its index puts EnvEmail
    // just before it and moves Executa one place to the right.
    for (QHBoxLayout *row : Tela1->findChildren<QHBoxLayout *>()) {
        if (const int at = row->indexOf(Executa); at >= 0) {
            row->insertWidget(at, EnvEmail);
            break;
        }
    }
}

std::vector<QWidget *> TRepForDet065::runControls() const
{
    std::vector<QWidget *> controls = TelaRelatorio::runControls();
    controls.push_back(EnvEmail);
    return controls;
}

bool TRepForDet065::regiaoEscolhida(const ReportRequest &request)
{
    if (request.filtros.CodRegFil != 0)
        return true;
    MostraMensagem(regionRequiredMessage());
    return false;
}

std::optional<report::PreparedReport> TRepForDet065::prepara(const ReportRequest &request)
{
    LastOrderChoice choice;
    choice.CodRegFil = request.filtros.CodRegFil;
    choice.CodRepFil = request.filtros.CodRepFil;
    choice.CodVenFil = request.filtros.CodVenFil;
    // The first lambda fills the rows and the second writes the region, manufacturer and sales
    // person labels into the layout's memos. An empty result makes both callers stop without
    // showing or sending anything.
    return preparaRelatorio(
        request, TCapPed, ClientsLastOrderReport::layout(), FilterMemos{false, false, false},
        [&](ReportRun &run) { ClientsLastOrderReport::build(dm(), choice, TCapPed, run.progress()); },
        [&](ReportForm &form) {
            form.setMemo(QStringLiteral("Situacao"), request.filtros.label(Filtro::Regiao));
            form.setMemo(QStringLiteral("Situacao2"), request.filtros.label(Filtro::Representada));
            form.setMemo(QStringLiteral("Situacao3"), request.filtros.label(Filtro::Vendedor));
        });
}

void TRepForDet065::Relatorio(const ReportRequest &request)
{
    if (!regiaoEscolhida(request))
        return;
    if (std::optional<report::PreparedReport> prepared = prepara(request))
        preview(std::move(*prepared), QStringLiteral("Por região/cidade/bairro - com último pedido"));
}

void TRepForDet065::EnvEmailClick()
{
    if (executando())
        return;
    const ReportRequest request = pedido();
    if (!regiaoEscolhida(request))
        return;
    // Optional so that it can be constructed inside the try and still live until envia. It is set
    // up before the report is built, so a ReportError here ends the click before any rows are
    // read.
    std::optional<SalesPersonMailing> mailing;
    try {
        mailing.emplace(dm());
    } catch (const report::ReportError &error) {
        showErrorDialog(error.message());
        return;
    }
    const std::optional<report::PreparedReport> prepared = prepara(request);
    if (!prepared)
        return;
    QString pdf;
    // The PDF is written inside a run of its own; when that run reports failure, pdf is not handed
    // to envia.
    if (!runReport(*this, [&](ReportRun &) { pdf = mailing->gravaPdf(*prepared); }))
        return;
    mailing->envia(pdf);
}

} // namespace repquib
