/*
 * Checks the conversion between pixels and twips at 15 twips to the pixel, first on single lengths
 * from a table, then on rectangles against a faked screen.
 */
#include "platform/controls/screen.h"
#include "support/AppMain.h"

#include <QtTest>

class tst_screen : public QObject {
    Q_OBJECT
private slots:
    void twipsToPixelsRoundsToNearest_data();
    void twipsToPixelsRoundsToNearest();
    void screenAndWorkAreaInTwips();
};

void tst_screen::twipsToPixelsRoundsToNearest_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("exact") << 6855 << 457;
    QTest::newRow("over a pixel") << 22 << 1;
    QTest::newRow("under half") << 7 << 0;
    QTest::newRow("over half") << 8 << 1;
    // -23 / 15 is about -1.53, so the nearest pixel is -2; cutting toward zero would give -1.
    QTest::newRow("negative") << -23 << -2;
    QTest::newRow("zero") << 0 << 0;
}

void tst_screen::twipsToPixelsRoundsToNearest()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(Screen::toPixels(twips), pixels);
}

void tst_screen::screenAndWorkAreaInTwips()
{
    Screen::FakeScreen fake({0, 0, 1024, 768}, {0, 0, 1024, 728});
    QCOMPARE(Screen::screenTwips(), QRect(0, 0, 15360, 11520));
    // The work area is 40 pixels shorter than the screen: 728 * 15 = 10920.
    QCOMPARE(Screen::workAreaTwips(), QRect(0, 0, 15360, 10920));
    QCOMPARE(Screen::toPixels(Screen::toTwips(QRect(3, 4, 5, 6))), QRect(3, 4, 5, 6));
}

TEGWELL_TEST_MAIN(tst_screen)
#include "tst_screen.moc"
