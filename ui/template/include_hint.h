#pragma once

#include <QString>

namespace repquib {

// The notice of a registration window whose code field names no record: its own text, then
// how a new record is included, for a new code typed there does not include one.
inline QString codeMissingNotice(const QString &text)
{
    return text + QStringLiteral("\nPARA INCLUIR, DEIXE O CÓDIGO VAZIO E TECLE ENTER");
}

} // namespace repquib
