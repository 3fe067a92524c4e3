/*
 * Keeps one process-wide copy of the mail settings, read from the deployment file at the first
 * request unless setCurrent has filled it before.
 */
#include "mail/IdeasMailSettings.h"

#include "app/DeploySettings.h"
#include "platform/files/privateprofile.h"

#include <optional>

namespace {
std::optional<IdeasMailSettings> &stored()
{
    static std::optional<IdeasMailSettings> settings;
    return settings;
}
} // namespace

IdeasMailSettings IdeasMailSettings::read(const QString &deployFile)
{
    auto value = [&](const char *key) {
        return privateprofile::GetPrivateProfileString(QStringLiteral("IdeasMail"),
                                                       QLatin1String(key), QString(), 1024,
                                                       deployFile);
    };
    IdeasMailSettings s;
    s.host = value("Host");
    bool ok = false;
    // A port that is no number or lies outside 1 to 65535, such as "abc" or "70000", leaves the
    // default 587.
    const int port = value("Port").toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        s.port = port;
    s.sender = value("Sender");
    s.password = value("Password");
    s.mailbox = value("Mailbox");
    return s;
}

IdeasMailSettings IdeasMailSettings::current()
{
    // Read once: later edits to the file stay unseen until setCurrent replaces the copy.
    if (!stored())
        stored() = read(DeploySettings::defaultPath());
    return *stored();
}

void IdeasMailSettings::setCurrent(const IdeasMailSettings &settings)
{
    stored() = settings;
}
