#pragma once

#include "platform/files/RegularFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Copies onto and from a removable drive, which is outside input: a link
// found there is never followed. Each folder below the target folder, and the target
// folder itself, is opened without following a link (a linked folder refuses
// the copy) and made when missing; the file is written whole beside its name
// and renamed over it. Anything but a file at the name (a link, a folder, a
// pipe, a device) is refused and named, and stays. The hidden copies that
// killed copies of that name left beside it are removed first.
namespace drivecopy {

// What a link at a target name is: refused when the target folder is on a
// drive; written through when it is the program's own data folder (a
// restore), as a save writes through it: the file the link names is
// replaced and the link stays.
enum class TargetLinks { Refuse, WriteThrough };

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
    explicit Writer(const QString &folder, TargetLinks links = TargetLinks::Refuse)
        : m_folder(folder), m_links(links) {}
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    Outcome copy(const QString &relative, const QString &source, Sync sync);
    // The same from a file already open for reading; shown names it.
    Outcome copy(const QString &relative, int source, const QString &shown, Sync sync);

private:
    QString m_folder;
    TargetLinks m_links;
    QString m_openPart;   // the relative folder m_dir holds
    int m_dir = -1;
};

// A folder on a drive read from: it is opened from the drive's root down,
// each part without following a link, and so is every folder and file
// below it. A link met on the way is listed as a link, never entered.
class Source {
public:
    // root is the drive's own folder (the caller's); folder lies below it.
    Source(const QString &root, const QString &folder);
    ~Source();
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    struct Entry {
        QString relative;   // below the folder; empty for the folder itself
        bool link = false;
        qint64 size = 0;
        // A pipe, socket or device is listed to be named, never opened.
        RegularFile::Kind kind = RegularFile::Kind::Regular;
    };
    // The folder's files, links and special files by name, then, when recursive, those of
    // each sub-folder level by level (hidden folders are not walked). A
    // linked folder on the way is one link entry. A folder that cannot be
    // read sets *out; a missing top folder lists nothing.
    QList<Entry> list(bool recursive, Outcome *out);
    // The file below the folder, opened for reading without following a
    // link anywhere on its way; -1 with *out set when it cannot be.
    int openFile(const QString &relative, Outcome *out);
    QString path(const QString &relative) const;

private:
    QString m_root;
    QStringList m_parts;  // of the folder below the root
    QString m_folder;
    int m_dir = -1;
    bool m_opened = false;
    Outcome m_openOutcome;
    bool m_folderIsLink = false;
    bool m_folderMissing = false;
    void openFolder();
};

// Writes every pending write of the file system holding path to its device;
// how a run of Sync::Later copies becomes durable with one wait.
Outcome syncFileSystem(const QString &path);

} // namespace drivecopy
