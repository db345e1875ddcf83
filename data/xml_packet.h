#pragma once

#include "data/mem_dataset.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <stdexcept>
#include <vector>

namespace repquib {

// The XML data packets of the in-memory data sets: the files of the order copy,
// the order exchange and the update and pull files. One writer and one reader,
// driven by the data set's field list.
//
// Values by field type: Integer as int, Single/Float/Currency as double, Text and
// Memo as QString, Blob as QByteArray (a QString is written in Windows-1252),
// Date as QDate. A null QVariant is a field without a value.

// Change-log state of a row; packets saved after a merge carry none.
enum class RowState : int { None = 0, Deleted = 2, Inserted = 4, Modified = 8 };

struct DataPacket {
    std::vector<FieldDef> fields;
    std::vector<QVariantList> rows;    // one value per field, in field order
    std::vector<RowState> rowStates;   // empty, or one per row
    std::vector<bool> declared;        // read packets: per field, whether the packet's field list has it
};

// A packet that cannot be written or read; the message names the file and the field.
class DataPacketError : public std::runtime_error {
public:
    explicit DataPacketError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The stored fields and the rows of a data set.
DataPacket dataPacketOf(const MemDataSet &dataSet);

// The packet in the plain form (Windows-1252, no encoding in the declaration).
// Throws DataPacketError when a required field has no value or a value does not
// fit its field; texts longer than their field are cut to its width, as the data
// set itself keeps them.
QByteArray writeDataPacket(const DataPacket &packet, const QString &fileName = QString());

// Reads a packet whose field list must match the expected one: every expected
// field present with its type and width, or absent when not required; extra
// fields are ignored. Rows come back in the expected field order. Accepts the
// plain and the UTF-8 form, CR LF or LF, and attribute names in any case.
// Throws DataPacketError naming the file and the field; nothing is half read.
DataPacket readDataPacket(const QByteArray &bytes, const std::vector<FieldDef> &expected,
                          const QString &fileName);
DataPacket readDataPacketFile(const QString &path, const std::vector<FieldDef> &expected);

// The packet's "fieldtype" and "SUBTYPE" for a field.
QString packetFieldType(const FieldDef &field);
QString packetSubtype(const FieldDef &field);

} // namespace repquib
