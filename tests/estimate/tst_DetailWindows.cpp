/*
 * Checks where two detail windows open, how far they can stray and what they leave in
 * Appsettings.ini. Each test gets an emptied folder as gMyPath and a fake screen, so no place
 * carries over from one test to the next. A window takes its saved place while it is constructed
 * and writes its place when it is destroyed, so a test fills the ini file before it makes a window
 * and reads the file only once the window is gone.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "estimate/frmNumberDetails.h"
#include "estimate/frmPitchDetails.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/screen.h"
#include "support/TempFiles.h"

#include <QtTest>

// The screen of these tests: 1280 x 1024 pixels, 19200 x 15360 twips.
class tst_DetailWindows : public QObject {
    Q_OBJECT
private:
    TempFolder m_dir;
    // Held only while a test runs: cleanup empties it before the next init builds another, so two
    // fake screens never exist together.
    std::unique_ptr<Screen::FakeScreen> m_screen;

    // Top and left are text, not numbers, so that a test can also store a value that does not
    // parse.
    void saveFrame(const char *section, const char *top, const char *left)
    {
        putFile(m_dir.filePath("Appsettings.ini"),
                QByteArray("[") + section + "]\r\nTop=" + top + "\r\nLeft=" + left + "\r\n");
    }
    // Places are set in twips but land on whole pixels of 15 twips, so -500 cannot come back
    // exactly; one pixel of difference is accepted.
    static bool near(int a, int b) { return qAbs(a - b) <= Screen::TwipsPerPixel; }

private slots:
    void init()
    {
        QVERIFY(m_dir.reset());
        gMyPath = m_dir.path();
        m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000));
    }
    void cleanup() { m_screen.reset(); }

    void layouts()
    {
        frmPitchDetails p;
        QCOMPARE(p.GridRecap->Rows(), 7);
        QCOMPARE(p.GridRecap->Cols(), 11);
        QCOMPARE(p.GridRecap->TextMatrix(0, 2), QStringLiteral("Pitch Amount"));
        QCOMPARE(p.GridRecap->TextMatrix(6, 0), QStringLiteral("Valley lin ft."));
        QCOMPARE(p.GridRecap->TextMatrix(3, 2), QStringLiteral("na"));
        QCOMPARE(p.GridRecap->TextMatrix(4, 5), QStringLiteral("na"));
        QVERIFY(near(p.WidthTwips(), 9980));
        QVERIFY(near(p.HeightTwips(), 2370));
        QVERIFY(p.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(p.lblPitch->Caption(), QStringLiteral("No Pitch Selected"));

        frmNumberDetails n;
        QCOMPARE(n.g2->Rows(), 2);
        QCOMPARE(n.g2->TextMatrix(1, 2), QStringLiteral("Hip "));
        QCOMPARE(n.g2->ColWidth(1), 2100);
        QVERIFY(near(n.HeightTwips(), 785));
    }

    void startPlace_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<int>("wantTop");
        QTest::addColumn<int>("wantLeft");
        QTest::newRow("saved") << QByteArray("1500") << QByteArray("3000") << 1500 << 3000;
        QTest::newRow("no number reads 1000") << QByteArray("abc") << QByteArray("") << 1000 << 1000;
        // The window stays whole on the work area (19200 x 15000 twips).
        QTest::newRow("far right") << QByteArray("1500") << QByteArray("30000") << 1500 << 19200 - 9980;
        // The limit here is the work area's 15000, not the screen's 15360: 15000 - 2370 = 12630.
        QTest::newRow("under the panel") << QByteArray("20000") << QByteArray("0") << 15000 - 2370 << 0;
        QTest::newRow("above and left of the screen") << QByteArray("-3000") << QByteArray("-9000") << 0 << 0;
    }
    void startPlace()
    {
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, left);
        // Must come before the constructor, since the place is checked without any call to Show.
        saveFrame("frmPitchDetails", top, left);
        frmPitchDetails p;
        QFETCH(int, wantTop);
        QFETCH(int, wantLeft);
        QVERIFY2(near(p.TopTwips(), wantTop), qPrintable(QString::number(p.TopTwips())));
        QVERIFY2(near(p.LeftTwips(), wantLeft), qPrintable(QString::number(p.LeftTwips())));
    }

    void pullBack()
    {
        frmPitchDetails p;
        p.setTopTwips(-500);
        p.setLeftTwips(-9000);
        p.PullBack();
        QVERIFY(near(p.TopTwips(), -200));
        // A window may hang partly off the left side here, unlike at opening: -4990 is half of the
        // 9980 width.
        QVERIFY(near(p.LeftTwips(), -4990));
        p.setTopTwips(14000);
        p.PullBack();
        // Measured from the full screen height, not the work area: 15360 - 2370 - 600 = 12390.
        QVERIFY(near(p.TopTwips(), 15360 - p.HeightTwips() - 600));

        // The number window comes back as soon as its foot is within 900.
        frmNumberDetails n;
        // The foot lies 800 above the screen's bottom, still on the screen, yet the window moves
        // up from 13775 to 13975 less nothing: it settles with its foot 600 above the bottom.
        n.setTopTwips(15360 - 785 - 800);
        n.PullBack();
        QVERIFY(near(n.TopTwips(), 15360 - n.HeightTwips() - 600));
    }

    // The user shows both, hides them with their X, and the places are kept.
    void hideAndKeepPlace()
    {
        QWidget owner;
        owner.show();
        {
            auto *p = new frmPitchDetails;
            p->Show(&owner);
            QVERIFY(p->isVisible());
            QCOMPARE(p->parentWidget(), &owner);
            QTest::mouseClick(p->cmdHidePicRecap, Qt::LeftButton);
            QVERIFY(!p->isVisible());
            // Moved after it was hidden, and to whole pixels (120 and 160), so the exact text
            // compared below can match.
            p->setTopTwips(1800);
            p->setLeftTwips(2400);
            // Deleting writes the place, so it has to happen before the file is read.
            delete p;
        }
        const QByteArray ini = fileBytes(m_dir.filePath("Appsettings.ini"));
        QVERIFY2(ini.contains("[frmPitchDetails]\r\nTop=1800\r\nLeft=2400\r\n"), ini.constData());
        frmPitchDetails again;
        QVERIFY(near(again.TopTwips(), 1800));

        // Declared after owner and so destroyed first; the other order would let the parent delete
        // a child that lives on the stack.
        frmNumberDetails n;
        n.Show(&owner);
        QTest::mouseClick(n.cmdHideNumberColumns, Qt::LeftButton);
        QVERIFY(!n.isVisible());
    }

    // A place the user left is where the window opens again; a window that was
    // only loaded and filled, never shown, writes no place of its own.
    void savedPlaceHoldsAndUnshownWritesNone()
    {
        saveFrame("frmNumberDetails", "1500", "3000");
        QWidget owner;
        // The owner's left edge is at 100 pixels, 1500 twips, so a window placed at its corner
        // would fail the check for 3000.
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        {
            frmNumberDetails n;
            n.Show(&owner);
            QVERIFY(near(n.TopTwips(), 1500));
            QVERIFY(near(n.LeftTwips(), 3000));
            // Destroyed at the end of this block like n, but never shown, so its section must be
            // absent from the file.
            frmPitchDetails loadedOnly;
        }
        const QByteArray ini = fileBytes(m_dir.filePath("Appsettings.ini"));
        QVERIFY2(!ini.contains("[frmPitchDetails]"), ini.constData());
        QVERIFY2(ini.contains("[frmNumberDetails]\r\nTop=1500\r\nLeft=3000\r\n"), ini.constData());
    }
};

TEGWELL_TEST_MAIN(tst_DetailWindows)
#include "tst_DetailWindows.moc"
