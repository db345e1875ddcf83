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
// Deflated as the office programs write them, or stored (quicker, for long fuzz runs).
enum class ZipCompression { Deflate, Store };
QByteArray zipMembers(const std::vector<ZipMember> &members, ZipCompression compression = ZipCompression::Deflate);

} // namespace repquib::testing
