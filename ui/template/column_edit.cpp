#include "ui/template/column_edit.h"

#include "data/column_widths.h"
#include "data/schema.h"

#include <QLineEdit>

#include <stdexcept>

namespace repquib {

int limitToColumn(QLineEdit *edit, const QString &table, const QString &column)
{
    const TableDef &def = schemaTable(table);
    if (!def.column(column))
        throw std::out_of_range("unknown column " + table.toStdString() + "." + column.toStdString());
    const int width = columnWidth(def, column);
    if (width > 0)
        edit->setMaxLength(width);
    return width;
}

} // namespace repquib
