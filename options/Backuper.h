#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

class Label;
namespace drivecopy {
class Source;
class Writer;
}

// The file copier: whole runs from a source folder to a target folder
// (start, with a filter, an overwrite rule and progress events), and single
// files (BackupOneFile) for the job file's copy after each save.
class Backuper : public QWidget {
    Q_OBJECT
public:
    explicit Backuper(QWidget *parent = nullptr);

    // Each folder is given a trailing "/" when it lacks one.
    void SetFolders(const QString &InF, const QString &OutF);
    void SetRecursion(bool Use);
    void SetProgressPerFile(bool Use);
    void SetOverwrite(bool Use);
    void SetDryRunMode(bool Use);
    // A target whose name differs only in letter case is replaced under its
    // own name (the data folder's files are found by their exact names).
    void SetMatchNamesIgnoringCase(bool Use) { m_ignoreCase = Use; }
    // The input folder lies on the drive whose root is given: it is read as
    // outside input, from the root down without following a link. A link
    // that would be copied (a linked folder, or a linked file the filter
    // takes) is refused, counted as an error and named. Empty: a folder of
    // the program's own.
    void SetSourceDrive(const QString &root) { m_sourceDrive = root; }
    // A negative size is an overflow error, reported; the old size stays.
    void SetBufferSize(qint64 size);
    void ClearFileTypes();
    void ClearDonotBackup();
    // Lower-cased; an empty text is ignored, duplicates are kept.
    void AddFileType(const QString &FileType);
    void AddDonotBackup(const QString &DonotBackupFile);

    // One copy run: counts, raises FilesCounted, copies, raises BackupFinished.
    void start();
    // Ends a run after the file being copied; start then returns as usual.
    void Cancel();
    bool running() const { return m_running; }
    // The files the last run left alone because it was cancelled, in the
    // order it would have copied them.
    QStringList notReached() const { return m_notReached; }
    // The files the last run left alone because their target was there (and,
    // with overwrite on, unchanged), as paths under the output folder. Read
    // from a drive, a file whose target holds its bytes already is not named.
    QStringList notOverwritten() const { return m_notOverwritten; }

    // Names (no paths) of the files in DirPath matching FileTemplate, hidden
    // ones included, in name order; empty when none.
    QStringList GetFiles(const QString &DirPath, const QString &FileTemplate = QStringLiteral("*.*"));
    // The files a run would handle, counted and added up.
    int GetFilesCount(const QString &Folder = QString());
    double BackupSize(const QString &Folder = QString());
    // Copies replace the target's name and never write through a link there;
    // a linked folder on the way refuses the copy (see drivecopy).
    bool APIFileCopy(const QString &src, const QString &dest, bool FailIfDestExists);
    // Copies fname, when it exists, to the output folder under its path
    // relative to the input folder, making missing folders and replacing an
    // older copy, durable before it returns. A file outside the input folder
    // is not copied: reported.
    void BackupOneFile(const QString &fname);

    QString inputFolder() const { return m_in; }
    QString outputFolder() const { return m_out; }
    qint64 bufferSize() const { return m_bufferSize; }
    QStringList fileTypes() const { return m_fileTypes; }
    QStringList donotBackup() const { return m_donotBackup; }

signals:
    void FilesCounted(int NumberOfFiles);
    void FileChange(int FileNumber, const QString &FileName, qint64 FileSize);
    void BackupFinished(int Copied, int Error, int Ignored);
    void ProgressChange(qint64 BytesCopied);
    void ErrorFound(int Number, const QString &Description);

private:
    int m_total = 0;
    int m_copied = 0;
    int m_errors = 0;
    int m_fileNumber = 0;
    int m_ignored = 0;
    bool m_recursion = false;
    bool m_progressPerFile = false;
    QString m_in;
    QString m_out;
    QStringList m_fileTypes;
    QStringList m_donotBackup;
    qint64 m_bufferSize = 0;
    bool m_overwrite = false;
    bool m_dryRun = false;
    bool m_ignoreCase = false;
    bool m_running = false;
    bool m_cancel = false;
    bool m_wrote = false;
    drivecopy::Writer *m_writer = nullptr; // the run's, while it copies
    QString m_sourceDrive;
    drivecopy::Source *m_source = nullptr; // the run's, while it copies from a drive
    // Links refused by the last walk of a drive: the name shown and why.
    QList<std::pair<QString, QString>> m_refused;
    QStringList m_notReached;
    QStringList m_notOverwritten;
    Label *lblLogo = nullptr;

    // The folders a run walks: the folder, then its sub-folders level by
    // level when recursion is on. Links and dot folders are not walked.
    QStringList runFolders(const QString &folder);
    void GetSubDirectories(QStringList &list, bool allLevels);
    // The selected files of the run, in the order they are copied.
    QStringList selectedFiles(const QString &folder);
    QStringList selectedOnDrive(const QString &folder);
    bool ApplyFilter(const QString &FileName) const;
    void CopyFiles(const QStringList &files);
    void CopyFile(const QString &FileName);
    bool unchangedCopy(const QDateTime &source, const QString &target) const;
    // Makes the run's copies durable with one sync of the target's file
    // system; a failure is an error of the run.
    void makeRunDurable();
    void report(const QString &moduleName, const QString &member, const QString &heading, int number,
                const QString &description);
};

// Minute boundaries crossed between two times (10:00:59 to 10:01:00 is 1).
qint64 minutesBetween(const QDateTime &from, const QDateTime &to);
