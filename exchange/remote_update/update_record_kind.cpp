#include "exchange/remote_update/update_record_kind.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/remote_update/update_line.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace repquib {

namespace {

// The written form of a value that is not null; nothing when it does not fit its kind.
std::optional<QByteArray> writtenValue(UpdateValueKind kind, const QVariant &value)
{
    switch (kind) {
    case UpdateValueKind::Text:
        return updateFieldText(SharedQuery::textOf(value));
    case UpdateValueKind::Integer: {
        // A text column written as a number (PEDIDOREP) travels only when it is a whole number
        // that every reader takes.
        bool ok = false;
        const qlonglong number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                                      : value.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return updateIntegerText(number);
    }
    case UpdateValueKind::Decimal: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok && std::isfinite(number) ? std::optional<QByteArray>(updateDecimalText(number)) : std::nullopt;
    }
    case UpdateValueKind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? std::optional<QByteArray>(updateDateText(date)) : std::nullopt;
    }
    }
    return std::nullopt;
}

std::optional<QVariant> readValue(UpdateValueKind kind, QByteArrayView field)
{
    switch (kind) {
    case UpdateValueKind::Text:
        return QVariant(readUpdateText(field));
    case UpdateValueKind::Integer:
        if (const std::optional<int> number = readUpdateInteger(field))
            return QVariant(*number);
        break;
    case UpdateValueKind::Decimal:
        if (const std::optional<double> number = readUpdateDecimal(field))
            return QVariant(*number);
        break;
    case UpdateValueKind::Date:
        if (const std::optional<QDate> date = readUpdateDate(field))
            return QVariant(*date);
        break;
    }
    return std::nullopt;
}

QString kindName(UpdateValueKind kind)
{
    switch (kind) {
    case UpdateValueKind::Integer: return QStringLiteral("um número inteiro");
    case UpdateValueKind::Decimal: return QStringLiteral("um valor com vírgula decimal");
    case UpdateValueKind::Date: return QStringLiteral("uma data dd/mm/aaaa");
    case UpdateValueKind::Text: break;
    }
    return QStringLiteral("um texto");
}

} // namespace

std::optional<QByteArray> writeUpdateRecord(const UpdateRecordKind &kind, const UpdateRowReader &valueOf)
{
    UpdateRecordBuilder record(kind.code);
    for (const UpdateColumn &column : kind.columns) {
        const QVariant value = valueOf(QString::fromLatin1(column.column));
        if (value.isNull()) {
            if (!column.whenNull)
                return std::nullopt;
            record.addField(column.whenNull);
            continue;
        }
        const std::optional<QByteArray> written = writtenValue(column.kind, value);
        if (!written && !column.whenNull)
            return std::nullopt;
        record.addField(written ? *written : QByteArray(column.whenNull));
    }
    return record.line();
}

UpdateRecordReading readUpdateRecordValues(const UpdateRecordKind &kind, QByteArrayView line)
{
    UpdateRecordReading reading;
    const auto fail = [&reading](int field, const QString &why) {
        reading.failedField = field;
        reading.why = why;
        reading.values.clear();
        return reading;
    };
    if (line.first(std::min<qsizetype>(3, line.size())) != QByteArrayView(kind.code))
        return fail(0, QStringLiteral("não é um registro %1").arg(QString::fromLatin1(kind.code)));
    UpdateFields fields;
    if (!splitUpdateFields(line, fields))
        return fail(0, QStringLiteral("falta o separador depois do código do registro"));
    const auto expected = static_cast<qsizetype>(kind.columns.size());
    if (fields.size() != expected)
        return fail(0, QStringLiteral("o registro tem %1 campo(s); devem ser %2").arg(fields.size()).arg(expected));
    UpdateRecordValues &values = reading.values;
    values.reserve(kind.columns.size());
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        const UpdateColumn &column = kind.columns[i];
        const QByteArrayView field = fields[static_cast<qsizetype>(i)];
        if (std::optional<QVariant> value = readValue(column.kind, field)) {
            values.push_back(std::move(*value));
            continue;
        }
        const bool placeholder = column.whenNull && field == QByteArrayView(column.whenNull);
        if (placeholder && column.placeholder == PlaceholderReads::Null) {
            values.emplace_back();
            continue;
        }
        if (placeholder && column.placeholder == PlaceholderReads::Fallback && column.fallback) {
            if (std::optional<QVariant> value = readValue(column.kind, column.fallback)) {
                values.push_back(std::move(*value));
                continue;
            }
        }
        return fail(static_cast<int>(i) + 1, QStringLiteral("\"%1\" não é %2")
                                                  .arg(readUpdateText(field.first(std::min<qsizetype>(field.size(), 40))),
                                                       kindName(column.kind)));
    }
    return reading;
}

std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line)
{
    const UpdateRecordReading reading = readUpdateRecordValues(kind, line);
    if (!reading.ok())
        return std::nullopt;
    QVariantMap byName;
    for (std::size_t i = 0; i < kind.columns.size(); ++i)
        byName.insert(QString::fromLatin1(kind.columns[i].column), reading.values[i]);
    return byName;
}

int updateColumnIndex(const UpdateRecordKind &kind, QStringView column)
{
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        if (column.compare(QLatin1StringView(kind.columns[i].column), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace repquib

namespace repquib {

namespace {

// Per record kind and table, the table column of each of the kind's columns.
struct KindInTable {
    std::vector<const ColumnDef *> columns; // null for a column the table lacks
    std::vector<int> places;                // -1 for a column the table lacks
};

const KindInTable &kindInTable(const UpdateRecordKind &kind, const TableDef &table)
{
    static std::mutex guard;
    static std::map<std::pair<const UpdateRecordKind *, const TableDef *>, KindInTable> shapes;
    const std::lock_guard lock(guard);
    auto found = shapes.find({&kind, &table});
    if (found == shapes.end()) {
        KindInTable shape;
        for (const UpdateColumn &column : kind.columns) {
            const QString name = QString::fromLatin1(column.column);
            const ColumnDef *def = table.column(name);
            shape.columns.push_back(def);
            int place = -1;
            for (std::size_t i = 0; def && i < table.columns.size(); ++i) {
                if (&table.columns[i] == def)
                    place = static_cast<int>(i);
            }
            shape.places.push_back(place);
        }
        found = shapes.emplace(std::pair{&kind, &table}, std::move(shape)).first;
    }
    return found->second;
}

} // namespace

std::optional<UpdateFieldMisfit> misfitUpdateValue(const UpdateRecordKind &kind, const TableDef &table,
                                                   const UpdateRecordValues &values)
{
    const std::vector<const ColumnDef *> &columns = kindInTable(kind, table).columns;
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const ColumnDef *def = columns[i];
        if (!def || values[i].isNull())
            continue;
        const int field = static_cast<int>(i) + 1;
        if (kind.columns[i].kind == UpdateValueKind::Text && !fitsColumn(*def, values[i]))
            return UpdateFieldMisfit{field, fieldWidthMessage(def->name, def->size)};
        if (kind.columns[i].kind == UpdateValueKind::Decimal && !fitsFixedPoint(*def, values[i].toDouble()))
            return UpdateFieldMisfit{field, QStringLiteral("o valor está fora do limite do campo %1").arg(def->name)};
    }
    return std::nullopt;
}

std::vector<QVariant> updateRecordTableRow(const UpdateRecordKind &kind, const TableDef &table,
                                           UpdateRecordValues values)
{
    const std::vector<int> &places = kindInTable(kind, table).places;
    std::vector<QVariant> row(table.columns.size());
    for (std::size_t i = 0; i < places.size() && i < values.size(); ++i) {
        if (places[i] < 0)
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, QString::fromLatin1(kind.columns[i].column)));
        row[static_cast<std::size_t>(places[i])] = std::move(values[i]);
    }
    return row;
}

} // namespace repquib
