// The database side of the test application server: runs the statements that the server script
// sends on its standard input, one JSON object a line ({"sql": ..., "params": [...]}), on the
// central database named on the command line, and answers each with one JSON line: the columns
// and rows of a select, the rows affected by anything else, or the error.
#include "platform/firebird_environment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Tells the reader how to take a value whose JSON form is ambiguous: dates, timestamps, blobs and
// text all travel as JSON strings. The type groups match those of jsonOf() and should change
// together with them.
QString kindOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QDateTime:
        return QStringLiteral("timestamp");
    case QMetaType::QByteArray:
        return QStringLiteral("blob");
    default:
        return QStringLiteral("text");
    }
}

QJsonValue jsonOf(const QVariant &value)
{
    // Must come before the switch: a null integer would otherwise go out as 0 and a null text as
    // an empty string.
    if (value.isNull())
        return QJsonValue();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(value.toDouble());
    case QMetaType::QDate:
        return QJsonValue(value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        // Qt::ISODate writes whole seconds, so fractions of a second are dropped.
        return QJsonValue(value.toDateTime().toString(Qt::ISODate));
    case QMetaType::QByteArray:
        // JSON cannot carry raw bytes, so blobs go as base64: the bytes FF D8 FF become "/9j/".
        return QJsonValue(QString::fromLatin1(value.toByteArray().toBase64()));
    default:
        return QJsonValue(value.toString());
    }
}

// Every outcome is returned as an object, so a failed statement is answered like any other and the
// process goes on to the next one. No transaction is opened here, so a failure does not undo the
// statements before it.
QJsonObject run(QSqlDatabase &db, const QJsonObject &request)
{
    QSqlQuery query(db);
    // The rows are walked once from first to last, so the driver need not keep those already read.
    query.setForwardOnly(true);
    if (!query.prepare(request.value(QStringLiteral("sql")).toString()))
        return {{QStringLiteral("error"), query.lastError().text()}};
    const QJsonArray params = request.value(QStringLiteral("params")).toArray();
    // Parameters are bound by position, the first to the first "?" of the statement.
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(static_cast<int>(i), params.at(i).toVariant());
    if (!query.exec())
        return {{QStringLiteral("error"), query.lastError().text()}};
    if (!query.isSelect())
        return {{QStringLiteral("rows_affected"), query.numRowsAffected()}};
    // Taken before any row is fetched, so a select that finds nothing still reports its columns,
    // with an empty list of rows.
    const QSqlRecord record = query.record();
    QJsonArray columns;
    for (int c = 0; c < record.count(); ++c) {
        const QSqlField field = record.field(c);
        // Qt's Firebird driver puts the digits after the decimal point in precision(), so a
        // numeric(18,4) column goes out with scale 4.
        columns.append(QJsonObject{{QStringLiteral("name"), field.name()},
                                   {QStringLiteral("kind"), kindOf(field)},
                                   {QStringLiteral("size"), field.length()},
                                   {QStringLiteral("scale"), field.precision()}});
    }
    QJsonArray rows;
    while (query.next()) {
        QJsonArray row;
        // Values carry no names: each stands at the index of its column in the columns list.
        for (int c = 0; c < record.count(); ++c)
            row.append(jsonOf(query.value(c)));
        rows.append(row);
    }
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
}

} // namespace

// Exit codes are 2 for a missing argument, 1 when the environment or the database cannot be made
// ready, and 0 once the input ends. Problems at the start go to stderr, as stdout is kept for
// answers.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <central database>\n", argv[0]);
        return 2;
    }
    if (const QString problem = repquib::prepareFirebirdEnvironment(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", db.lastError().text().toLocal8Bit().constData());
        return 1;
    }
    std::string line;
    // Runs until the other side closes the input, which is how the process is told to end.
    while (std::getline(std::cin, line)) {
        // A line that is not a JSON object becomes an empty request and still gets its one answer,
        // so questions and answers stay in step.
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        // The compact form has no line breaks; the indented one would spread an answer over
        // several lines and break the rule of one line each.
        const QByteArray answer = QJsonDocument(run(db, request)).toJson(QJsonDocument::Compact);
        std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout);
        std::fputc('\n', stdout);
        // Output to a pipe is buffered: without the flush the caller could wait for an answer held
        // here while this loop waits for the next statement.
        std::fflush(stdout);
    }
    return 0;
}
