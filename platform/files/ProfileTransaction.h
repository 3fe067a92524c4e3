#pragma once

#include "platform/files/IniEncoding.h"
#include "platform/files/savefile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Several changes to one settings file in one rewrite. While a transaction
// on a path is open, every private-profile call on that path (from this
// thread) reads and changes the file's text in memory, by the same rules as
// on disk; commit() or the end of the transaction writes the file once, and
// only when its bytes changed. A transaction opened on a path that already
// has one joins it, and the outer one writes. Code that copies the file
// while a transaction is open copies it as it was before: commit first.
// Another program that wrote the file since the transaction read it keeps
// its change: the transaction's changes are made again on the file as it
// stands, at a moment no other copy of the program writes it. Of a key the
// transaction set or removed, only a real change (its value set differs
// from the one read) is made again; a key the other program changed to
// another value since the read is asked about where an asker is given, and
// otherwise keeps the other program's value when this transaction removes
// it, and takes this one's when it sets it.
class ProfileTransaction {
public:
    // A key of the file as the transaction changed it: its value as read
    // before its first change (none: missing), and as its last change left it.
    struct KeyChange {
        QString section, key;
        std::optional<QString> read, set;
        bool tracked = true; // false after a change of the file as a whole: made again as asked
        bool made = false;   // changed by the transaction, not only read earlier
    };
    // Asked with the file's lock released, of the keys another writer changed
    // since they were read to a value other than this transaction's: true
    // writes this transaction's values over them (asked again only if one of
    // them changes again), false ends the transaction with nothing written.
    using Asker = std::function<bool(const QList<KeyChange> &clashes)>;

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

    // The question about keys both this transaction and another writer
    // changed; without one, the rule in the class comment.
    void setAsker(Asker asker) { m_asker = std::move(asker); }
    // The user let the write go (the asker's No, or Cancel while another
    // program held the file): commit() wrote nothing and returned false.
    bool declined() const { return m_declined; }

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
        // The changes asked, to make again on the file as it stands; a
        // change of one key names it in keys.
        struct Change {
            std::function<void()> apply;
            qsizetype key = -1;
        };
        QList<Change> changes;
        QList<KeyChange> keys;
        bool replaying = false;
    };
    // A change asked of path: kept by its open transaction, if any.
    static void keepChange(const QString &path, std::function<void()> change);
    // A change of one key, made: its value before and after it.
    static void keepKeyChange(const QString &path, const QString &section, const QString &key,
                              const std::optional<QString> &before, const std::optional<QString> &after,
                              std::function<void()> change);
    // The caller read the key as read before the transaction began (a window
    // that showed it): the key's change is judged against that value. Call it
    // before the key's first change in the transaction.
    static void readEarlier(const QString &path, const QString &section, const QString &key,
                            const std::optional<QString> &read);
    // The text of the transaction open on path in this thread, or null.
    static Text *pending(const QString &path);

private:
    bool write(const Text &text, savefile::Failure &failure);

    QString m_path;
    bool m_outer = false;
    bool m_open = true;
    bool m_declined = false;
    Asker m_asker;
};
