#pragma once

#include <QByteArray>
#include <QString>

class RichTextBox;

// The two library files the document windows list from (the templates of
// Headings.rtf, the paragraphs of Paragraphs.rtf). A file that is not one
// whole RTF document, cut short or garbage, is not read at all: the user is
// told once which file it is, and the file stays as it is to be restored.
namespace LibraryFile {

// Whether bytes are one whole RTF document: they begin "{\rtf" and the
// group they open is closed again.
bool isWhole(const QByteArray &bytes);

// Loads path into box when it is whole. Otherwise the box is emptied, the
// user is told (kind names the file: "templates file", "paragraph library")
// and false is returned.
bool load(RichTextBox *box, const QString &path, const QString &kind, const QString &procedure);

// Says that the file at path cannot be read and was left unchanged.
void tellUnreadable(const QString &path, const QString &kind, const QString &procedure);

} // namespace LibraryFile
