#pragma once

#include "platform/files/savefile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <optional>

// The private-profile functions: INI files in the 8-bit code page, read and
// changed one entry at a time. Reads share the file's text while one stat
// shows it unchanged (ProfileCache); every write looks at the file again. An empty section or key stands
// for the missing argument (the lists and removals below); a missing value
// removes the key. Each call reads the file once, in time linear in its size;
// a file above 16 MiB is treated as unreadable. A change that leaves the
// file's bytes as they are does not rewrite it. Inside a ProfileTransaction
// the calls work on the file's text in memory, written once at its end.
namespace privateprofile {

// Whether two section or key names are the same name to the file: letter
// case does not count. Code that picks a name out of a listing compares it
// this way, as every read and write here finds it.
bool SameName(QStringView a, QStringView b);

// With section and key: the key's value (blanks around it and one pair of
// enclosing quotes removed) or defaultText without its trailing blanks when
// the file, section or key is missing, cut to bufferSize - 1 characters. With section only: the section's
// key names, each followed by NUL. With neither: the section names, each
// followed by NUL. A list that does not fit is cut to bufferSize - 2
// characters. A cut that would split a surrogate pair leaves the pair out
// whole. The count the platform returns is the length of the result.
QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultText, int bufferSize, const QString &path);

// The key's value as a read of it gives it, uncut; none when the file, the
// section or the key is missing, or the file cannot be read.
std::optional<QString> PrivateProfileValue(const QString &section, const QString &key, const QString &path);

// The lines of a section, each followed by NUL: a key as name=value, a line
// without "=" as it stands; comments and blank lines are left out. The same
// cut as the lists above.
QString GetPrivateProfileSection(const QString &section, int bufferSize, const QString &path);

// As the section-name list above, except that a buffer just long enough for
// the list and its closing NUL gets the list without its last NUL (the
// platform counts it as too small).
QString GetPrivateProfileSectionNames(int bufferSize, const QString &path);

// Sets key to value in section, creating the file, section and key as needed
// and replacing an existing value in place. No value removes the key; no key
// removes the section with its keys. Every other line stays as it was. The
// file is replaced through a temporary file, so a refused or failed write
// leaves it untouched. A line added ends as the file's first line does
// (CR LF, LF or CR; CR LF in a file without one), as do the lines the
// other writes below add. CR and LF in names and values become blanks. Returns
// false when the change could not be made; with no section, no key and no
// value it only flushes (the next read looks at the file) and returns false.
// A removal from a missing file leaves an empty file, as the platform does.
bool WritePrivateProfileString(const QString &section, const QString &key,
                               const std::optional<QString> &value, const QString &path);

// Which value a key of a listing carries: the one a read of its name gives
// (the first of equal names wins), or the one on its own line.
enum class Values { AsRead, OfEachLine };

// A section's keys in file order, each with its value, in one pass and uncut.
QList<std::pair<QString, QString>> GetPrivateProfileKeyValues(const QString &section, const QString &path,
                                                              Values values = Values::AsRead);

// Every section's keys, as GetPrivateProfileKeyValues gives them for its
// name, in one pass of the file: sections in file order, each name once (a
// later section of the same name is one that no read reaches).
using KeyValues = QList<std::pair<QString, QString>>;
QList<std::pair<QString, KeyValues>> GetPrivateProfileAllKeyValues(const QString &path,
                                                                   Values values = Values::AsRead);

// Removes keys of several sections in one write of the file: in the first
// section of each name, every key line of a listed name goes, as removing
// each name until none is left would. True when nothing needed removing.
bool RemovePrivateProfileKeys(const QList<std::pair<QString, QStringList>> &keys, const QString &path);

// Renames the first section called oldName where it stands, keeping its keys
// and its place in the file. False when it is missing, the new name is empty
// or the file cannot be written.
bool RenamePrivateProfileSection(const QString &oldName, const QString &newName, const QString &path);

// Replaces every key of a section with the given keys, in order, in one write
// of the file: the lines from the section's header to its last key give way
// to the new key lines (a missing section is added at the end). The same
// bytes as writing each key and removing the others, for a section of keys
// only. CR and LF become blanks; a value ends at a NUL.
bool ReplacePrivateProfileSectionKeys(const QString &section, const QList<std::pair<QString, QString>> &keys,
                                      const QString &path);

// Why a file that is there cannot be read as a settings file (it cannot be
// opened, or it is larger than any settings file); empty when it is missing
// or can be read. Reads of such a file find nothing and writes are refused.
QString UnreadableReason(const QString &path);

// Why the last change asked of this thread was not written: the system's
// reason, the file's own (it cannot be read, or not written back byte for
// byte) or none (nothing to change). Each change asked sets it afresh.
savefile::Failure LastWriteFailure();

// Why no change is ever written to the file at path although it reads (a
// UTF-16 file with an odd byte or half a surrogate pair), in the words its
// refused changes give; empty for a file that may be changed, and for one
// read not sure, which is changed once the user agrees to a write in the
// kind read (EncodedFile::mayWrite) and refused until then.
QString WriteRefusal(const QString &path);

// Whether changes may be written to the file at path: asks first (No the
// default, EncodedFile::mayWrite) where the file is written only on the
// user's word, one read not sure; true without a question otherwise.
// what names the changes ("your price list").
bool MayWrite(const QString &path, const QString &what);

// One line of a section as it stands: a key with its name and value (one
// pair of quotes removed), a line without "=" (name is its text), or a
// comment. Blank lines are left out.
struct SectionLine {
    enum class Kind { Key, Other, Comment };
    Kind kind = Kind::Key;
    QString name;
    QString value;
    qsizetype number = 0; // its line in the file, from 1; 0 where not known
};

// The lines of the file at path that hold bytes that are no text of its
// encoding (a UTF-8 file with a byte no UTF-8 character has), each whole
// as a line without "=": each such byte stays as it is through every change.
QList<SectionLine> LinesWithBytesNoText(const QString &path);

// The lines of the first section named section, in file order.
QList<SectionLine> GetPrivateProfileSectionLines(const QString &section, const QString &path);

// Every section's lines in one pass, sections in file order, each name once
// (the first of that name).
QList<std::pair<QString, QList<SectionLine>>> GetPrivateProfileAllSectionLines(const QString &path);

// The lines before the file's first header, which no section read reaches
// (a header whose "[" was lost or hidden behind another byte among them).
QList<SectionLine> GetPrivateProfileLinesBeforeSections(const QString &path);

// In one write, the key lines of the first section named section that
// replaced accepts, up to the first line for which ends holds, give way in
// order to the given keys: keys left over follow the last of those lines
// (the header when there is none), lines left over go. Every other line
// stays where it stands; a missing section is added at the end. A line that
// already reads as the key and value that replace it (its name in any letter
// case, its value as a read gives it, NULs and all) keeps its bytes. ends
// sees a line as GetPrivateProfileSectionLines gives it.
bool ReplacePrivateProfileKeysInPlace(const QString &section, const QList<std::pair<QString, QString>> &keys,
                                      const std::function<bool(const QString &name)> &replaced,
                                      const std::function<bool(const SectionLine &line)> &ends,
                                      const QString &path);

} // namespace privateprofile
