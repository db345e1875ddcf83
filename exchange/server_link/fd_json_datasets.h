#pragma once

#include "platform/rest_client.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <vector>

namespace repquib {

// A reply that came whole but whose data cannot be taken ("formato de dados do servidor não
// reconhecido", a field or data set missing): the server answered, its answer is of no use.
class ServerDataError : public RestError {
public:
    using RestError::RestError;
};

// A value that cannot be read as its column's type ("NaN" or "abc" for a number, a date that is
// none), kept in its row in place of the value with the text it came as: it spoils its own row
// only, and whoever reads that value refuses it.
struct UnreadableValue {
    QString sent;
};

// The kinds of value a column of a stored data set holds.
enum class StoredType { Boolean, Integer, Float, Money, Text, Memo, Blob, Date, Time, DateTime };

struct StoredColumn {
    QString name;
    StoredType type = StoredType::Text;
    int size = 0; // characters of a text column, when the data set says
};

// One data set: its columns and its rows, one value per column (null for a null). Values
// are int or qlonglong, double, bool, QString, QByteArray, QDate, QTime or QDateTime, or an
// UnreadableValue.
struct StoredDataSet {
    QString name;
    std::vector<StoredColumn> columns;
    std::vector<QVariantList> rows;

    // The column of a name, without regard to case; -1 when there is none.
    int columnIndex(const QString &column) const;
};

// The list of data sets that the remote application server's methods return. It travels as a
// JSON object with one member per data set: the data set's name and, as a JSON string, the data
// set saved in the storage format's JSON form, Base64-encoded. The JSON form is the one read and
// written: a data set in any other form (the binary form among them) is refused with "formato de
// dados do servidor não reconhecido". Members come in the order of their names.
class TFDJSONDataSets {
public:
    int count() const { return static_cast<int>(m_dataSets.size()); }
    const StoredDataSet &at(int index) const { return m_dataSets.at(static_cast<std::size_t>(index)); }
    void add(StoredDataSet dataSet) { m_dataSets.push_back(std::move(dataSet)); }

    // Reads a list; throws ServerDataError, with a message for the user, for anything it cannot
    // take whole (nothing of a refused list is kept). A value alone that cannot be read stays in
    // its row as an UnreadableValue.
    static TFDJSONDataSets fromJson(const QJsonObject &list);
    QJsonObject toJson() const;

    // One data set in the storage's JSON form (UTF-8 text), read and written.
    static StoredDataSet readStorage(const QByteArray &storage, const QString &name);
    static QByteArray writeStorage(const StoredDataSet &dataSet);

    // "formato de dados do servidor não reconhecido"
    static QString unrecognisedMessage();

private:
    std::vector<StoredDataSet> m_dataSets;
};

} // namespace repquib
