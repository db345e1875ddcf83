#include "tests/consistency/consistency_rules.h"

#include "data/statement.h"

#include <QRegularExpression>

namespace repquib::testing {

namespace {

const QString kMark = QStringLiteral("..");

bool typedBeside(QChar character)
{
    return character.isLetterOrNumber();
}

QString columnText(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

} // namespace

bool joinsAnEmptyMark(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    bool loneMark = false;
    bool typed = false;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts)) {
        if (word == kMark) {
            loneMark = true;
            continue;
        }
        if (word.size() > 2 && word.startsWith(kMark) && typedBeside(word.at(2)))
            return true;
        if (word.size() > 2 && word.endsWith(kMark) && typedBeside(word.at(word.size() - 3)))
            return true;
        typed = true;
    }
    return loneMark && typed;
}

void checkJoinedMarks(const std::vector<CheckedDatabase> &databases, ConsistencyFindings &findings)
{
    for (const CheckedDatabase &database : databases) {
        for (const CatalogueTable &table : database.catalogue->tables) {
            if (table.textColumns.isEmpty())
                continue;
            // Only the rows holding two dots in a row come back: the engine looks at the rest.
            const QStringList key = keyColumns(table);
            QStringList holding;
            QVariantList marks;
            for (const QString &column : table.textColumns) {
                holding << QStringLiteral("%1 containing cast(? as varchar(2))").arg(column);
                marks << kMark;
            }
            Statement rows(*database.connection, QStringLiteral("select %1, %2 from %3 where %4")
                                                     .arg(key.join(QLatin1Char(',')), table.textColumns.join(QLatin1Char(',')),
                                                          table.name, holding.join(QStringLiteral(" or "))));
            rows.exec(marks);
            while (rows.next()) {
                for (int at = 0; at < table.textColumns.size(); ++at) {
                    const QString text = columnText(rows.value(static_cast<int>(key.size()) + at));
                    if (joinsAnEmptyMark(text))
                        findings.add(QStringLiteral("an empty text's mark joined to typed text"), table.name,
                                     keyText(key, rows), QStringLiteral("%1 = \"%2\"").arg(table.textColumns.at(at), text));
                }
            }
        }
    }
}

} // namespace repquib::testing
