/*
 * Pops balloon tips up at chosen points and checks where they land, which corner their pointer
 * takes and how their window is cut to shape. Placement runs against a fake screen with a work
 * area of known size, so the expected sides follow from the numbers. Translucency is faked both
 * ways in one test and taken from the running X server in another. The fakes are local objects, so
 * each lasts only for its own test or loop pass.
 */
#include "platform/controls/BalloonTip.h"
#include "support/AppMain.h"
#include "platform/controls/Translucency.h"
#include "platform/controls/screen.h"

#include <QtTest>

class tst_BalloonTip : public QObject {
    Q_OBJECT
private slots:
    void staysInsideTheWorkArea_data();
    void staysInsideTheWorkArea();
    void centredTipFlipsAboveItsControl();
    void noTranslucencyCutsTheOutline();
    void bareXServerShowsNoTranslucency();
};

void tst_BalloonTip::staysInsideTheWorkArea_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("right");
    // The two flags say on which side of the tip the pointer is expected: false, false is top
    // left.
    QTest::newRow("top left") << QPoint(2, 2) << false << false;
    QTest::newRow("top right edge") << QPoint(1598, 10) << false << true;
    // The work area's last row is 959, so at 955 only a few rows are left below and the tip must
    // open upwards.
    QTest::newRow("bottom edge") << QPoint(700, 955) << true << false;
    QTest::newRow("bottom right corner") << QPoint(1599, 999) << true << true;
    // Row 990 is on the screen, which has 1000 rows, but under the work area: the tip must still
    // end inside it.
    QTest::newRow("below the work area") << QPoint(800, 990) << true << false;
    QTest::newRow("middle") << QPoint(800, 480) << false << false;
}

void tst_BalloonTip::staysInsideTheWorkArea()
{
    QFETCH(QPoint, cursor);
    QFETCH(bool, bottom);
    QFETCH(bool, right);
    const QRect work(0, 0, 1600, 960);
    Screen::FakeScreen screen(QRect(0, 0, 1600, 1000), work);
    QWidget tool;
    BalloonTip tip(&tool, true, false);
    tip.setTitle(1, "Information");
    tip.setText("Close Quick Start and go back to the estimate window");
    tip.popup(cursor);
    QVERIFY2(work.contains(tip.geometry()), qPrintable(QString("%1,%2 %3x%4").arg(tip.x()).arg(tip.y())
                                                          .arg(tip.width()).arg(tip.height())));
    QCOMPARE(tip.pointerAtBottom(), bottom);
    QCOMPARE(tip.pointerAtRight(), right);
    // With the pointer on top, the tip starts at the cursor or lower, unless it had to be pushed
    // up to fit. A tip 80 high at cursor row 480 gives min(480, 959 - 80), so 480 is the limit. A
    // tip that flipped must end above the cursor.
    if (!bottom)
        QVERIFY(tip.y() >= qMin(cursor.y(), work.bottom() - tip.height()));
    else
        QVERIFY(tip.geometry().bottom() < cursor.y());
}

// The quick-start guide's OK stands at the bottom of the screen: its tip opens above it.
void tst_BalloonTip::centredTipFlipsAboveItsControl()
{
    const QRect work(0, 0, 1600, 960);
    Screen::FakeScreen screen(QRect(0, 0, 1600, 1000), work);
    QWidget window;
    window.setGeometry(1000, 880, 300, 70);
    auto *ok = new QWidget(&window);
    // Inside a window asked for at row 880, the control covers rows 910 to 936, which leaves 23
    // rows of work area beneath it.
    ok->setGeometry(200, 30, 90, 27);
    window.show();
    BalloonTip tip(ok, true, true);
    tip.setText("Close Quick Start");
    tip.popup(ok->mapToGlobal(QPoint(5, 5)));
    QVERIFY(work.contains(tip.geometry()));
    QVERIFY(tip.pointerAtBottom());
    // Measured from the control's top edge, not from the point given to popup(), which lies 5
    // pixels inside: the tip may not cover its control.
    QVERIFY(tip.geometry().bottom() < ok->mapToGlobal(QPoint(0, 0)).y());
}

void tst_BalloonTip::noTranslucencyCutsTheOutline()
{
    for (bool composited : {true, false}) {
        QWidget tool;
        BalloonTip tip(&tool, true, false);
        tip.setText("Tip");
        // The screen is asked as the balloon shows, not as it is made.
        Translucency::FakeTranslucency fake(composited);
        tip.popup(QPoint(300, 300));
        QCOMPARE(tip.testAttribute(Qt::WA_TranslucentBackground), composited);
        if (!composited) {
            // The rounded corners and the space beside the pointer are not part of the window.
            QVERIFY(!tip.mask().contains(QPoint(0, tip.height() - 1)));
            QVERIFY(!tip.mask().contains(QPoint(tip.width() - 1, 2)));
            QVERIFY(tip.mask().contains(tip.rect().center()));
        }
    }
    // A plain rectangular tip needs no translucency at all.
    BalloonTip plain(nullptr, false, false);
    QVERIFY(!plain.testAttribute(Qt::WA_TranslucentBackground));
}

// Run on an X server of its own, which has no compositing manager.
void tst_BalloonTip::bareXServerShowsNoTranslucency()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    // No fake is set here, so the answer comes from the server itself.
    QVERIFY(!Translucency::available());
    QWidget tool;
    BalloonTip tip(&tool, true, false);
    tip.setText("Tip");
    tip.popup(QPoint(300, 300));
    QVERIFY(!tip.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!tip.mask().contains(QPoint(0, tip.height() - 1)));
}

TEGWELL_TEST_MAIN(tst_BalloonTip)
#include "tst_BalloonTip.moc"
