#pragma once

#include <QDateTime>
#include <QList>

// Time of day and the fixed pauses of the program (notices shown for a
// while, short waits for a window to settle). Tests replace both.
namespace Clock {

QDateTime now();
QDate today();
// Waits ms milliseconds while windows keep painting and answering.
void pause(int ms);

// Replaces the clock for as long as it lives: time stands at the given
// moment (advanced by each pause) and pauses return at once.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &at);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    void set(const QDateTime &at) { m_now = at; }
    QDateTime current() const { return m_now; }
    const QList<int> &pauses() const { return m_pauses; }

private:
    friend QDateTime now();
    friend void pause(int ms);
    QDateTime m_now;
    QList<int> m_pauses;
    FixedClock *m_previous;
};

} // namespace Clock
