#pragma once

#include "reports/client_debits_081.h"
#include "reports/report_rows.h"
#include "reports/report_window.h"

class QButtonGroup;
class QGroupBox;

namespace repquib {

// Client debits: the report (Executa "IMPRIMIR") of the client instalments due in the
// period, all, open or paid as the radio group SitCom "Tipo de título" says, grouped by
// client.
class TRepForDet081 : public TelaRelatorio {
public:
    explicit TRepForDet081(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TDebCli; // the last run's instalments

    QGroupBox *SitCom = nullptr;
    TituloSituacao situacao() const;
    void setSituacao(TituloSituacao situacao);

protected:
    void Relatorio(const ReportRequest &request) override;

private:
    QButtonGroup *m_sitCom = nullptr;
};

} // namespace repquib
