#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// A registry list window (056, 057, 058): "IMPRIMIR" prints every row of its table as a card.
class TelaListaCadastro : public TelaRelatorio {
public:
    TelaListaCadastro(TDMTab &dm, int number, QWidget *parent = nullptr);

    ReportRows TLista; // the last run's rows

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
