/*
 * Looks through the text columns of each database for values where the dots standing for an empty
 * text were joined to typed text. A select built from the catalogue lets the engine narrow the
 * rows, then the two word tests decide on each text, and what they catch goes to the findings
 * under the row's key. The looser test for a single dot applies only to the order header's terms.
 */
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

// The order header's texts that are its terms, where a user types codes and short terms; its
// remarks, its buyer and its cancellation's reason are prose, where a sentence ends in a dot.
bool isOrderHeaderTerm(const QString &table, const QString &column)
{
    static const QStringList prose{QStringLiteral("OBSERVACAO"), QStringLiteral("OBSERVACAONOTA"), QStringLiteral("MOTIVO"),
                                   QStringLiteral("COMPRADOR")};
    return table == QLatin1String("CAPPED") && !prose.contains(column, Qt::CaseInsensitive);
}

} // namespace

bool joinsAnOrderHeaderMark(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts means that a null or blank text gives no words and is never a finding.
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.size() > 1 && word.at(0) == QLatin1Char('.') && typedBeside(word.at(1)))
            return true;
    }
    if (words.isEmpty())
        return false;
    // Only the last word is tested for a closing dot: "CIF." has an L, F or other typed character
    // before its one dot and counts, "S.A." has two dots and does not, and a lone "." is too
    // short.
    const QString &last = words.last();
    return last.size() > 1 && last.endsWith(QLatin1Char('.')) && typedBeside(last.at(last.size() - 2))
        && last.count(QLatin1Char('.')) == 1;
}

bool joinsAnEmptyMark(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A lone ".." counts only beside another word, in either order, so the verdict waits for the
    // end: "FRAGIL .." is caught, a text of just ".." is not.
    bool loneMark = false;
    bool typed = false;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts)) {
        if (word == kMark) {
            loneMark = true;
            continue;
        }
        // The character next to the two dots decides: in "..FRAGIL" it is F, while in "..." it is
        // a third dot, which is no mark.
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
            // Without a text column the select would have an empty list and an empty condition.
            if (table.textColumns.isEmpty())
                continue;
            // Only the rows holding a dot come back (two in a row outside the order headers'
            // terms): the engine looks at the rest.
            const QStringList key = keyColumns(table);
            QStringList holding;
            QVariantList marks;
            for (const QString &column : table.textColumns) {
                // One placeholder per text column, with its mark appended in the same order, since
                // they are bound by position. The cast gives the parameter room for two dots
                // whatever the column's length.
                holding << QStringLiteral("%1 containing cast(? as varchar(2))").arg(column);
                marks << (isOrderHeaderTerm(table.name, column) ? QStringLiteral(".") : kMark);
            }
            Statement rows(*database.connection, QStringLiteral("select %1, %2 from %3 where %4")
                                                     .arg(key.join(QLatin1Char(',')), table.textColumns.join(QLatin1Char(',')),
                                                          table.name, holding.join(QStringLiteral(" or "))));
            rows.exec(marks);
            while (rows.next()) {
                for (int at = 0; at < table.textColumns.size(); ++at) {
                    const QString &column = table.textColumns.at(at);
                    // The key's columns come first in the select, so with a key of two the first
                    // text is value 2.
                    const QString text = columnText(rows.value(static_cast<int>(key.size()) + at));
                    // A row comes back when one of its columns matches, and "..." matches too, so
                    // each text is tested again here.
                    if (joinsAnEmptyMark(text) || (isOrderHeaderTerm(table.name, column) && joinsAnOrderHeaderMark(text)))
                        findings.add(QStringLiteral("an empty text's mark joined to typed text"), table.name,
                                     keyText(key, rows), QStringLiteral("%1 = \"%2\"").arg(column, text));
                }
            }
        }
    }
}

} // namespace repquib::testing
