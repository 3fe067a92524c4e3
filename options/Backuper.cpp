/*
 * Copies the files of a source folder that pass a name filter into a target folder, keeping their
 * relative paths. start() walks the source once, CopyFiles hands each file found to CopyFile, and
 * one sync of the target's file system follows before the totals are signalled. With a source
 * drive set, the walk and the reads go through drivecopy::Source, otherwise through the ordinary
 * Qt file classes. Folders, filter and mode flags are members shared by these steps, so they have
 * to be set before start(). Events run between two files, which lets a window cancel a run in
 * progress.
 */
#include "options/Backuper.h"

#include "platform/runtime/NestedWait.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "options/basFlashUsbFunctions.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/files/RegularFile.h"
#include "platform/files/drivecopy.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The closing slash makes prefix tests exact: "/a/bc/x" starts with "/a/b" but not with "/a/b/".
// An empty folder becomes "/".
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The file's path below the folder, from canonical paths so that neither
// ".." nor a link can carry the copy outside the output folder.
QString relativeBelow(const QString &folder, const QString &file)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    // canonicalFilePath() gives an empty text for a path that does not exist, so a missing folder
    // or file raises the same error as one outside.
    if (base.isEmpty() || path.isEmpty() || !path.startsWith(withSlash(base)))
        Raise(ErrNo::PathNotFound, QStringLiteral("The file lies outside the folder it is copied from: ") + file);
    return path.mid(withSlash(base).size());
}

// The file's path below the source folder; empty when it would leave the
// target (an absolute path or "..").
QString relativeTarget(const QString &in, const QString &file)
{
    // Works on the text of the paths and resolves no links, unlike relativeBelow. From "/src/",
    // the file "/src/a/b.txt" gives "a/b.txt", while "/other/x" gives "../other/x" and is refused.
    const QString rel = QDir::cleanPath(QDir(in).relativeFilePath(file));
    if (rel.isEmpty() || rel == QLatin1String(".") || QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1String("..")))
        return QString();
    return rel;
}

// The file beside path whose name matches without regard to case, or path.
QString existingIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    // Only the last part of the path is matched without case; the folders before it must exist as
    // spelled. Links are left out, so one whose name differs only in case is not picked as the
    // target.
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    }
    return path;
}

// True when neither the folder nor any part of rel below it is a link.
bool reachedWithoutLinks(const QString &folder, const QString &rel)
{
    QString path = folder;
    // The size test keeps "/" from shrinking to an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QFileInfo(path).isSymLink())
        return false;
    // For "a/b.txt" this tests folder/a and then folder/a/b.txt, so the file itself may not be a
    // link either.
    for (const QString &part : rel.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            return false;
    }
    return true;
}

constexpr int kTwipsWide = 360;
constexpr int kTwipsHigh = 435;

// True when the open file fd, of the given size, holds what the file at
// path holds, byte for byte; fd is read from where it stands.
bool sameBytes(int fd, qint64 size, const QString &path)
{
    QFile other(path);
    if (other.size() != size || !RegularFile::open(other, QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 64 * 1024;
    QByteArray mine(chunk, Qt::Uninitialized);
    // Two empty files never enter the loop and count as equal. A size of 100000 is compared as
    // blocks of 65536 and 34464 bytes.
    for (qint64 left = size; left > 0;) {
        const qint64 want = std::min(chunk, left);
        qint64 got = 0;
        while (got < want) {
            // read() may return fewer bytes than asked for, so the block is filled in turns, and a
            // call interrupted by a signal is repeated. An end of file before the stated size
            // counts as a difference.
            const ssize_t n = ::read(fd, mine.data() + got, size_t(want - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += n;
        }
        // When the target yields less than want, the shorter array compares unequal.
        if (other.read(want) != QByteArrayView(mine.constData(), want))
            return false;
        left -= want;
    }
    return true;
}

} // namespace

qint64 minutesBetween(const QDateTime &from, const QDateTime &to)
{
    // Rounds down on both sides of 1970. Plain division rounds towards zero and would put -1 and 1
    // second in the same minute 0; here -1 gives -60 / 60 = -1 and -61 gives -120 / 60 = -2.
    auto minute = [](const QDateTime &t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return minute(to) - minute(from);
}

Backuper::Backuper(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Backuper"));
    setAutoFillBackground(true);
    setBackColor(this, toQColor(0xC0C000));
    lblLogo = new Label(this, QStringLiteral("B"));
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setAlignment(Qt::AlignCenter);
    place(lblLogo, 0, 0, kTwipsWide, kTwipsHigh);
    // Whatever size its window asks for, also before it is shown.
    setFixedSize(twipsToPixels(kTwipsWide), twipsToPixels(kTwipsHigh));
}

// The catch blocks of this class end here, so their callers see no exception. The module and
// member names go to the error report, the heading only to the log.
void Backuper::report(const QString &moduleName, const QString &member, const QString &heading, int number,
                      const QString &description)
{
    ReportError(QStringLiteral("Error"), moduleName, member, 0, number, description);
    LogError(number, description, heading, 0);
}

void Backuper::SetFolders(const QString &InF, const QString &OutF)
{
    // CopyFile joins m_out and a relative path with no separator of its own, so the slash must
    // already be there.
    m_in = withSlash(InF);
    m_out = withSlash(OutF);
}

void Backuper::SetRecursion(bool Use) { m_recursion = Use; }
void Backuper::SetProgressPerFile(bool Use) { m_progressPerFile = Use; }
void Backuper::SetOverwrite(bool Use) { m_overwrite = Use; }
void Backuper::SetDryRunMode(bool Use) { m_dryRun = Use; }

void Backuper::SetBufferSize(qint64 size)
{
    try {
        if (size < 0)
            Raise(ErrNo::Overflow);
        m_bufferSize = size;
    } catch (const AppError &e) {
        report(QStringLiteral("backuper"), QStringLiteral("SetBufferSize"),
               QStringLiteral("Public Sub SetBufferSize(size As Long) "), e.number(), e.description());
    }
}

void Backuper::ClearFileTypes() { m_fileTypes.clear(); }
void Backuper::ClearDonotBackup() { m_donotBackup.clear(); }

void Backuper::AddFileType(const QString &FileType)
{
    // endsWith() is true for an empty text, so an empty type would let every file through. Lower
    // case is needed because ApplyFilter lowers the path before it compares.
    if (!FileType.isEmpty())
        m_fileTypes.append(FileType.toLower());
}

void Backuper::AddDonotBackup(const QString &DonotBackupFile)
{
    // contains() is true for an empty text, so an empty entry would bar every file.
    if (!DonotBackupFile.isEmpty())
        m_donotBackup.append(DonotBackupFile.toLower());
}

void Backuper::Cancel()
{
    // CopyFiles reads the flag before each file. start() clears it, so a cancel asked for before a
    // run does not stop that run.
    m_cancel = true;
}

void Backuper::start()
{
    m_running = true;
    m_cancel = false;
    m_notReached.clear();
    m_notOverwritten.clear();
    try {
        // One walk serves the count and the copy, so both see the same files.
        const QStringList files = selectedFiles(m_in);
        // A copy is kept because the signals below can run code that calls GetFilesCount() or
        // BackupSize(), and each walk clears m_refused.
        const auto refused = m_refused;
        // Refused items count too, so the file numbers run up to the total. With three files and
        // one refused item the total is 4: the refused one is number 1, the files are 2 to 4.
        m_total = int(files.size() + refused.size());
        m_copied = m_errors = m_fileNumber = m_ignored = 0;
        if (m_total == 0) {
            m_running = false;
            if (gRestoreInProgress)
                MsgBox(QStringLiteral("You have no files to restore"), MsgBoxStyle::vbExclamation,
                       QStringLiteral("No files to restore"));
            else
                MsgBox(QStringLiteral("You have no files to backup"), MsgBoxStyle::vbExclamation,
                       QStringLiteral("No files to copy"));
            return;
        }
        emit FilesCounted(m_total);
        for (const auto &[shown, why] : refused) {
            ++m_fileNumber;
            emit FileChange(m_fileNumber, shown, 0);
            ++m_errors;
            emit ErrorFound(ErrNo::PathFileAccess, why);
        }
        CopyFiles(files);
        // The sync can still add an error, so it has to come before the totals are sent. A
        // cancelled run passes here as well, and the files it did not reach are in none of the
        // three counts.
        makeRunDurable();
        emit BackupFinished(m_copied, m_errors, m_ignored);
    } catch (const AppError &e) {
        report(QStringLiteral("backuper"), QStringLiteral("start"), QStringLiteral("Public Sub start "), e.number(),
               e.description());
    }
    m_running = false;
}

QStringList Backuper::GetFiles(const QString &DirPath, const QString &FileTemplate)
{
    // As a Qt wildcard "*.*" would match only names with a dot; "*" also takes a name such as
    // "README".
    const QString pattern = FileTemplate == QLatin1String("*.*") ? QStringLiteral("*") : FileTemplate;
    // QDir::System lets pipes, sockets and devices into the list, which is why selectedFiles
    // checks the kind of each name it gets from here.
    return QDir(DirPath).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                   QDir::Name);
}

// The list holds the starting folders and gets their sub-folders appended. Each recursion starts
// from the level just found, which comes back with everything below it: "/s/" with a, b and a/c
// ends as "/s/", "/s/a/", "/s/b/", "/s/a/c/". It stops at the first level without folders, and
// since links are skipped, a link back up the tree cannot keep it going.
void Backuper::GetSubDirectories(QStringList &list, bool allLevels)
{
    QStringList level;
    for (const QString &folder : std::as_const(list)) {
        const QStringList names =
            QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString &name : names)
            level.append(withSlash(folder) + name + QLatin1Char('/'));
    }
    if (allLevels && !level.isEmpty())
        GetSubDirectories(level, true);
    list.append(level);
}

QStringList Backuper::runFolders(const QString &folder)
{
    QStringList list{withSlash(folder)};
    if (!m_recursion)
        return list;
    QStringList below{withSlash(folder)};
    GetSubDirectories(below, true);
    // The folder itself was needed as the starting point, but list already holds it; left in, its
    // files would be copied twice.
    below.removeFirst();
    list.append(below);
    return list;
}

// Callers pass the whole path, so an exclusion can also match a folder: with type ".job" and
// exclusion "temp", "/src/Temp/a.job" is left out. An exclusion wins over a type, and without any
// type nothing passes.
bool Backuper::ApplyFilter(const QString &FileName) const
{
    const QString name = FileName.toLower();
    const bool typed = std::any_of(m_fileTypes.cbegin(), m_fileTypes.cend(),
                                   [&](const QString &t) { return name.endsWith(t); });
    if (!typed)
        return false;
    return std::none_of(m_donotBackup.cbegin(), m_donotBackup.cend(),
                        [&](const QString &t) { return name.contains(t); });
}

QStringList Backuper::selectedFiles(const QString &folder)
{
    // Both kinds of walk fill this list anew, so it describes the last walk only, whoever asked
    // for it.
    m_refused.clear();
    if (!m_sourceDrive.isEmpty())
        return selectedOnDrive(folder);
    QStringList files;
    if (m_fileTypes.isEmpty() || !QFileInfo(folder).isDir())
        return files;
    for (const QString &dir : runFolders(folder)) {
        for (const QString &name : GetFiles(dir)) {
            // Office's lock and temporary files.
            if (name.startsWith(QLatin1Char('~')) || !ApplyFilter(dir + name))
                continue;
            // A pipe, socket or device the filter takes is named, never opened.
            const QString why = RegularFile::why(RegularFile::kindOf(dir + name));
            if (why.isEmpty())
                files.append(dir + name);
            else
                m_refused.append({dir + name, QStringLiteral("Not copied: %1: %2").arg(why, dir + name)});
        }
    }
    return files;
}

QStringList Backuper::selectedOnDrive(const QString &folder)
{
    QStringList files;
    if (m_fileTypes.isEmpty())
        return files;
    drivecopy::Source source(m_sourceDrive, folder);
    drivecopy::Outcome out;
    const QList<drivecopy::Source::Entry> entries = source.list(m_recursion, &out);
    // A failed listing becomes a refused item of its own. The total is then at least 1, and
    // start() reports an error instead of saying that there are no files.
    if (!out.ok)
        m_refused.append({source.path(QString()), out.description});
    const QString base = withSlash(folder);
    for (const drivecopy::Source::Entry &e : entries) {
        const QString name = e.relative.section(QLatin1Char('/'), -1);
        if (name.startsWith(QLatin1Char('~')))
            continue;
        // The filter is asked first, so a pipe or device that no run would have taken raises no
        // error.
        if (!e.link && e.kind != RegularFile::Kind::Regular) {
            if (ApplyFilter(base + e.relative))
                m_refused.append({source.path(e.relative), QStringLiteral("Not copied: %1: %2")
                                                               .arg(RegularFile::why(e.kind), source.path(e.relative))});
            continue;
        }
        if (!e.link) {
            if (ApplyFilter(base + e.relative))
                files.append(base + e.relative);
            continue;
        }
        // A link on a walked level may be a folder, which is never entered;
        // elsewhere a linked file counts only when it would have been copied.
        if (e.relative.isEmpty() || m_recursion || ApplyFilter(base + e.relative))
            m_refused.append({source.path(e.relative),
                              QStringLiteral("Not copied: a link on the drive is never followed: ")
                                  + source.path(e.relative)});
    }
    return files;
}

// Walks the folder afresh. Refused items are left out, so the result can be lower than the number
// FilesCounted carries.
int Backuper::GetFilesCount(const QString &Folder)
{
    try {
        return int(selectedFiles(Folder.isEmpty() ? m_in : Folder).size());
    } catch (const AppError &e) {
        report(QStringLiteral("backuper"), QStringLiteral("GetFilesCount"),
               QStringLiteral("Public Function GetFilesCount(Optional Folder As String "), e.number(),
               e.description());
        return 0;
    }
}

// Has no catch of its own: an AppError from the walk goes on to the caller, unlike in
// GetFilesCount.
double Backuper::BackupSize(const QString &Folder)
{
    double size = 0;
    for (const QString &file : selectedFiles(Folder.isEmpty() ? m_in : Folder))
        size += double(QFileInfo(file).size());
    return size;
}

void Backuper::CopyFiles(const QStringList &files)
{
    // The copy lets events run between files: a window closed meanwhile
    // goes once the code that copies has returned.
    const NestedWait wait;
    // A restore writes into the program's own folders, through a link there
    // as a save does; a copy onto a drive follows none.
    drivecopy::Writer writer(m_out, m_sourceDrive.isEmpty() ? drivecopy::TargetLinks::Refuse
                                                            : drivecopy::TargetLinks::WriteThrough);
    // CopyFile reaches the run's writer, and for a drive its source, through these members; both
    // objects are locals of this method.
    m_writer = &writer;
    std::optional<drivecopy::Source> source;
    if (!m_sourceDrive.isEmpty())
        m_source = &source.emplace(m_sourceDrive, m_in);
    for (qsizetype k = 0; k < files.size(); ++k) {
        // The file at k has not been started, so it belongs to the rest. If the second of five
        // files is being copied when the cancel comes, k is 2 here and the last three are listed.
        if (m_cancel) {
            m_notReached = files.mid(k);
            break;
        }
        CopyFile(files[k]);
        // Without this a click that calls Cancel() would wait until the loop is over.
        QCoreApplication::processEvents();
    }
    m_writer = nullptr;
    m_source = nullptr;
}

// Decides whether a target that is already there stays. With overwrite off it stays whatever its
// time. With overwrite on it stays when the times are at most one minute boundary apart in either
// direction: 10:00:00 and 10:01:59 count as unchanged, 10:00:59 and 10:02:00 do not. A source that
// is older by more than that is copied too.
bool Backuper::unchangedCopy(const QDateTime &source, const QString &target) const
{
    if (!m_overwrite)
        return true;
    const qint64 minutes = minutesBetween(LastModified(target), source);
    return minutes >= -1 && minutes <= 1;
}

// A call that returns has raised exactly one of m_copied, m_errors and m_ignored. FileChange is
// sent before any of the checks, so a listener can tie an error to the file named last.
void Backuper::CopyFile(const QString &FileName)
{
    ++m_fileNumber;
    QString rel = relativeTarget(m_in, FileName);
    // From a drive the file is opened first, without following a link, and
    // its size and time are those of what was opened.
    int sourceFd = -1;
    drivecopy::Outcome opened;
    qint64 size = 0;
    QDateTime modified;
    if (m_source && !rel.isEmpty()) {
        sourceFd = m_source->openFile(rel, &opened);
        struct stat st {};
        if (sourceFd >= 0 && ::fstat(sourceFd, &st) == 0) {
            size = st.st_size;
            modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
        }
    } else {
        size = QFileInfo(FileName).size();
        modified = LastModified(FileName);
    }
    // Closes the source on each of the early returns below as well as at the end.
    const auto closeSource = qScopeGuard([sourceFd] {
        if (sourceFd >= 0)
            ::close(sourceFd);
    });
    emit FileChange(m_fileNumber, FileName, size);
    // A dry run looks at no target, so it counts as copied even a file that a real run would
    // ignore.
    if (!m_dryRun) {
        if (rel.isEmpty()) {
            ++m_errors;
            emit ErrorFound(ErrNo::BadFileNameOrNumber,
                            QStringLiteral("The file would be copied outside its folder: ") + FileName);
            return;
        }
        if (m_source && sourceFd < 0) {
            ++m_errors;
            emit ErrorFound(opened.number, opened.description);
            return;
        }
        // Looks for another spelling only when the exact name is free. exists() is false for a
        // link whose end is missing, hence the second test. With "data/Prices.dat" in place,
        // "data/PRICES.DAT" becomes "data/Prices.dat", so the old file is replaced and no second
        // one appears beside it.
        if (m_ignoreCase && !QFileInfo(m_out + rel).exists() && !QFileInfo(m_out + rel).isSymLink())
            rel = QDir(m_out).relativeFilePath(existingIgnoringCase(m_out + rel));
        // A target reached through a link, or that is no file, is no copy of
        // ours: it is never compared or kept, and the copy refuses it.
        const QFileInfo target(m_out + rel);
        if (target.isFile() && reachedWithoutLinks(m_out, rel) && unchangedCopy(modified, target.filePath())) {
            // sameBytes moves the read position of sourceFd, so this branch must not go on to the
            // copy, which would start at the wrong place.
            ++m_ignored;
            // A file that holds the drive's bytes already lost nothing by staying.
            if (sourceFd < 0 || !sameBytes(sourceFd, size, target.filePath()))
                m_notOverwritten.append(rel);
            return;
        }
        drivecopy::Outcome done;
        // Copying from the open descriptor takes the bytes from the same file whose size and time
        // were read above, even if the name has come to mean another file since.
        if (sourceFd >= 0)
            done = m_writer->copy(rel, sourceFd, FileName, drivecopy::Sync::Later);
        else
            done = m_writer ? m_writer->copy(rel, FileName, drivecopy::Sync::Later)
                            : drivecopy::copyInto(m_out, rel, FileName, drivecopy::Sync::Later);
        if (!done.ok) {
            ++m_errors;
            emit ErrorFound(done.number, done.description);
            return;
        }
        // The copy was made with Sync::Later, so makeRunDurable has to know that there is
        // something to sync.
        m_wrote = true;
    }
    // Sends the size taken before the copy, once per file. Ignored and failed files send nothing,
    // so the sizes can add up to less than BackupSize().
    if (m_progressPerFile)
        emit ProgressChange(size);
    ++m_copied;
}

void Backuper::makeRunDurable()
{
    if (!m_wrote)
        return;
    m_wrote = false;
    // One wait for the whole run instead of one per file; success is reported after it.
    const drivecopy::Outcome done = drivecopy::syncFileSystem(m_out);
    if (!done.ok) {
        // This error belongs to no single file, so the three counts can add up to one more than
        // the total.
        ++m_errors;
        emit ErrorFound(done.number, QStringLiteral("The copies may not be complete on the drive: ") + done.description);
    }
}

bool Backuper::APIFileCopy(const QString &src, const QString &dest, bool FailIfDestExists)
{
    const QFileInfo target(dest);
    // A link whose end is missing does not "exist" for Qt but still occupies the name, so it is
    // asked for separately.
    if (FailIfDestExists && (target.exists() || target.isSymLink()))
        return false;
    return drivecopy::copyInto(target.path(), target.fileName(), src).ok;
}

void Backuper::BackupOneFile(const QString &fname)
{
    try {
        if (!QFileInfo(fname).isFile())
            return;
        // Neither the filter nor the overwrite rule applies here. relativeBelow raises for a file
        // outside m_in and the lines below raise for a failed copy, so the one catch reports both;
        // the caller gets no result.
        const drivecopy::Outcome done = drivecopy::copyInto(m_out, relativeBelow(m_in, fname), fname);
        if (!done.ok)
            Raise(done.number, QStringLiteral("The file could not be copied: ") + done.description);
    } catch (const AppError &e) {
        report(QStringLiteral("Backupper"), QStringLiteral("BackupOneFile"),
               QStringLiteral("Public Sub BackupOneFile(ByVal fname As String) "), e.number(), e.description());
    }
}
