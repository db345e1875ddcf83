/*
 * Maps names to windows in one shared table of QPointer, so a destroyed window reads back as null,
 * just like an unknown name.
 */
#include "ui/template/window_references.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace repquib {

namespace {

QHash<QString, QPointer<QWidget>> &references()
{
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}

} // namespace

void setWindowReference(const QString &name, QWidget *window)
{
    references().insert(name, window);
}

QWidget *windowReference(const QString &name)
{
    return references().value(name).data();
}

} // namespace repquib
