/*
 * Fails the running test at the first label, then button, too narrow for its caption; a failed
 * check returns from this function only, so the caller runs on.
 */
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

// Every caption the window shows has the room its font needs.
inline void checkCaptions(QWidget *window)
{
    for (QLabel *l : window->findChildren<QLabel *>()) {
        // Visibility is judged relative to the window, which itself need not be shown; wrapped
        // text has no single line to measure.
        if (!l->isVisibleTo(window) || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        const QString caption = QString(l->text()).remove(QLatin1Char('&'));
        QVERIFY2(l->fontMetrics().horizontalAdvance(caption) <= l->contentsRect().width(),
                 qPrintable(caption));
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        const bool indicator = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
        // The size hint includes the indicator beside the text; on other buttons a 40-pixel
        // caption needs a width of 46.
        const int needed = indicator ? b->sizeHint().width()
                                     : b->fontMetrics().horizontalAdvance(
                                           QString(b->text()).remove(QLatin1Char('&')))
                                           + 6;
        QVERIFY2(needed <= b->width(), qPrintable(b->text()));
    }
}
