#include "platform/files/ProfileTransaction.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/ProfileCache.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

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
    Text text = open().take(keyOf(m_path));
    if (text.writeRefused)
        return refused(text, failure);
    if (!text.loaded || (text.exists == text.existed && text.bytes == text.original))
        return true;
    // Another copy of the program writing the file waits until this one's
    // text is in place.
    std::optional<savefile::FileLock> turn;
    try {
        turn.emplace(m_path);
    } catch (const savefile::LockCancelled &e) {
        // Let be by the user: nothing of the batch is written.
        failure = {ECANCELED, e.description()};
        return false;
    }
    if (changedSinceLoad(m_path, text)) {
        const QString key = keyOf(m_path);
        open().insert(key, Text{});
        open()[key].replaying = true;
        for (const std::function<void()> &change : text.changes)
            change();
        text = open().take(key);
        if (text.writeRefused)
            return refused(text, failure);
        if (!text.loaded || (text.exists == text.existed && text.bytes == text.original))
            return true;
    }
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
        text->changes.append(std::move(change));
}

ProfileTransaction::Text *ProfileTransaction::pending(const QString &path)
{
    if (open().isEmpty() || path.isEmpty())
        return nullptr;
    const auto it = open().find(keyOf(path));
    return it == open().end() ? nullptr : &*it;
}
