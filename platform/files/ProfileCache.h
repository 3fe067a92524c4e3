#pragma once

#include "platform/files/IniEncoding.h"

#include <QByteArray>
#include <QString>

// The settings files' text as last read in this run, so that the many reads
// of one file at start cost one look at the file each, not a read. A file is
// read again whenever what one stat says of it (device, inode, size, times
// of modification and change) differs from when it was read, so a change
// another program makes is seen; and also while its last change is too
// recent for its times to tell a second change in the same clock tick apart.
// Every write of the engine forgets all it holds, whether it succeeded or not.
namespace ProfileCache {

// A settings file as the engine reads it: missing, there but unreadable (a
// pipe, a folder, refused by the system, too large), or its text.
struct Content {
    bool exists = false;
    bool readable = true;
    IniEncoding::Kind encoding = IniEncoding::Kind::CodePage;
    bool exact = true;      // the file may be written back from working
    bool exactBytes = true; // its bytes can be written back from working
    bool sure = true;       // its bytes told their encoding; else exact is false until the user agrees
    QByteArray working;     // the engine's text, the byte order mark left out
};

// Files above this size are refused by the engine.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The file at path; a special file is refused (and named once) as
// RegularFile::open refuses it.
Content read(const QString &path);

// True when nothing is at path (not even a link) or, by one stat, it is the
// file last read and found readable: nothing about it needs telling.
bool missingOrReadable(const QString &path);

// Forgets every file: the engine is about to change one.
void forget();

// For tests: while one lives, the cache's clock runs this many seconds
// ahead, as if the files had been written that long before they are read.
class ClockAhead {
public:
    explicit ClockAhead(int seconds);
    ~ClockAhead();
    ClockAhead(const ClockAhead &) = delete;
    ClockAhead &operator=(const ClockAhead &) = delete;

private:
    qint64 m_previous;
};

} // namespace ProfileCache
