/*
 * Works out whether a received text is only the damaged form of one held here, and if so puts the
 * held one back. The test replays the trip: the held text is written and read back as the update
 * file would do it, and the result is compared with what arrived. CarriedTexts::of() first settles
 * which columns of a table are concerned, and restoreHeldTexts() then applies the test to each of
 * them in a row.
 */
#include "exchange/remote_update/held_texts.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "exchange/remote_update/update_line.h"

#include <QRegularExpression>

namespace repquib {

namespace {

std::size_t placeIn(const TableDef &table, const QString &column)
{
    const ColumnDef *def = table.column(column);
    if (!def)
        throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, column));
    return static_cast<std::size_t>(def - table.columns.data());
}

// Whether the received text is what the file makes of the held one, which the file could not
// carry as it is.
bool stands(const QString &held, const QString &received, bool memo)
{
    if (held == received)
        return false; // nothing to put back
    const QString carried = memo ? carriedMemoText(held) : carriedFieldText(held);
    // A held "A→B" is carried as "A?B", so a received "A?B" stands for it. A held text that comes
    // through whole, composed characters aside, leaves the received one in place.
    return carried != held.normalized(QString::NormalizationForm_C) && carried == received;
}

} // namespace

QString carriedFieldText(const QString &text)
{
    return readUpdateText(updateFieldText(text));
}

QString carriedMemoText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString carried;
    for (const QString &line : text.split(lineBreak)) {
        // "a", an empty line and "b" become "a\r\nb\r\n"; an empty memo stays empty.
        if (!line.isEmpty())
            carried += carriedFieldText(line) + QStringLiteral("\r\n");
    }
    return carried;
}

// Pushes each name together with its place, fields before memos, because restoreHeldTexts() walks
// the names with one running index. A column the table lacks throws DbError.
CarriedTexts CarriedTexts::of(const UpdateRecordKind &kind, const TableDef &table, const QStringList &memoColumns)
{
    CarriedTexts texts;
    for (const UpdateColumn &column : kind.columns) {
        if (column.kind != UpdateValueKind::Text)
            continue;
        const QString name = QString::fromLatin1(column.column).toUpper();
        texts.fields.push_back(placeIn(table, name));
        texts.names.push_back(name);
    }
    for (const QString &memo : memoColumns) {
        texts.memos.push_back(placeIn(table, memo.toUpper()));
        texts.names.push_back(memo.toUpper());
    }
    return texts;
}

QString rowText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QStringList restoreHeldTexts(const CarriedTexts &texts, QVariantList &received, const QVariantList *held)
{
    QStringList unexplained;
    const auto restore = [&](std::size_t place, const QString &name, bool memo) {
        const qsizetype at = static_cast<qsizetype>(place);
        const QVariant &value = received.at(at);
        // A null received value stays null, whatever is held.
        if (value.isNull())
            return;
        const QString text = rowText(value);
        const QVariant heldValue = held ? held->value(at) : QVariant();
        const QString heldText = heldValue.isNull() ? QString() : rowText(heldValue);
        if (!heldValue.isNull() && stands(heldText, text, memo)) {
            received[at] = heldText;
            return;
        }
        // A "?" that the held text has too, the two being equal, is genuine and not reported. With
        // nothing held, or a different text, it is.
        if (text.contains(QLatin1Char('?')) && (heldValue.isNull() || heldText != text))
            unexplained << name;
    };
    std::size_t named = 0;
    for (const std::size_t place : texts.fields)
        restore(place, texts.names[named++], false);
    for (const std::size_t place : texts.memos)
        restore(place, texts.names[named++], true);
    return unexplained;
}

} // namespace repquib
