#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace repquib::report {

class ReportDataSet;
class ReportDataSets;

// One field of one data set, checked against the data set's fields when parsed.
struct FieldRef {
    ReportDataSet *dataSet = nullptr;
    QString field;
    QVariant value() const;
};

// "frxDBDataset2.QtdTotal" or frxDBDataset2."QtdTotal": throws ReportError when the data
// set is not bound or lacks the field.
FieldRef parseFieldRef(const QString &text, const ReportDataSets &dataSets);

// A piece of a text template: literal text, a field, or one of the report's own values.
struct TextSegment {
    enum Kind { Literal, Field, Date, Page, TotalPages };
    Kind kind = Literal;
    QString text;
    FieldRef field;
};

// "Pedido: [frxDBDataset1.Pedido]" into its pieces; "[Date]", "[Page]" and "[TotalPages]"
// (also written "[TotalPages#]") are the report's date, page number and page count.
std::vector<TextSegment> parseTemplate(const QString &text, const ReportDataSets &dataSets);

// What an expression reads besides the fields of its data sets: the other text objects of
// its layout that it names, each as it prints, so that a total worked out from totals adds
// up with the figures printed beside it.
class NamedObjects {
public:
    virtual ~NamedObjects() = default;
    // The object's number as it prints: rounded to the decimals of its format.
    virtual double printedValue(const QString &objectName) const = 0;
    // Whether a field of that data set takes part in the object's value.
    virtual bool objectReads(const QString &objectName, const ReportDataSet *dataSet) const = 0;
};

// Arithmetic over fields of the current rows: numbers, fields, + - * / and brackets.
// A null or non-numeric field counts as 0. A name without a data set
// ("ValBruto - ValSemImp") is another text object of the layout, read through
// NamedObjects; without them it counts as 0.
class Expression {
public:
    Expression() = default;
    static Expression parse(const QString &text, const ReportDataSets &dataSets);

    bool isEmpty() const { return !m_root; }
    double evaluate(const NamedObjects *objects = nullptr) const;
    // Whether a field of that data set takes part, through the objects named too.
    bool reads(const ReportDataSet *dataSet, const NamedObjects *objects = nullptr) const;
    // The objects it names, in the order written.
    QStringList objectNames() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace repquib::report
