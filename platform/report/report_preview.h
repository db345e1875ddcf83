#pragma once

#include "platform/report/prepared_report.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace repquib::report {

// The preview of a prepared report: a modal, maximised window that opens at 100 %,
// with printing, saving as PDF or as text separated by ";", page navigation and zoom.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    ReportPreviewWindow(PreparedReport report, const QString &title, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QToolBar *toolBar() const { return m_toolBar; }
    const PreparedReport &report() const { return m_report; }
    int currentPage() const;

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void actualSize();
    void fitPage();
    void print();
    // Ask for a file name and write the report there.
    void saveAsPdf();
    void saveAsText();

    // Shows the window modally, maximised, and returns when the user closes it.
    static void showModal(PreparedReport report, const QString &title, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintRequested(QPrinter *printer);
    void saveAs(const QString &caption, const QString &extension, const QString &filter,
                void (*save)(const PreparedReport &, const QString &));
    void updatePageLabel();

    PreparedReport m_report;
    QString m_title;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_pageLabel = nullptr;
};

} // namespace repquib::report
