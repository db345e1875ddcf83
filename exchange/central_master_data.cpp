/*
 * Finds and opens the master-data database lying in the same folder as the central order database.
 * The answer, a connection or none, is worked out once and remembered.
 */
#include "exchange/central_master_data.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/schema.h"

#include <algorithm>

namespace repquib {

CentralMasterData::CentralMasterData(const FbConnection &central) : m_central(central) {}

CentralMasterData::~CentralMasterData() = default;

std::optional<QString> CentralMasterData::pathBeside(const QString &centralDatabase)
{
    const QString path = centralDatabase.trimmed();
    // Either kind of separator ends the folder: "C:\dados\X.FDB" gives "C:\dados\" followed by the
    // master-data file name.
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0)
        return std::nullopt;
    return path.left(separator + 1) + databaseFileName(Database::MasterData);
}

FbConnection *CentralMasterData::connection()
{
    if (m_known)
        return m_connection.get();
    const std::optional<QString> path = pathBeside(m_central.database());
    if (path) {
        std::unique_ptr<FbConnection> master = m_central.another();
        master->setDatabase(*path);
        try {
            master->open();
            m_connection = std::move(master);
        } catch (const DbError &) {
            // One that is there and cannot be opened now is not taken for none.
            if (!master->databaseMissing())
                throw;
        }
    }
    // Reached only with a definite answer. When the open throws, this stays false and the next
    // call tries again.
    m_known = true;
    return m_connection.get();
}

} // namespace repquib
