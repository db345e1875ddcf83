/*
 * Works out the code for a new row, testing the limit before adding because signed overflow is
 * undefined: 41 gives 42, 2147483647 throws.
 */
#include "data/next_code.h"

#include "data/db_error.h"

#include <limits>

namespace repquib {

int nextCode(int highest, const QString &table)
{
    constexpr int largest = std::numeric_limits<int>::max();
    if (highest >= largest)
        throw DbError(QStringLiteral("NÃO HÁ CÓDIGO NOVO EM %1: O CÓDIGO %2, O MAIOR QUE O CAMPO ACEITA, JÁ ESTÁ EM USO")
                          .arg(table)
                          .arg(largest));
    return highest + 1;
}

} // namespace repquib
