#include "platform/system/ModuleFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ModuleFile {
namespace {

constexpr unsigned char kClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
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

} // namespace

QString damage(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A pipe at the module's name must not hold the program.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd() < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return QObject::tr("it is not a regular file");
    return damageOf(path, file.fd(), status.st_size);
}

void *open(const QString &path, QString *error)
{
    const QString why = damage(path);
    if (!why.isEmpty()) {
        if (error)
            *error = cannotLoad(path, why);
        return nullptr;
    }
    void *library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error)
        *error = cannotLoad(path, loaderWords(path));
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
    if (::dladdr(address, &info) && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

} // namespace ModuleFile
