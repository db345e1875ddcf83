#include "data/schema.h"

namespace repquib {

namespace {

IndexDef index(const char *table, const char *column)
{
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    return IndexDef{QStringLiteral("IX_%1_%2").arg(t, c), t, {c}};
}

// An index whose usual name would be longer than the engine allows.
IndexDef index(const char *name, const char *table, const char *column)
{
    return IndexDef{QString::fromLatin1(name), QString::fromLatin1(table), {QString::fromLatin1(column)}};
}

} // namespace

// The client list and the client lookup sort by each of their search columns;
// the product and sales-person lists by description and name. The loads are read by
// name, the lines and order lists of an order by its number, products by factory code. An
// invoice posting numbers its instalments after the manufacturer's highest one; a new client,
// a reserved order number, an order copied to the central office and a new stock exit take the
// number after the highest (the engine reads a highest value only from a descending index). A
// received order is looked up by the sender's number, the stock exits and the invoices of an
// order by its number. Those of the main database come first.
const std::vector<IndexDef> &schemaIndexes()
{
    static const std::vector<IndexDef> indexes = {
        index("CLIENTE", "NOME"),     index("CLIENTE", "NOMEFAN"), index("CLIENTE", "CIDADE"),
        index("CLIENTE", "TELEFONE"), index("CLIENTE", "CGC"),     index("CLIENTE", "EMAIL"),
        index("NOMECARGA", "DESCRICAONOMECARGA"), index("CARGA", "DESCRICAONOMECARGA"), index("CARGA", "PEDIDO"),
        index("IX_NOMECARGAPEDIDOS_NOME", "NOMECARGAPEDIDOS", "DESCRICAONOMECARGA"),
        index("NOMECARGAPEDIDOS", "PEDIDO"), index("CAPPED", "PEDIDOVENDEDOR"),
        IndexDef{QStringLiteral("IX_DEBCLI_ULTIMA_SEQ"), QStringLiteral("DEBCLI"),
                 {QStringLiteral("REPRESENTADA"), QStringLiteral("SEQ")}, true},
        IndexDef{QStringLiteral("IX_CLIENTE_ULTIMO_CODIGO"), QStringLiteral("CLIENTE"), {QStringLiteral("CODIGO")}, true},
        IndexDef{QStringLiteral("IX_CAPPED_ULTIMO_PEDIDO"), QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")}, true},
        index("MOVESTS", "PEDIDO"), index("NFPED", "PEDIDO"),
        IndexDef{QStringLiteral("IX_MOVESTS_ULTIMO_ID"), QStringLiteral("MOVESTS"), {QStringLiteral("ID")}, true},
        index("PRODUTO", "DESCRICAO"), index("VENDEDOR", "NOME"), index("PRODUTO", "COD_DA_FABRICA"),
        IndexDef{QStringLiteral("IX_CONTPED_ULTIMO_PEDIDO"), QStringLiteral("CONTPED"), {QStringLiteral("PEDIDO")}, true},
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
