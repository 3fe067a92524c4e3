#pragma once

// Checks of a window's printed picture, read while the window still stands
// as it was photographed.

#include "platform/controls/FlexGrid.h"

#include <QAbstractButton>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QStringList>

// What a window's picture lacks or holds in excess, read while the window
// stands as photographed: its menu bar, a scroll bar, a grid row or column
// scrolled or cut away, a grid cut by the box it sits in, or the window's
// controls: a button, a sort arrow, the focus box of a grid.
inline QStringList pictureFaults(QMainWindow *window, const QImage &picture)
{
    QStringList faults;
    QWidget *client = window->centralWidget();
    if (picture.size() / picture.devicePixelRatio() != client->size())
        faults << QStringLiteral("picture %1x%2, client area %3x%4")
                      .arg(picture.width()).arg(picture.height()).arg(client->width()).arg(client->height());
    for (QScrollBar *bar : client->findChildren<QScrollBar *>())
        if (bar->isVisible())
            faults << QStringLiteral("scroll bar on ") + bar->parentWidget()->parentWidget()->objectName();
    for (QAbstractButton *b : client->findChildren<QAbstractButton *>())
        if (b->isVisible())
            faults << QStringLiteral("button ") + b->objectName();
    for (QWidget *w : client->findChildren<QWidget *>())
        if (w->isVisible() && w->objectName().endsWith(QLatin1String("UpDown")))
            faults << QStringLiteral("arrow ") + w->objectName();
    for (FlexGrid *g : client->findChildren<FlexGrid *>()) {
        if (!g->isVisible())
            continue;
        if (g->hasFocus())
            faults << QStringLiteral("focus box on ") + g->objectName();
        int width = 0, height = 0;
        for (int c = 0; c < g->Cols(); ++c)
            width += g->ColWidth(c);
        for (int r = 0; r < g->Rows(); ++r)
            height += g->RowHeight(r);
        const QSize room = g->viewport()->size() * 15;
        if (g->TopRow() != g->FixedRows() || g->LeftCol() != g->FixedCols() || width > room.width() + 15
            || height > room.height() + 15)
            faults << QStringLiteral("%1 shows %2x%3 of %4x%5 twips")
                          .arg(g->objectName()).arg(room.width()).arg(room.height()).arg(width).arg(height);
        for (QWidget *w = g; w != client; w = w->parentWidget()) {
            QWidget *parent = w->parentWidget();
            if (!parent->rect().contains(w->geometry()))
                faults << g->objectName() + QStringLiteral(" cut by ") + parent->objectName();
            // Later siblings stand in front.
            const QObjectList siblings = parent->children();
            for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
                if (auto *front = qobject_cast<QWidget *>(siblings[i]);
                    front && front->isVisible() && front->geometry().intersects(w->geometry()))
                    faults << g->objectName() + QStringLiteral(" covered by ") + front->objectName();
        }
    }
    return faults;
}

