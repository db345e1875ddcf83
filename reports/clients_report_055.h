#pragma once

#include "reports/client_registry_055.h"
#include "reports/report_rows.h"
#include "reports/report_window.h"

class QButtonGroup;
class QGroupBox;
class QModelIndex;

namespace repquib {

// The client list of one situation, optionally of one segment and one sales person:
// Executa2 "IMPRIMIR" prints a card per client, ParaExc "PARA O EXCEL" writes their
// registration data with a column per segment. A click in the segment grid chooses the
// segment, "Cancela" undoes the choice.
class TRepForDet055 : public TelaRelatorio {
public:
    explicit TRepForDet055(TDMTab &dm, QWidget *parent = nullptr);

    QGroupBox *Sit = nullptr;          // "SELECIONE PARA A IMPRESSÃO"
    QButtonGroup *SitItens = nullptr;  // "TODOS" ... "EM POTENCIAL", ids 0 to 4
    QPushButton *Cancela = nullptr;    // SpeedButton1 "Cancela"

    ReportRows TClientes;   // the last print's cards
    ReportRows TPlanilha;   // the last workbook's rows

    int SitIndex() const;
    void setSitIndex(int index);

    void DBGrid1CellClick(const QModelIndex &index);
    void SpeedButton1Click();
    // The choices as the window shows them now.
    ClientRegistryChoice escolha() const;

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;

private:
    void buildSituations();
    void buildCancel();
};

} // namespace repquib
