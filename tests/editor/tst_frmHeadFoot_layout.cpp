/*
 * Checks that the frmHeadFoot window fits the work area of several simulated screens with its
 * frame counted, and that its markers palette shows its texts and children whole. One table of
 * screen sizes feeds both tests. Each test sets up its fakes before it asks Forms for the window,
 * so the window is made and shown under the simulated screen, and cleanup unloads it before the
 * next row.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"
#include "support/UnloadAll.h"

#include <QtTest>

class tst_frmHeadFoot_layout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fitsTheWorkAreaWithItsFrame_data();
    void fitsTheWorkAreaWithItsFrame();
    void noTextIsCut_data() { fitsTheWorkAreaWithItsFrame_data(); }
    void noTextIsCut();

private:
    TempFolder m_dir;
};

void tst_frmHeadFoot_layout::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
}

void tst_frmHeadFoot_layout::cleanup()
{
    unloadAllAnsweringNo();
}

void tst_frmHeadFoot_layout::fitsTheWorkAreaWithItsFrame_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("panel");   // pixels of the work area's bottom taken by a panel
    QTest::newRow("1024x768") << QSize(1024, 768) << 40;
    QTest::newRow("1366x768") << QSize(1366, 768) << 0;
    QTest::newRow("1366x768 panel") << QSize(1366, 768) << 40;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 40;
}

// The whole window, title bar and borders included, lies in the work area.
void tst_frmHeadFoot_layout::fitsTheWorkAreaWithItsFrame()
{
    QFETCH(QSize, screen);
    QFETCH(int, panel);
    // The work area starts at the origin and loses the panel's pixels from its height alone:
    // 1024x768 with a panel of 40 leaves 1024x728.
    const QRect area(QPoint(0, 0), screen - QSize(0, panel));
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), area);
    WindowFrame::FakeFrame frame(QMargins(1, 20, 1, 1));
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // QWidget::size() leaves the frame out, so the fake frame's margins are added here and must
    // stay equal to those given above. On the 1024x728 area the widest window that passes is
    // 1022x707, because the frame adds 2 across and 21 down.
    const QSize outer = w->size().grownBy(QMargins(1, 20, 1, 1));
    QVERIFY2(outer.height() <= area.height() && outer.width() <= area.width(),
             qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
    QVERIFY(w->y() >= area.top());
}

// The placement markers palette shows its heading and every row whole.
void tst_frmHeadFoot_layout::noTextIsCut()
{
    QFETCH(QSize, screen);
    QFETCH(int, panel);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen - QSize(0, panel)));
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The palette is shown by the test itself, and pending events are run so that its layout has
    // settled before texts and geometry are measured.
    w->PicMarkers->show();
    QCoreApplication::processEvents();
    const QStringList cut = TextRoom::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The palette holds its grid and footnote.
    for (QWidget *c : w->PicMarkers->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w->PicMarkers->rect().contains(c->geometry()), qPrintable(c->objectName()));
}

TEGWELL_TEST_MAIN(tst_frmHeadFoot_layout)
#include "tst_frmHeadFoot_layout.moc"
