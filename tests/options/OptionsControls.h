#pragma once

#include <QTest>
#include <QWidget>

// The options tests' way to a control: found by its name or the test stops,
// and clicked by the mouse near its corner, where a caption never covers it.
inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

template<typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}
