#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace repquib {

enum class FieldType { Integer, Single, Float, Currency, Text, Blob, Memo, Date };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0; // characters, Text only
    bool required = false;
    bool fixedLength = false;
    bool calculated = false; // computed on the fly, never stored nor written to a packet
};

// An in-memory data set: a field list and rows. Data sets with fixed fields define
// the data packets of the exchange files; memory tables without fixed fields take
// the columns of whatever is loaded into them.
class MemDataSet {
public:
    explicit MemDataSet(QString name, std::vector<FieldDef> fields = {});

    const QString &name() const { return m_name; }
    const std::vector<FieldDef> &fields() const { return m_fields; }
    QStringList fieldNames() const;
    // The fields a data packet carries: the stored ones, in order.
    std::vector<FieldDef> packetFields() const;
    int fieldIndex(const QString &field) const;

    void open() { m_active = true; }
    void close();
    bool isActive() const { return m_active; }

    // Empties the rows; a data set without fixed fields also forgets its columns.
    void clear();
    // Replaces columns and rows; only for data sets without fixed fields.
    void load(const std::vector<FieldDef> &fields, std::vector<QVariantList> rows);
    // Appends a row given by field name; unknown names throw, missing ones stay null.
    void append(const QVariantMap &values);
    // Appends a row of one value per field, in field order; another count throws.
    void appendRow(QVariantList values);

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, const QString &field) const;
    // One value by field position (fieldIndex()); the row and position must exist.
    const QVariant &value(int row, int field) const
    {
        return m_rows[static_cast<std::size_t>(row)].at(field);
    }

private:
    QString m_name;
    std::vector<FieldDef> m_fields;
    bool m_fixedFields = false;
    bool m_active = false;
    std::vector<QVariantList> m_rows;
};

} // namespace repquib
