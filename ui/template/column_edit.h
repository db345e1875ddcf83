#pragma once

class QLineEdit;
class QString;

namespace repquib {

// Gives an edit bound to a column the column's width from the schema, so that no text
// longer than the column can be typed into it; a paste or a drop that would make the
// text longer is refused whole, with a notice naming the field by the label the user
// sees for it. A column without a width (numbers, dates, memos) leaves the edit's own
// limit. Returns the width, 0 for none. A table or column the schema does not know throws
// std::out_of_range.
int limitToColumn(QLineEdit *edit, const QString &table, const QString &column);

} // namespace repquib
