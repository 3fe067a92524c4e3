#pragma once

#include "platform/files/EncodedFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

class RichTextBox;

// The two library files the document windows list from (the templates of
// Headings.rtf, the paragraphs of Paragraphs.rtf). A file that is not one
// whole RTF document, cut short, garbage or with a brace lost or added, is
// not read at all: the user is told once which file it is, and the file
// stays as it is to be restored. So is a file larger than a box takes.
namespace LibraryFile {

// The most the pictures of a library hold together, as their files' bytes:
// three phone photos of 5 MB. The windows that edit a library refuse a
// picture past it when it is put in.
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// The most a library takes from a file, and the most a library is written
// with (so that it opens again): its text, as much as a box lays out in
// seconds (fifty megabytes of paragraphs take minutes and more memory than
// the machine may give), and its pictures as hex digits, two for each byte
// with a line end after every 64.
inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024 + 2 * kMaxPictureBytes + kMaxPictureBytes / 16;

// Whether bytes are one whole RTF document: they begin "{\rtf", and the
// group they open closes at their end (blanks, line ends and NULs may
// follow it).
bool isWhole(const QByteArray &bytes);

// Where bytes that are not whole stop reading as one RTF document, for a
// message: the byte and line, and the part (after which "xxEnd of " line).
QString whereBroken(const QByteArray &bytes);

// Whether the file at path (missing, or not larger than most) is one a box
// takes: most is kMaxBytes for a library, less for a document a box loads
// itself.
bool fits(const QString &path, qint64 most = kMaxBytes);

// Loads path into box when it is whole and no larger than kMaxBytes; an
// empty file is an empty library.
// Otherwise the box is emptied, the user is told (kind names the file:
// "templates file", "paragraph library") and false is returned. The user is
// told once for each content of the file: a window that loads the library
// again (as a job save does) says nothing more until the file changes.
// version, when given, takes the version of exactly the bytes loaded, for
// the save back over them; it is left as it was when nothing was loaded.
bool load(RichTextBox *box, const QString &path, const QString &kind, const QString &procedure,
          EncodedFile::Version *version = nullptr);

// Says that the file at path cannot be read (larger than most, or damaged)
// and was left unchanged.
void tellUnreadable(const QString &path, const QString &kind, const QString &procedure, qint64 most = kMaxBytes);

// Writes box to path as a library, over the file as it was read (asRead)
// and named to the user as what ("the paragraph library"). A library that
// would be larger than kMaxBytes is not written: it raises, and the file
// keeps what it held. A file another program changed since is asked about
// first (EncodedFile::rewrite); on No nothing is written and nothing is
// returned. Otherwise the version of the bytes written: the next save's
// asRead.
std::optional<EncodedFile::Version> save(RichTextBox *box, const QString &path, const EncodedFile::Version &asRead,
                                         const QString &what);

} // namespace LibraryFile
