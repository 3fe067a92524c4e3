/*
 * Reads, writes and lists INI data through the private-profile calls, without a fixed limit of a
 * few kilobytes on values. The methods that touch a file first hand their section and file to
 * apply, then work on m_Section and m_FileName, so one call's arguments carry over to the next.
 * Reads repeat with a larger buffer while the result looks cut off. Listings go through readList,
 * which has splitList break the raw text into names.
 */
#include "app/clsRecentIni.h"

#include "app/cInifile.h"

#include "platform/runtime/AppError.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/vbstring.h"
#include "platform/runtime/vbnum.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace privateprofile;

namespace {

constexpr int kBufferStep = 2048;
// More than any settings file the engine reads can hold.
constexpr int kMaxBuffer = 64 * 1024 * 1024;

int nextSize(int size)
{
    // Testing against half the limit before doubling keeps the size from passing kMaxBuffer. Sizes
    // run 2048, 4096 and so on, then stop at exactly the limit, which the reading loops test for
    // to end.
    return size >= kMaxBuffer / 2 ? kMaxBuffer : size * 2;
}

// The runtime's Val; a number too large to hold reads as 0.
double valOrZero(const QString &text)
{
    try {
        return Val(text);
    } catch (const AppError &) {
        return 0.0;
    }
}

// Names of a NUL-separated list; an empty name ends it.
QStringList splitList(const QString &list)
{
    // The added NUL closes a last name that lacks its own, so the search finds an end for it: "a",
    // NUL, "b" yields both a and b.
    const QString text = list + QChar(u'\0');
    QStringList names;
    qsizetype start = 0;
    while (start < text.size() - 1) {
        const qsizetype nul = text.indexOf(QChar(u'\0'), start);
        if (nul <= start)
            break;
        names.append(text.mid(start, nul - start));
        start = nul + 1;
    }
    return names;
}

} // namespace

clsRecentIni::clsRecentIni(QObject *parent) : QObject(parent) {}

clsRecentIni::~clsRecentIni()
{
    Flush();
}

void clsRecentIni::apply(const QString &section, const QString &file)
{
    if (!section.isEmpty())
        m_Section = section;
    if (!file.isEmpty())
        m_FileName = file;
}

bool clsRecentIni::EntryClear(const QString &entry, const QString &section, const QString &file)
{
    apply(section, file);
    return WritePrivateProfileString(m_Section, entry, QStringLiteral(""), m_FileName);
}

bool clsRecentIni::EntryDelete(const QString &entry, const QString &section, const QString &file)
{
    apply(section, file);
    // No value at all removes the entry, whereas the empty string in EntryClear keeps its name
    // with nothing behind it.
    return WritePrivateProfileString(m_Section, entry, std::nullopt, m_FileName);
}

QString clsRecentIni::EntryRead(const QString &entry, const QString &defaultValue,
                                const QString &section, const QString &file)
{
    apply(section, file);
    QString value;
    // the buffer doubles, so a long value costs a few reads, not one per step
    for (int size = kBufferStep;; size = nextSize(size)) {
        value = GetPrivateProfileString(m_Section, entry, defaultValue, size, m_FileName);
        // A result of size - 1 characters fills the buffer up to its closing NUL and may be cut:
        // 2047 characters at size 2048 cause another read with 4096. A value that really is that
        // long just costs one extra read.
        if (value.size() != size - 1 || size == kMaxBuffer)
            break;
    }
    // The test is for a leading part of the default, not only for equality, so a default that
    // comes back shortened counts too.
    if (value.isEmpty() || defaultValue.startsWith(value)) // what an unreadable file gives
        cInifile::TellUnreadableFile(m_FileName, QStringLiteral("Public Function EntryRead"));
    if (m_StripComments) {
        // Cuts at the first semicolon, even one inside quotes, and does the same to a returned
        // default. The trim comes afterwards, so "12 ; note" gives "12".
        const qsizetype semicolon = value.indexOf(u';');
        if (semicolon >= 0)
            value.truncate(semicolon);
    }
    return vbstring::Trim(value);
}

void clsRecentIni::EntryWrite(const QString &entry, const QString &entryValue,
                              const QString &section, const QString &file)
{
    apply(section, file);
    WritePrivateProfileString(m_Section, entry, entryValue, m_FileName);
}

bool clsRecentIni::SectionDelete(const QString &section, const QString &file)
{
    apply(section, file);
    // The null entry name widens the deletion from one entry to the whole section.
    return WritePrivateProfileString(m_Section, QString(), std::nullopt, m_FileName);
}

void clsRecentIni::Flush(const QString &file)
{
    apply(QString(), file);
    // With section, entry and value all absent nothing is changed; in the Windows call of this
    // name that form flushes the cached file.
    WritePrivateProfileString(QString(), QString(), std::nullopt, m_FileName);
}

QStringList clsRecentIni::readList(List kind) const
{
    QString list;
    for (int size = kBufferStep;; size = nextSize(size)) {
        switch (kind) {
        case List::Keys:
            list = GetPrivateProfileString(m_Section, QString(), QString(), size, m_FileName);
            break;
        case List::Lines:
            list = GetPrivateProfileSection(m_Section, size, m_FileName);
            break;
        case List::Sections:
            list = GetPrivateProfileSectionNames(size, m_FileName);
            break;
        }
        // Lists end in two NULs, so a cut one has size - 2 characters, 2046 for the first buffer,
        // where a single value would have size - 1.
        if (list.size() != size - 2 || size == kMaxBuffer)
            break;
    }
    return splitList(list);
}

QVariant clsRecentIni::SectionRead(bool includeValues, const QString &section, const QString &file)
{
    apply(section, file);
    const QStringList names = readList(includeValues ? List::Lines : List::Keys);
    return names.isEmpty() ? QVariant() : QVariant(names);
}

void clsRecentIni::EnumSections(const QString &file)
{
    apply(QString(), file);
    bool cancel = false;
    // The list is complete before the first signal goes out, so a listener that edits the file
    // does not disturb the names still to come.
    for (const QString &name : readList(List::Sections)) {
        emit EnumIniSection(name, m_FileName, cancel);
        if (cancel)
            break;
    }
}

void clsRecentIni::EnumSectionEntries(const QString &section, const QString &file)
{
    apply(section, file);
    bool cancel = false;
    for (const QString &name : readList(List::Keys)) {
        emit EnumIniSectionEntry(name, m_Section, m_FileName, cancel);
        if (cancel)
            break;
    }
}

bool clsRecentIni::ToBoolean(const QString &text) const
{
    // Anything not listed is false, including empty text and numbers such as "2".
    static const QStringList yes{"YES", "Y", "TRUE", "T", "ON", "1", "-1"};
    return yes.contains(vbstring::Trim(text.toUpper()));
}

double clsRecentIni::ToDouble(const QString &text) const
{
    return valOrZero(text);
}

int clsRecentIni::ToLong(const QString &text) const
{
    const double d = std::nearbyint(valOrZero(text)); // halves to even
    // Tested while still a double, since converting one outside the int range is undefined.
    // Rounding has come first: 2147483647.4 fits, but 2147483647.5 becomes 2147483648 and gives 0.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return 0;
    return int(d);
}
