/*
 * Converts lists of data sets between a server's JSON replies and typed rows in memory. Reading
 * goes from Base64 text to a JSON document, then to the column list, and then to each row,
 * converted by the column types just read. Writing runs the same path backwards, with the first
 * type name listed for each kind. Damage to the structure throws and abandons the whole list,
 * while a single bad value becomes an UnreadableValue in its own cell. Row values are matched to
 * columns by position, so both must keep the same order.
 */
#include "exchange/server_link/fd_json_datasets.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace repquib {

namespace {

// The storage's names of the column types, as read; the first name of a kind is the one written.
// Names not listed make the data set unreadable.
struct StoredTypeName {
    const char *name;
    StoredType type;
};

// Names are matched exactly, including case. Order matters when writing: Int32, Double, Currency,
// AnsiString, Memo, Blob and DateTime must stay ahead of the other names of their kind, or written
// data would change type name.
const StoredTypeName kStoredTypeNames[] = {
    {"AnsiString", StoredType::Text},  {"WideString", StoredType::Text},   {"FixedChar", StoredType::Text},
    {"FixedWideChar", StoredType::Text}, {"Int32", StoredType::Integer},   {"Int16", StoredType::Integer},
    {"Int64", StoredType::Integer},    {"SByte", StoredType::Integer},     {"Byte", StoredType::Integer},
    {"UInt16", StoredType::Integer},   {"UInt32", StoredType::Integer},    {"UInt64", StoredType::Integer},
    {"AutoInc", StoredType::Integer},  {"Double", StoredType::Float},      {"Single", StoredType::Float},
    {"Extended", StoredType::Float},   {"Currency", StoredType::Money},    {"BCD", StoredType::Money},
    {"FmtBCD", StoredType::Money},     {"Date", StoredType::Date},         {"Time", StoredType::Time},
    {"DateTime", StoredType::DateTime}, {"TimeStamp", StoredType::DateTime}, {"Memo", StoredType::Memo},
    {"WideMemo", StoredType::Memo},    {"HMemo", StoredType::Memo},        {"WideHMemo", StoredType::Memo},
    {"Blob", StoredType::Blob},        {"HBlob", StoredType::Blob},        {"ByteString", StoredType::Blob},
    {"Boolean", StoredType::Boolean},
};

// Written forms of dates and times; the reader takes these and the ISO forms.
const QString kDateForm = QStringLiteral("yyyyMMdd");
const QString kTimeForm = QStringLiteral("HHmmss");
const QString kDateTimeForm = QStringLiteral("yyyyMMdd'T'HHmmss");
// Put into what is written; the reader does not compare it with the version it receives.
constexpr int kStorageVersion = 15;
// Bound checked before any column is read: 2000 columns are accepted, 2001 are refused.
constexpr qsizetype kMaxColumns = 2000;

// Callers rely on this never returning: they use the value they have just checked on the next
// line, with no else branch. The detail goes in brackets after the fixed message, as in "... não
// reconhecido (sem tabela)".
[[noreturn]] void unrecognised(const QString &detail = {})
{
    throw ServerDataError(detail.isEmpty() ? TFDJSONDataSets::unrecognisedMessage()
                                     : TFDJSONDataSets::unrecognisedMessage() + QStringLiteral(" (") + detail + ')');
}

// A value as it came, for naming it: a text as it is, anything else in its JSON form.
QString sentText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // 17 significant digits are enough to tell any two doubles apart, so the text identifies the
    // exact number received; 12.5 still comes out as "12.5".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Arrays and objects end up here. Null and absent values do not, because readStorage turns
    // them into nulls before it asks for a text.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

std::optional<StoredType> typeOfName(const QString &name)
{
    for (const StoredTypeName &entry : kStoredTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    return std::nullopt;
}

// Takes the first table entry of the kind, so Money gives "Currency" and Text gives "AnsiString".
// Integer has one exception: when the caller found a value outside the 32-bit range, the column is
// declared Int64 so that its type covers the value.
QString nameOfType(StoredType type, bool wide)
{
    if (type == StoredType::Integer && wide)
        return QStringLiteral("Int64");
    for (const StoredTypeName &entry : kStoredTypeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("AnsiString");
}

// Tries each form against the whole text and takes the first that fits. "20240305T143000" fits the
// first form; "20240305" fits none of those with a time and is taken by the date forms below. A
// text with anything left over, such as a zone suffix, fits none and yields nothing.
std::optional<QDateTime> parseDateTime(const QString &text)
{
    static const QString forms[] = {
        kDateTimeForm,
        QStringLiteral("yyyyMMdd'T'HHmmsszzz"),
        QStringLiteral("yyyyMMdd'T'HH:mm:ss"),
        QStringLiteral("yyyyMMdd'T'HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
    };
    for (const QString &form : forms) {
        const QDateTime value = QDateTime::fromString(text, form);
        if (value.isValid())
            return value;
    }
    // A date alone counts as midnight at its start, so a DateTime column also accepts values sent
    // without a time.
    for (const QString &form : {kDateForm, QStringLiteral("yyyy-MM-dd")}) {
        const QDate day = QDate::fromString(text, form);
        if (day.isValid())
            return QDateTime(day, QTime(0, 0));
    }
    return std::nullopt;
}

// Accepts a time of day only; a text that also carries a date fits none of these forms and yields
// nothing.
std::optional<QTime> parseTime(const QString &text)
{
    for (const QString &form : {kTimeForm, QStringLiteral("HHmmsszzz"), QStringLiteral("HH:mm:ss"),
                                QStringLiteral("HH:mm:ss.zzz")}) {
        const QTime value = QTime::fromString(text, form);
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

// Takes a JSON number or a text holding one, with a point as the decimal sign: "12.5" is read,
// "12,5" is not.
std::optional<double> numberOf(const QJsonValue &value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The text conversion accepts words such as "nan" and "inf" as successful, so they have to be
    // turned away here.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// Gives an int when the value fits one and a qlonglong otherwise, so rows hold the narrower type
// where possible: 42 becomes an int, 3000000000 a qlonglong. A fraction such as 12.5 is refused,
// not rounded.
std::optional<QVariant> integerOf(const QJsonValue &value)
{
    qlonglong number = 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        constexpr double limit = 9007199254740992.0; // 2^53: every integer below it is exact
        // The range test must come before the cast below, since converting a double that is out of
        // range for the integer type is undefined behaviour.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > limit)
            return std::nullopt;
        number = static_cast<qlonglong>(d);
    } else if (value.isString()) {
        bool ok = false;
        // Texts are converted without passing through a double, so integers beyond 2^53 keep all
        // their digits when sent as strings.
        number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(number));
    return QVariant(number);
}

// An empty result means the value does not suit the column; readStorage then stores an
// UnreadableValue with the original text. Nulls are handled before the call, so a null that
// reached this function would count as unreadable.
std::optional<QVariant> readValue(StoredType type, const QJsonValue &value)
{
    switch (type) {
    case StoredType::Integer:
        return integerOf(value);
    case StoredType::Float:
    case StoredType::Money:
        if (const auto number = numberOf(value))
            return QVariant(*number);
        return std::nullopt;
    case StoredType::Boolean:
        if (value.isBool())
            return QVariant(value.toBool());
        if (value.isString()) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("false"))
                return QVariant(text == QLatin1String("true"));
        }
        // Of the numbers only 0 and 1 stand for a boolean; 2 is unreadable, and so is the text
        // "1", since texts must spell true or false, in any case.
        if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
            return QVariant(value.toDouble() == 1);
        return std::nullopt;
    case StoredType::Text:
    case StoredType::Memo:
        if (value.isString())
            return QVariant(value.toString());
        return std::nullopt;
    case StoredType::Blob: {
        if (!value.isString())
            return std::nullopt;
        // Decoding stops at the first invalid character instead of skipping it, so damaged content
        // is reported as unreadable and not stored as altered bytes.
        const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(decoded.decoded);
    }
    case StoredType::Date:
        if (value.isString()) {
            // A date column also accepts a full moment and drops the time: "20240305T143000" gives
            // 5 March 2024.
            if (const auto moment = parseDateTime(value.toString().trimmed()))
                return QVariant(moment->date());
        }
        return std::nullopt;
    case StoredType::Time:
        if (value.isString()) {
            if (const auto time = parseTime(value.toString().trimmed()))
                return QVariant(*time);
        }
        return std::nullopt;
    case StoredType::DateTime:
        if (value.isString()) {
            if (const auto moment = parseDateTime(value.toString().trimmed()))
                return QVariant(*moment);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Counterpart of readValue, using forms that it accepts: 5 March 2024 at 14:30 becomes
// "20240305T143000". Callers leave nulls out beforehand, because converting one here would write a
// default such as 0 or false.
QJsonValue writeValue(StoredType type, const QVariant &value)
{
    switch (type) {
    case StoredType::Integer:
        return QJsonValue(value.toLongLong());
    case StoredType::Float:
    case StoredType::Money:
        return QJsonValue(value.toDouble());
    case StoredType::Boolean:
        return QJsonValue(value.toBool());
    case StoredType::Text:
    case StoredType::Memo:
        return QJsonValue(value.toString());
    case StoredType::Blob:
        return QJsonValue(QString::fromLatin1(value.toByteArray().toBase64()));
    case StoredType::Date:
        return QJsonValue(value.toDate().toString(kDateForm));
    case StoredType::Time:
        return QJsonValue(value.toTime().toString(kTimeForm));
    case StoredType::DateTime:
        return QJsonValue(value.toDateTime().toString(kDateTimeForm));
    }
    return QJsonValue();
}

// A number no reader can hold (1e400) stands in the storage's text as an object of this one
// member, holding the number as it came; a number written in any other form is data.
const QString kUnrepresentableNumber = QStringLiteral("@@numero");

bool numberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The storage's text with each number that overflows a double put in such an object, so that
// the document parses and the number spoils the one value it is, not the whole data set.
QByteArray markUnrepresentableNumbers(const QByteArray &storage)
{
    QByteArray out;
    out.reserve(storage.size() + 64);
    bool inString = false;
    for (qsizetype i = 0; i < storage.size();) {
        const char c = storage[i];
        if (inString) {
            out += c;
            // An escape is copied as a pair, so the quote in \" does not end the string. Otherwise
            // the tracking would flip and digits inside later texts would be taken for numbers.
            if (c == '\\' && i + 1 < storage.size()) {
                out += storage[i + 1];
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < storage.size() && numberByte(storage[end]))
                ++end;
            const QByteArray token = storage.mid(i, end - i);
            bool ok = false;
            const double value = token.toDouble(&ok);
            // A token passes unchanged only if it converts to a finite double; both tests are
            // needed so that neither a failed conversion nor an infinity gets through.
            if (ok && std::isfinite(value))
                out += token;
            else
                out += "{\"" + kUnrepresentableNumber.toUtf8() + "\":\"" + token + "\"}";
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The storage's JSON document; a number that overflows (which the JSON reader refuses outright)
// is kept as a value that cannot be read.
QJsonDocument parseStorage(const QByteArray &storage)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(storage, &error);
    // The marking pass runs only after this particular error, so ordinary replies are parsed once
    // and not scanned. The second parse overwrites the error, and the check below therefore judges
    // whichever parse came last.
    if (error.error == QJsonParseError::IllegalNumber)
        document = QJsonDocument::fromJson(markUnrepresentableNumbers(storage), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        unrecognised();
    return document;
}

// The text of a number that no reader can hold, as it came; nothing for any other value.
std::optional<QString> unrepresentableNumber(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Requires exactly the marker member and nothing else, so that other objects fall through to
    // readValue, which refuses them with their JSON form as the text.
    if (object.size() != 1 || !object.value(kUnrepresentableNumber).isString())
        return std::nullopt;
    return object.value(kUnrepresentableNumber).toString();
}

// A missing member and one of the wrong kind are treated alike: both throw, naming the key.
QJsonObject objectMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isObject())
        unrecognised(QStringLiteral("falta %1").arg(QLatin1String(key)));
    return value.toObject();
}

// An empty array is accepted here and left to the caller: it is refused for tables and columns,
// but for rows it simply means a data set without rows.
QJsonArray arrayMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        unrecognised(QStringLiteral("falta %1").arg(QLatin1String(key)));
    return value.toArray();
}

// Fixes the column order that every row then follows. One bad column refuses the whole data set,
// since without its type the values under it could not be interpreted.
std::vector<StoredColumn> readColumns(const QJsonArray &list)
{
    if (list.isEmpty() || list.size() > kMaxColumns)
        unrecognised(QStringLiteral("lista de colunas"));
    std::vector<StoredColumn> columns;
    columns.reserve(static_cast<std::size_t>(list.size()));
    for (const QJsonValue &entry : list) {
        // An entry that is not an object converts to an empty one, which makes these lookups
        // harmless; the check below then refuses it.
        const QJsonObject column = entry.toObject();
        const QString name = column.value(QStringLiteral("Name")).toString();
        const auto type = typeOfName(column.value(QStringLiteral("DataType")).toString());
        if (!entry.isObject() || name.isEmpty())
            unrecognised(QStringLiteral("coluna sem nome"));
        if (!type)
            unrecognised(QStringLiteral("tipo %1 da coluna %2")
                             .arg(column.value(QStringLiteral("DataType")).toString().left(40), name.left(40)));
        // Names differing only in case count as repeated, because columnIndex ignores case and
        // would never reach the second one.
        for (const StoredColumn &earlier : columns) {
            if (earlier.name.compare(name, Qt::CaseInsensitive) == 0)
                unrecognised(QStringLiteral("coluna %1 repetida").arg(name.left(40)));
        }
        // Zero stands for an unknown size; absent, negative and non-integer sizes all end up
        // there, as does one that overflowed and was replaced by a marker object.
        const int size = column.value(QStringLiteral("Size")).toInt(0);
        columns.push_back({name, *type, size > 0 ? size : 0});
    }
    return columns;
}

} // namespace

// Returns the first match, which in a data set that was read is the only one. The index is also
// the position of the value in each row; test for -1 before using it there.
int StoredDataSet::columnIndex(const QString &column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString TFDJSONDataSets::unrecognisedMessage()
{
    return QStringLiteral("formato de dados do servidor não reconhecido");
}

// The name comes from the caller, not from the table's own Name member. Only the first table of
// the list is read.
StoredDataSet TFDJSONDataSets::readStorage(const QByteArray &storage, const QString &name)
{
    // The JSON form opens with a brace; the binary form and anything else do not.
    if (!storage.trimmed().startsWith('{'))
        unrecognised();
    const QJsonDocument document = parseStorage(storage);
    const QJsonObject manager = objectMember(objectMember(document.object(), "FDBS"), "Manager");
    const QJsonArray tables = arrayMember(manager, "TableList");
    if (tables.isEmpty() || !tables.first().isObject())
        unrecognised(QStringLiteral("sem tabela"));
    const QJsonObject table = tables.first().toObject();

    StoredDataSet set;
    set.name = name;
    set.columns = readColumns(arrayMember(table, "ColumnList"));
    const QJsonArray rows = arrayMember(table, "RowList");
    set.rows.reserve(static_cast<std::size_t>(rows.size()));
    for (const QJsonValue &entry : rows) {
        const QJsonObject row = entry.toObject();
        // A row changed after it was read carries its present values apart.
        QJsonValue values = row.value(QStringLiteral("Current"));
        // Current values win when present; without them the row's Original values are used. A row
        // with neither refuses the whole data set.
        if (!values.isObject())
            values = row.value(QStringLiteral("Original"));
        if (!entry.isObject() || !values.isObject())
            unrecognised(QStringLiteral("linha sem valores"));
        const QJsonObject byName = values.toObject();
        QVariantList out;
        out.reserve(static_cast<qsizetype>(set.columns.size()));
        for (const StoredColumn &column : set.columns) {
            // Looked up under the column's exact spelling. A member that is absent reads as null,
            // matching writeStorage, which leaves nulls out.
            const QJsonValue value = byName.value(column.name);
            if (value.isUndefined() || value.isNull()) {
                out << QVariant();
                continue;
            }
            // Must come before readValue, which would also refuse the marker object but leave its
            // JSON wrapper as the reported text instead of the number as sent.
            if (const std::optional<QString> number = unrepresentableNumber(value)) {
                out << QVariant::fromValue(UnreadableValue{*number});
                continue;
            }
            const auto read = readValue(column.type, value);
            // Exactly one entry is added per column whatever happens, so the positions of the
            // remaining values in the row stay aligned.
            out << (read ? *read : QVariant::fromValue(UnreadableValue{sentText(value)}));
        }
        set.rows.push_back(std::move(out));
    }
    return set;
}

// Makes one pass to describe the columns and another to write the rows. Every row is written under
// Original, with no Current part, so data read with changes comes out as plain present values.
QByteArray TFDJSONDataSets::writeStorage(const StoredDataSet &dataSet)
{
    QJsonArray columns;
    int sourceId = 1;
    for (std::size_t c = 0; c < dataSet.columns.size(); ++c) {
        const StoredColumn &column = dataSet.columns[c];
        bool wide = false;
        // The declared type depends on the contents: a single 3000000000 in an Integer column
        // makes it Int64. Rows shorter than the column list count as 0 here. The flag is computed
        // for every kind but matters only for Integer.
        for (const QVariantList &row : dataSet.rows) {
            const qlonglong n = row.value(static_cast<qsizetype>(c)).toLongLong();
            wide = wide || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max();
        }
        QJsonObject entry{{QStringLiteral("class"), QStringLiteral("Column")},
                          {QStringLiteral("Name"), column.name},
                          {QStringLiteral("SourceName"), column.name},
                          {QStringLiteral("SourceID"), sourceId++},
                          {QStringLiteral("DataType"), nameOfType(column.type, wide)},
                          {QStringLiteral("Searchable"), true},
                          {QStringLiteral("AllowNull"), true},
                          {QStringLiteral("Base"), true},
                          {QStringLiteral("OAllowNull"), true},
                          {QStringLiteral("OInUpdate"), true},
                          {QStringLiteral("OInWhere"), true},
                          {QStringLiteral("OriginColName"), column.name}};
        if (column.type == StoredType::Text && column.size > 0)
            entry.insert(QStringLiteral("Size"), column.size);
        columns.append(entry);
    }
    QJsonArray rows;
    int rowId = 0;
    for (const QVariantList &row : dataSet.rows) {
        QJsonObject original;
        for (std::size_t c = 0; c < dataSet.columns.size(); ++c) {
            const QVariant value = row.value(static_cast<qsizetype>(c));
            // Nulls, including the missing tail of a short row, are written by omission;
            // readStorage turns the absent member back into a null.
            if (!value.isNull())
                original.insert(dataSet.columns[c].name, writeValue(dataSet.columns[c].type, value));
        }
        rows.append(QJsonObject{{QStringLiteral("RowID"), rowId++}, {QStringLiteral("Original"), original}});
    }
    const QJsonObject table{{QStringLiteral("class"), QStringLiteral("Table")},
                            {QStringLiteral("Name"), dataSet.name},
                            {QStringLiteral("SourceName"), dataSet.name},
                            {QStringLiteral("SourceID"), 1},
                            {QStringLiteral("TabID"), 0},
                            {QStringLiteral("EnforceConstraints"), false},
                            {QStringLiteral("MinimumCapacity"), 50},
                            {QStringLiteral("ColumnList"), columns},
                            {QStringLiteral("ConstraintList"), QJsonArray()},
                            {QStringLiteral("ViewList"), QJsonArray()},
                            {QStringLiteral("RowList"), rows}};
    const QJsonObject manager{{QStringLiteral("UpdatesRegistry"), true},
                              {QStringLiteral("TableList"), QJsonArray{table}},
                              {QStringLiteral("RelationList"), QJsonArray()},
                              {QStringLiteral("UpdatesJournal"), QJsonObject{{QStringLiteral("Changes"), QJsonArray()}}}};
    const QJsonObject root{
        {QStringLiteral("FDBS"), QJsonObject{{QStringLiteral("Version"), kStorageVersion}, {QStringLiteral("Manager"), manager}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Builds the list in a local object, so an exception from any member leaves the caller with
// nothing half-filled. Each member's key becomes its data set's name.
TFDJSONDataSets TFDJSONDataSets::fromJson(const QJsonObject &list)
{
    TFDJSONDataSets sets;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it) {
        if (!it.value().isString())
            unrecognised();
        // Strict decoding again, but here a failure throws: the text holds an entire data set, so
        // there is no single cell to mark as unreadable.
        const auto decoded = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            unrecognised();
        sets.add(readStorage(decoded.decoded, it.key()));
    }
    return sets;
}

// Names serve as keys, and inserting an existing key replaces its value, so data sets need
// distinct names to all be present in the result. The order in which they were added is not
// carried over.
QJsonObject TFDJSONDataSets::toJson() const
{
    QJsonObject list;
    for (const StoredDataSet &set : m_dataSets)
        list.insert(set.name, QString::fromLatin1(writeStorage(set).toBase64()));
    return list;
}

} // namespace repquib
