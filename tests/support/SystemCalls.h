#pragma once

// The C library's sync, rename, copy, mode and open calls of the whole test program pass
// through here, the program's own calls too (it is linked, not told): each
// file sync counts against the file it synced until that file is renamed
// into place. The functions are defined, not declared: include this in the
// one source file of a test program whose target sets ENABLE_EXPORTS, so
// that the shared libraries' calls reach them too.

#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <functional>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileId = std::pair<dev_t, ino_t>;

struct SystemCalls {
    std::mutex lock;
    std::map<FileId, int> syncsSinceRename;
    QList<std::pair<QString, int>> renamed; // target, syncs of the copy renamed onto it
    int folderSyncs = 0;
    int failSyncs = 0;           // the next file syncs that fail, as a failing disk's do
    bool kernelCopies = true;    // false: copy_file_range is refused, as across file systems
    bool unnamedFiles = true;    // false: no file is made without a name, as on FAT or NFS
    std::function<void()> beforeFileSync; // runs before each file sync, as the program waits there
    int modeChangeError = 0;     // not 0: each fchmod fails with it, as where modes are not kept
};

SystemCalls &calls()
{
    static SystemCalls c;
    return c;
}

template<typename Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int countedSync(int fd, int (*real)(int))
{
    struct stat st {};
    if (calls().beforeFileSync && ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode))
        calls().beforeFileSync();
    if (::fstat(fd, &st) == 0) {
        SystemCalls &c = calls();
        const std::lock_guard guard(c.lock);
        if (S_ISDIR(st.st_mode)) {
            ++c.folderSyncs;
        } else {
            ++c.syncsSinceRename[{st.st_dev, st.st_ino}];
            if (c.failSyncs > 0) {
                --c.failSyncs;
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    return countedSync(fd, real);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    return countedSync(fd, real);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    struct stat st {};
    const bool file = ::lstat(from, &st) == 0 && S_ISREG(st.st_mode);
    const int result = real(from, to);
    if (result == 0 && file) {
        SystemCalls &c = calls();
        const std::lock_guard guard(c.lock);
        const auto synced = c.syncsSinceRename.find({st.st_dev, st.st_ino});
        c.renamed.append({QFile::decodeName(to), synced == c.syncsSinceRename.end() ? 0 : synced->second});
        if (synced != c.syncsSinceRename.end())
            c.syncsSinceRename.erase(synced);
    }
    return result;
}

extern "C" ssize_t copy_file_range(int in, off64_t *inAt, int out, off64_t *outAt, size_t size, unsigned flags)
{
    static const auto real = next<ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned)>("copy_file_range");
    if (!calls().kernelCopies) {
        errno = EXDEV;
        return -1;
    }
    return real(in, inAt, out, outAt, size, flags);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    if (calls().modeChangeError) {
        errno = calls().modeChangeError;
        return -1;
    }
    return real(fd, mode);
}

extern "C" int open(const char *path, int flags, ...)
{
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && !calls().unnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

namespace {

// The calls counted while one lives.
class CountedCalls {
public:
    CountedCalls()
    {
        SystemCalls &c = calls();
        const std::lock_guard guard(c.lock);
        c.syncsSinceRename.clear();
        c.renamed.clear();
        c.folderSyncs = 0;
    }
    ~CountedCalls()
    {
        calls().failSyncs = 0;
        calls().kernelCopies = true;
        calls().unnamedFiles = true;
        calls().beforeFileSync = {};
        calls().modeChangeError = 0;
    }
    QList<std::pair<QString, int>> renamed() const { return calls().renamed; }
    // Files synced and never renamed (appended to, or left behind).
    int syncsOfFilesInPlace() const
    {
        int n = 0;
        for (const auto &[file, syncs] : calls().syncsSinceRename)
            n += syncs;
        return n;
    }
    int folderSyncs() const { return calls().folderSyncs; }
};

} // namespace
