#include "app/DeploySettings.h"

#include "app/ErrorMailSettings.h"
#include "platform/files/folders.h"
#include "platform/files/privateprofile.h"

#include <QUrl>

namespace {
DeploySettings &stored()
{
    static DeploySettings settings;
    return settings;
}

QString read(const QString &path, const QString &section, const QString &key)
{
    return privateprofile::GetPrivateProfileString(section, key, QString(), 1024, path);
}
} // namespace

DeploySettings DeploySettings::current()
{
    return stored();
}

void DeploySettings::setCurrent(const DeploySettings &settings)
{
    stored() = settings;
}

bool DeploySettings::updatesConfigured() const
{
    if (updateHost.isEmpty() || updatePublicKey.isEmpty())
        return false;
    const QUrl url(updateHost, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString DeploySettings::defaultPath()
{
    return Folders::programFolder() + QStringLiteral("/Tegwell.deploy.ini");
}

void DeploySettings::Load(const QString &path)
{
    const QString maker = QStringLiteral("Maker");
    const QString mail = QStringLiteral("ErrorMail");
    DeploySettings d;
    d.webHost = read(path, maker, QStringLiteral("WebHost"));
    d.homePage = read(path, maker, QStringLiteral("HomePage"));
    d.supportMailbox = read(path, maker, QStringLiteral("SupportMailbox"));
    const QString update = QStringLiteral("Update");
    d.updateHost = read(path, update, QStringLiteral("Host"));
    d.updatePublicKey = read(path, update, QStringLiteral("PublicKey"));
    setCurrent(d);

    ErrorMailSettings m;
    m.host = read(path, mail, QStringLiteral("Host"));
    bool ok = false;
    const uint port = read(path, mail, QStringLiteral("Port")).toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        m.port = static_cast<quint16>(port);
    m.mailbox = d.supportMailbox;
    m.sender = read(path, mail, QStringLiteral("Sender"));
    m.password = read(path, mail, QStringLiteral("Password"));
    const int timeout = read(path, mail, QStringLiteral("TimeoutSeconds")).toInt(&ok);
    if (ok && timeout > 0)
        m.timeoutSeconds = timeout;
    ErrorMailSettings::setCurrent(m);
}
