#include "platform/controls/WindowFrame.h"
#include "support/AppMain.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"

#include <QtTest>

class tst_WindowFrame : public QObject {
    Q_OBJECT
private slots:
    void framelessWindowsHaveNone();
    void centringCountsTheFrame();
    void placedAgainOnceFramed();
    void aWindowKeepsOneRule();
    void centredOnTheScreenWithinTheWorkArea();
};

void tst_WindowFrame::framelessWindowsHaveNone()
{
    WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
    QWidget framed;
    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    QWidget tip(nullptr, Qt::ToolTip);
    QCOMPARE(WindowFrame::margins(&framed), QMargins(1, 20, 1, 1));
    QCOMPARE(WindowFrame::margins(&frameless), QMargins());
    QCOMPARE(WindowFrame::margins(&tip), QMargins());
    // Offscreen windows get no frame of their own.
    QCOMPARE(WindowFrame::margins(nullptr), QMargins());
}

// A parentless window opens with its frame, title bar included, in the middle.
void tst_WindowFrame::centringCountsTheFrame()
{
    Screen::FakeScreen screen(QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 960));
    WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
    QWidget w;
    w.resize(500, 300);
    centerOnScreen(&w);
    const QRect outer(w.pos(), w.size().grownBy(QMargins(1, 20, 1, 1)));
    QCOMPARE(outer.center(), QRect(0, 0, 1600, 1000).center());
}

void tst_WindowFrame::placedAgainOnceFramed()
{
    QWidget w;
    int placed = 0;
    WindowFrame::placeNowAndWhenFramed(&w, [&] { ++placed; w.move(10, 10); });
    QCOMPARE(placed, 1);
    w.show();
    // The offscreen platform frames a shown window thinly: placed once more.
    const int shown = WindowFrame::margins(&w).isNull() ? 1 : 2;
    QCOMPARE(placed, shown);
    w.move(40, 40);
    QCOMPARE(placed, shown);   // the same frame: a move by the user stays
    QCOMPARE(w.pos(), QPoint(40, 40));
    {
        WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
        w.move(50, 50);
        QCOMPARE(placed, shown + 1);
        QCOMPARE(w.pos(), QPoint(10, 10));
    }
}

// A later rule replaces the earlier, and a rule that places through another
// stays the window's rule: a new frame runs the last one set, once.
void tst_WindowFrame::aWindowKeepsOneRule()
{
    QWidget w;
    QStringList ran;
    WindowFrame::placeNowAndWhenFramed(&w, [&] { ran << "first"; });
    WindowFrame::placeNowAndWhenFramed(&w, [&] {
        ran << "outer";
        WindowFrame::placeNowAndWhenFramed(&w, [&] { ran << "inner"; });
    });
    QCOMPARE(ran, QStringList({"first", "outer", "inner"}));
    w.show();
    ran.clear();
    WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
    w.move(5, 5);
    QCOMPARE(ran, QStringList({"outer", "inner"}));
}

// A window as tall as the screen keeps its frame off the panel below.
void tst_WindowFrame::centredOnTheScreenWithinTheWorkArea()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728));
    WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
    QWidget w;
    w.resize(500, 700);
    centerOnScreen(&w);
    QCOMPARE(QRect(w.pos(), w.size().grownBy(QMargins(1, 20, 1, 1))), QRect(261, 7, 502, 721));
}

TEGWELL_TEST_MAIN(tst_WindowFrame)
#include "tst_WindowFrame.moc"
