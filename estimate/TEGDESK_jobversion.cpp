// The open job's own file changed by another program (a second copy of the
// program on the same folder) since this run read or wrote it: a Save asks
// before it writes over that change.
#include "estimate/TEGDESK.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The question, naming the file; true on Yes.
bool mayWriteOverChangedJob(const QString &path)
{
    const QString said =
        QStringLiteral("The file \"%1\" has changed since this job was opened or saved (another program may have "
                       "saved it): what it holds now is not shown here, and saving writes the job as shown over "
                       "it.\r\n\r\nSave the job anyway? No leaves the file as it is, and the job unsaved.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    return MsgBox(said, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
           == MsgBoxResult::Yes;
}

} // namespace

void TEGDESK::askIfJobFileChanged(const QString &target) const
{
    // Another job's file is asked about as such before the save starts; a
    // file removed since is written anew, and what is no file the writer names.
    if (!isJobFile(target) || RegularFile::kindOf(target) != RegularFile::Kind::Regular
        || !EncodedFile::changedSince(target, mJob.version()))
        return;
    if (!mayWriteOverChangedJob(target))
        throw SaveStopped();
}
