#pragma once

// The ways a library file beside the program is found damaged: missing,
// cut inside its ELF header, cut short at 1,000, 4,096 or 20,000 bytes,
// overwritten with garbage, 4 KB of zeros written inside its code at the
// same size, or marked for another machine. A small library whose loaded
// parts end before the cut is cut in its last loaded part instead: what
// follows them (symbols, section names) is never loaded, and cut away it
// harms nothing. Each is made from the whole file, and put where the
// program looks for the library as a new file (a file the process has
// mapped is never written over), with the digest the build recorded for
// the whole file beside it.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <elf.h>

#include <cstring>
#include <cstddef>
#include <utility>

struct LibraryDamage {
    enum Kind { Missing, Cut, Garbage, ZeroedCode, OtherMachine };
    QString name;
    Kind kind;
    qsizetype cutAt = 0;
    QString reason;     // words the loader's reason holds, where they matter
};

// The machine a library built here is not for.
inline constexpr quint16 kOtherMachine =
#if defined(__aarch64__)
    EM_X86_64;
#else
    EM_AARCH64;
#endif

inline QList<LibraryDamage> libraryDamages()
{
    const QString other = kOtherMachine == EM_AARCH64 ? QStringLiteral("aarch64, 64-bit") : QStringLiteral("x86-64, 64-bit");
    return {{QStringLiteral("missing"), LibraryDamage::Missing, 0, QString()},
            {QStringLiteral("cut in the header"), LibraryDamage::Cut, 40, QString()},
            {QStringLiteral("cut at 1000"), LibraryDamage::Cut, 1000, QString()},
            {QStringLiteral("cut at 4096"), LibraryDamage::Cut, 4096, QString()},
            {QStringLiteral("cut at 20000"), LibraryDamage::Cut, 20000, QString()},
            {QStringLiteral("garbage"), LibraryDamage::Garbage, 0, QString()},
            {QStringLiteral("zeroed code"), LibraryDamage::ZeroedCode, 0,
             QStringLiteral("the file is not the one built (its SHA-256 digest differs from the one in ")},
            {QStringLiteral("another machine"), LibraryDamage::OtherMachine, 0,
             QStringLiteral("the file is a library for another machine (") + other + QStringLiteral("; this one is ")}};
}

// The part of a 64-bit library that holds its code: offset and size.
inline std::pair<qsizetype, qsizetype> codePart(const QByteArray &whole)
{
    Elf64_Ehdr header{};
    if (whole.size() < qsizetype(sizeof header))
        return {0, 0};
    std::memcpy(&header, whole.constData(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr part{};
        const qsizetype at = qsizetype(header.e_phoff) + i * qsizetype(sizeof part);
        if (at + qsizetype(sizeof part) > whole.size())
            break;
        std::memcpy(&part, whole.constData() + at, sizeof part);
        if (part.p_type == PT_LOAD && (part.p_flags & PF_X))
            return {qsizetype(part.p_offset), qsizetype(part.p_filesz)};
    }
    return {0, 0};
}

// The digest beside a library, as the build writes it (sha256sum's form).
inline QByteArray recordedDigest(const QString &path, const QByteArray &whole)
{
    return QCryptographicHash::hash(whole, QCryptographicHash::Sha256).toHex() + "  "
           + QFile::encodeName(QFileInfo(path).fileName()) + '\n';
}

inline bool putDigest(const QString &path, const QByteArray &whole)
{
    QFile::remove(path + QStringLiteral(".sha256"));
    QFile file(path + QStringLiteral(".sha256"));
    const QByteArray digest = recordedDigest(path, whole);
    return file.open(QIODevice::WriteOnly) && file.write(digest) == digest.size();
}

// Where the parts of a 64-bit library that the loader maps end.
inline qsizetype loadedEnd(const QByteArray &whole)
{
    Elf64_Ehdr header{};
    if (whole.size() < qsizetype(sizeof header))
        return whole.size();
    std::memcpy(&header, whole.constData(), sizeof header);
    qsizetype end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr part{};
        const qsizetype at = qsizetype(header.e_phoff) + i * qsizetype(sizeof part);
        if (at + qsizetype(sizeof part) > whole.size())
            return whole.size();
        std::memcpy(&part, whole.constData() + at, sizeof part);
        if (part.p_type == PT_LOAD)
            end = qMax(end, qsizetype(part.p_offset + part.p_filesz));
    }
    return end;
}

// Puts the damaged copy of whole at path; false when it could not.
inline bool placeDamaged(const QString &path, const LibraryDamage &damage, const QByteArray &whole)
{
    QFile::remove(path);
    if (!putDigest(path, whole))
        return false;
    if (damage.kind == LibraryDamage::Missing)
        return !QFile::exists(path);
    QByteArray bytes;
    if (damage.kind == LibraryDamage::Cut) {
        bytes = whole.left(qMin(damage.cutAt, loadedEnd(whole) - 1));
    } else if (damage.kind == LibraryDamage::Garbage) {
        quint32 state = 12345;
        bytes.resize(whole.size());
        for (char &c : bytes) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
    } else if (damage.kind == LibraryDamage::ZeroedCode) {
        const auto [offset, size] = codePart(whole);
        const qsizetype zeros = qMin<qsizetype>(4096, size);
        if (zeros <= 0)
            return false;
        bytes = whole;
        std::memset(bytes.data() + offset + (size - zeros) / 2, 0, size_t(zeros));
    } else {
        bytes = whole;
        const quint16 machine = kOtherMachine;
        std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts the whole library back at path.
inline bool placeWhole(const QString &path, const QByteArray &whole)
{
    QFile::remove(path);
    if (!putDigest(path, whole))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(whole) == whole.size();
}
