/*
 * Reads and writes the price-list file through the private-profile functions and fits the owning
 * window's grid to the section just listed. The base class supplies section, key, default and
 * path, so these must be set before a call that uses them. Key listings pass their count to
 * sizeGrid, which updates the state shared with the window; listing sections leaves that state and
 * the grid alone.
 */
#include "costing/cLeftGridClass.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/files/privateprofile.h"

#include <QtGlobal>

using privateprofile::GetPrivateProfileString;
using privateprofile::WritePrivateProfileString;

namespace {

// Large enough for anything the engine reads (it refuses files above 16 MiB).
constexpr int kUncut = 32 * 1024 * 1024;

// A name counts only once its closing NUL is found; text after the last NUL is dropped.
QStringList namesBetweenNuls(const QString &list, bool skipEmpty)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype nul; (nul = list.indexOf(QChar(u'\0'), start)) >= 0; start = nul + 1) {
        const QString name = list.mid(start, nul - start);
        if (!(skipEmpty && name.isEmpty()))
            names.append(name);
    }
    return names;
}

} // namespace

QString cLeftGridClass::value() const
{
    return GetPrivateProfileString(Section(), Key(), Default(), kUncut, Path());
}

void cLeftGridClass::setValue(const QString &text)
{
    // NULs are taken out for the test only; storeValue gets the text as it came.
    if (QString(text).remove(QChar(u'\0')).startsWith(QLatin1String("~%~%")))
        DeleteKey();
    else
        storeValue(text);
}

QString cLeftGridClass::IniSection() const
{
    // The null key asks for the names of the section's keys instead of one value.
    return GetPrivateProfileString(Section(), QString(), Default(), kUncut, Path());
}

QString cLeftGridClass::Sections() const
{
    return GetPrivateProfileString(QString(), QString(), Default(), kUncut, Path());
}

void cLeftGridClass::sizeGrid(int count) const
{
    if (!m_owner)
        return;
    m_owner->MAX_DATA_ROWS = qMin(count, kMaxLines);
    // An empty section sets MAX_DATA_ROWS to 0 but leaves the grid's rows as they are.
    if (!m_grid || count == 0)
        return;
    // The extra row is row 0. With 120 keys and 30 retained rows the grid gets 151.
    m_grid->setRows(m_owner->MAX_DATA_ROWS + 1 + (m_owner->RetainGrid ? m_owner->ExistingRows : 0));
}

void cLeftGridClass::EnumerateCurrentSection(QStringList &names, int &count) const
{
    if (m_owner)
        m_owner->MAX_DATA_ROWS = 0;
    names = namesBetweenNuls(IniSection(), false);
    // The names and count are not cut at kMaxLines, though the grid is: a caller filling rows must
    // stop at MAX_DATA_ROWS.
    count = int(names.size());
    sizeGrid(count);
}

void cLeftGridClass::EnumerateAllSections(QStringList &names, int &count) const
{
    names = namesBetweenNuls(Sections(), true);
    count = int(names.size());
}

void cLeftGridClass::EnumerateCurrentSectionValues(KeyValues &keys, int &count) const
{
    if (m_owner)
        m_owner->MAX_DATA_ROWS = 0;
    // Reads values along with names, since looking each name up again would give a repeated name
    // the same value twice.
    keys = privateprofile::GetPrivateProfileKeyValues(Section(), Path(), privateprofile::Values::OfEachLine);
    count = int(keys.size());
    sizeGrid(count);
}

QList<std::pair<QString, cLeftGridClass::KeyValues>> cLeftGridClass::AllSectionValues() const
{
    return privateprofile::GetPrivateProfileAllKeyValues(Path(), privateprofile::Values::OfEachLine);
}

bool cLeftGridClass::DeleteKeys(const QList<std::pair<QString, QStringList>> &keys)
{
    return privateprofile::RemovePrivateProfileKeys(keys, Path());
}
