#pragma once

#include "exchange/remote_update/update_record_kind.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace repquib {

struct TableDef;

// The texts an update file carries that this computer may hold whole. The file is Windows-1252
// text: a character the code page lacks arrives as "?", the separator "¦" as "|", a line break
// inside a field as a blank. A received text that is exactly what the file makes of the text this
// computer holds for the same row stands for that text, and the held text is what is stored: a
// text is never replaced by itself with "?".

// What the file makes of a field's text, and of a memo's (carried line by line, empty lines left
// out, each read back ending in CR LF).
QString carriedFieldText(const QString &text);
QString carriedMemoText(const QString &text);

// The text columns of a table that a record kind carries, by their places among the table's
// columns: its text fields, and the memos its runs carry (given by name).
struct CarriedTexts {
    std::vector<std::size_t> fields;
    std::vector<std::size_t> memos;
    std::vector<QString> names; // of every column above, fields first, in capitals

    static CarriedTexts of(const UpdateRecordKind &kind, const TableDef &table, const QStringList &memoColumns = {});
};

// Puts the held texts back into a received row (values in the table's column order, texts as
// QString or as the engine's UTF-8 bytes) where the received texts stand for them; `held` is the
// row this computer holds for it, in the same order, or none. Returns the columns whose received
// text holds a "?" that no held text explains: texts that may have lost characters on the way.
QStringList restoreHeldTexts(const CarriedTexts &texts, QVariantList &received, const QVariantList *held);

// The text of a row's column, whether held as QString or as the engine's UTF-8 bytes.
QString rowText(const QVariant &value);

} // namespace repquib
