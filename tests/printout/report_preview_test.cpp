// The preview window over a prepared report of three pages.
#include "platform/report/report_definition.h"
#include "platform/report/report_preview.h"

#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QAction>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

// Builds small prepared reports by hand, with one text item to a page, and drives the preview
// window over them. The first test checks page count, paging, zoom and toolbar captions without
// waiting for the screen. The second needs an exposed window, since it reads scroll bar ranges and
// positions.
TEST(ReportPreview, OpensAtFullSizeAndPagesThrough)
{
    // The items are given the address of this object, so static storage keeps it alive longer than
    // the report and the window that use it.
    static report::ReportObject text;
    text.name = QStringLiteral("T");
    report::PreparedReport prepared;
    for (int i = 0; i < 3; ++i) {
        report::PreparedPage page;
        page.items.push_back({&text, QRectF(10, 10, 80, 6), QStringLiteral("Pagina %1").arg(report::PageMarker), {}});
        prepared.pages.push_back(page);
    }
    report::ReportPreviewWindow window(prepared, QStringLiteral("Pedido 1234"));
    window.show();
    EXPECT_EQ(window.previewWidget()->pageCount(), 3);
    EXPECT_DOUBLE_EQ(window.previewWidget()->zoomFactor(), 1.0);
    EXPECT_EQ(window.currentPage(), 1);
    window.nextPage();
    EXPECT_EQ(window.currentPage(), 2);
    window.lastPage();
    EXPECT_EQ(window.currentPage(), 3);
    // Paging stops at the last page: 3 stays 3, without going on to 4 or round to 1.
    window.nextPage();
    EXPECT_EQ(window.currentPage(), 3);
    window.firstPage();
    EXPECT_EQ(window.currentPage(), 1);
    window.zoomIn();
    EXPECT_GT(window.previewWidget()->zoomFactor(), 1.0);
    window.actualSize();
    EXPECT_DOUBLE_EQ(window.previewWidget()->zoomFactor(), 1.0);
    QStringList captions;
    for (QAction *action : window.toolBar()->actions())
        captions << action->text();
    for (const char *caption : {"Imprimir", "Salvar como PDF", "Salvar como texto (;)", "Primeira", "Anterior", "Próxima", "Última", "100 %"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    window.close();
}

// A page larger than the view at full size: the window opens on the page's top-left corner, and
// "Primeira" goes back there from anywhere.
TEST(ReportPreview, OpensAndGoesBackToTheTopLeftOfPageOne)
{
    static report::ReportObject text;
    text.name = QStringLiteral("T");
    report::PreparedReport prepared;
    for (int i = 0; i < 2; ++i) {
        report::PreparedPage page;
        page.items.push_back({&text, QRectF(10, 10, 80, 6), QStringLiteral("Pagina %1").arg(i + 1), {}});
        prepared.pages.push_back(page);
    }
    report::ReportPreviewWindow window(prepared, QStringLiteral("Relatório"));
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *view = window.previewWidget()->findChild<QGraphicsView *>();
    ASSERT_NE(view, nullptr);
    QScrollBar *across = view->horizontalScrollBar();
    QScrollBar *down = view->verticalScrollBar();
    // The scroll range may be set only after the window is exposed, so the test waits for it;
    // without a range the corner check would pass for nothing.
    ASSERT_TRUE(QTest::qWaitFor([down] { return down->maximum() > down->minimum(); })) << "the page fits: nothing to test";
    ASSERT_GT(across->maximum(), across->minimum());
    const auto atTopLeft = [across, down] { return across->value() == across->minimum() && down->value() == down->minimum(); };
    EXPECT_TRUE(QTest::qWaitFor(atTopLeft)) << across->value() << ", " << down->value();
    EXPECT_EQ(window.currentPage(), 1);

    // Both bars leave the corner first, so the check after "Primeira" can pass only if the action
    // scrolls back.
    across->setValue(across->maximum() / 2);
    down->setValue(down->maximum() / 3);
    for (QAction *action : window.toolBar()->actions()) {
        if (action->text() == QLatin1String("Primeira"))
            action->trigger();
    }
    // Checked without waiting: the action has to move both bars before it returns.
    EXPECT_TRUE(atTopLeft());
    EXPECT_EQ(window.currentPage(), 1);
}

} // namespace

} // namespace repquib::testing
