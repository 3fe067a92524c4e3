#pragma once

#include "estimate/JobFileBlocks.h"
#include "platform/files/EncodedFile.h"

#include <QString>
#include <QStringList>

// Which job file the estimate has open, and which job file the job's
// documents belong to. The estimate keeps it, never a window that can be
// unloaded: a window's close changes neither. gSavedBidLoaded, which the
// costing windows and the address book read, is kept in step with it.
class JobBinding {
public:
    // The file the job shown was opened from or last saved to; empty for a
    // job never saved.
    const QString &jobFile() const { return m_jobFile; }
    // The file the job was last read from: what its reading found wrong
    // came from there.
    const QString &readFile() const { return m_readFile; }
    // The file the documents belong to, and the file name the customer's
    // boxes gave that job then; empty while they belong to no file.
    const QString &documentsFile() const { return m_documentsFile; }
    const QString &documentsName() const { return m_documentsName; }

    // Open: the job is the file's, and so are its documents when it holds any.
    void opened(const QString &file, const QString &name, bool documents);
    // Save: the file holds the job shown. The documents (when there are
    // any) went into it or were left out on the user's No; either way they
    // stay bound to the job they belong to.
    void saved(const QString &file, const QString &name, bool documentsWent, bool documents);
    // The job file as Open read it or Save wrote it: another copy's save
    // since is asked about before this one writes over it.
    const EncodedFile::Version &version() const { return m_version; }
    void setVersion(const EncodedFile::Version &version) { m_version = version; }
    // What the job's file held after its parts, all read whole: an older
    // writer's leftovers, no part of the job. A save over that file keeps
    // them there; no other file is ever given them.
    void keepLeftovers(const JobFileTail &tail) { m_leftovers = tail; }
    // The leftovers a save to target writes after the job: none unless
    // target is their own file.
    JobFileTail leftoversFor(const QString &target) const;
    // New and "start a new bid": no job file, and no documents of one.
    void startNewJob();

    enum class Into {
        Freely,  // their own job's file, one that took them on a Yes, or the same customer's job
        Ask,     // another job's file: only on its Yes
        LeftOut, // another job's file, already written without them on a No
    };
    // How the documents go into a file a save writes; name is the file name
    // the customer's boxes give the job now.
    Into documentsInto(const QString &file, const QString &name) const;

    // One file, however the two paths name it.
    static bool sameFile(const QString &path, const QString &other);

private:
    QString m_jobFile, m_readFile, m_documentsFile, m_documentsName;
    // Other jobs' files written with the documents (Yes) or without them (No).
    QStringList m_tookThem, m_leftOut;
    EncodedFile::Version m_version;
    JobFileTail m_leftovers;
    static bool listed(const QStringList &files, const QString &file);
    static void unlist(QStringList &files, const QString &file);
    void keepFlagInStep() const;
};
