#pragma once

#include <QString>

#include <vector>

namespace repquib {

// One instalment that a payment condition asks for.
struct DueInstalment {
    int seqOffset = 0; // its number after the manufacturer's last instalment (1 for the next)
    int days = 0;      // due this many days after the invoice date
};

// How a payment condition's text ("30/60/90", "30 60 DIAS") splits an invoice.
struct DayGroups {
    // The number of day groups, which divides the amount: runs of digits, each ended
    // by "/", a blank, "D" or "d" or by the end of the text; other characters are
    // passed over.
    int count = 0;
    // The instalments, read once more from the start: every character but "/", blank,
    // "D" and "d" joins the current group, and each of those four (and the end of the
    // text) closes it. A closed group takes the next number; only a group of digits is
    // due, so an empty group or a word such as "IAS" takes its number and leaves it
    // unused.
    std::vector<DueInstalment> instalments;
};

DayGroups readDayGroups(const QString &condition);

// The amounts of the instalments a condition writes, in cents: the total over the count of
// day groups, rounded to the cent, for each but the last written instalment, and what is
// left of the total for the last; so they add up to the total. 2.651,00 in three is
// 883,67 + 883,67 + 883,66. `written` (the instalments due) is at most `count`.
// No instalment is under 0,01: where the share over the count is under a cent, or the last
// would be, the cents are spread evenly over the instalments written (0,30 in 20: ten of
// 0,02 and ten of 0,01; 0,05 in the five written of ten groups: five of 0,01), and a total
// of fewer cents than instalments gives fewer instalments, of 0,01 each, for the earliest
// ones (0,15 in 20: fifteen). A total of 0 or less gives none.
std::vector<double> instalmentValues(double total, int count, std::size_t written);

// "0" and "A VISTA": cash, no instalments.
bool isCashCondition(const QString &condition);

} // namespace repquib
