/*
 * Gives a worksheet test its own temporary folder, a fixed clock, a faked connection probe and
 * scripted message boxes for as long as one object lives. The constructor points the global
 * gMyPath at that folder, so a test builds the object before it opens the window. Files go in
 * through write, the window comes from load or loadShown, and bytes reads back what a save left on
 * disk.
 */
#pragma once

// A data folder for the price-per-square worksheet and the replaceable
// handlers its load and save reach for.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/GridClicks.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class WorksheetFixture {
public:
    WorksheetFixture()
    {
        gMyPath = m_dir.path();
        gColorScheme = QStringLiteral("NormalColor");
        gAutoFlashDataUpdates = false;
        gToolTipsOn = false;
    }
    // The body runs before any member is destroyed, so the windows unload while the folder, the
    // clock and the message boxes still stand. Sending the DeferredDelete events carries out
    // pending deleteLater calls here, without waiting for an event loop.
    ~WorksheetFixture()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WorksheetFixture(const WorksheetFixture &) = delete;
    WorksheetFixture &operator=(const WorksheetFixture &) = delete;

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString &name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    static QByteArray shipped() { return basNewFileName::ResourceBytes(122); }

    frmNewPricePerSq *load() { return Forms::get<frmNewPricePerSq>(); }
    // Shown and active, so that the editors take the focus as they do for a user.
    frmNewPricePerSq *loadShown()
    {
        frmNewPricePerSq *w = load();
        w->show();
        QApplication::setActiveWindow(w);
        return w;
    }

    ScriptedMessageBoxes boxes;

private:
    QTemporaryDir m_dir;
    Net::FakeConnectionProbe m_offline{false};
    Clock::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
};

// Row 8 of the total-price grid, columns 2 to 10.
inline QStringList row(const FlexGrid *g, int r, int first = 2, int last = 10)
{
    QStringList out;
    for (int c = first; c <= last; ++c)
        out << g->TextMatrix(r, c);
    return out;
}

