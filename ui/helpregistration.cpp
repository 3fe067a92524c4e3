/*
 * Keeps pairs of help file name and folder in one INI section. find, set and remove share
 * storePath, and each gives up at once while gMyPath is empty.
 */
#include "ui/helpregistration.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "platform/files/privateprofile.h"

namespace {
const QString Section = QStringLiteral("HTML Help");
constexpr int ListBuffer = 32767;

QString clean(QString text)
{
    // A name or folder never carries a line break into the store.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}
} // namespace

QString HelpRegistration::storePath()
{
    return DataFile(QStringLiteral("HelpRegistration.ini"));
}

std::optional<HelpRegistration::Entry> HelpRegistration::find(const QString &name)
{
    if (gMyPath.isEmpty() || name.isEmpty())
        return std::nullopt;
    // The stored spelling of the name is wanted, so read the section's lines.
    const QString lines = privateprofile::GetPrivateProfileSection(Section, ListBuffer, storePath());
    for (const QString &line : lines.split(QChar(u'\0'), Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0).trimmed();
        // The line is split at its first "=" only, so a folder may contain that sign:
        // "a.chm=D:\x=y" gives the folder "D:\x=y".
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return Entry{key, line.section(u'=', 1).trimmed()};
    }
    return std::nullopt;
}

bool HelpRegistration::set(const QString &name, const QString &folder)
{
    // An "=" would end the key too early, so it is dropped: "a=b.chm" is stored as "ab.chm". A
    // name with nothing left is refused.
    const QString key = clean(name).remove(u'=').trimmed();
    if (gMyPath.isEmpty() || key.isEmpty())
        return false;
    return privateprofile::WritePrivateProfileString(Section, key, clean(folder), storePath());
}

bool HelpRegistration::remove(const QString &name)
{
    if (gMyPath.isEmpty())
        return false;
    // A name that is not registered counts as removed, so nothing is written.
    if (!find(name))
        return true;
    return privateprofile::WritePrivateProfileString(Section, name, std::nullopt, storePath());
}
