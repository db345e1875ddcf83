#pragma once

#include <QString>

#include <functional>

namespace repquib::testing::road {

class User;

// A printout saved as PDF the way a user saves one: `open` shows its preview, "Salvar como
// PDF" in the preview's bar, the path typed into the dialog, then "Fechar". Returns the PDF's
// text (pdftotext), empty when none was written.
QString saveAsPdf(User &user, const std::function<void()> &open, const QString &path);

} // namespace repquib::testing::road
