#pragma once

#include "editor/clsWordTree.h"

#include <QString>
#include <QStringList>
#include <memory>

// The word list the spell checker accepts words from: one index and one
// list of pending additions for the whole program.
namespace modSpellMain {

// The most a word list is read from: some 20 times the list the program
// ships (192,264 bytes), half a million words, indexed in under a second.
// A larger file is not read at all.
inline constexpr qint64 kMaxWordListBytes = 4 * 1024 * 1024;

// Builds a new index from the file and makes it the current one. A missing
// file raises error 53 and leaves the new index empty; one that is not a
// regular file raises 75, one larger than kMaxWordListBytes 7, each with a
// text that names the file.
void LoadWordList(const QString &path);
// Appends the pending words to the file, then copies it to the flash drive
// when that is on. Never raises: words that do not reach the file stay
// pending, and the file is left as it was.
void AppendAddedWords(const QString &path);
// Four characters: the first, upper-cased, and three digits.
QString SoundCode(const QString &word);

// The case rules the lookup and the suggestions share.
QString upperCased(const QString &s);
QString lowerCased(const QString &s);

} // namespace modSpellMain

inline std::shared_ptr<clsWordTree> gWordIndex = std::make_shared<clsWordTree>();
inline QStringList gAddedWords;
inline bool gWordListMissing = false;
inline QString gDictionaryPath;

using modSpellMain::AppendAddedWords;
using modSpellMain::LoadWordList;
using modSpellMain::SoundCode;
