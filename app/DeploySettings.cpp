/*
 * One pass over the deploy file fills a Keys snapshot, and Load() splits that into two
 * process-wide objects: the maker and update values kept here, and the mail values handed to
 * ErrorMailSettings. current() gives out a copy and setCurrent() replaces the whole object, so a
 * copy taken earlier does not follow a later load. Until one of the setters has run, callers see
 * the defaults.
 */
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

// The file's keys, read in one pass: the value of a key as a read of it
// with a 1024-character buffer gives it, empty when it is missing.
class Keys {
public:
    explicit Keys(const QString &path) : m_sections(privateprofile::GetPrivateProfileAllKeyValues(path)) {}

    QString read(const QString &section, const QString &key) const
    {
        for (const auto &[name, keys] : m_sections) {
            if (!privateprofile::SameName(name, section))
                continue;
            // One of the 1024 places belongs to the closing null, so a value of 2000 characters
            // comes back as its first 1023.
            for (const auto &[k, value] : keys)
                if (privateprofile::SameName(k, key))
                    return value.left(1023);
            break;
        }
        return QString();
    }

private:
    QList<std::pair<QString, privateprofile::KeyValues>> m_sections;
};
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
    const Keys keys(path);
    const QString maker = QStringLiteral("Maker");
    const QString mail = QStringLiteral("ErrorMail");
    // Starting from a fresh object clears values whose keys have gone since an earlier load.
    DeploySettings d;
    d.webHost = keys.read(maker, QStringLiteral("WebHost"));
    d.homePage = keys.read(maker, QStringLiteral("HomePage"));
    d.supportMailbox = keys.read(maker, QStringLiteral("SupportMailbox"));
    const QString update = QStringLiteral("Update");
    d.updateHost = keys.read(update, QStringLiteral("Host"));
    d.updatePublicKey = keys.read(update, QStringLiteral("PublicKey"));
    setCurrent(d);

    ErrorMailSettings m;
    m.host = keys.read(mail, QStringLiteral("Host"));
    bool ok = false;
    const uint port = keys.read(mail, QStringLiteral("Port")).toUInt(&ok);
    // Text, 0 or 70000 leaves the default port 587 in place.
    if (ok && port > 0 && port <= 65535)
        m.port = static_cast<quint16>(port);
    m.mailbox = d.supportMailbox;
    m.sender = keys.read(mail, QStringLiteral("Sender"));
    m.password = keys.read(mail, QStringLiteral("Password"));
    const int timeout = keys.read(mail, QStringLiteral("TimeoutSeconds")).toInt(&ok);
    // Likewise, a timeout that is not a positive whole number leaves 60 seconds.
    if (ok && timeout > 0)
        m.timeoutSeconds = timeout;
    ErrorMailSettings::setCurrent(m);
}
