#pragma once

#include <QString>

// Copies onto a removable drive, which is outside input: a link found there
// is never followed. Each folder below the target folder, and the target
// folder itself, is opened without following a link (a linked folder refuses
// the copy) and made when missing; the file is written whole beside its name
// and renamed over it, which replaces a link of that name instead of writing
// through it.
namespace drivecopy {

// When the written bytes are made durable: each file before its rename, or
// all at once by the caller through syncFileSystem once the run is over.
enum class Sync { EachFile, Later };

struct Outcome {
    bool ok = true;
    int number = 0;        // the program's error number when !ok
    QString description;   // the system's reason, naming the file
};

// Copies the file source to folder/relative, keeping its last-write time.
// relative is a path below folder without "..", "." or empty parts.
Outcome copyInto(const QString &folder, const QString &relative, const QString &source,
                 Sync sync = Sync::EachFile);

// The same for many files into one folder: the folder last written stays
// open for the next copy into it, so a run opens each folder once.
class Writer {
public:
    explicit Writer(const QString &folder) : m_folder(folder) {}
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    Outcome copy(const QString &relative, const QString &source, Sync sync);

private:
    QString m_folder;
    QString m_openPart;   // the relative folder m_dir holds
    int m_dir = -1;
};

// Writes every pending write of the file system holding path to its device;
// how a run of Sync::Later copies becomes durable with one wait.
Outcome syncFileSystem(const QString &path);

} // namespace drivecopy
