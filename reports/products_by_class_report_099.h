#pragma once

#include "reports/products_by_class_099.h"
#include "reports/report_rows.h"
#include "reports/report_window.h"

class QButtonGroup;
class QGroupBox;

namespace repquib {

// Products by class with their lots (Executa2 "IMPRIMIR RELATÓRIO"), narrowed by the radio
// group Ativado, the class and the collection. The run sets CodRepFil to 1 first.
class TRepForDet099 : public TelaRelatorio {
public:
    explicit TRepForDet099(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TRepresentatividade2; // the last run's products
    ReportRows TLote;                // and their lots

    QGroupBox *Ativado = nullptr; // "Filtrar por": "Ativados", "Desativados", "Todos"
    ProdutosAtivados ativados() const;
    void setAtivados(ProdutosAtivados ativados);

protected:
    void Relatorio(const ReportRequest &request) override;

private:
    QButtonGroup *m_ativado = nullptr;
};

} // namespace repquib
