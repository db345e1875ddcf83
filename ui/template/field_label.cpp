#include "ui/template/field_label.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <vector>

namespace repquib {

namespace {

// A label's text as the user reads it; empty for a label that shows no words.
QString shownText(const QLabel *label)
{
    QString text = label->text();
    if (label->buddy()) // "&Nome": the ampersand marks the shortcut letter
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The text of the label an item of a layout holds; empty for any other item.
QString shownText(const QLayoutItem *item)
{
    const auto *label = qobject_cast<const QLabel *>(item ? item->widget() : nullptr);
    return label ? shownText(label) : QString();
}

// One step of the way from a layout down to the field: the layout and the index of its item
// that holds the field (the field itself or a layout around it).
struct Step {
    QLayout *layout;
    int index;
};

bool findPath(QLayout *layout, const QWidget *field, std::vector<Step> &path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == field) {
            path.push_back({layout, i});
            return true;
        }
        if (QLayout *inner = item->layout()) {
            path.push_back({layout, i});
            if (findPath(inner, field, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

// The label for the item of a form row or of a grid cell.
QString labelInForm(QFormLayout *form, int index)
{
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    form->getItemPosition(index, &row, &role);
    if (row < 0 || role == QFormLayout::LabelRole)
        return {};
    return shownText(form->itemAt(row, QFormLayout::LabelRole));
}

QString labelInGrid(QGridLayout *grid, int index)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    for (int left = column - 1; left >= 0; --left) {
        if (const QString text = shownText(grid->itemAtPosition(row, left)); !text.isEmpty())
            return text;
    }
    return row > 0 ? shownText(grid->itemAtPosition(row - 1, column)) : QString();
}

// In a row or column of items, the label right before the item (spacing skipped); first says
// whether the item opens the layout, so that the label before the whole layout stands for it.
QString labelInBox(QBoxLayout *box, int index, bool &first)
{
    for (int before = index - 1; before >= 0; --before) {
        QLayoutItem *item = box->itemAt(before);
        if (item->spacerItem())
            continue;
        first = false;
        return shownText(item);
    }
    first = true;
    return {};
}

// A field placed by its coordinates: the label on its left in the same line, else the label
// right above it.
QString besideInPlace(const QWidget *control, const QString &otherwise)
{
    const QRect at = control->geometry();
    const QLabel *left = nullptr;
    const QLabel *above = nullptr;
    for (const QLabel *label : control->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QRect r = label->geometry();
        if (shownText(label).isEmpty())
            continue;
        if (r.right() < at.left() && r.center().y() >= at.top() && r.center().y() <= at.bottom()) {
            if (!left || r.right() > left->geometry().right())
                left = label;
        } else if (r.bottom() <= at.top() && r.left() < at.right() && r.right() > at.left()) {
            if (!above || r.bottom() > above->geometry().bottom())
                above = label;
        }
    }
    if (left)
        return shownText(left);
    if (above && at.top() - above->geometry().bottom() <= at.height())
        return shownText(above);
    return otherwise;
}

} // namespace

QString visibleFieldName(const QWidget *field)
{
    // The line edit of a combo box or a spin box stands in the layout as the box.
    const QWidget *control = field;
    if (QWidget *box = field->parentWidget();
        box && (qobject_cast<QComboBox *>(box) || qobject_cast<QAbstractSpinBox *>(box)))
        control = box;

    for (const QLabel *label : control->window()->findChildren<QLabel *>()) {
        if (label->buddy() == control && !shownText(label).isEmpty())
            return shownText(label);
    }

    // Outwards through the layouts that hold the field, and on through the plain panels that
    // it opens.
    while (control && !control->isWindow()) {
        QWidget *parent = control->parentWidget();
        std::vector<Step> path;
        if (!parent || !parent->layout() || !findPath(parent->layout(), control, path))
            return besideInPlace(control, field->objectName());
        bool first = false;
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            QString text;
            first = false;
            if (auto *form = qobject_cast<QFormLayout *>(step->layout))
                text = labelInForm(form, step->index);
            else if (auto *grid = qobject_cast<QGridLayout *>(step->layout))
                text = labelInGrid(grid, step->index);
            else if (auto *box = qobject_cast<QBoxLayout *>(step->layout))
                text = labelInBox(box, step->index, first);
            if (!text.isEmpty())
                return text;
            if (!first) // a label further out would stand for something else
                return field->objectName();
        }
        control = parent;
    }
    return field->objectName();
}

} // namespace repquib
