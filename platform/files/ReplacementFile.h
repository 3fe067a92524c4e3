#pragma once

#include "platform/files/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace savefile {

// A new copy of a file, made beside it and renamed over it only once every
// byte is on the disk: until then, and whenever a step fails, the old file
// stays whole and the copy goes again. The copy is synced once, before the
// rename; its folder after it.
//
// The copy has no name until it is complete, where the file system allows
// that, so a crash in between leaves nothing behind. Otherwise, and for the
// moment between naming it and the rename, it is a hidden ".<name>.<random>"
// beside the file, locked while its save runs; each save first removes the
// unlocked ones of its file, which a crash left.
class ReplacementFile {
public:
    // room: the bytes the copy may take before the disk counts as full,
    // -1 for as many as the disk takes.
    explicit ReplacementFile(const QString &path, qint64 room = -1);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The file the copy replaces: a symbolic link is followed to the file it
    // names, so that the link stays a link (RegularFile::writeTarget).
    QString target() const { return m_target; }

    // What open() refused, found by the check of every write (RegularFile):
    // something at the path, or where its links lead, that is not a regular
    // file, or a link that may not be followed; it is neither opened nor
    // replaced. Empty when nothing was refused.
    QString refusal() const { return m_refusal; }

    // Each false once a step fails; error() then gives the system's number.
    bool open();
    bool write(const QByteArray &bytes);
    // size bytes of the open file fd from offset on.
    bool copyFrom(int fd, qint64 offset, qint64 size);
    bool commit();
    int error() const { return m_error; }

private:
    QString m_path;
    RegularFile::WriteTarget m_where;
    QString m_target;
    QString m_refusal;
    QByteArray m_folder;
    QByteArray m_stem;     // the copies' paths up to their random part
    QByteArray m_temp;     // the copy's name once it has one
    int m_fd = -1;
    bool m_unnamed = false;
    qint64 m_room;
    int m_error = 0;

    QByteArray newTempName() const;
    bool openUnnamed(mode_t mode);
    bool openNamed(mode_t mode);
    bool linkIn();
    qint64 allowance(qint64 size) const;
    bool took(ssize_t n);
    bool copyByReading(int fd, qint64 offset, qint64 size);
    bool fail(int code);
};

} // namespace savefile
