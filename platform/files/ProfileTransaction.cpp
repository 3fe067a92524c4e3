#include "platform/files/ProfileTransaction.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/ProfileCache.h"
#include "platform/files/privateprofile.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// One text per file: the same file reached by two spellings of its path is
// one transaction.
QString keyOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Per thread, so that a transaction of the user-interface thread never
// catches a worker's call.
QHash<QString, ProfileTransaction::Text> &open()
{
    thread_local QHash<QString, ProfileTransaction::Text> texts;
    return texts;
}

// A change of a file that may not be replaced, or that could not be written
// back byte for byte, is refused; the failure says which.
bool refused(const ProfileTransaction::Text &text, savefile::Failure &failure)
{
    if (text.refused) {
        failure.code = EACCES;
        failure.reason = qt_error_string(EACCES);
    } else {
        failure.code = EILSEQ;
        failure.reason = IniEncoding::notExactReason(text.encoding, text.sure);
    }
    return false;
}

// The file on disk is no longer the one the transaction read: another
// program wrote it meanwhile.
bool changedSinceLoad(const QString &path, const ProfileTransaction::Text &text)
{
    ProfileCache::forget();
    const ProfileCache::Content now = ProfileCache::read(path);
    return now.exists != text.existed || now.readable != text.readable || now.encoding != text.encoding
           || now.working != text.original;
}

} // namespace

ProfileTransaction::ProfileTransaction(const QString &path) : m_path(path)
{
    if (path.isEmpty())
        return;
    const QString key = keyOf(path);
    if (open().contains(key))
        return;
    open().insert(key, Text{});
    m_outer = true;
}

ProfileTransaction::~ProfileTransaction()
{
    commit();
}

bool ProfileTransaction::commit()
{
    savefile::Failure failure;
    return commit(failure);
}

bool ProfileTransaction::commit(savefile::Failure &failure)
{
    if (!m_open || !m_outer)
        return true;
    m_open = false;
    const QString key = keyOf(m_path);
    Text text = open().take(key);
    if (text.writeRefused)
        return refused(text, failure);
    if (!text.loaded || (text.exists == text.existed && text.bytes == text.original))
        return true;
    // The keys this transaction really changed; the others it leaves as
    // the file holds them.
    QList<qsizetype> changed;
    for (qsizetype k = 0; k < text.keys.size(); ++k)
        if (text.keys[k].made && text.keys[k].tracked && text.keys[k].set != text.keys[k].read)
            changed.append(k);
    for (;;) {
        QList<KeyChange> clashes;
        {
            // Another copy of the program writing the file waits until this
            // one's text is in place; no question is asked while it waits.
            std::optional<savefile::FileLock> turn;
            try {
                turn.emplace(m_path);
            } catch (const savefile::LockCancelled &e) {
                // Let be by the user: nothing of the batch is written, and
                // the caller has no failure to tell of.
                m_declined = true;
                failure = {ECANCELED, e.description()};
                return false;
            }
            const bool moved = changedSinceLoad(m_path, text);
            // The file as it stands, read once: the keys' values now, and the
            // text the changes are made again on.
            open().insert(key, Text{});
            open()[key].replaying = true;
            QSet<qsizetype> skipped;
            QList<KeyChange> asked;
            for (qsizetype k : std::as_const(changed)) {
                const KeyChange &c = text.keys[k];
                const std::optional<QString> now = privateprofile::PrivateProfileValue(c.section, c.key, m_path);
                if (now == c.read)
                    continue;
                skipped.insert(k); // the other writer's value, or already this one's
                if (now == c.set)
                    continue;
                if (m_asker) {
                    KeyChange clash = c;
                    clash.read = now; // what Yes writes over
                    asked.append(clash);
                } else if (c.set) {
                    skipped.remove(k);
                }
            }
            if (!asked.isEmpty()) {
                open().remove(key);
                clashes = asked;
            } else if (!moved && skipped.isEmpty()) {
                open().remove(key);
                return write(text, failure);
            } else {
                for (const Text::Change &change : std::as_const(text.changes)) {
                    if (change.key < 0 || !text.keys[change.key].tracked)
                        change.apply();
                    else if (text.keys[change.key].set != text.keys[change.key].read && !skipped.contains(change.key))
                        change.apply();
                }
                Text replayed = open().take(key);
                if (replayed.writeRefused)
                    return refused(replayed, failure);
                if (!replayed.loaded || (replayed.exists == replayed.existed && replayed.bytes == replayed.original))
                    return true;
                return write(replayed, failure);
            }
        }
        // Asked with the lock let go; Yes takes the values now as read, so
        // that only a key changed again is asked about again.
        if (!m_asker(clashes)) {
            m_declined = true;
            failure.code = ECANCELED;
            failure.reason = qt_error_string(ECANCELED);
            return false;
        }
        for (const KeyChange &clash : std::as_const(clashes))
            for (qsizetype k : std::as_const(changed))
                if (privateprofile::SameName(text.keys[k].section, clash.section)
                    && privateprofile::SameName(text.keys[k].key, clash.key))
                    text.keys[k].read = clash.read;
    }
}

bool ProfileTransaction::write(const Text &text, savefile::Failure &failure)
{
    ProfileCache::forget();
    const bool written = savefile::writeWhole(m_path, IniEncoding::toFile(text.encoding, text.bytes), failure);
    ProfileCache::forget();
    if (written)
        EncodedFile::wrote(m_path, text.encoding, true);
    return written;
}

void ProfileTransaction::keepChange(const QString &path, std::function<void()> change)
{
    if (Text *text = pending(path); text && !text->replaying)
        text->changes.append({std::move(change), -1});
}

namespace {
qsizetype keyIndex(const ProfileTransaction::Text &text, const QString &section, const QString &key)
{
    for (qsizetype k = 0; k < text.keys.size(); ++k)
        if (privateprofile::SameName(text.keys[k].section, section) && privateprofile::SameName(text.keys[k].key, key))
            return k;
    return -1;
}

// A key whose first change follows a change of the file as a whole was
// read from what that change left, not from the file: it is made again as
// asked.
bool afterWholeChange(const ProfileTransaction::Text &text)
{
    return std::any_of(text.changes.cbegin(), text.changes.cend(),
                       [](const ProfileTransaction::Text::Change &c) { return c.key < 0; });
}
} // namespace

void ProfileTransaction::keepKeyChange(const QString &path, const QString &section, const QString &key,
                                       const std::optional<QString> &before, const std::optional<QString> &after,
                                       std::function<void()> change)
{
    Text *text = pending(path);
    if (!text || text->replaying)
        return;
    qsizetype k = keyIndex(*text, section, key);
    if (k < 0) {
        text->keys.append({section, key, before, after, !afterWholeChange(*text)});
        k = text->keys.size() - 1;
    }
    text->keys[k].set = after;
    text->keys[k].made = true;
    text->changes.append({std::move(change), k});
}

void ProfileTransaction::readEarlier(const QString &path, const QString &section, const QString &key,
                                     const std::optional<QString> &read)
{
    Text *text = pending(path);
    if (!text || text->replaying)
        return;
    const qsizetype k = keyIndex(*text, section, key);
    if (k >= 0) {
        text->keys[k].read = read;
        return;
    }
    text->keys.append({section, key, read, read, !afterWholeChange(*text)});
}

ProfileTransaction::Text *ProfileTransaction::pending(const QString &path)
{
    if (open().isEmpty() || path.isEmpty())
        return nullptr;
    const auto it = open().find(keyOf(path));
    return it == open().end() ? nullptr : &*it;
}
