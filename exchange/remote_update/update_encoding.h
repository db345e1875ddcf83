#pragma once

#include <QByteArrayView>
#include <QString>

namespace repquib {

// Why one line of an update file is not Windows-1252 text, empty when it is.
//
// A line that is valid UTF-8 and holds a character of two or more bytes is taken for UTF-8:
// a record line written in Windows-1252 can never be, since the separator 0xA6 that follows
// its three ASCII code letters is, alone, no UTF-8 character (and accented letters followed by
// plain ones, as Portuguese text has them, are not UTF-8 either). The same file re-encoded as
// UTF-8 turns every separator into the two bytes C2 A6, and so every record line into valid
// UTF-8. A line holding one of the five bytes Windows-1252 leaves unassigned is refused too.
QString updateLineEncodingProblem(QByteArrayView line);

} // namespace repquib
