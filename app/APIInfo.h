#pragma once

#include <QString>

// The names of the machine and of the user the program runs for.
namespace APIInfo {

// Empty text when the system knows no name; that is not reported, so the
// error reporter, which asks for both, can never call back into itself.
QString GetComputer();
QString GetUser();

} // namespace APIInfo

using APIInfo::GetComputer;
using APIInfo::GetUser;
