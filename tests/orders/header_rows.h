#pragma once

#include "data/fb_connection.h"
#include "data/statement.h"

#include <QString>
#include <QVariantList>

namespace repquib::testing {

// Runs one statement with bound values on a test database.
inline void execute(FbConnection &connection, const QString &sql, const QVariantList &values = {})
{
    Statement(connection, sql).exec(values);
}

inline QVariant scalarOf(FbConnection &connection, const QString &sql, const QVariantList &values = {})
{
    return Statement(connection, sql).scalar(values);
}

} // namespace repquib::testing
