#pragma once

#include "exchange/central_send.h"

namespace repquib {

// The orders folder of the cloud folder ("PEDIDOS"), which the cloud client carries to the
// central office. An archive is copied under a temporary name beside its final one, checked
// against the original and only then renamed, never over a file that is there: the central
// office finds the whole archive or none. What a failed copy leaves is removed.
class DropboxDestination : public PackageDestination {
public:
    explicit DropboxDestination(QString folder);

    bool holds(const QString &archiveName) override;
    void deliver(const QString &archivePath, const QString &archiveName) override;

    // The folder's path for the user: native separators, ending with one.
    QString shownFolder() const;

private:
    QString m_folder;
};

} // namespace repquib
