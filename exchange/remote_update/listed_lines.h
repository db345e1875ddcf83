#pragma once

#include <QString>
#include <QStringList>

namespace repquib {

// A notice of a heading and the lines it lists, the first twenty of them and how many more.
QString listedLinesMessage(const QString &heading, const QStringList &lines);

} // namespace repquib
