#pragma once

#include <QVariant>

#include <optional>

class QWidget;

namespace repquib {

// A field filled from a stored record (an opened record, a proposal, a choice from a list)
// remembers the value it was filled with and what it showed then. While it shows the same, that
// value is what it stores: a field the user left as it was changes nothing stored, whether the
// column held none, the mark of an empty text, or a number or a date the field shows in its own
// way. Once the field shows anything else, it stores what it shows.
//
// Line edits, memos, combo boxes, check and radio buttons and group boxes of radio buttons keep
// values; any other widget keeps none.

// Remembers `stored` for a field that now shows it.
void keepStoredValue(QWidget *field, const QVariant &stored);
// Forgets the value kept: the field stores what it shows (a field emptied for a new record).
void forgetStoredValue(QWidget *field);

// The value the field was filled with while it shows what it showed then; none otherwise.
std::optional<QVariant> keptValue(const QWidget *field);
// What the field stores: the value kept while it is unchanged, `shown` otherwise.
QVariant storedValueOf(const QWidget *field, const QVariant &shown);

} // namespace repquib
