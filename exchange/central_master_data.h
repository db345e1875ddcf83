#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace repquib {

class FbConnection;

// The central office's master data (its manufacturers' switches, its products and their stock):
// the database "DALMORQUIBTRANS_FB.FDB" in the folder of its order database, on the same server
// under the same account. A central database of order tables only has none beside it.
class CentralMasterData {
public:
    explicit CentralMasterData(const FbConnection &central);
    ~CentralMasterData();
    CentralMasterData(const CentralMasterData &) = delete;
    CentralMasterData &operator=(const CentralMasterData &) = delete;

    // The master-data database beside the central one, connected on the first call; null when
    // there is none (the engine answers that no file is there, or the central path names no
    // folder). Throws DbError when it is there and cannot be opened.
    FbConnection *connection();

    // Where the master-data database lies beside a central database, written as the server
    // writes its paths (the central path's folder separator kept); none for a path without a
    // folder (an alias of the server's).
    static std::optional<QString> pathBeside(const QString &centralDatabase);

private:
    const FbConnection &m_central;
    std::unique_ptr<FbConnection> m_connection;
    bool m_known = false; // whether there is one, or none, is known
};

} // namespace repquib
