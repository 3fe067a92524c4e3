#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page the library's texts travel in. The library
// links nothing of the program, so it carries its own small table.
namespace Wirebox::Cp1252 {

// A character outside the code page becomes "?"; a pair of surrogates is one
// character.
QByteArray fromUnicode(const QString &text);
// Unassigned bytes become the C1 control characters of the same value.
QString toUnicode(const QByteArray &bytes);

} // namespace Wirebox::Cp1252
