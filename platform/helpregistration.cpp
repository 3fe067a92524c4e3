/*
 * Keeps a list of name=folder lines in one text file, reading the file anew for each call and
 * rewriting it whole for a change. The lookups and changes share one path: readEntries gives the
 * lines below the section line, indexOf picks the first match, and writeEntries puts the section
 * line back on top. Nothing is cached, so an edit made to the file from outside counts at the next
 * call.
 */
#include "platform/helpregistration.h"

#include "app/globals.h"
#include "platform/AppError.h"
#include "platform/codepage.h"

#include <QFileInfo>

namespace {
const QString Section = QStringLiteral("[HTML Help]");
constexpr qint64 MaxStoreSize = 64 * 1024;

// The store's entry lines, or nothing when it cannot be used.
std::optional<QStringList> readEntries()
{
    if (gMyPath.isEmpty()) return std::nullopt; // no data folder yet
    const QFileInfo info(HelpRegistration::storePath());
    // A missing store is an empty list, not a failure; otherwise set could never create the file.
    if (!info.exists()) return QStringList();
    if (info.size() > MaxStoreSize) return std::nullopt;
    try {
        QStringList lines = codepage::readTextLines(info.filePath());
        while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        if (lines.isEmpty() || lines.first().trimmed().compare(Section, Qt::CaseInsensitive) != 0) return std::nullopt;
        lines.removeFirst();
        return lines;
    } catch (const AppError &) {
        return std::nullopt;
    }
}

bool writeEntries(const QStringList &entries)
{
    try {
        codepage::writeTextLines(HelpRegistration::storePath(), QStringList{Section} + entries);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

QString clean(QString text)
{
    // A name or folder never carries a line break into the store.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

// A line without "=" is compared whole, since its first section is then the entire line.
int indexOf(const QStringList &entries, const QString &name)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].section(u'=', 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
} // namespace

QString HelpRegistration::storePath()
{
    return gMyPath + QStringLiteral("/HelpRegistration.ini");
}

std::optional<HelpRegistration::Entry> HelpRegistration::find(const QString &name)
{
    const std::optional<QStringList> entries = readEntries();
    // An empty name would match a blank line or one that starts with "=".
    if (!entries || name.isEmpty()) return std::nullopt;
    const int i = indexOf(*entries, name);
    if (i < 0) return std::nullopt;
    const QString &line = (*entries)[i];
    // Everything after the first "=" is the folder, so "a.chm=/x=y" gives "/x=y".
    return Entry{line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1)};
}

bool HelpRegistration::set(const QString &name, const QString &folder)
{
    std::optional<QStringList> entries = readEntries();
    // The first "=" ends the name on reading, so the name must not hold one: "a=b.chm" is stored
    // as "ab.chm".
    const QString key = clean(name).remove(u'=').trimmed();
    if (!entries || key.isEmpty()) return false;
    const QString line = key + u'=' + clean(folder);
    const int i = indexOf(*entries, key);
    if (i < 0) entries->append(line);
    else (*entries)[i] = line;
    return writeEntries(*entries);
}

bool HelpRegistration::remove(const QString &name)
{
    std::optional<QStringList> entries = readEntries();
    if (!entries) return false;
    const int i = indexOf(*entries, name);
    // A name that is not listed counts as removed, and the file is left untouched.
    if (i < 0) return true;
    entries->removeAt(i);
    return writeEntries(*entries);
}
