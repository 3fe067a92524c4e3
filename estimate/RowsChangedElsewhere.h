#pragma once

#include "platform/files/EncodedFile.h"

#include <QString>
#include <QStringList>

#include <optional>

// A save of a few keys or rows of a settings file that another program (a
// second copy of the program, an editor left open) may have changed since a
// window read it: the save changes only what the window changed against
// its read and keeps what the other writer saved beside it; where both
// changed the same row, the user is asked first.
namespace RowsChangedElsewhere {

// The version of the settings file at path as the transaction open on it
// (ProfileTransaction) read it: of the very bytes its reads and writes
// work on. Loads the transaction's text when no call has yet.
EncodedFile::Version versionRead(const QString &path);

// One row's fields after a save: mine (what the window shows) where it
// differs from base (what the window read), theirs (the file now)
// elsewhere. clash: both changed the row, and differently.
QStringList merged(const QStringList &base, const QStringList &mine, const QStringList &theirs, bool &clash);

// The question before a save of `what` ("the price list \"Felts\"") over
// rows the file at path changed since it was read, named in rows: No by
// default; true on Yes.
bool askToSaveOver(const QString &path, const QString &what, const QStringList &rows);

// A save's Yes over other rows, kept for the file as it stood when the
// question showed and for the rows it named: a save that landed between
// the read and the question is no reason to ask again; other bytes landing
// while it is asked, or another row, are.
class SaveOverAnswer {
public:
    // Whether clashes, found in the file at path, want the question.
    bool needed(const QString &path, const QStringList &clashes) const;
    // askToSaveOver, with the file read as version; a Yes is kept.
    bool ask(const QString &path, const EncodedFile::Version &version, const QString &what, const QStringList &rows);

private:
    std::optional<EncodedFile::Version> m_file;
    QStringList m_rows;
};

} // namespace RowsChangedElsewhere
