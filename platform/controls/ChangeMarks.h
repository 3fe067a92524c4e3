#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <map>

// The windows' change marks (whether a window holds edits not yet saved), as
// a text box's edit sees them. A mark that the box's own events set while an
// edit of its number was open belongs to that edit: when the edit is refused
// the mark goes back to what it was before the edit. A mark changed by
// anything else in the meantime is left as that made it.
namespace ChangeMarks {

// Keeps one of owner's marks, until owner goes.
void keep(QObject *owner, bool *mark);
void keep(QObject *owner, QString *mark);

// The marks of one text box's edits.
class Journal {
public:
    // The box's text was set or taken: what its events set from now on is a new edit's.
    void settle();
    // Brackets each of the box's own events that may edit or commit its text.
    void enter();
    void leave();
    // The user changed the text, or the refusal's wake is over: what the
    // box's events set from now on is kept (after a refusal, a new edit
    // starts from the same marks).
    void edited();
    // The edit was refused: its marks go back at once, and what the box's
    // events set in the refusal's wake goes back too.
    void refused();
    bool refusing() const { return m_refused; }

private:
    using Marks = std::map<quint64, QVariant>;
    int m_depth = 0;
    bool m_refused = false;
    Marks m_entered; // when the outermost event began
    Marks m_seen;    // when the box's last event ended
    Marks m_undo;    // each mark the edit changed, as it was before
    void record();
    void undo();
};

} // namespace ChangeMarks
