#pragma once

#include <QHash>
#include <QString>

namespace repquib {

class SharedQuery;

// The product classes by code (CLASSE.CODIGO to DESCRICAO), read through QCla, which is
// left open on "select * from CLASSE" as the class lookups expect to find it. Where two
// rows share a code the first one read counts. Throws DbError.
QHash<int, QString> readClassNames(SharedQuery &QCla);

} // namespace repquib
