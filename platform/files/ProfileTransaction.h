#pragma once

#include "platform/files/IniEncoding.h"
#include "platform/files/savefile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Several changes to one settings file in one rewrite. While a transaction
// on a path is open, every private-profile call on that path (from this
// thread) reads and changes the file's text in memory, by the same rules as
// on disk; commit() or the end of the transaction writes the file once, and
// only when its bytes changed. A transaction opened on a path that already
// has one joins it, and the outer one writes. Code that copies the file
// while a transaction is open copies it as it was before: commit first.
// Another program that wrote the file since the transaction read it keeps
// its change: the transaction's changes are made again on the file as it
// stands, at a moment no other copy of the program writes it.
class ProfileTransaction {
public:
    explicit ProfileTransaction(const QString &path);
    ~ProfileTransaction();
    ProfileTransaction(const ProfileTransaction &) = delete;
    ProfileTransaction &operator=(const ProfileTransaction &) = delete;

    // Ends the transaction. False when the file could not be written, a file
    // that may not be replaced included: it is then as it was, and no change
    // of the transaction reached it. Calls after it go to the file again.
    bool commit();
    // The same, with the system's reason when the file could not be written.
    bool commit(savefile::Failure &failure);

    // The file as the calls of an open transaction see it. The engine fills
    // it on the first call and changes it; the transaction only writes it.
    struct Text {
        bool loaded = false;
        bool exists = false;    // there is a file, on disk or by a change of this transaction
        bool readable = true;
        bool refused = false;   // a file on disk that may not be replaced
        bool writeRefused = false; // and a change was asked of it
        bool existed = false;   // on disk when it was loaded
        IniEncoding::Kind encoding = IniEncoding::Kind::CodePage; // of the file; bytes are the engine's text
        bool exact = true;      // the file can be written back from bytes
        bool sure = true;       // the file's bytes told their encoding
        QByteArray bytes;
        QByteArray original;
        // The changes asked, to make again on the file as it stands.
        QList<std::function<void()>> changes;
        bool replaying = false;
    };
    // A change asked of path: kept by its open transaction, if any.
    static void keepChange(const QString &path, std::function<void()> change);
    // The text of the transaction open on path in this thread, or null.
    static Text *pending(const QString &path);

private:
    QString m_path;
    bool m_outer = false;
    bool m_open = true;
};
