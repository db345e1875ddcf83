#include "ui/template/empty_mark.h"

#include <QLineEdit>
#include <QVariant>

namespace repquib {

namespace {

constexpr const char *kStored = "repquib_storedText";
constexpr const char *kShown = "repquib_storedTextShown";

} // namespace

void showStoredText(QLineEdit *line, const QString &stored)
{
    line->setText(shownText(stored));
    // Removed first: a property set again to a value that compares equal (a null text after an
    // empty one) would keep the value it had.
    line->setProperty(kStored, QVariant());
    line->setProperty(kStored, stored);
    line->setProperty(kShown, line->text());
}

QString storedTextOf(const QLineEdit *line, const QString &whenEmpty)
{
    const QString shown = line->text();
    const QVariant filledWith = line->property(kShown);
    if (filledWith.isValid() && filledWith.toString() == shown)
        return line->property(kStored).toString();
    return shown.isEmpty() ? whenEmpty : shown;
}

} // namespace repquib
