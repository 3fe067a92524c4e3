#pragma once

#include <QString>

// The runtime's string functions where they differ from Qt's own: Trim
// removes blanks only, never tabs or line breaks.
namespace vbstring {

inline QString LTrim(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == u' ')
        ++b;
    return s.mid(b);
}

inline QString RTrim(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

inline QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

} // namespace vbstring
