#pragma once

#include <QString>

// The program's title and version, as the running program reports them.
namespace App {

inline QString Title() { return QStringLiteral("Tegwell"); }
inline QString EXEName() { return QStringLiteral("Tegwell"); }
constexpr int Major = 10;
constexpr int Minor = 8;
constexpr int Revision = 329;

// The maker's rights statement that follows the year on the splash and the
// about box.
inline QString RightsStatement()
{
    return QStringLiteral("Tegwell Software. All rights reserved.");
}

} // namespace App
