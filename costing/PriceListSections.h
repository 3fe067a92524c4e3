#pragma once

#include "platform/files/EncodedFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ComboBox;
class FlexGridModel;
class cLeftGridClass;
struct PriceListGridState;

// Reading and writing one price list of PriceList.ini: a section whose keys
// Row1, Row2, ... hold material, price and description joined by "~%". Both
// costing windows run this code on their own grid, store and flags.
namespace PriceListSections {

class TakenLines;

// A list as its window read it from the file, or last wrote it: what its
// next save compares the window's rows with, to write only what the window
// changed and keep what another writer saved beside it.
struct ListRead {
    bool known = false;
    QString section;
    EncodedFile::Version version; // of the very bytes the read used
    QList<QStringList> rows;      // the rows with a material, in the list's order, as shown
};

struct View {
    FlexGridModel &grid;
    cLeftGridClass &store;
    PriceListGridState &state;
    bool &changed;                                // the list has unsaved changes
    std::function<void(const QString &)> notice; // the window's bottom notice
    // Where a list's rows beyond what the grid may hold are kept, so that a
    // save writes them back.
    TakenLines *outOfView = nullptr;
    // The list as read, kept by a read of one list and by a save.
    ListRead *asRead = nullptr;
};

// What came of a save.
enum class Written {
    Saved,
    Failed,   // a write failed: the user is told (ReportListNotSaved)
    Declined, // the user said No to writing over another writer's change
};

// The list a save takes its rows from when it saves them under another
// name: renamed to that name, or removed where the name is another list's.
struct Renamed {
    QString from;
    bool overAnother = false;
};

// The list that "All Materials" shows; nothing is written to it.
inline const QString kAllMaterials = QStringLiteral("All Materials");
bool IsAllMaterials(const QString &name);

// The digits of s in order; "" when there are none.
QString ReturnNonAlpha(const QString &s);
// Empties columns 1 to 3 of every line; the row count stays.
void BlankLeftGrid(FlexGridModel &grid);
// The grid's lines (rows 1 on), each material, price, description.
QList<QStringList> GridLines(const FlexGridModel &grid);

// Loads a section into the grid: below ExistingRows when RetainGrid is set,
// otherwise over a blanked grid. Every "Row" key with a number fills the
// next line, in the order of the numbers, gaps and all. A line that reads as
// a list name without its "[" ends the list. Reading never writes: other
// keys and lines stay in the file, and the user is told of them once. The
// list is kept as read (View::asRead) unless RetainGrid is set.
void ReadPriceListSection(View &view, const QString &name);
// The "All Materials" view: the sections of these names one below the other,
// read in one pass of the file, as above.
void ReadPriceListSections(View &view, const QStringList &names);
// Stores the lines with a material as Row1 to RowK of the section in the
// places of its row keys, and removes the row keys left over; every other
// line stays where it stands, and a key the list cannot read keeps its
// number. Rows saved over the list they were read from (View::asRead) are
// merged into that list as the file holds it at the moment of writing
// (MergeRows): rows another writer added, changed or removed meanwhile stay
// so, and where it changed a row the window changed too the user is asked
// first, naming the file, No by default. Failed or Declined leave the
// changed flag and show no notice.
Written WritePriceListSection(View &view, const QString &name, const QList<QStringList> &lines,
                              const Renamed &renamed = {});

// A list's rows saved over another writer's: base as the window read them,
// mine as it shows them, theirs as the file holds them now (each material,
// price, description; rows with a material only). Each row keeps the side
// that changed it; a row both changed differently is a clash, named as a
// question names it, and takes mine's changed fields over theirs (a Yes).
// Rows either side added stay in their places.
struct Merged {
    QList<QStringList> rows;
    QStringList clashes;
};
Merged MergeRows(const QList<QStringList> &base, const QList<QStringList> &mine, const QList<QStringList> &theirs);
// The lists of the file at path are names: a file with no list to show, or
// with lines before its first list (a first list name that lost its "["),
// is named once; nothing is written.
void TellListNames(const QString &path, const QStringList &names);
bool DeletePriceListSection(View &view, const QString &name);

// Lines that transfers took out of the view. They keep their places in the
// list, so a save writes them back where they were.
class TakenLines {
public:
    void clear() { m_lines.clear(); }
    bool empty() const { return m_lines.empty(); }
    // The whole list: the view's rows with the taken lines merged back.
    QList<QStringList> lines(const FlexGridModel &grid) const;
    // The place in the whole list of a view row (1-based).
    int placeOfViewRow(int row) const;
    void take(const FlexGridModel &grid, int row);
    // A line that never was in view, at a place after every line kept so far.
    void keep(int place, const QStringList &fields) { m_lines.push_back({place, fields}); }
    // A view row was removed: the taken lines after it move up.
    void viewRowRemoved(int row);

private:
    struct Line {
        int place; // 1-based line of the whole list
        QStringList fields;
    };
    std::vector<Line> m_lines; // ordered by place
};

// A window's box of list names and what its saves run.
struct ListNames {
    ComboBox &box;
    int &current;       // the entry whose list the grid shows
    bool &namesChanged; // names typed and not saved yet
    cLeftGridClass &store;
    std::function<Written(const QString &, const Renamed &)> save; // the shown list under a name
    std::function<bool(const QString &)> remove; // a section of the file
    std::function<void()> emptied;               // the last list was removed
    // A name saved while no list was shown; empty: saved as a new list.
    std::function<void(const QString &)> firstList = {};
};

// A character typed in the template box while it shows "All Materials" is
// refused with a box; false then, true when the character is taken.
bool TemplateKeyPress(const ComboBox &box, int &KeyAscii);

// Tells why the last change of the file at path was not written, in the
// words every settings file's refusal uses.
void ReportListNotSaved(const QString &path);
// A save's outcome: Failed is told as above; true unless Saved.
bool NotWritten(Written written, const QString &path);
// Names that would break the file's sections, or write into "All Materials",
// are refused with a box.
bool RefusedListName(const QString &name);
// Another entry than skip of that name (sections ignore case) may be replaced
// on Yes; existing is its index, -1 for none.
bool ConfirmReplace(const ComboBox &box, int skip, const QString &name, int &existing);
// Rename (the section keeps its place in the file) or a new list.
void SaveUnderNewName(ListNames &names, const QString &oldName, const QString &newName, bool rename);
// The list last shown goes on Yes to "Confirm Section Removal".
void RemoveList(ListNames &names, const QString &oldName);
// The list shown under another name: rename, new list, or nothing.
void AskRenameOrNew(ListNames &names, const QString &oldName, const QString &newName);
// The name of the list shown, "" for none.
QString ShownName(const ListNames &names);
// Save of a box with several lists: an empty name removes the list shown, the
// same name saves it, another name asks to rename or add.
void SaveLeftGrid(ListNames &names);

} // namespace PriceListSections
