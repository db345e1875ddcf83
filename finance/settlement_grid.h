#pragma once

#include "data/query_model.h"

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace repquib {

class FbConnection;

// One of the settlement dialog's grids over a shared query of one table. Dates show as
// dd/mm/yyyy and money with "##,###,##0.00". A cell of an editable column is stored in
// its table at once by a bound update on the row's key; a value its column's type does
// not accept (a date, a number, an integer, a text longer than the column) is refused in
// the cell, which keeps what the table holds.
class SettlementGrid : public QueryModel {
    Q_OBJECT
public:
    struct Field {
        QString name;       // the column; empty: the grid's narrow empty column
        QString title;      // empty: the column's name
        bool editable = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    SettlementGrid(SharedQuery &query, QString table, QStringList key, QList<Field> fields, QObject *parent = nullptr);

    // Told why an edit was refused.
    std::function<void(const QString &reason)> recusado;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text as stored in the column, or the refusal's reason.
    struct Parsed {
        QVariant value;
        QString refusal;
    };
    static Parsed parseCell(const QString &table, const QString &column, const QString &text);

    const Field &field(int column) const { return m_fields.at(column); }
    const QString &table() const { return m_table; }

private:
    QString m_table;
    QStringList m_key;
    QList<Field> m_fields;
};

// The grids' editors: texts no longer than their columns.
class SettlementGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace repquib
