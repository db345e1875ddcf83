#include "exchange/remote_update/update_record_kind.h"

#include "data/column_widths.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/remote_update/update_line.h"

#include <QDate>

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

std::optional<QVariant> readValue(UpdateValueKind kind, const QByteArray &field)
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

std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line)
{
    const UpdateRecordLine record(line);
    if (record.code() != kind.code)
        return std::nullopt;
    QVariantMap values;
    int number = 0;
    for (const UpdateColumn &column : kind.columns) {
        const QString name = QString::fromLatin1(column.column);
        const std::optional<QVariant> value = readValue(column.kind, record.field(++number));
        if (value) {
            values.insert(name, *value);
            continue;
        }
        switch (column.whenUnreadable) {
        case WhenUnreadable::DropRecord:
            return std::nullopt;
        case WhenUnreadable::Zero:
            values.insert(name, zeroOf(column.kind));
            break;
        case WhenUnreadable::Empty:
            values.insert(name, QVariant());
            break;
        case WhenUnreadable::Today:
            values.insert(name, QDate::currentDate());
            break;
        case WhenUnreadable::Fallback:
            values.insert(name, readValue(column.kind, column.fallback ? column.fallback : "").value_or(QVariant()));
            break;
        }
    }
    return values;
}

} // namespace repquib

namespace repquib {

std::optional<OverlongText> overlongUpdateText(const UpdateRecordKind &kind, const TableDef &table,
                                               const QVariantMap &values)
{
    // The text columns of each record kind, looked up in its table once.
    static std::mutex guard;
    static std::map<std::pair<const UpdateRecordKind *, const TableDef *>, std::vector<const ColumnDef *>> widths;
    const std::vector<const ColumnDef *> *columns = nullptr;
    {
        const std::lock_guard lock(guard);
        auto found = widths.find({&kind, &table});
        if (found == widths.end()) {
            std::vector<const ColumnDef *> defs;
            for (const UpdateColumn &column : kind.columns)
                defs.push_back(column.kind == UpdateValueKind::Text ? table.column(QString::fromLatin1(column.column)) : nullptr);
            found = widths.emplace(std::pair{&kind, &table}, std::move(defs)).first;
        }
        columns = &found->second;
    }
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        const ColumnDef *def = (*columns)[i];
        if (!def)
            continue;
        const QVariant value = values.value(QString::fromLatin1(kind.columns[i].column));
        if (!fitsColumn(*def, value))
            return OverlongText{def->name, def->size, static_cast<int>(value.toString().size())};
    }
    return std::nullopt;
}

} // namespace repquib
