// The recent-files list of the File menu, kept in Recent.ini.
#include "estimate/TEGDESK.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/clsRecentIni.h"
#include "app/globals.h"
#include "estimate/RecentIniFile.h"
#include "platform/files/IniEncoding.h"
#include "platform/files/RegularFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/folders.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/runtime/ToldOnce.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kEntries = 8;

QString entryKey(int i)
{
    return QStringLiteral("File%1").arg(i);
}

// A missing file, or one as the list last wrote or read it: the list's
// own, which a whole write gives back with the change alone.
bool ownList(const QString &path, const QStringList &written)
{
    QFile file(path);
    if (!file.exists())
        return true;
    constexpr qint64 kMost = 64 * 1024;
    if (file.size() > kMost || !RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    try {
        return RegularFile::readAtMost(file, kMost) == RecentIniFile::wholeText(written);
    } catch (const AppError &) {
        return false;
    }
}

// A Recent.ini that could not be written is named once in a run: the list
// in the menu goes on changing, the file keeps what it held.
void tellNotUpdated(const QString &path, savefile::Failure failure)
{
    if (!ToldOnce::first(QStringLiteral("recent files not updated"), path))
        return;
    if (failure.reason.isEmpty())
        failure.reason = QStringLiteral("it cannot be changed");
    basErrorHandler::LogError(savefile::errorNumber(failure),
                              savefile::failureText(path, failure)
                                  + QStringLiteral(". The recent-files list was not updated in it; the File menu "
                                                   "keeps the files of this run."),
                              QStringLiteral("Sub SaveRecent"), 0);
}

QString trimmedRight(const QString &text)
{
    int end = int(text.size());
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// The files the list holds as Recent.ini stands now, in its order: an entry
// the file lacks leaves no gap, and the list is filled up with blanks.
QStringList entriesOnFile(const QString &path)
{
    clsRecentIni ini;
    // A path may hold ";": the whole value is the path.
    ini.setStripComments(false);
    QStringList entries;
    for (int i = 1; i <= kEntries; ++i) {
        const QString value = ini.EntryRead(entryKey(i), QString(), QStringLiteral("Recent"), path);
        if (!value.isEmpty())
            entries << RecentIniFile::pathOf(value);
    }
    while (entries.size() < kEntries)
        entries << QString();
    return entries;
}

// This run's newest files first, then the file's as another copy left
// them, then the rest of this run's list, each once, within the count.
QStringList mergedEntries(const QStringList &added, const QStringList &onFile, const QStringList &own)
{
    QStringList merged;
    QStringList seen;
    for (const QStringList *list : {&added, &onFile, &own})
        for (const QString &path : *list) {
            const QString key = trimmedRight(path);
            if (key.isEmpty() || seen.contains(key) || merged.size() == kEntries)
                continue;
            seen << key;
            merged << path;
        }
    while (merged.size() < kEntries)
        merged << QString();
    return merged;
}

} // namespace

QString TEGDESK::RecentIniPath() const
{
    return DataFile(QStringLiteral("Recent.ini"));
}

QString TEGDESK::RecentFullPath(const QString &path) const
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    QString folder = gMyPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + path;
}

void TEGDESK::AddToRecentFileList(const QString &FileName)
{
    try {
        const QString path = RecentFullPath(FileName);
        mRecentList.resize(kEntries + 1);
        int found = 0;
        for (int i = 1; i <= kEntries && !found; ++i)
            if (trimmedRight(mRecentList[i]) == trimmedRight(path))
                found = i;
        if (found)
            for (int i = found; i < kEntries; ++i)
                mRecentList[i] = mRecentList[i + 1];
        for (int i = kEntries; i > 1; --i)
            mRecentList[i] = mRecentList[i - 1];
        mRecentList[1] = path;
        mRecentAdded.removeIf([&](const QString &added) { return trimmedRight(added) == trimmedRight(path); });
        mRecentAdded.prepend(path);
        SaveRecent();
        ShowRecent();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("AddToRecentFileList(sfilename As String"),
                    0, e.number(), e.description());
        MsgBox(QStringLiteral("Error %1 TEGDESK %2 AddToRecentFileList(sfilename As String, Line: 0")
                   .arg(e.number())
                   .arg(e.description()));
    }
}

// The whole list in one write when the file is the list's own; key by key
// when it holds more (lines the list does not read stay where they are). A
// list as it was last written costs no write. Files another copy of the
// program listed since this run last read or wrote the file stay listed,
// under this run's own.
void TEGDESK::SaveRecent()
{
    QStringList entries;
    for (int i = 1; i <= kEntries; ++i)
        entries << mRecentList.value(i);
    const QString path = RecentIniPath();
    if (entries == mRecentWritten && QFileInfo::exists(path))
        return;
    savefile::Failure failure;
    bool written = true;
    try {
        // Another copy's merge waits until this one's list is in place. A
        // failure is told once the lock is let go: the other copy's Open or
        // Save does not wait on the box.
        const savefile::FileLock turn(path);
        written = [&] {
            QStringList onFile = mRecentWritten;
            if (QFileInfo::exists(path)) {
                onFile = entriesOnFile(path);
                if (onFile != mRecentWritten) {
                    entries = mergedEntries(mRecentAdded, onFile, entries);
                    mRecentList = QStringList{QString()} + entries;
                }
                if (entries == onFile) {
                    mRecentWritten = onFile;
                    mRecentAdded.clear();
                    return true;
                }
            }
            if (ownList(path, onFile)) {
                // An unwritable file is left as it was, and named.
                if (!savefile::writeWhole(path, RecentIniFile::wholeText(entries), failure))
                    return false;
            } else {
                // A file an editor saved in Unicode holds every path as it is.
                const bool unicode = cInifile::HoldsAnyLetter(path);
                clsRecentIni ini;
                ProfileTransaction batch(path);
                for (int i = 1; i <= kEntries; ++i)
                    ini.EntryWrite(entryKey(i), RecentIniFile::storedForm(entries[i - 1], unicode),
                                   QStringLiteral("Recent"), path);
                if (!batch.commit(failure))
                    return false;
            }
            mRecentWritten = entries;
            mRecentAdded.clear();
            return true;
        }();
    } catch (const savefile::LockCancelled &) {
        // The file keeps what it holds; the menu keeps this run's list, and
        // the next change writes it.
        return;
    }
    if (!written)
        tellNotUpdated(path, failure);
}

void TEGDESK::GetRecent()
{
    try {
        const QString path = RecentIniPath();
        mRecentWritten = entriesOnFile(path);
        mRecentAdded.clear();
        mRecentList = QStringList{QString()} + mRecentWritten;
        ShowRecent();
        cInifile::TellBytesNoText(path, QStringLiteral("Sub GetRecent"));
        cInifile::TellUnreadableLines(path, RecentIniFile::strayLines(path, kEntries), QStringLiteral("Sub GetRecent"));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Sub GetRecent "), QStringLiteral("TEGDESK"), QStringLiteral("Sub GetRecent "), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub GetRecent"), 0);
    }
}

void TEGDESK::ShowRecent()
{
    for (int i = 1; i <= kEntries; ++i) {
        const QString entry = mRecentList.value(i);
        if (entry.isEmpty())
            break;
        QAction *item = mnuRecentFiles[i];
        item->setData(entry);
        const QStringList parts = RecentIniFile::shown(entry).split(QLatin1Char('/'));
        item->setText(parts.size() >= 2 ? parts[parts.size() - 2] + QLatin1Char('/') + parts.last() : entry);
        item->setVisible(true);
        item->setEnabled(true);
    }
}

void TEGDESK::mnuRecentFiles_Click(int Index)
{
    // The file clicked, taken before a save of this job puts it above the
    // others and moves every entry down.
    const QString path = mnuRecentFiles[Index]->data().toString().trimmed();
    commitOpenEditor();
    // Opening unloads the writer: its unsaved text is asked about first.
    if (!askAboutWritersText())
        return;
    if (mIsDirty) {
        const MsgBoxResult answer = MsgBox(QStringLiteral("The text in Tegwell has changed.\r\nDo you want to save changes? "),
                                           67, QStringLiteral("Save changes to Tegwell ? "));
        if (answer == MsgBoxResult::Cancel)
            return;
        if (answer == MsgBoxResult::Yes) {
            mnuSave();
            if (mIsDirty)
                return;
        }
    }
    // Only a regular file is handed to the job-file reader, or one it
    // cannot reach, which it says it cannot read, or a special file, which
    // it refuses by name.
    // The settings file's rates come back only when a job replaces this one
    // (the clearing inside the open reads them); a refused open keeps its own.
    // The open moves the entry to the top once it went through; a refused
    // or cancelled one leaves the list as it was.
    if (!path.isEmpty() && (QFileInfo(path).isFile() || Folders::unreachable(path) || RegularFile::isSpecial(path))) {
        FileOpen(path);
        return;
    }
    const QString unnamable = RecentIniFile::whyNoFileName(path);
    MsgBox(unnamable.isEmpty() ? QStringLiteral("This file has been deleted, renamed or moved since it was last saved")
                               : RecentIniFile::shown(path) + QStringLiteral("\r\nThis entry of ") + RecentIniPath()
                                     + QStringLiteral(" cannot be opened: it holds ") + unnamable
                                     + QStringLiteral(". The file keeps it as it is."),
           MsgBoxStyle::vbExclamation, App::Title());
    mnuOpen();
}
