/*
 * Adds a product filter to the report window and starts its two outputs. Entering the field
 * empties the filter, leaving it checks the typed code through findProduct, and the lookup fills
 * field and label from the shared QPro. The printed report and the workbook each copy the field's
 * text, have AbcCurveReport::build refill the same TABC and pass on the period lines.
 */
#include "reports/abc_curve_report_101.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "reports/abc_curve_101.h"
#include "reports/report_form.h"
#include "reports/report_run.h"
#include "ui/template/column_edit.h"
#include "ui/template/period_panel.h"
#include "ui/template/window_catalog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

namespace {

constexpr int kProductLookup = 33;

void paintProductField(QLineEdit *edit, const char *colour)
{
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(QLatin1String(colour)));
}

} // namespace

// TABC gets its fields here, before any run, as build relies on them being there.
TRepForDet101::TRepForDet101(TDMTab &dm, QWidget *parent) : TelaRelatorio(dm, 101, parent), TABC(AbcCurveReport::dataSet())
{
    auto *box = new QWidget(Tela1);
    box->setObjectName(QStringLiteral("FiltroProduto"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    auto *caption = new QLabel(QStringLiteral("Seleciona o produto para análise"), box);
    column->addWidget(caption);
    auto *row = new QHBoxLayout;
    CodProFil = new QLineEdit(box);
    CodProFil->setObjectName(QStringLiteral("CodProFil"));
    limitToColumn(CodProFil, QStringLiteral("PRODUTO"), QStringLiteral("COD_DA_FABRICA"));
    CodProFil->setMinimumWidth(220);
    paintProductField(CodProFil, "#F3F3F3");
    // The field's focus and key events reach eventFilter only through this call.
    CodProFil->installEventFilter(this);
    F2Produto = new QToolButton(box);
    F2Produto->setObjectName(QStringLiteral("SpeedButton1"));
    F2Produto->setText(QStringLiteral("F2"));
    // Without this, a click would take the focus from the field and run the check of CodProFilExit
    // before the lookup opens.
    F2Produto->setFocusPolicy(Qt::NoFocus);
    connect(F2Produto, &QToolButton::clicked, this, &TRepForDet101::SpeedButton1Click);
    LDesPro = new QLabel(box);
    LDesPro->setObjectName(QStringLiteral("LDesPro"));
    row->addWidget(CodProFil);
    row->addWidget(F2Produto);
    row->addWidget(LDesPro, 1);
    column->addLayout(row);
    addOwnControls(box);
}

void TRepForDet101::SpeedButton1Click()
{
    openWindow(kProductLookup);
    // The choice comes back through the cursor of the shared QPro, so it is read right after
    // openWindow returns.
    const SharedQuery &QPro = dm().QPro;
    try {
        CodProFil->setText(QPro.asString(QStringLiteral("COD_DA_FABRICA")));
        LDesPro->setText(QPro.asString(QStringLiteral("DESCRICAO")));
    } catch (const DbError &) {
        // No product under the lookup's cursor: no filter.
        CodProFil->clear();
        LDesPro->clear();
    }
}

// Every entry starts from an empty filter, so even passing through the field drops the product
// chosen before.
void TRepForDet101::CodProFilEnter()
{
    paintProductField(CodProFil, "#FFFF8C");
    CodProFil->clear();
    LDesPro->clear();
}

void TRepForDet101::CodProFilExit()
{
    paintProductField(CodProFil, "#F3F3F3");
    const QString code = CodProFil->text();
    // An empty field means every product, so there is nothing to look up.
    if (code.isEmpty())
        return;
    std::optional<std::pair<QString, QString>> product;
    try {
        product = AbcCurveReport::findProduct(dm(), code);
    } catch (const DbError &error) {
        // After the message the product is still unset, so the lines below clear the filter just
        // as for an unknown code.
        showErrorDialog(error.message());
    }
    CodProFil->setText(product ? product->first : QString());
    LDesPro->setText(product ? product->second : QString());
}

// Focus events are acted on and still handed to the base class, so the field gets its normal
// handling; the keys dealt with here return true and go no further.
bool TRepForDet101::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodProFil) {
        switch (event->type()) {
        case QEvent::FocusIn:
            CodProFilEnter();
            break;
        case QEvent::FocusOut:
            CodProFilExit();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F2) {
                SpeedButton1Click();
                return true;
            }
            // Escape goes back to field 6 of the period panel. Without a panel or that field the
            // focus stays, but the key is still consumed.
            if (key == Qt::Key_Escape) {
                if (QLineEdit *end = Periodo ? Periodo->campo(6) : nullptr)
                    end->setFocus();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TelaRelatorio::eventFilter(watched, event);
}

std::vector<QWidget *> TRepForDet101::runControls() const
{
    std::vector<QWidget *> controls = TelaRelatorio::runControls();
    controls.push_back(CodProFil);
    controls.push_back(F2Produto);
    return controls;
}

// The callbacks hold request and product by reference, so imprimeRelatorio has to finish with them
// before it returns.
void TRepForDet101::Relatorio(const ReportRequest &request)
{
    const QString product = CodProFil->text();
    imprimeRelatorio(
        request, TABC, AbcCurveReport::layout(), QStringLiteral("Curva ABC - auxiliar de compras"), {},
        [&](ReportRun &run) { AbcCurveReport::build(dm(), request, product, TABC, run.progress()); },
        [&](ReportForm &form) {
            // These names must match the memos of the layout; entry 0 receives the line of period
            // A.
            const char *const memos[] = {"CurvaA", "CurvaB", "CurvaC"};
            for (int period = 0; period < 3; ++period)
                form.setMemo(QLatin1String(memos[period]), AbcCurveReport::periodLine(request, period));
        });
}

// The headings are read during the run, after build, and the sheet callback takes the list by
// reference. It must therefore be called after the run, or the sheet would get no manufacturers.
void TRepForDet101::Planilha(const ReportRequest &request)
{
    const QString product = CodProFil->text();
    QStringList manufacturers;
    exportaPlanilha(
        TABC, [&] { return AbcCurveReport::sheet(request, manufacturers); }, true,
        [&](ReportRun &run) {
            AbcCurveReport::build(dm(), request, product, TABC, run.progress());
            manufacturers = AbcCurveReport::manufacturerHeadings(dm());
        });
}

} // namespace repquib
