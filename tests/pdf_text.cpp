/*
 * Runs the pdftotext and pdfinfo programs on a PDF and hands back what they print, as text or as a
 * page count, waiting for each at most kPatienceMs.
 */
#include "tests/pdf_text.h"
#include "tests/patience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace repquib::testing {

void keepPdfForLooking(const QString &path)
{
    const QString keep = qEnvironmentVariable("REPQUIB_KEEP_PDFS");
    if (!keep.isEmpty()) {
        // Counts over the whole process, so two PDFs of one file name read in the same test still
        // get copies of their own.
        static int kept = 0;
        const QString copy = QDir(keep).filePath(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                                 + QStringLiteral("_%1_").arg(++kept) + QFileInfo(path).fileName());
        // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
}

QString pdfTextAsCopied(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(kPatienceMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    keepPdfForLooking(path);
    return pdfTextAsCopied(path).normalized(QString::NormalizationForm_KC);
}

int pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(kPatienceMs);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    // Output without a "Pages:" line, empty output included, ends as -1.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace repquib::testing
