#pragma once

#include <QString>

// The machine description that heads the error reports.
namespace basWinEditionVersion {

// Sets gSystemInfoText to systemInfoText().
void GetWindowsEdition();
// The machine description as it stands now: nine labelled lines joined
// by CR LF, no line break after the last.
QString systemInfoText();
// The system's family name and version, such as "Debian GNU/Linux 12";
// "Failed" when the system does not say.
QString GetBasicOSName();
// The Linux answer to one of the Windows version values "EditionID",
// "CurrentVersion", "CurrentBuildNumber" and "ProductName"; empty text
// for any other name or a value the system does not give.
QString GetRegistryString(const QString &valueName);
// The running system is 64-bit.
bool Is64BitWindows();

} // namespace basWinEditionVersion

using basWinEditionVersion::GetBasicOSName;
using basWinEditionVersion::GetWindowsEdition;
