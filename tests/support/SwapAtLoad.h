#pragma once

// A library file renamed into place between the program's check of it and
// the loader's open, as an update or a copy made while the program runs
// would do: the test program stands in for the loader's dlopen, and the
// swap armed here runs inside the program's own call, just before the
// loader opens what it was given. Include in one source of a test program.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <utility>

inline std::function<void()> &swapAtNextLoad()
{
    static std::function<void()> swap;
    return swap;
}

// Renames from over to at the next load.
inline void renameAtNextLoad(const QString &from, const QString &to)
{
    swapAtNextLoad() = [from, to] { std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()); };
}

// The bytes of the file the loader mapped the code at address from.
inline QByteArray mappedFileBytes(const void *address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return QByteArray();
    QFile file(QFile::decodeName(info.dli_fname));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same file read by another process under the name the loader keeps,
// as a debugger reads it: null when that process cannot read it (or waits
// on it for good).
inline QByteArray mappedFileBytesElsewhere(const void *address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return QByteArray();
    QProcess cat;
    cat.start(QStringLiteral("cat"), {QFile::decodeName(info.dli_fname)});
    if (!cat.waitForFinished(60000)) {
        cat.kill();
        cat.waitForFinished();
        return QByteArray();
    }
    return cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0 ? cat.readAllStandardOutput() : QByteArray();
}

extern "C" void *dlopen(const char *file, int mode) noexcept
{
    using Real = void *(*)(const char *, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "dlopen"));
    if (const std::function<void()> swap = std::exchange(swapAtNextLoad(), {}))
        swap();
    return real(file, mode);
}
