#include "ui/template/kept_value.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace repquib {

namespace {

constexpr const char *kStored = "repquib_keptValue";
constexpr const char *kShown = "repquib_keptValueShown";

// What a field shows, in a form that tells whether it changed; nothing for a widget that keeps
// no value.
QVariant shownState(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    if (const auto *box = qobject_cast<const QComboBox *>(field))
        return box->currentIndex();
    if (const auto *button = qobject_cast<const QAbstractButton *>(field))
        return button->isChecked();
    if (const auto *group = qobject_cast<const QGroupBox *>(field)) {
        const QList<QRadioButton *> items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i)->isChecked())
                return static_cast<int>(i);
        }
        return -1;
    }
    return {};
}

} // namespace

void keepStoredValue(QWidget *field, const QVariant &stored)
{
    const QVariant shown = shownState(field);
    // Removed first: a property set again to a value that compares equal (a null text after an
    // empty one) would keep the value it had.
    field->setProperty(kStored, QVariant());
    field->setProperty(kShown, QVariant());
    if (!shown.isValid())
        return;
    field->setProperty(kStored, stored);
    field->setProperty(kShown, shown);
}

void forgetStoredValue(QWidget *field)
{
    field->setProperty(kStored, QVariant());
    field->setProperty(kShown, QVariant());
}

std::optional<QVariant> keptValue(const QWidget *field)
{
    const QVariant shownThen = field->property(kShown);
    if (!shownThen.isValid() || shownThen != shownState(field))
        return std::nullopt;
    return field->property(kStored); // invalid when it was none
}

QVariant storedValueOf(const QWidget *field, const QVariant &shown)
{
    return keptValue(field).value_or(shown);
}

} // namespace repquib
