#pragma once

#include <QString>

namespace repquib::testing {

// pdftotext -layout of a PDF, NFKC-normalised (an ellipsis reads as three dots).
// REPQUIB_KEEP_PDFS=folder keeps a copy of every PDF read, named after the test and
// numbered, to look at the pages.
QString pdfText(const QString &path);
// pdftotext -layout of a PDF as a reader copies it from the page: no normalisation (and
// no copy kept).
QString pdfTextAsCopied(const QString &path);
// The copy pdfText keeps of a PDF when REPQUIB_KEEP_PDFS names a folder, for readers of their own.
void keepPdfForLooking(const QString &path);
// The page count pdfinfo gives; -1 when it gives none.
int pdfPages(const QString &path);

} // namespace repquib::testing
