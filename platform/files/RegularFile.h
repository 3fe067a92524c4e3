#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

class QFile;

// What a path the user names must be before anything opens it: a regular
// file, or nothing yet. A named pipe, a socket, a device or a folder is
// refused without opening it, since opening a pipe waits for a writer that
// never comes, and the others read as nothing or fail halfway. So is a file
// of the kernel's own file systems (/proc, /sys): it is made as it is read,
// its stated size says nothing of what a read brings (0 for most of /proc,
// which then reads on for gigabytes), and a write through it saves nothing.
namespace RegularFile {

enum class Kind { Regular, Missing, Folder, Pipe, Device, Socket, Generated };

// What is at path, links followed, found without opening it. A path the
// system will not reach counts as missing: opening it fails on its own.
Kind kindOf(const QString &path);
// The kind of a file from its stat mode, without a look at its file system.
Kind kindOfMode(unsigned mode);
// The kind of what the open descriptor fd stands for, its file system included.
Kind kindOfDescriptor(int fd);

// True when something is at path and it is not a regular file.
bool isSpecial(const QString &path);

// "a folder", "a named pipe", "a device", "a socket", "a file the system
// makes as it is read"; empty otherwise.
QString kindName(Kind kind);

// "not a regular file, but a named pipe"; empty for a regular or missing one.
QString why(Kind kind);

// The one message that names a special file; empty when path is fine:
//   <path>
//   This is not a regular file, but a named pipe.
QString refusal(const QString &path);
QString refusal(const QString &path, Kind kind);

// Raises AppError 75 with refusal(path) when path is special; the report
// of that error names the file, so open() does not name it again.
void require(const QString &path);

// For a reader that names the file in its own report of a failure: why()
// path is refused, empty when it is not; open() does not name it again.
QString reasonToReport(const QString &path);

// Every file the program opens, for reading or writing, is opened by
// open(), openOrRaise() or openDescriptor(), so that no reader can wait on
// a pipe. Something at the name that is not a regular file is refused
// unopened, and the user is told which file it is (refusal()), once a run
// for each file, however often it is read. A missing file is left to the
// open, which fails or creates it.

// file.open(mode) for file.fileName(); false when refused or when the
// open failed (QFile's error then says why).
bool open(QFile &file, QIODevice::OpenMode mode);

// open() read-only for a file the program reads from the kernel on purpose
// (/proc/cpuinfo, /sys/class/block/*/removable), which open() refuses as
// made as it is read; anything else at the name is refused as open()
// refuses it. Its reader bounds what it takes.
bool openSystemFile(QFile &file);

// True when something that is not a regular file is at path, told to the
// user as open() tells it: for code that asks whether a file is there
// before it reads, so that a pipe is never taken silently for no file.
bool refused(const QString &path);

// open() for a reader that reports its own failures: a special file raises
// as require() does instead of being named by a box of its own.
bool openOrRaise(QFile &file, QIODevice::OpenMode mode);

// ::open(path, flags, permissions) that never waits: opened non-blocking
// and kept only when it is a regular file, blocking again. -1 with errno
// set on failure; a refusal sets errno to EINVAL.
int openDescriptor(const QString &path, int flags, unsigned permissions = 0666);

// ---- Writing ----------------------------------------------------------
// Where a write of a path lands, and whether it may. A symbolic link there
// is followed to the file it names, so that the write replaces that file
// and the link stays a link; but a link to nothing is refused, and so is a
// link that another account made in a sticky folder everyone may write
// into, unless that account owns the folder: the kernel's own rule for
// such links, which a rename would not keep. Something that is not a
// regular file at the end is refused as open() refuses it.
struct WriteTarget {
    QString path;               // the file written: the name itself, or where its links end
    Kind kind = Kind::Missing;  // what stands there now
    bool linked = false;        // the name is a link
    QString reason;             // why the write is refused; empty when it may go on
};
WriteTarget writeTarget(const QString &path);
// The same for name inside the open folder dir (AT_FDCWD: from the
// current folder); the path found is relative to dir unless a link made
// it absolute.
WriteTarget writeTargetAt(int dir, const QString &name);

// refusal() for a write, in its words: "<path>\r\nThis is a link to
// nothing."; empty when the write may go on.
QString writeRefusal(const QString &path);
QString writeRefusal(const QString &path, const WriteTarget &target);

// True when a write of path is refused; told to the user once a run, with
// writeRefusal()'s text, as open() tells a refused file.
bool writeRefused(const QString &path);

// What is left of file from where it stands, at most limit + 1 bytes,
// whatever its stated size: a file that reads on past it (as the kernel's
// files in /proc do) or grows while it is read stops there too. More than
// limit bytes back means the file is more than its reader takes, and the
// reader names the file. A failed read raises AppError 57.
QByteArray readAtMost(QIODevice &file, qint64 limit);

// Who tells the user of a refused file, with refusal()'s text. Set by the
// program's application object; without one a refusal is only refused.
using Teller = std::function<void(const QString &message)>;
void setTeller(Teller teller);

} // namespace RegularFile
