/*
 * Turns server rows into rows of the local tables, led by the local schema rather than by what the
 * server sends. A map function names the table and lists its exceptions; ColumnMap::row() then
 * goes through the table's columns, choosing for each a fixed value, a guarded optional one or a
 * plain conversion. The map's finish step runs last and may overwrite what was read. A
 * ServerValueError outside the optional columns reaches the caller, so no half-filled row is
 * returned.
 */
#include "exchange/server_link/pulled_rows.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "exchange/server_link/server_data.h"
#include "registrations/password_hash.h"

#include <stdexcept>

namespace repquib {

namespace {

QVariant serverValue(const ServerRow &row, const ColumnDef &column)
{
    // A column the server's row leaves empty stays empty here, whatever its kind: the windows
    // leave many of them so (a client's carrier or group, a manufacturer's share at invoicing).
    if (row.isNull(column.name))
        return {};
    switch (column.type) {
    case ColumnType::Integer:
        return row.integer(column.name);
    case ColumnType::Float:
        return row.number(column.name);
    case ColumnType::Money:
    case ColumnType::Decimal:
        return row.money(column.name);
    case ColumnType::Date:
    case ColumnType::Timestamp:
        return row.date(column.name);
    case ColumnType::Varchar:
    case ColumnType::TextBlob:
        return row.text(column.name);
    case ColumnType::BinaryBlob: {
        const QByteArray bytes = row.bytes(column.name);
        // A blob of zero bytes becomes null, the same as one the server left empty.
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    return {};
}

// The map keeps only a pointer to the table definition, so the definition has to outlive the map
// and its copies.
ColumnMap mapOf(const char *table)
{
    ColumnMap map;
    map.table = &schemaTable(QString::fromLatin1(table));
    return map;
}

} // namespace

QStringList ColumnMap::fields() const
{
    QStringList names;
    for (const ColumnDef &column : table->columns) {
        // Optional columns are left out, so a reply without them still counts as complete; row()
        // asks for each with has(). Keys of fixed are matched with regard to case, unlike the two
        // lists, and must be spelled as the schema spells them.
        if (!fixed.contains(column.name) && !optional.contains(column.name, Qt::CaseInsensitive))
            names << column.name;
    }
    return names;
}

bool ColumnMap::blankWhereRequired(const ServerRow &source, const ColumnDef &column) const
{
    // A text of nothing but blanks is no name, no product: missing where the row needs one.
    const bool text = column.type == ColumnType::Varchar || column.type == ColumnType::TextBlob;
    // Only columns listed in required are tested for blanks. A client whose NOME is three spaces
    // is refused, while blanks in a text that is merely not null pass.
    return text && required.contains(column.name, Qt::CaseInsensitive) && source.text(column.name).trimmed().isEmpty();
}

bool ColumnMap::needsValue(const ColumnDef &column) const
{
    return column.notNull || table->primaryKey.contains(column.name, Qt::CaseInsensitive)
        || required.contains(column.name, Qt::CaseInsensitive);
}

QVariantMap ColumnMap::row(const ServerRow &source) const
{
    QVariantMap values;
    for (const ColumnDef &column : table->columns) {
        // A fixed value wins even when the server sends the column; the field sent is not read.
        if (fixed.contains(column.name)) {
            values.insert(column.name, fixed.value(column.name));
        } else if (optional.contains(column.name, Qt::CaseInsensitive)) {
            // Declared outside the try so that a failed conversion still inserts the column, as
            // null, and the row keeps an entry for each column of the table.
            QVariant value;
            if (source.has(column.name)) {
                try {
                    value = serverValue(source, column);
                } catch (const ServerValueError &) {
                    // an optional value that does not convert stays empty
                }
            }
            values.insert(column.name, value);
        } else {
            // Checked before converting, because serverValue() would quietly return null for an
            // empty field and the gap would go unnoticed.
            if (needsValue(column) && (source.isNull(column.name) || blankWhereRequired(source, column)))
                throw ServerValueError(QStringLiteral("Falta o valor do campo %1 recebido do servidor.").arg(column.name));
            values.insert(column.name, serverValue(source, column));
        }
    }
    // Values set by finish are not checked again by needsValue(), so it must not clear a column
    // the table requires.
    if (finish)
        finish(values, source);
    return values;
}

QVariant storedPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    // Hashing a hash again would leave a value the original password no longer matches.
    if (isRemotePasswordHash(password))
        return password;
    try {
        return hashRemotePassword(password);
    } catch (const std::runtime_error &error) {
        // Rethrown as the error row() already uses, so a password that cannot be hashed refuses
        // its row like any other unusable value.
        throw ServerValueError(QString::fromLocal8Bit(error.what()));
    }
}

ColumnMap linhaMap()
{
    return mapOf("LINHA");
}

ColumnMap classeMap()
{
    ColumnMap map = mapOf("CLASSE");
    map.optional = {QStringLiteral("OBS")};
    return map;
}

ColumnMap represMap()
{
    ColumnMap map = mapOf("REPRES");
    map.optional = {QStringLiteral("OBSERVACAO"), QStringLiteral("FIGURA"), QStringLiteral("PRIORIDADE"),
                    QStringLiteral("OBSERVACAOORC")};
    return map;
}

ColumnMap vendedorMap()
{
    ColumnMap map = mapOf("VENDEDOR");
    map.fixed = {{QStringLiteral("PERMITEENVIO"), 0}};
    map.optional = {QStringLiteral("COMPLEMENTO")};
    map.finish = [](QVariantMap &row, const ServerRow &source) {
        // Asks the source, not the row: a COMPLEMENTO that was sent but did not convert stays null
        // instead of becoming "..".
        if (!source.has(QStringLiteral("COMPLEMENTO")) || source.isNull(QStringLiteral("COMPLEMENTO")))
            row.insert(QStringLiteral("COMPLEMENTO"), QStringLiteral(".."));
        // Replaces the text row() has just read, so the password as received does not stay in the
        // finished row. A null SENHA reads as an empty text and goes back to null.
        row.insert(QStringLiteral("SENHA"), storedPassword(row.value(QStringLiteral("SENHA")).toString()));
    };
    return map;
}

ColumnMap produtoMap()
{
    return mapOf("PRODUTO");
}

ColumnMap clienteMap()
{
    ColumnMap map = mapOf("CLIENTE");
    map.fixed = {{QStringLiteral("SELECIONADO"), 0}, {QStringLiteral("TIPPED"), 0}};
    map.required = {QStringLiteral("NOME")};
    return map;
}

ColumnMap capPedMap()
{
    ColumnMap map = mapOf("CAPPED");
    map.optional = {QStringLiteral("OBSERVACAO"), QStringLiteral("PROGRAMADO"), QStringLiteral("DATAPROGRAMACAO")};
    map.required = {QStringLiteral("CODIGOCLIENTE"), QStringLiteral("CODIGOFORNECEDOR"), QStringLiteral("DATAPEDIDO"),
                    QStringLiteral("VALORPEDIDO"), QStringLiteral("QTDTOTAL")};
    map.finish = [](QVariantMap &row, const ServerRow &) {
        // Each order carries its own remark, empty when the server sends none.
        if (row.value(QStringLiteral("OBSERVACAO")).isNull())
            row.insert(QStringLiteral("OBSERVACAO"), QString());
        // Tests the finished value, so a PROGRAMADO that is absent, empty or does not convert
        // becomes 0 in each case. DATAPROGRAMACAO has no such fallback and stays null.
        if (row.value(QStringLiteral("PROGRAMADO")).isNull())
            row.insert(QStringLiteral("PROGRAMADO"), 0);
    };
    return map;
}

ColumnMap impPedMap()
{
    ColumnMap map = mapOf("IMPPED");
    map.required = {QStringLiteral("PRODUTO"), QStringLiteral("QTDTOTAL"), QStringLiteral("PRECOUNITARIO"),
                    QStringLiteral("PRECOTOTAL")};
    return map;
}

ColumnMap perMulMap()
{
    return mapOf("PERMUL");
}

// With no optional columns, fields() names the whole table, and one value that does not convert
// refuses the row.
ColumnMap perMulFinMap()
{
    return mapOf("PERMULFIN");
}

} // namespace repquib
