/*
 * Tests the Quick Start window: how it loads its guide, fits itself to the screen, reports a guide
 * it cannot read, and closes. Before each test a fresh folder receives a guide file, which some
 * tests then remove or replace. Load() sizes and places the window, or returns null when the
 * screen is too small, so fake screens have to exist before it is called. A fake window frame can
 * also be put in place later, to see the window adjust when shown.
 */
#include "app/GetResolutation.h"
#include "support/AppMain.h"
#include "app/basNewFileName.h"
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/controls/screen.h"
#include "platform/controls/WindowFrame.h"

#include "support/MemoryUse.h"
#include "support/MenuClicks.h"
#include "support/OversizedFiles.h"
#include "support/SpecialFiles.h"

#include <QTemporaryDir>
#include "platform/richtext/RichTextBox.h"
#include <QtTest>

class tst_frmQuickStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void screenText();
    void showsTheGuide();
    void sizeFollowsTheScreen_data();
    void sizeFollowsTheScreen();
    void frameFitsTheWorkArea_data();
    void frameFitsTheWorkArea();
    void placedAgainWhenFramed();
    void smallScreenIsRefused();
    void missingGuideOpensEmpty();
    void guideTooLargeIsNamed_data();
    void guideTooLargeIsNamed();
    void keysAndButtonClose_data();
    void keysAndButtonClose();

private:
    // Created anew by init() for each test or data row; deleting it also removes the folder and
    // the files in it.
    QTemporaryDir *m_dir = nullptr;
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

void tst_frmQuickStart::init()
{
    m_dir = new QTemporaryDir;
    gMyPath = m_dir->path();
    QFile f(gMyPath + QStringLiteral("/rtfTemp.rtf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is closed when f goes out of scope at the end of init(), so the whole guide is on
    // disk before a test loads it.
    f.write(basNewFileName::ResourceBytes(127));
}

// Windows go first, then the folder that holds the guide they loaded.
void tst_frmQuickStart::cleanup()
{
    Forms::unloadAll();
    flush();
    delete m_dir;
}

void tst_frmQuickStart::screenText()
{
    // The first rectangle is the whole screen, the second the work area. The text must name the
    // former: 1024 high, not 984.
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    QCOMPARE(GetScreenResolution(), QStringLiteral("1280x1024"));
}

void tst_frmQuickStart::showsTheGuide()
{
    frmQuickStart *w = frmQuickStart::Load();
    QVERIFY(w);
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("  Tegwell"));
    QCOMPARE(w->Label1->Caption(), QStringLiteral("Tegwell Quick Start Guide"));
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(w->cmdExit->ToolTipText(), QStringLiteral("Close Quick Start"));
    QCOMPARE(w->cmdExit->TipTitle(), QStringLiteral("Information"));
    const QString guide = w->QuickRTF->toPlainText();
    QVERIFY2(guide.contains(QLatin1String("Tegwell")), qPrintable(guide.left(200)));
    // RTF control words in the shown text would mean that the file was put in as plain text
    // instead of being read as RTF.
    QVERIFY(!guide.contains(QLatin1String("\\rtf")));
    QVERIFY(!guide.contains(QLatin1String("fonttbl")));
    // The box ends 800 twips above the window's bottom.
    QCOMPARE(w->QuickRTF->y() + w->QuickRTF->height(), w->height() - twipsToPixels(800));
}

void tst_frmQuickStart::sizeFollowsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("heightTwips");   // zero or less: the work area's height less that
    QTest::addColumn<int>("widthTwips");    // -1: as laid out
    QTest::addColumn<bool>("atTop");
    QTest::addColumn<int>("okBelowTwips");  // OK button's top below the window's bottom
    QTest::newRow("800x600") << QSize(800, 600) << 0 << 11500 << true << -1;
    // The work area is 768 - 40 = 728 pixels, or 10920 twips. Less 240 that makes 10680 twips, so
    // a window 712 pixels high.
    QTest::newRow("1024x768") << QSize(1024, 768) << -240 << -1 << false << 600;
    QTest::newRow("1366x768") << QSize(1366, 768) << -200 << -1 << false << 600;
    QTest::newRow("1440x900") << QSize(1440, 900) << -300 << -1 << false << 500;
    // A height above zero is taken as it stands: 12685 twips, whatever the work area.
    QTest::newRow("1600x1200: designed plus 2500") << QSize(1600, 1200) << 10185 + 2500 << -1 << false << 500;
    // A resolution without an entry of its own fills the height of the work area: 1050 - 40 = 1010
    // pixels, or 15150 twips.
    QTest::newRow("1680x1050 is not in the table") << QSize(1680, 1050) << 0 << -1 << false << 600;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 0 << -1 << false << 600;
}

void tst_frmQuickStart::sizeFollowsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, heightTwips);
    QFETCH(int, widthTwips);
    QFETCH(bool, atTop);
    QFETCH(int, okBelowTwips);
    // Leaves 40 pixels free at the bottom of the screen, as a taskbar would, so that screen height
    // and work height give different results.
    const QRect work(0, 0, screen.width(), screen.height() - 40);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), work);
    frmQuickStart *w = frmQuickStart::Load();
    QVERIFY(w);
    const int workTwips = pixelsToTwips(work.height());
    const int expectedHeight = heightTwips <= 0 ? workTwips + heightTwips : heightTwips;
    // Within a pixel: twips become whole pixels.
    QVERIFY2(std::abs(Height(w) - expectedHeight) < 15, qPrintable(QString::number(Height(w))));
    if (widthTwips > 0)
        QVERIFY(std::abs(Width(w) - widthTwips) < 15);
    // Halving an odd difference may be off by one pixel, hence the tolerance. For 1024x768 the
    // centred top is (728 - 712) / 2 = 8.
    if (atTop)
        QCOMPARE(w->y(), 0);
    else
        QVERIFY(std::abs(w->y() - (work.height() - w->height()) / 2) <= 1);
    QVERIFY(std::abs(w->x() - (work.width() - w->width()) / 2) <= 1);
    // The 800x600 row passes -1 and skips this check.
    if (okBelowTwips > 0)
        QCOMPARE(w->cmdExit->y(), w->height() - twipsToPixels(okBelowTwips));
}

// The window manager's frame counts: OK stays on the screen.
void tst_frmQuickStart::frameFitsTheWorkArea_data()
{
    QTest::addColumn<QRect>("work");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 984) << QSize(1280, 1024);
    QTest::newRow("1600x1000") << QRect(0, 0, 1600, 960) << QSize(1600, 1000);
    QTest::newRow("1920x1080, panel on top") << QRect(0, 32, 1920, 1048) << QSize(1920, 1080);
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 728) << QSize(1366, 768);
    QTest::newRow("1600x900, tall panel") << QRect(0, 0, 1600, 780) << QSize(1600, 900);
    QTest::newRow("800x600") << QRect(0, 0, 800, 570) << QSize(800, 600);
}

void tst_frmQuickStart::frameFitsTheWorkArea()
{
    QFETCH(QRect, work);
    QFETCH(QSize, screen);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), work);
    // In the order left, top, right, bottom: the frame adds 2 pixels to the width and 21 to the
    // height.
    const QMargins frame(1, 20, 1, 1);
    // Set before Load(), so the frame is already known when the window is first sized.
    WindowFrame::FakeFrame framed(frame);
    frmQuickStart *w = frmQuickStart::Load();
    QVERIFY(w);
    // The position is that of the frame's outer corner, so the enlarged rectangle is moved back by
    // the left and top margins. A 1918x1027 window at 0,32 thus becomes 1920x1048 at 0,32, which
    // just fills the work area of the row with the panel on top.
    const QRect outer = QRect(w->pos(), w->size()).marginsAdded(frame).translated(frame.left(), frame.top());
    QVERIFY2(work.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y())
                                                  .arg(outer.width()).arg(outer.height())));
    // The OK button must lie wholly inside the window, since the check above only places the
    // window on the screen.
    QVERIFY(w->cmdExit->geometry().bottom() < w->height());
    QCOMPARE(w->QuickRTF->y() + w->QuickRTF->height(), w->height() - twipsToPixels(800));
}

// Shown before the frame is known, the window is placed again once it is.
void tst_frmQuickStart::placedAgainWhenFramed()
{
    Screen::FakeScreen fake(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    frmQuickStart *w = frmQuickStart::Load();
    QVERIFY(w);
    // With no frame known yet, the window takes the full height of the work area.
    QCOMPARE(w->height(), 1040);
    // Put in place between Load() and show(), the moment this test is about.
    WindowFrame::FakeFrame framed(QMargins(2, 30, 2, 2));
    w->show();
    // The top and bottom margins, 30 + 2 = 32 pixels, come off the height, and the OK button has
    // to move up with the new bottom edge.
    QCOMPARE(w->height(), 1040 - 32);
    QCOMPARE(w->cmdExit->y(), w->height() - twipsToPixels(600));
}

void tst_frmQuickStart::smallScreenIsRefused()
{
    Screen::FakeScreen fake(QRect(0, 0, 640, 480), QRect(0, 0, 640, 450));
    ScriptedMessageBoxes boxes;
    // A refusal returns null and must leave no half-loaded window behind.
    QVERIFY(!frmQuickStart::Load());
    QVERIFY(!IsFormLoaded(QStringLiteral("frmQuickStart")));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().first().prompt,
             QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"));
}

void tst_frmQuickStart::missingGuideOpensEmpty()
{
    QFile::remove(gMyPath + QStringLiteral("/rtfTemp.rtf"));
    ScriptedMessageBoxes boxes;
    frmQuickStart *w = frmQuickStart::Load();
    QVERIFY(w);
    QVERIFY(w->QuickRTF->toPlainText().isEmpty());
    // The designed height, the one the 1600x1200 row adds 2500 to, and a title without its two
    // leading spaces: with no guide, the window stays as designed.
    QCOMPARE(Height(w), 10185);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tegwell"));
    QVERIFY(boxes.asked().isEmpty());
    // Opening without a guide must not create a file in its place.
    QVERIFY(QDir(gMyPath).entryList(QDir::Files).isEmpty());
}

void tst_frmQuickStart::guideTooLargeIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("figures");
    QTest::newRow("4 GB sparse") << "4 GB sparse" << "4096 MB; at most 8 MB";
    // The limit is 8 MB = 8 * 1,048,576 = 8,388,608 bytes, so this file is one byte over. Its
    // figures are given in bytes, as both sizes would read 8 MB.
    QTest::newRow("limit + 1") << "limit + 1" << "8,388,609 bytes; at most 8,388,608 bytes";
    // Made by the kernel as it is read: named as what it is, unread.
    QTest::newRow("link into /proc") << "reads on past its stated size" << QString();
}

// Help > Quick Start with a guide larger than a box takes: the box names
// the guide at once, the guide shows empty, and the file stays as it was.
// Before, a guide whose stated size is 0 was read on past 1.5 GB.
void tst_frmQuickStart::guideTooLargeIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, figures);
    const QString guide = gMyPath + QStringLiteral("/rtfTemp.rtf");
    QVERIFY(OversizedFiles::make(kind, guide, 8 << 20, basNewFileName::ResourceBytes(127)));
    // Recorded before the menu click, to be compared after it.
    const QByteArray before = OversizedFiles::state(guide);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    // Set up after the estimate window is shown, so that only boxes raised by the menu click are
    // counted.
    ScriptedMessageBoxes boxes;
    const long residentBefore = startMemoryMeasure();
    {
        // The inner braces limit the deadline to the menu click alone.
        const StepDeadline deadline("Help > Quick Start with a guide too large", 10000);
        QVERIFY(clickMenu(desk, "xxmnuHelp", "xxmnuQuickStart"));
    }
    // The peak is measured, so memory already released still counts. The figure handed to
    // sanitizedRoom() is 96 * 1024 KiB, or 96 MiB, far less than reading the 4096 MB file whole
    // would take.
    QVERIFY2(peakMemoryKiB() - residentBefore < sanitizedRoom(96 * 1024), qPrintable(QString::number(peakMemoryKiB() - residentBefore)));
    QCOMPARE(boxes.asked().size(), 1);
    const QString said = boxes.asked()[0].prompt;
    // Empty figures mark the file that the system makes as it is read, which gets its own message.
    // The others must name both the guide and the sizes.
    QVERIFY2(said.contains(figures.isEmpty()
                               ? guide + QStringLiteral("\r\nThis is not a regular file, but a file the system makes as it "
                                                        "is read.")
                               : QStringLiteral("The Quick Start guide \"%1\" cannot be read: it is too large to open "
                                                "(%2). It was left unchanged.")
                                     .arg(QDir::toNativeSeparators(guide), figures)),
             qPrintable(said));
    // Uses find(), which looks for the window the menu click opened, where get() could load a new
    // one and hide a failure.
    auto *w = qobject_cast<frmQuickStart *>(Forms::find(QStringLiteral("frmQuickStart")));
    QVERIFY(w && w->isVisible());
    QVERIFY(w->QuickRTF->toPlainText().isEmpty());
    QCOMPARE(OversizedFiles::state(guide), before);
}

void tst_frmQuickStart::keysAndButtonClose_data()
{
    // 0 clicks the OK button, 1 presses Escape in the guide, and 2 presses Ctrl+O there.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("showsDesk");
    QTest::newRow("OK") << 0 << false;
    QTest::newRow("Esc in the guide") << 1 << false;
    QTest::newRow("Ctrl+O") << 2 << true;
}

void tst_frmQuickStart::keysAndButtonClose()
{
    QFETCH(int, how);
    QFETCH(bool, showsDesk);
    // Loaded without being shown, so its visibility at the end tells whether closing brought it
    // up.
    TEGDESK *desk = Forms::get<TEGDESK>();
    frmQuickStart *w = frmQuickStart::Load();
    w->show();
    RichTextBox *guide = w->QuickRTF;
    if (how == 0)
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(w->QuickRTF, Qt::Key_Escape);
    else
        QTest::keyClick(w->QuickRTF, Qt::Key_O, Qt::ControlModifier);
    // Has to come before flush(): the closed window and its guide box still exist until the
    // deferred deletion runs, and the pointer is invalid afterwards. The text must already be
    // emptied by the closing itself.
    QVERIFY(guide->toPlainText().isEmpty());
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmQuickStart")));
    QCOMPARE(desk->isVisible(), showsDesk);
}

TEGWELL_TEST_MAIN(tst_frmQuickStart)
#include "tst_frmQuickStart.moc"
