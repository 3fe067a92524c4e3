#include "platform/system/ModuleFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace ModuleFile {
namespace {

// Descriptors are named with the program's own process number: a debugger
// reads the names the loader keeps, and "/proc/self/fd/" read there names
// the debugger's own descriptor (a pipe it then waits on for good).
QByteArray descriptorName(int fd)
{
    return QByteArray("/proc/") + QByteArray::number(::getpid()) + QByteArray("/fd/") + QByteArray::number(fd);
}

constexpr unsigned char kClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
// memfd_create takes names of up to 249 bytes.
constexpr qsizetype kLongestCopyName = 249;
constexpr unsigned char kByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool readAt(int fd, void *into, size_t size, off_t at)
{
    auto *bytes = static_cast<char *>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
        at += got;
    }
    return true;
}

QString cutShort(off_t size, quint64 reach)
{
    return QObject::tr("the file is cut short (it holds %1 bytes, its parts reach byte %2)").arg(size).arg(reach);
}

QString notALibrary()
{
    return QObject::tr("the file is not a library for this machine");
}

QString machineName(unsigned machine, unsigned char elfClass)
{
    QString name;
    switch (machine) {
    case EM_386: name = QStringLiteral("x86"); break;
    case EM_X86_64: name = QStringLiteral("x86-64"); break;
    case EM_ARM: name = QStringLiteral("ARM"); break;
    case EM_AARCH64: name = QStringLiteral("aarch64"); break;
    case EM_PPC: name = QStringLiteral("PowerPC"); break;
    case EM_PPC64: name = QStringLiteral("PowerPC 64"); break;
    case EM_S390: name = QStringLiteral("s390"); break;
    case EM_MIPS: name = QStringLiteral("MIPS"); break;
    case EM_RISCV: name = QStringLiteral("RISC-V"); break;
    default: name = QObject::tr("machine number %1").arg(machine); break;
    }
    return name + (elfClass == ELFCLASS64 ? QStringLiteral(", 64-bit") : QStringLiteral(", 32-bit"));
}

// The machine this code was built for, from the header of the library (or
// program) it is in, as the loader mapped it.
unsigned ownMachine()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void *>(&ownMachine), &info) && info.dli_fbase)
        return static_cast<const ElfW(Ehdr) *>(info.dli_fbase)->e_machine;
    return EM_NONE;
}

QString otherMachine(const ElfW(Ehdr) &header)
{
    // e_machine lies at the same place in the headers of both classes.
    return QObject::tr("the file is a library for another machine (%1; this one is %2)")
        .arg(machineName(header.e_machine, header.e_ident[EI_CLASS]), machineName(ownMachine(), kClass));
}

// The digest the build recorded beside the module, in sha256sum's form.
QString recordedPath(const QString &path)
{
    return path + QStringLiteral(".sha256");
}

// Why the bytes are not the ones built: the SHA-256 of the whole file is
// checked against the digest recorded when the module was linked, so that
// code damaged inside a file of the right shape is never run.
QString digestDamage(const QString &path, int fd, off_t size)
{
    const QByteArray name = QFile::encodeName(recordedPath(path));
    const Descriptor recordFile(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (recordFile.fd() < 0 || ::fstat(recordFile.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return QObject::tr("the file cannot be told whole: its digest %1 is missing")
            .arg(QFileInfo(recordedPath(path)).fileName());
    char recorded[64] = {};
    if (status.st_size < off_t(sizeof recorded) || !readAt(recordFile.fd(), recorded, sizeof recorded, 0))
        return QObject::tr("the file cannot be told whole: its digest %1 is damaged")
            .arg(QFileInfo(recordedPath(path)).fileName());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> chunk(1 << 16);
    for (off_t at = 0; at < size;) {
        const size_t want = size_t(qMin(off_t(chunk.size()), size - at));
        if (!readAt(fd, chunk.data(), want, at))
            return cutShort(at, quint64(size));
        hash.addData(QByteArrayView(chunk.data(), qsizetype(want)));
        at += off_t(want);
    }
    if (hash.result().toHex() != QByteArray(recorded, sizeof recorded).toLower())
        return QObject::tr("the file is not the one built (its SHA-256 digest differs from the one in %1)")
            .arg(QFileInfo(recordedPath(path)).fileName());
    return QString();
}

// Where the part from offset over size ends; above the file's size (or
// overflowing) when the file does not hold it.
quint64 reach(quint64 offset, quint64 size)
{
    return offset + size < offset ? ~quint64(0) : offset + size;
}

QString damageOf(const QString &path, int fd, off_t size)
{
    ElfW(Ehdr) header{};
    if (!readAt(fd, &header, sizeof header, 0))
        return size >= SELFMAG && size < off_t(sizeof header) ? cutShort(size, sizeof header) : notALibrary();
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_DATA] != kByteOrder
        || header.e_type != ET_DYN)
        return notALibrary();
    if (header.e_ident[EI_CLASS] != kClass || header.e_machine != ownMachine())
        return header.e_ident[EI_CLASS] == ELFCLASS32 || header.e_ident[EI_CLASS] == ELFCLASS64
                   ? otherMachine(header)
                   : notALibrary();
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return QObject::tr("the file's header is damaged");
    const quint64 tableEnd = reach(header.e_phoff, quint64(header.e_phnum) * sizeof(ElfW(Phdr)));
    if (tableEnd > quint64(size))
        return cutShort(size, tableEnd);
    std::vector<ElfW(Phdr)> parts(header.e_phnum);
    if (!readAt(fd, parts.data(), parts.size() * sizeof(ElfW(Phdr)), off_t(header.e_phoff)))
        return cutShort(size, tableEnd);
    for (const ElfW(Phdr) &part : parts) {
        const quint64 end = reach(part.p_offset, part.p_filesz);
        if (part.p_filesz > 0 && end > quint64(size))
            return cutShort(size, end);
        if (part.p_type == PT_LOAD && part.p_filesz > part.p_memsz)
            return QObject::tr("the file's header is damaged");
    }
    return digestDamage(path, fd, size);
}

QString cannotLoad(const QString &path, const QString &why)
{
    return QObject::tr("Cannot load library %1: %2").arg(path, why);
}

// The loader's last words, without the path it begins them with.
QString loaderWords(const QString &path)
{
    const char *said = ::dlerror();
    QString words = said ? QString::fromLocal8Bit(said) : QObject::tr("unknown error");
    const QString prefix = path + QLatin1String(": ");
    if (words.startsWith(prefix))
        words.remove(0, prefix.size());
    return words;
}

// The file opened once, never as a pipe that would hold the program; -1,
// with why in *why, when it is none to read.
int openRegular(const QString &path, off_t *size, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *why = S_ISREG(status.st_mode) ? QString::fromLocal8Bit(std::strerror(errno))
                                       : QObject::tr("it is not a regular file");
        ::close(fd);
        return -1;
    }
    *size = status.st_size;
    return fd;
}

// The name of the file's copy, which the loader's record of the library
// then tells (folderOf): the path, or where the path is longer than a
// copy's name takes, the descriptor the file was read by, which then stays
// open with the copy (*keepFile) so that the path is found through it.
QByteArray copyName(int fd, const QString &path, bool *keepFile)
{
    const QByteArray name = QFile::encodeName(path);
    *keepFile = name.size() > kLongestCopyName;
    if (!*keepFile)
        return name;
    return descriptorName(fd);
}

// A sealed copy of the file in memory, so that the bytes checked are the
// bytes the loader maps: a file renamed into place or written over between
// the check and the load never runs unchecked, whatever its path.
int sealedCopy(int fd, off_t size, const QByteArray &name, QString *why)
{
    const int copy = ::memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    std::vector<char> chunk(1 << 16);
    for (off_t at = 0; at < size;) {
        const size_t want = size_t(qMin(off_t(chunk.size()), size - at));
        if (!readAt(fd, chunk.data(), want, at)) {
            *why = cutShort(at, quint64(size));
            ::close(copy);
            return -1;
        }
        for (size_t put = 0; put < want;) {
            const ssize_t wrote = ::write(copy, chunk.data() + put, want - put);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                *why = QString::fromLocal8Bit(std::strerror(errno));
                ::close(copy);
                return -1;
            }
            put += size_t(wrote);
        }
        at += off_t(want);
    }
    ::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return copy;
}

QString descriptorPath(int fd)
{
    return QString::fromLatin1(descriptorName(fd));
}

// The descriptor a descriptor's name gives, whichever process it names;
// -1 for any other path.
int descriptorIn(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^/proc/(?:self|[0-9]+)/fd/([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What a descriptor's link names: a file's path, or a copy's name.
QString linkTarget(const QString &link)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return QString();
    QString file = QFile::decodeName(QByteArray(target, qsizetype(length)));
    const QLatin1String memory("/memfd:"), gone(" (deleted)");
    if (file.startsWith(memory))
        file = file.mid(memory.size());
    if (file.endsWith(gone))
        file.chop(gone.size());
    return file;
}

} // namespace

QString damage(const QString &path)
{
    QString why;
    off_t size = 0;
    const Descriptor file(openRegular(path, &size, &why));
    if (file.fd() < 0)
        return why;
    return damageOf(path, file.fd(), size);
}

void *open(const QString &path, QString *error)
{
    QString why;
    off_t size = 0;
    int copy = -1;
    bool keepFile = false;
    Descriptor file(openRegular(path, &size, &why));
    if (file.fd() >= 0)
        copy = sealedCopy(file.fd(), size, copyName(file.fd(), path, &keepFile), &why);
    if (copy >= 0) {
        why = damageOf(path, copy, size);
        if (!why.isEmpty()) {
            ::close(copy);
            copy = -1;
        }
    }
    if (copy < 0) {
        if (error)
            *error = cannotLoad(path, why);
        return nullptr;
    }
    const QString mapped = descriptorPath(copy);
    void *library = ::dlopen(QFile::encodeName(mapped).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (error)
            *error = cannotLoad(path, loaderWords(mapped));
        ::close(copy);
        return nullptr;
    }
    // A library loaded stays open with its copy, as the loader's record of
    // it names the copy's descriptor, and with the file where the copy's
    // name is the file's descriptor.
    if (keepFile)
        file.release();
    return library;
}

void *function(void *library, const char *symbol, const QString &path, QString *error)
{
    ::dlerror();
    void *found = ::dlsym(library, symbol);
    if (!found && error)
        *error = QObject::tr("Cannot resolve symbol \"%1\" in %2: %3")
                     .arg(QString::fromLatin1(symbol), path, loaderWords(path));
    return found;
}

QString folderOf(const void *address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return QString();
    QString file = QFile::decodeName(info.dli_fname);
    // A library loaded from its sealed copy is named by the copy's
    // descriptor, and the copy by the path it was read from or by the
    // descriptor of the file. Read through this process's own view of the
    // descriptor, which a child made by fork shares.
    for (int link = 0, fd; link < 2 && (fd = descriptorIn(file)) >= 0; ++link)
        file = linkTarget(QStringLiteral("/proc/self/fd/") + QString::number(fd));
    if (file.isEmpty())
        return QString();
    return QFileInfo(file).absolutePath();
}

} // namespace ModuleFile
