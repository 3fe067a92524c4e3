#include "platform/controls/ChangeMarks.h"

#include <functional>

namespace ChangeMarks {

namespace {

struct Mark {
    std::function<QVariant()> read;
    std::function<void(const QVariant &)> write;
};

std::map<quint64, Mark> &marks()
{
    static std::map<quint64, Mark> all;
    return all;
}

void add(QObject *owner, Mark mark)
{
    static quint64 next = 0;
    const quint64 id = ++next;
    marks()[id] = std::move(mark);
    QObject::connect(owner, &QObject::destroyed, [id] { marks().erase(id); });
}

std::map<quint64, QVariant> readAll()
{
    std::map<quint64, QVariant> now;
    for (const auto &[id, mark] : marks())
        now[id] = mark.read();
    return now;
}

} // namespace

void keep(QObject *owner, bool *mark)
{
    add(owner, {[mark] { return QVariant(*mark); }, [mark](const QVariant &v) { *mark = v.toBool(); }});
}

void keep(QObject *owner, QString *mark)
{
    add(owner, {[mark] { return QVariant(*mark); }, [mark](const QVariant &v) { *mark = v.toString(); }});
}

// After a refusal the edit's marks stay to be put back until the user edits
// again: code setting the box's text in the refusal's wake starts nothing.
void Journal::settle()
{
    if (m_refused)
        return;
    m_undo.clear();
    m_entered = m_seen = readAll();
}

void Journal::enter()
{
    if (m_depth++ > 0)
        return;
    m_entered = readAll();
    // What changed between the box's events is not the edit's to put back.
    for (auto it = m_undo.begin(); it != m_undo.end();) {
        const auto seen = m_seen.find(it->first);
        const auto now = m_entered.find(it->first);
        if (seen == m_seen.end() || now == m_entered.end() || seen->second != now->second)
            it = m_undo.erase(it);
        else
            ++it;
    }
}

// In a refusal's wake the marks go back as each event of the box ends, also
// one inside another: what runs on after it (a close asking about changes)
// sees them as they were.
void Journal::leave()
{
    const bool outermost = --m_depth == 0;
    if (!outermost && !m_refused)
        return;
    record();
    if (m_refused)
        undo();
    if (outermost)
        m_seen = readAll();
}

void Journal::edited()
{
    m_refused = false;
}

void Journal::refused()
{
    // Marks set earlier in this event are the edit's too.
    if (m_depth > 0)
        record();
    m_refused = true;
    undo();
    m_entered = m_seen = readAll();
}

void Journal::record()
{
    for (const auto &[id, value] : readAll()) {
        const auto before = m_entered.find(id);
        if (before != m_entered.end() && before->second != value)
            m_undo.emplace(id, before->second);
    }
}

void Journal::undo()
{
    auto &all = marks();
    for (const auto &[id, value] : m_undo)
        if (const auto mark = all.find(id); mark != all.end())
            mark->second.write(value);
}

} // namespace ChangeMarks
