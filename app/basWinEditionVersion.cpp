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
    const SystemValues v = SysInfo::current();
    if (v.osName.isEmpty())
        return QStringLiteral("Failed");
    return v.osVersion.isEmpty() ? v.osName : v.osName + QLatin1Char(' ') + v.osVersion;
}

QString GetRegistryString(const QString &valueName)
{
    const SystemValues v = SysInfo::current();
    if (valueName == QLatin1String("EditionID"))
        return v.osVariant.isEmpty() ? v.osCodename : v.osVariant;
    if (valueName == QLatin1String("CurrentVersion"))
        return v.osVersion;
    if (valueName == QLatin1String("CurrentBuildNumber"))
        return v.kernelRelease;
    if (valueName == QLatin1String("ProductName"))
        return v.osPrettyName;
    return QString();
}

bool Is64BitWindows()
{
    return SysInfo::current().is64Bit;
}

QString systemInfoText()
{
    const QString name = GetBasicOSName();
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
    gSystemInfoText = systemInfoText();
}

} // namespace basWinEditionVersion
