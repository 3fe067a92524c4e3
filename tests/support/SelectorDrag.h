#pragma once

#include "capture/frmCaptureManual.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Drags a region on the capture's selection window once it is up, or
// cancels it. The window is looked for until it shows (the capture lets
// pending events run first), for a bounded time, so a missing window fails
// the test instead of leaving the capture waiting. A capture refused before
// its window shows leaves the watch to the application, which ends it.
inline void whenSelectorShows(bool drag, const std::function<void()> &first = {})
{
    auto *poll = new QTimer(QCoreApplication::instance());
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, drag, first] {
        auto *w = qobject_cast<frmCaptureManual *>(QApplication::activeModalWidget());
        if (!w) {
            if (++*tries > 500)
                poll->deleteLater();
            return;
        }
        poll->deleteLater();
        if (first)
            first();
        if (drag) {
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(w, QPoint(40, 30));
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 30));
        }
        if (w->isVisible())
            w->reject();
    });
    poll->start(10);
}
