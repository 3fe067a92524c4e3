#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the modal window that the code under test is about to open:
// waits (through the event loop, never sleeping) until a modal window of
// type T is active, then hands it to act. Focus checks use the window's
// focusWidget(): offscreen windows are not always the active window.
template<typename T>
void whenModalOpens(std::function<void(T *)> act, int tries = 200)
{
    QTimer::singleShot(0, qApp, [act, tries] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            act(w);
            // A failed check inside act must not leave the test waiting.
            if (QTest::currentTestFailed() && w->isVisible())
                w->close();
            return;
        }
        if (tries > 0)
            whenModalOpens<T>(act, tries - 1);
    });
}
