/*
 * Tracks separately the file the job lives in and the file its documents belong to, so a save
 * elsewhere moves the first and leaves the second. What saved records about documents going into
 * or staying out of other files is what documentsInto later answers from. Opening or starting a
 * job wipes all of this, so the version and leftovers have to be set after that call.
 */
#include "estimate/JobBinding.h"

#include "app/globals.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void JobBinding::opened(const QString &file, const QString &name, bool documents)
{
    *this = JobBinding();
    // Only an open sets the read file; later saves move the job file alone.
    m_jobFile = m_readFile = file;
    if (documents) {
        m_documentsFile = file;
        m_documentsName = name;
    }
    keepFlagInStep();
}

void JobBinding::saved(const QString &file, const QString &name, bool documentsWent, bool documents)
{
    // Saved elsewhere, the job is that file's: its first file's leftovers
    // are no longer at hand as they were read.
    if (m_leftovers.bytes > 0 && !sameFile(file, m_leftovers.file))
        m_leftovers = {};
    m_jobFile = file;
    keepFlagInStep();
    if (!documents)
        return;
    // A file sits in at most one of the two lists, the latest answer winning. With documents bound
    // to A, a save to B that takes them lists B, and the binding stays with A.
    if (!documentsWent) {
        unlist(m_tookThem, file);
        if (!listed(m_leftOut, file))
            m_leftOut << file;
        return;
    }
    unlist(m_leftOut, file);
    if (m_documentsFile.isEmpty()) {
        m_documentsFile = file;
        m_documentsName = name;
    } else if (!sameFile(file, m_documentsFile) && !listed(m_tookThem, file)) {
        m_tookThem << file;
    }
}

void JobBinding::startNewJob()
{
    *this = JobBinding();
    keepFlagInStep();
}

JobFileTail JobBinding::leftoversFor(const QString &target) const
{
    return m_leftovers.bytes > 0 && sameFile(target, m_leftovers.file) ? m_leftovers : JobFileTail{};
}

JobBinding::Into JobBinding::documentsInto(const QString &file, const QString &name) const
{
    // The left-out list is consulted last, so a matching name goes in freely even after an earlier
    // No.
    if (m_documentsFile.isEmpty() || sameFile(file, m_documentsFile) || listed(m_tookThem, file))
        return Into::Freely;
    // The same customer's job saved under another file name (Save As, a
    // file named by hand) is still their job.
    if (name.compare(m_documentsName, Qt::CaseInsensitive) == 0)
        return Into::Freely;
    return listed(m_leftOut, file) ? Into::LeftOut : Into::Ask;
}

bool JobBinding::sameFile(const QString &path, const QString &other)
{
    // Canonical paths resolve links but are empty for missing files, which would make any two
    // missing files equal; hence the cleaned absolute paths.
    const QFileInfo a(path), b(other);
    return a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath()
                                    : QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

bool JobBinding::listed(const QStringList &files, const QString &file)
{
    return std::any_of(files.cbegin(), files.cend(), [&](const QString &f) { return sameFile(f, file); });
}

void JobBinding::unlist(QStringList &files, const QString &file)
{
    files.removeIf([&](const QString &f) { return sameFile(f, file); });
}

void JobBinding::keepFlagInStep() const
{
    gSavedBidLoaded = !m_jobFile.isEmpty();
}
