#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace repquib {

// The ABC curve as a purchase aid, over three periods of order dates (A, B and C): the
// report (Executa2 "IMPRIMIR RELATÓRIO") and the workbook (SpeedButton2 "PARA O EXCEL"),
// which heads a column per manufacturer with its contacts. The product field narrows both
// to one product: typed (checked on leaving the field) or picked with the product lookup
// (F2 or its button).
class TRepForDet101 : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TRepForDet101(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TABC; // the last run's products

    QLineEdit *CodProFil = nullptr; // the product filter's code (empty: every product)
    QLabel *LDesPro = nullptr;      // its description
    QToolButton *F2Produto = nullptr; // "F2": the product lookup

    // The lookup; afterwards the field and label show the current product of QPro.
    void SpeedButton1Click();
    // Leaving the field: the product of the typed code, or no filter when none has it.
    void CodProFilExit();

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;
    // A run reads the product field once: the field and its lookup wait for it.
    std::vector<QWidget *> runControls() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CodProFilEnter();
};

} // namespace repquib
