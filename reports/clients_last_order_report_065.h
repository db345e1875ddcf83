#pragma once

#include "reports/clients_last_order_065.h"
#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

class ReportForm;

// Clients by region with their last order per manufacturer: Executa "IMPRIMIR" shows the
// list in the preview, EnvEmail "Enviar por email para o vendedor" saves it as a PDF and
// opens the e-mail window addressed to the sales person the user picks. A region is
// required.
class TRepForDet065 : public TelaRelatorio {
public:
    explicit TRepForDet065(TDMTab &dm, QWidget *parent = nullptr);

    QPushButton *EnvEmail = nullptr;
    ReportRows TCapPed; // the last run's clients and order lines

    void EnvEmailClick();

protected:
    void Relatorio(const ReportRequest &request) override;
    std::vector<QWidget *> runControls() const override;

private:
    // False (the notice shown) without a region.
    bool regiaoEscolhida(const ReportRequest &request);
    std::optional<report::PreparedReport> prepara(const ReportRequest &request);
};

// The notice of a run without a region.
QString regionRequiredMessage();

} // namespace repquib
