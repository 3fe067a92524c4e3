#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// Writes the twelve keys through the store; false as soon as one write
// fails, with the keys before it written.
bool save(cInifile &ini, const QString &section, const QList<QStringList> &rows,
          const Options &options);

using RowSink = std::function<void(int row, const QStringList &fields)>;
using OptionSink = std::function<void(const QString &key, const QString &value)>;

// Hands each row key (ROW1 to ROW8 in any case) and each of the four option
// keys to its sink, in file order; deletes other four-character keys and
// leaves the rest. A row of fewer than three fields raises AppError 9 and
// ends the walk there. Row values are read whole, past the store's cut.
void load(cInifile &ini, const QString &section, const RowSink &row, const OptionSink &option);

// The number a per-square box begins with, as plain decimal text ("0" for none).
QString perSquareText(const QString &boxText);

// A stored check-box state: 0, 1 or 2; other whole numbers raise AppError
// 380, text that is no whole number 13.
int checkState(const QString &value);

} // namespace JobCostTemplateFile
