#pragma once

// The ways a library file beside the program is found damaged: missing,
// cut inside its ELF header, cut short at 1,000, 4,096 or 20,000 bytes,
// or overwritten with garbage. A small library whose loaded parts end
// before the cut is cut in its last loaded part instead: what follows them
// (symbols, section names) is never loaded, and cut away it harms nothing.
// Each is made from the whole file, and put
// where the program looks for the library as a new file (a file the
// process has mapped is never written over).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <elf.h>

#include <cstring>
#include <optional>

struct LibraryDamage {
    QString name;
    std::optional<qsizetype> cutAt;     // none: missing; -1: garbage
};

inline QList<LibraryDamage> libraryDamages()
{
    return {{QStringLiteral("missing"), std::nullopt},
            {QStringLiteral("cut in the header"), 40},
            {QStringLiteral("cut at 1000"), 1000},
            {QStringLiteral("cut at 4096"), 4096},
            {QStringLiteral("cut at 20000"), 20000},
            {QStringLiteral("garbage"), -1}};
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
    if (!damage.cutAt)
        return !QFile::exists(path);
    QByteArray bytes;
    if (*damage.cutAt >= 0) {
        bytes = whole.left(qMin(*damage.cutAt, loadedEnd(whole) - 1));
    } else {
        quint32 state = 12345;
        bytes.resize(whole.size());
        for (char &c : bytes) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts the whole library back at path.
inline bool placeWhole(const QString &path, const QByteArray &whole)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(whole) == whole.size();
}
