/*
 * Judges one line of bytes by elimination. A line of plain ASCII passes at once; one that decodes
 * as strict UTF-8 with some multi-byte character is refused as UTF-8; what is left is refused only
 * for a byte Windows-1252 leaves unassigned. That order decides the message: "Á" in UTF-8 is C3
 * 81, and its 0x81 would otherwise be reported as a bad byte.
 */
#include "exchange/remote_update/update_encoding.h"

#include "platform/windows1252.h"

namespace repquib {

namespace {

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Whether the bytes are valid UTF-8 holding at least one character of two bytes or more
// (overlong forms and surrogates are not valid).
bool multiByteUtf8(QByteArrayView line)
{
    bool multiByte = false;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // These bounds hold for the second byte only, and four leads narrow them: E0 80 80 would
        // be overlong, and ED A0 80 the surrogate U+D800.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A continuation byte with no lead ends here, so a Windows-1252 line such as 001
            // followed by A6 is not UTF-8.
            return false;
        }
        if (i + length > size)
            return false;
        const auto second = static_cast<unsigned char>(line[i + 1]);
        if (second < low || second > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (!continuation(static_cast<unsigned char>(line[i + k])))
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

} // namespace

QString updateLineEncodingProblem(QByteArrayView line)
{
    bool high = false;
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    }
    if (!high)
        return {};
    if (multiByteUtf8(line))
        return QStringLiteral("o texto está em UTF-8; o arquivo de atualização é texto Windows-1252");
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnassignedWindows1252Byte(byte))
            return QStringLiteral("o byte 0x%1 não é um caractere do Windows-1252")
                .arg(QString::number(byte, 16).toUpper());
    }
    return {};
}

} // namespace repquib
