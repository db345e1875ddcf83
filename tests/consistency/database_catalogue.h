#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {
class FbConnection;
}

namespace repquib::testing {

// What a database's own catalogue says of one of its tables: its columns in order, which of
// them hold text (CHAR, VARCHAR and text blobs) and the columns of its primary key.
struct CatalogueTable {
    QString name;
    QStringList columns;
    QStringList textColumns;
    QStringList key;

    bool has(const QString &column) const { return columns.contains(column, Qt::CaseInsensitive); }
};

// The tables of one database (views and the engine's own left out), by name, read with two
// statements however many tables it holds. Throws DbError.
struct DatabaseCatalogue {
    std::vector<CatalogueTable> tables;

    const CatalogueTable *table(const QString &name) const;
};

DatabaseCatalogue readCatalogue(FbConnection &connection);

} // namespace repquib::testing
