/*
 * Pulls one named stream out of a saved book's compound file and throws when it cannot.
 */
#include "tests/platform/document_properties.h"

#include "platform/compound_file.h"

#include <QFile>

#include <stdexcept>

namespace repquib::testing {

CompoundStream documentPropertiesOf(const QString &book)
{
    QFile file(book);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no book to take the properties of");
    // The escape stops at S, no hexadecimal digit, so the name begins with the single control
    // character U+0005.
    const QString name = QStringLiteral("\x05SummaryInformation");
    const std::optional<QByteArray> properties = CompoundFile(file.readAll()).stream(name);
    if (!properties)
        throw std::runtime_error("the book keeps no document properties");
    return {name, *properties};
}

} // namespace repquib::testing
