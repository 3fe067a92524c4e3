// The open job's own file changed by another program (a second copy of the
// program on the same folder) since this run read or wrote it: a Save asks
// before it writes over that change.
#include "estimate/TEGDESK.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/RegularFile.h"

#include <QFileInfo>

namespace {

// The question, naming the file; true on Yes.
bool mayWriteOverChangedJob(const QString &path)
{
    return EncodedFile::mayWriteOverChange(
        QFileInfo(path).absoluteFilePath(), QStringLiteral("this job was opened or saved"),
        QStringLiteral(": what it holds now is not shown here, and saving writes the job as shown over it."),
        QStringLiteral("the job"), QStringLiteral(", and the job unsaved"));
}

} // namespace

void TEGDESK::askIfJobFileChanged(const QString &target, std::optional<savefile::FileLock> &turn,
                                   std::optional<WindowUpdateLock> &drawing)
{
    // Another job's file is asked about as such before the save starts; a
    // file removed since is written anew, and what is no file the writer names.
    EncodedFile::Version against = mJob.version();
    for (;;) {
        {
            // A busy box while the lock is waited for is shown with the
            // estimate drawing behind it.
            const bool drew = drawing.has_value();
            drawing.reset();
            try {
                turn.emplace(target);
            } catch (const savefile::LockCancelled &) {
                throw SaveStopped();
            }
            if (drew)
                drawing.emplace(this);
        }
        // The stat tells quickly that nothing moved; once it moved, the
        // bytes decide: times, mode or inode alone are no change.
        EncodedFile::Version now;
        if (!isJobFile(target) || RegularFile::kindOf(target) != RegularFile::Kind::Regular
            || !EncodedFile::changedSince(target, against, &now))
            return;
        // Yes is for the bytes the question named: only other bytes landing
        // while it is asked are asked about again, not a writer's new times.
        against = now;
        turn.reset();
        // The estimate draws behind the question, as behind the Save's others.
        drawing.reset();
        if (!mayWriteOverChangedJob(target))
            throw SaveStopped();
        drawing.emplace(this);
    }
}
