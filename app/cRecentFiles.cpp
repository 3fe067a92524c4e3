/*
 * Holds the recent paths in m_list and mirrors them in one INI section, where each path is a key
 * and its value is just a running number. LoadRecentFromFile fills the list from the section.
 * Propose puts a path in front and calls WriteToReg, which deletes the section and writes the list
 * again in its order.
 */
#include "app/cRecentFiles.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/runtime/vbstring.h"

#include <limits>

namespace {

const QString kSection = QStringLiteral("Recent file list");

QString recentFilesPath()
{
    return DataFile(QStringLiteral("Recent Files.ini"));
}

void showTrapped(const QString &where, const AppError &e)
{
    MsgBox(where + QString::number(e.number()) + u' ' + e.description(), MsgBoxStyle::vbOKOnly);
}

} // namespace

QString cRecentFiles::FileName(int position) const
{
    if (position < 1 || position > m_list.size())
        Raise(6001, QStringLiteral("Index out of bounds."));
    return m_list[position - 1];
}

void cRecentFiles::EnumerateCurSection(QStringList &names, int &count)
{
    try {
        EnumerateCurrentSection(names, count);
    } catch (const AppError &e) {
        showTrapped(QStringLiteral(" EnumerateCurSection "), e);
    }
}

QVariant cRecentFiles::LoadRecentFromFile()
{
    try {
        setPath(recentFilesPath());
        setSection(kSection);
        int count = 0;
        EnumerateCurSection(m_list, count);
        // Selects each entry in turn, so after loading the key left selected is the last one in
        // the list.
        for (const QString &entry : std::as_const(m_list))
            setKey(entry);
        return m_list.isEmpty() ? QVariant() : QVariant(m_list.last());
    } catch (const AppError &e) {
        showTrapped(QStringLiteral(" LoadRecentFromFile "), e);
        return QVariant();
    }
}

bool cRecentFiles::Propose(const QString &filePath)
{
    const QString wanted = vbstring::Trim(filePath);
    auto same = [&wanted](const QString &entry) {
        return vbstring::Trim(entry).compare(wanted, Qt::CaseInsensitive) == 0;
    };
    // Case and outer blanks do not count in the comparison. Index 0 is settled here, so the search
    // below starts at 1.
    if (!m_list.isEmpty() && same(m_list.first()))
        return false;
    qsizetype found = -1;
    for (qsizetype i = 1; i < m_list.size() && found < 0; ++i) {
        if (same(m_list[i]))
            found = i;
    }
    // Taking the old entry out first keeps the path from standing twice: proposing C with A, B, C
    // gives C, A, B. The stored spelling wins over the proposed one.
    if (found >= 0)
        m_list.prepend(vbstring::Trim(m_list.takeAt(found)));
    else
        m_list.prepend(wanted);
    WriteToReg();
    return true;
}

void cRecentFiles::WriteToIni(const QString &filePath, qint16 count)
{
    // Adding in int lets the range be tested before narrowing: 32767 + 1 raises Overflow and
    // leaves the counter as it was.
    const int next = int(m_writeCounter) + count;
    if (next > std::numeric_limits<qint16>::max() || next < std::numeric_limits<qint16>::min())
        Raise(ErrNo::Overflow);
    m_writeCounter = qint16(next);
    setPath(recentFilesPath());
    setSection(kSection);
    setKey(filePath);
    setValue(QString::number(m_writeCounter));
}

void cRecentFiles::DeleteSectionIniFile()
{
    setPath(recentFilesPath());
    setSection(kSection);
    DeleteSection();
}

void cRecentFiles::WriteToReg()
{
    try {
        // Opened before the deletion, so that the deletion and the new entries come under the same
        // commit.
        ProfileTransaction batch(recentFilesPath());
        DeleteSectionIniFile();
        for (const QString &entry : std::as_const(m_list)) {
            if (!entry.isEmpty())
                WriteToIni(entry, 1);
        }
        // A failed commit shows only in the return code; Propose still answers true.
        if (!batch.commit())
            setLastReturnCode(0);
    } catch (const AppError &e) {
        showTrapped(QStringLiteral(" WriteToReg "), e);
    }
}
