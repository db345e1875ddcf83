#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

// The three local databases of an installation.
enum class Database { Main, MasterData, Local };

QString databaseFileName(Database db);

enum class ColumnType {
    Integer,
    Float,      // non-money floating point (percentages, quantities): DOUBLE PRECISION
    Money,      // money amount: NUMERIC(18,4)
    Decimal,    // fixed point with four places that is not money (stock quantities)
    Date,
    Timestamp,
    Varchar,
    TextBlob,   // BLOB SUB_TYPE TEXT
    BinaryBlob, // BLOB SUB_TYPE BINARY (pictures)
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Integer;
    int size = 0; // characters, Varchar only
    bool notNull = false;
};

// A reference to the key of another table of the same database: a row may only name a row
// that exists, and it goes when that row goes (on delete cascade).
struct ForeignKeyDef {
    QStringList columns;
    QString table;
    QStringList referenced;
};

struct TableDef {
    QString name;
    Database database = Database::Main;
    std::vector<ColumnDef> columns;
    QStringList primaryKey;
    std::vector<ForeignKeyDef> foreignKeys;

    const ColumnDef *column(const QString &columnName) const;
    QStringList columnNames() const;
};

// Every table of the three local databases, columns in table order.
const std::vector<TableDef> &schemaTables();
const TableDef &schemaTable(const QString &name);
std::vector<const TableDef *> schemaTables(Database db);

// Tables added after databases were first made in the field: an older database lacks
// them, and the start creates them (upgradeSchema).
const QStringList &tablesAddedLater();

// Text columns made wider after databases were first made in the field: an older
// database holds them narrower, and the start widens them (upgradeSchema).
struct ColumnRef {
    QString table;
    QString column;
};
const std::vector<ColumnRef> &columnsWidenedLater();

// "CREATE TABLE ..." for one table: one column definition per line, the key clause and the
// foreign keys last.
QStringList createTableStatement(const TableDef &table);
QString columnTypeSql(const ColumnDef &column);

// "insert into T values (:A, :B, ...)" binding one value per column in table order.
QString positionalInsertStatement(const TableDef &table);

// An index on the columns a list sorts or searches by. It changes no column and
// no insert: it only spares the engine a sort over the whole table.
struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool descending = false; // for the highest value of a key first ("last + 1" numbers)
};

// Every index of the three local databases.
const std::vector<IndexDef> &schemaIndexes();
// The indexes on the tables of one database.
std::vector<const IndexDef *> schemaIndexes(Database db);
QString createIndexStatement(const IndexDef &index);

} // namespace repquib
