#include "ui/template/empty_mark.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace repquib {

namespace {

QString storedOf(const QWidget *field, const QString &shown, const QString &whenEmpty)
{
    if (const std::optional<QVariant> kept = keptValue(field))
        return kept->toString();
    return shown.isEmpty() ? whenEmpty : shown;
}

} // namespace

void showStoredText(QLineEdit *line, const QString &stored)
{
    line->setText(shownText(stored));
    keepStoredValue(line, stored);
}

void showStoredText(QPlainTextEdit *memo, const QString &stored)
{
    memo->setPlainText(shownText(stored));
    keepStoredValue(memo, stored);
}

QString storedTextOf(const QLineEdit *line, const QString &whenEmpty)
{
    return storedOf(line, line->text(), whenEmpty);
}

QString storedTextOf(const QPlainTextEdit *memo, const QString &whenEmpty)
{
    return storedOf(memo, memo->toPlainText(), whenEmpty);
}

} // namespace repquib
