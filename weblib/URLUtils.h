#pragma once

#include <QString>

namespace Wirebox::URLUtils {

// Each Windows-1252 byte of the text: digits and unaccented letters as they
// are, a blank as "+", every other byte as "%" and two upper-case hex digits.
QString URLEncode(const QString &text);

} // namespace Wirebox::URLUtils
