#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace repquib::testing {

// The members of a ZIP container (a workbook .xlsx), in their order.
struct ZipMember {
    QString name;
    QByteArray content;
};

std::vector<ZipMember> unzipMembers(const QByteArray &zip);
QByteArray zipMembers(const std::vector<ZipMember> &members);

} // namespace repquib::testing
