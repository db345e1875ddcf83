/*
 * Loads the class table through a shared query into a hash, after dropping the filter that earlier
 * use may have left.
 */
#include "reports/class_names.h"

#include "data/shared_query.h"

namespace repquib {

QHash<int, QString> readClassNames(SharedQuery &QCla)
{
    QCla.close();
    QCla.clearFilter();
    QCla.setSql(QStringLiteral("select * from CLASSE"));
    QCla.open();
    const int codigo = QCla.fieldIndex(QStringLiteral("CODIGO"));
    const int descricao = QCla.fieldIndex(QStringLiteral("DESCRICAO"));
    QHash<int, QString> names;
    names.reserve(QCla.recordCount());
    for (int row = 0; row < QCla.recordCount(); ++row) {
        const int code = QCla.value(row, codigo).toInt();
        // insert would overwrite an existing entry, so this test keeps the first description.
        if (!names.contains(code))
            names.insert(code, QCla.text(row, descricao));
    }
    return names;
}

} // namespace repquib
