/*
 * Returns the ID held in COMPUTADOR, or makes and stores one when none is there.
 */
#include "exchange/sending_computer.h"

#include "data/fb_connection.h"
#include "data/statement.h"

#include <QUuid>

namespace repquib {

QString sendingComputer(FbConnection &local)
{
    FbTransaction transaction(local);
    const QString kept = Statement(local, QStringLiteral("select first 1 ID from COMPUTADOR")).scalar().toString().trimmed();
    if (!kept.isEmpty())
        return kept;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    Statement(local, QStringLiteral("insert into COMPUTADOR (ID) values (?)")).exec({made});
    // Committed before the return, so a caller never gets a new ID that the database failed to
    // keep.
    transaction.commit();
    return made;
}

} // namespace repquib
