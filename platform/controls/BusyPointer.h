#pragma once

#include <QApplication>

// The busy pointer for as long as it lives, when the work is large enough to
// be seen; the pointer it covered comes back after.
class BusyPointer {
public:
    explicit BusyPointer(bool on = true) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_on;
};
