#pragma once

#include <QString>

namespace repquib {

// The code after the highest one taken, for a new row of the table named: codes are whole numbers
// of 32 bits, and none follows the largest. Throws DbError saying so, in words for the user.
int nextCode(int highest, const QString &table);

} // namespace repquib
