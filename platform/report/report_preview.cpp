/*
 * Shows a finished report in a dialog where the user can page through it, zoom, print it or save
 * it. One routine, paintRequested(), draws the pages: the preview widget reaches it by signal when
 * it needs them, and print() calls it directly with the same printer. Saving goes past the printer
 * and hands the report itself to an export function. The constructor connects the signals and
 * builds the page label before it asks for the first preview, since the slots that run then rely
 * on both.
 */
#include "platform/report/report_preview.h"

#include "platform/error_dialog.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_text_export.h"

#include <QDir>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace repquib::report {

// The report is moved into the window, so its pages can be drawn again at any time without the
// caller keeping it alive.
ReportPreviewWindow::ReportPreviewWindow(PreparedReport report, const QString &title, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_title(title), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Visualização - %1").arg(title));
    setModal(true);
    // In full page mode the painter's origin is the corner of the paper, not that of the area
    // inside the margins.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(pageLayoutOf(m_report));
    m_printer->setDocName(title);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("Visualizacao"));
    // Connected before updatePreview() below, which emits paintRequested to get the first pages
    // drawn.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewWindow::updatePageLabel);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(QStringLiteral("Imprimir"), this, &ReportPreviewWindow::print);
    m_toolBar->addAction(QStringLiteral("Salvar como PDF"), this, &ReportPreviewWindow::saveAsPdf);
    m_toolBar->addAction(QStringLiteral("Salvar como texto (;)"), this, &ReportPreviewWindow::saveAsText);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Primeira"), this, &ReportPreviewWindow::firstPage);
    m_toolBar->addAction(QStringLiteral("Anterior"), this, &ReportPreviewWindow::previousPage);
    // updatePageLabel() uses the label unchecked and runs on previewChanged, so the label has to
    // exist before the preview is first updated.
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_toolBar->addWidget(m_pageLabel);
    m_toolBar->addAction(QStringLiteral("Próxima"), this, &ReportPreviewWindow::nextPage);
    m_toolBar->addAction(QStringLiteral("Última"), this, &ReportPreviewWindow::lastPage);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Aumentar"), this, &ReportPreviewWindow::zoomIn);
    m_toolBar->addAction(QStringLiteral("Diminuir"), this, &ReportPreviewWindow::zoomOut);
    m_toolBar->addAction(QStringLiteral("100 %"), this, &ReportPreviewWindow::actualSize);
    m_toolBar->addAction(QStringLiteral("Página inteira"), this, &ReportPreviewWindow::fitPage);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->updatePreview();
    actualSize();
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once laid out, the view starts at the top-left corner of the first page.
    QTimer::singleShot(0, this, &ReportPreviewWindow::firstPage);
}

void ReportPreviewWindow::paintRequested(QPrinter *printer)
{
    // The painter opens on the printer's first page, so a new page is started only before the
    // later ones: three pages take two newPage() calls. Its destructor ends the job when the
    // function returns.
    QPainter painter(printer);
    for (int i = 0; i < m_report.pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        paintPage(painter, m_report, i);
    }
}

int ReportPreviewWindow::currentPage() const
{
    return m_preview->currentPage();
}

void ReportPreviewWindow::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void ReportPreviewWindow::firstPage()
{
    m_preview->setCurrentPage(1);
    // The view keeps its centre as the zoom is set, and moves only when the page changes: page 1
    // already current would stay on its middle, a white part of it. Its top-left corner is the
    // view's first position.
    if (auto *view = m_preview->findChild<QGraphicsView *>()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
    updatePageLabel();
}

void ReportPreviewWindow::previousPage()
{
    // Pages count from 1: on the first one this is max(1, 0), and the view stays there.
    m_preview->setCurrentPage(std::max(1, m_preview->currentPage() - 1));
    updatePageLabel();
}

void ReportPreviewWindow::nextPage()
{
    // On page 5 of 5 this is min(5, 6), so the view stays on the last page.
    m_preview->setCurrentPage(std::min(m_preview->pageCount(), m_preview->currentPage() + 1));
    updatePageLabel();
}

void ReportPreviewWindow::lastPage()
{
    m_preview->setCurrentPage(m_preview->pageCount());
    updatePageLabel();
}

void ReportPreviewWindow::zoomIn()
{
    // zoomOut() uses the same factor, so one step undoes the other: 1.0 to 1.25 and back to 1.0.
    m_preview->zoomIn(1.25);
}

void ReportPreviewWindow::zoomOut()
{
    m_preview->zoomOut(1.25);
}

void ReportPreviewWindow::actualSize()
{
    // Leaves the fitting mode that fitPage() turns on, in which the widget picks the factor itself
    // when it is resized.
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
}

void ReportPreviewWindow::fitPage()
{
    m_preview->fitInView();
}

void ReportPreviewWindow::print()
{
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog works on this same printer and may have changed its settings, so full page is set
    // again before drawing.
    m_printer->setFullPage(true);
    paintRequested(m_printer.get());
}

// Common path of both exports, which differ in the function passed as save. The name offered is
// the title plus the extension in the home folder: "Vendas" and ".csv" give "Vendas.csv". A
// ReportError is shown and the window stays open; other exceptions pass through.
void ReportPreviewWindow::saveAs(const QString &caption, const QString &extension, const QString &filter,
                                 void (*save)(const PreparedReport &, const QString &))
{
    const QString path = QFileDialog::getSaveFileName(this, caption, QDir::home().filePath(m_title + extension), filter);
    // The path is empty when the user cancels the file dialog.
    if (path.isEmpty())
        return;
    try {
        save(m_report, path);
    } catch (const ReportError &error) {
        showErrorDialog(error.message());
    }
}

void ReportPreviewWindow::saveAsPdf()
{
    saveAs(QStringLiteral("Salvar como PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"), &savePdf);
}

void ReportPreviewWindow::saveAsText()
{
    saveAs(QStringLiteral("Salvar como texto (;)"), QStringLiteral(".csv"), QStringLiteral("Texto separado por ; (*.csv *.txt)"),
           &saveText);
}

void ReportPreviewWindow::showModal(PreparedReport report, const QString &title, QWidget *parent)
{
    // The window lives on the stack: exec() holds this function until the dialog closes, and the
    // report goes with it.
    ReportPreviewWindow window(std::move(report), title, parent);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

} // namespace repquib::report
