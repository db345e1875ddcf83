#include "data/schema.h"

namespace repquib {

namespace {

IndexDef index(const char *table, const char *column)
{
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    return IndexDef{QStringLiteral("IX_%1_%2").arg(t, c), t, {c}};
}

} // namespace

// The client list and the client lookup sort by each of their search columns;
// the product and sales-person lists by description and name. An invoice posting
// numbers its instalments after the manufacturer's highest one.
const std::vector<IndexDef> &schemaIndexes()
{
    static const std::vector<IndexDef> indexes = {
        index("CLIENTE", "NOME"),     index("CLIENTE", "NOMEFAN"), index("CLIENTE", "CIDADE"),
        index("CLIENTE", "TELEFONE"), index("CLIENTE", "CGC"),     index("CLIENTE", "EMAIL"),
        IndexDef{QStringLiteral("IX_DEBCLI_ULTIMA_SEQ"), QStringLiteral("DEBCLI"),
                 {QStringLiteral("REPRESENTADA"), QStringLiteral("SEQ")}, true},
        index("PRODUTO", "DESCRICAO"), index("VENDEDOR", "NOME"),
    };
    return indexes;
}

std::vector<const IndexDef *> schemaIndexes(Database db)
{
    std::vector<const IndexDef *> result;
    for (const IndexDef &i : schemaIndexes()) {
        if (schemaTable(i.table).database == db)
            result.push_back(&i);
    }
    return result;
}

QString createIndexStatement(const IndexDef &index)
{
    return QStringLiteral("create %1index %2 on %3 (%4)")
        .arg(index.descending ? QStringLiteral("descending ") : QString(), index.name, index.table,
             index.columns.join(QStringLiteral(", ")));
}

} // namespace repquib
