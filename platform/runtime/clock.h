#pragma once

#include <QDateTime>
#include <QList>

#include <functional>

// Time of day and the fixed pauses of the program (notices shown for a
// while, short waits for a window to settle). Tests replace both.
namespace Clock {

QDateTime now();
QDate today();
// Waits ms milliseconds while windows keep painting and answering.
void pause(int ms);
// Waits ms milliseconds with nothing else running: a wait inside a step
// that no event may enter (a turn at a file). A fixed clock counts it as a
// pause and returns at once.
void sleep(int ms);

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
    // What the user does while the next pauses wait: each then runs an
    // event loop of its own in which during runs first and what it posts
    // is delivered, as a real pause lets windows answer.
    void setDuringPause(std::function<void(int ms)> during) { m_during = std::move(during); }

private:
    friend QDateTime now();
    friend void pause(int ms);
    friend void sleep(int ms);
    QDateTime m_now;
    QList<int> m_pauses;
    std::function<void(int)> m_during;
    FixedClock *m_previous;
};

} // namespace Clock
