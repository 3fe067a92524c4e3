#pragma once

#include "platform/files/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What the settings engine needs on top of TextEncoding. The program writes
// the 8-bit code page; an editor may save the file as UTF-8 or UTF-16, with
// a byte order mark or as UTF-16 without one. Such a file is read as what it
// is and changed in the same encoding, its mark kept. Inside, the engine
// works on a byte text in which CR, LF, "[", "]", "=", ";", blanks and tabs
// are single bytes: the file's own bytes for the code page and UTF-8, UTF-8
// for UTF-16.
namespace IniEncoding {

using Kind = TextEncoding::Kind;

// The file's text for the engine, the mark left out. exact is false when
// the file cannot be written back byte for byte from it (UTF-16 with an odd
// byte or half a surrogate pair): such a file is read, never written.
QByteArray toWorking(Kind kind, QByteArrayView file, bool &exact);
// The file's bytes for a text of the engine, with the mark.
QByteArray toFile(Kind kind, const QByteArray &working);

// Text of the engine as characters, and characters as text of the engine.
// In the code page a character it lacks becomes "?". In Unicode a byte
// that is no UTF-8 (a UTF-8 file an editor damaged) reads as the sign
// U+FFFD, the same as anywhere else in the program: only the file holds
// the byte, and only encodeOver writes it.
QString decode(Kind kind, QByteArrayView working);
QByteArray encode(Kind kind, const QString &text);
// text as the engine's text in place of old (a value or line of the file):
// what text keeps of old at its start and end keeps old's bytes, so a value
// written back as it was read, or changed elsewhere, keeps the bytes that
// are no UTF-8 where they stood. A sign anywhere else is the sign.
QByteArray encodeOver(Kind kind, const QString &text, QByteArrayView old);

// Whether the engine's text holds bytes that are no text of its kind.
bool holdsNoText(Kind kind, QByteArrayView working);
// Why a file read with exact false is never written, in the words every
// settings file's refusal uses; sure false: its bytes did not tell their
// encoding (UTF-16 without a mark that reads alike in both byte orders).
QString notExactReason(Kind kind, bool sure = true);

} // namespace IniEncoding
