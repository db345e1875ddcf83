#include "exchange/remote_update/update_record_kind.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/remote_update/update_line.h"

#include <QDate>

#include <algorithm>
#include <cmath>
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
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        return ok ? std::optional<QByteArray>(updateIntegerText(number)) : std::nullopt;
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

QVariant zeroOf(UpdateValueKind kind)
{
    return kind == UpdateValueKind::Decimal ? QVariant(0.0) : QVariant(0);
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
        if (!written)
            return std::nullopt;
        record.addField(*written);
    }
    return record.line();
}

std::optional<UpdateRecordValues> readUpdateRecordValues(const UpdateRecordKind &kind, const QByteArray &line)
{
    if (QByteArrayView(line).first(std::min<qsizetype>(3, line.size())) != QByteArrayView(kind.code))
        return std::nullopt;
    const UpdateRecordLine record(line);
    UpdateRecordValues values;
    values.reserve(kind.columns.size());
    int number = 0;
    for (const UpdateColumn &column : kind.columns) {
        std::optional<QVariant> value = readValue(column.kind, record.fieldView(++number));
        if (value) {
            values.push_back(std::move(*value));
            continue;
        }
        switch (column.whenUnreadable) {
        case WhenUnreadable::DropRecord:
            return std::nullopt;
        case WhenUnreadable::Zero:
            values.push_back(zeroOf(column.kind));
            break;
        case WhenUnreadable::Empty:
            values.emplace_back();
            break;
        case WhenUnreadable::Today:
            values.emplace_back(QDate::currentDate());
            break;
        case WhenUnreadable::Fallback:
            values.push_back(readValue(column.kind, column.fallback ? column.fallback : "").value_or(QVariant()));
            break;
        }
    }
    return values;
}

std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line)
{
    const std::optional<UpdateRecordValues> values = readUpdateRecordValues(kind, line);
    if (!values)
        return std::nullopt;
    QVariantMap byName;
    for (std::size_t i = 0; i < kind.columns.size(); ++i)
        byName.insert(QString::fromLatin1(kind.columns[i].column), (*values)[i]);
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
    std::vector<const ColumnDef *> textColumns; // null for a column that is not a text
    std::vector<int> places;                    // -1 for a column the table lacks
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
            shape.textColumns.push_back(column.kind == UpdateValueKind::Text ? def : nullptr);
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

std::optional<OverlongText> overlongUpdateText(const UpdateRecordKind &kind, const TableDef &table,
                                               const UpdateRecordValues &values)
{
    const std::vector<const ColumnDef *> &columns = kindInTable(kind, table).textColumns;
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const ColumnDef *def = columns[i];
        if (def && !fitsColumn(*def, values[i]))
            return OverlongText{def->name, def->size, static_cast<int>(values[i].toString().size())};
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
