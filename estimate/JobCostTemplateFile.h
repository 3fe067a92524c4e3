#pragma once

#include "platform/files/EncodedFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class cInifile;

// One job-cost template as a section of JCGrid.ini: Row1 to Row8 (material,
// divisor and description as a list row), then RPerSq, StPerSq, ROnRake and
// SOnRake. Saving replaces the keys in place; loading walks the section's
// keys in file order.
namespace JobCostTemplateFile {

struct Options {
    QString ridgePerSq;   // the texts of the two per-square boxes
    QString starterPerSq;
    int ridgeOnRakes = 0; // check-box states 0, 1, 2
    int starterOnRakes = 0;
};

// The fields of a stored row as the grid shows them.
using Shown = std::function<QStringList(const QStringList &fields)>;

// A roof type as the window read it, or last saved it: the version of the
// very bytes the read used and the section's keys as they stood then.
struct Read {
    bool known = false;
    QString section;
    EncodedFile::Version version;
    QHash<QString, QString> held; // by folded name, as a read gives them; empty: no such roof type
};

// What a save writes: the keys in order with their values, and the keys
// both this window and another writer changed since the read, differently
// (as a question names them). A clashing key takes this window's changed
// fields over the other writer's row, keeping its other fields.
struct Plan {
    QList<std::pair<QString, QString>> keys;
    QStringList clashes;
    // The section as the window shows it once written: the read with this
    // window's own values put in (what its next save compares with).
    QHash<QString, QString> shown;
};

// The keys a save of the grid writes into the section as the file holds it
// now. Compared with what the window read (asRead, of the same section),
// or with the file now where there is none: a new section gets every row;
// in a section read, a row is written only where the grid differs from
// what shown makes of the row read, and then only the fields that differ
// change; an option only where its number or state differs (or the read
// lacked it). A row the file holds that cannot be read, or does not hold,
// is not written while the grid's row is empty. What another writer
// changed since the read and this window did not stays as it wrote it.
// asRead of another name: the roof type renamed, every key the file holds
// under that name now is written, this window's changes put in. A roof type
// read and since deleted there is written whole.
Plan plan(const QString &path, const QString &section, const QList<QStringList> &rows, const Options &options,
          const Shown &shown, const Read *asRead = nullptr);

// Whether another writer changed the roof type read as asRead in the file
// at path since (a key changed, added or removed); one deleted there since
// holds nothing of theirs and counts as unchanged.
bool changedSince(const QString &path, const Read &asRead);

// Writes a plan's keys through the store; false as soon as one write fails,
// with the keys before it written.
bool write(cInifile &ini, const QString &section, const Plan &plan);

// plan and write, asking nothing.
bool save(cInifile &ini, const QString &section, const QList<QStringList> &rows,
          const Options &options, const Shown &shown, const Read *asRead = nullptr);

using RowSink = std::function<void(int row, const QStringList &fields)>;
using OptionSink = std::function<void(const QString &key, const QString &value)>;

// Hands each row key (ROW1 to ROW8) and each of the four option keys, in any
// letter case, to its sink, in file order, and leaves the rest. Row values
// are read whole, past the store's cut. Returns the four-character keys that are no
// row key, the rows of fewer than three fields and the check-box keys whose
// value is no state: they are not read, and stay in the file as they are (a
// check-box key still reaches its sink, for its box to show the default).
// Reading never writes. asRead, when given, keeps the section as read and
// the version of the same bytes.
QStringList load(cInifile &ini, const QString &section, const RowSink &row, const OptionSink &option,
                 Read *asRead = nullptr);

// text cut to length characters, never inside a letter stored as UTF-8
// bytes (an editor's "ç" is two characters of the code page).
QString cutWhole(const QString &text, int length);

// The number a per-square box begins with, as plain decimal text ("0" for none).
QString perSquareText(const QString &boxText);

// A stored check-box state: 0, 1 or 2; other whole numbers raise AppError
// 380, text that is no whole number 13.
int checkState(const QString &value);

// The lines of the file at path that belong to no roof type or are no key
// of one (a name that lost its "[" or hides behind a damaged byte, a row
// that lost its "="), as the file has them: no roof type lists them.
QStringList strayLines(const QString &path);

// The roof types of the file at path that hold no line under their names,
// as a file cut short after a name leaves the last one. Every roof type the
// program saves holds twelve keys.
QStringList emptyRoofTypes(const QString &path);

// The last roof type of the file at path when it holds lines but lacks one
// of the four option keys, which every save writes after the rows: a file
// cut short at a line end leaves it so. held is the number of the twelve
// keys it holds. Empty when the last roof type is whole.
QString cutRoofType(const QString &path, int &held);

// The state of checkState, or nothing where it raises.
std::optional<int> readCheckState(const QString &value);

// True for the two check-box keys, ROnRake and SOnRake, in any letter case.
bool isCheckKey(const QString &key);

// True for the four option keys, RPerSq, StPerSq, ROnRake and SOnRake, in
// any letter case, as the file finds them.
bool isOptionKey(const QString &key);

} // namespace JobCostTemplateFile
