/*
 * Encodes text for use as a query value, one Windows-1252 byte at a time.
 */
#include "weblib/URLUtils.h"

#include "weblib/Cp1252.h"

namespace Wirebox::URLUtils {

QString URLEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : Cp1252::fromUnicode(text)) {
        // Unsigned, so that b >> 4 stays within 0 to 15 as an index.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (plain) {
            out.append(QLatin1Char(c));
        } else if (b == ' ') {
            out.append(QLatin1Char('+'));
        } else {
            out.append(QLatin1Char('%'));
            // Byte 0xE9 gives hex[14] and hex[9], so "%E9".
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
    return out;
}

} // namespace Wirebox::URLUtils
