/*
 * Plays the user's part in saving a printout: presses the preview's tool bar buttons, types the
 * path into the file dialog, then reads the written file back as text for the caller to compare.
 */
#include "tests/road/papers.h"

#include "platform/report/report_preview.h"
#include "tests/pdf_text.h"
#include "tests/road/user.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace repquib::testing::road {

namespace {

// Finds a button by the exact text of its action. An unknown caption records a test failure and
// gives null, so the test's report names the missing caption.
QWidget *barButton(const QToolBar &bar, const QString &caption)
{
    for (QAction *action : bar.actions()) {
        if (action->text() == caption)
            return bar.widgetForAction(action);
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in the preview";
    return nullptr;
}

} // namespace

QString saveAsPdf(User &user, const std::function<void()> &open, const QString &path)
{
    user.inWindow<report::ReportPreviewWindow>(open, [&user, &path](report::ReportPreviewWindow &preview) {
        // The dialog is handled inside the preview's own handler, so the preview is still there
        // when its closing button is clicked.
        user.inWindow<QFileDialog>([&] { user.click(barButton(*preview.toolBar(), QStringLiteral("Salvar como PDF"))); },
                                   [&](QFileDialog &dialog) {
                                       user.typeOver(widget<QLineEdit>(dialog, "fileNameEdit"), path);
                                       user.press(Qt::Key_Return);
                                   });
        user.click(barButton(*preview.toolBar(), QStringLiteral("Fechar")));
    });
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // The expectation above does not stop the function, so the file is looked for again before it
    // is read.
    return QFile::exists(path) ? pdfText(path) : QString();
}

} // namespace repquib::testing::road
