#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

class SharedQuery;

// The entries of a lookup's list view: the text of each entry and the code behind it
// at the same index (`V`).
struct ListEntries {
    QStringList names;
    std::vector<int> codes;
};

// What a lookup window asks of its rows. The result query is what the grid shows and
// what the caller reads after the window has closed: every operation leaves it on the
// row that is to be current. Operations throw DbError when the database refuses.
class LookupSource {
public:
    virtual ~LookupSource() = default;

    virtual SharedQuery &query() const = 0;
    // The field the list view shows; empty for a lookup without a list view.
    virtual QString listColumn() const { return {}; }

    // Opens the list the window starts with and returns the entries of its list view
    // (none for a lookup without one).
    virtual ListEntries activate() = 0;

    // The search for the whole typed text in the search column of tipo; an empty text
    // brings back the whole list.
    virtual void search(const QString &text, int tipo) = 0;

    // A list entry was picked: the query holds the whole table with that row current
    // (the first row when no entry is selected).
    virtual void pickEntry(std::optional<int> code) { (void)code; }

    // The search column was chosen by a click on the title of the column of tipo.
    virtual void columnChosen(int tipo) { (void)tipo; }
};

// The entry that begins with text (any case), searching from the second entry and
// wrapping round to the first; -1 when none.
int findListEntry(const QStringList &names, const QString &text);

} // namespace repquib
