/*
 * Builds the text that describes the machine from the system values in SysInfo and from the
 * program's globals. GetRegistryString translates the Windows value names into their Linux
 * counterparts, systemInfoText puts a label before each answer, and GetWindowsEdition keeps the
 * result in gSystemInfoText for later readers.
 */
#include "app/basWinEditionVersion.h"

#include "app/globals.h"
#include "platform/system/sysinfo.h"

namespace basWinEditionVersion {

namespace {
QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

QString GetBasicOSName()
{
    const QString name = SysInfo::value(&SystemValues::osName);
    const QString version = SysInfo::value(&SystemValues::osVersion);
    if (name.isEmpty())
        return QStringLiteral("Failed");
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

QString GetRegistryString(const QString &valueName)
{
    using SysInfo::value;
    if (valueName == QLatin1String("EditionID")) {
        // A system without a variant answers with its release codename, so the edition is empty
        // only when both are.
        const QString variant = value(&SystemValues::osVariant);
        return variant.isEmpty() ? value(&SystemValues::osCodename) : variant;
    }
    if (valueName == QLatin1String("CurrentVersion"))
        return value(&SystemValues::osVersion);
    if (valueName == QLatin1String("CurrentBuildNumber"))
        return value(&SystemValues::kernelRelease);
    if (valueName == QLatin1String("ProductName"))
        return value(&SystemValues::osPrettyName);
    return QString();
}

bool Is64BitWindows()
{
    return SysInfo::value(&SystemValues::is64Bit);
}

QString systemInfoText()
{
    const QString name = GetBasicOSName();
    // A value the system does not give leaves its label with nothing after it, so the number and
    // order of the lines stay fixed.
    const QStringList lines = {
        QStringLiteral("Basic OS: ") + name,
        QStringLiteral("Edition : ") + GetRegistryString(QStringLiteral("EditionID")),
        QStringLiteral("Version Number: ") + GetRegistryString(QStringLiteral("CurrentVersion")),
        QStringLiteral("Build Number : ") + GetRegistryString(QStringLiteral("CurrentBuildNumber")),
        QStringLiteral("Product Name: ") + GetRegistryString(QStringLiteral("ProductName")),
        QStringLiteral("gMyPath: ") + gMyPath,
        QStringLiteral("Path To Program Files: ") + gProgramFilesPath,
        QStringLiteral("Is 64 Bit: ") + boolText(Is64BitWindows()),
        QStringLiteral("IsAdministrator: ") + boolText(gIsAdministrator),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void GetWindowsEdition()
{
    // This is a copy of the moment: gMyPath, gProgramFilesPath and gIsAdministrator must be set
    // before, and a later change to them shows only after another call.
    gSystemInfoText = systemInfoText();
}

} // namespace basWinEditionVersion
