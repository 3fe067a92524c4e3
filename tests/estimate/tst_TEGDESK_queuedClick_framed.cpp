// Clicks the user makes at once, one behind the other, on an X server with a
// real window manager: the window system queues the second for the estimate
// while the first, handled, hides it behind the writer.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/WindowManagerSync.h"
#include "support/XPointer.h"

#include <QProcess>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace {

QString clickAt(const QWidget *w, QPoint at, int clicks = 1)
{
    return QStringLiteral(" mousemove ") + screenPoint(w, at) + QStringLiteral(" click --repeat %1 --delay 40 1").arg(clicks);
}

} // namespace

class tst_TEGDESK_queuedClick_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickBehindTheWriterDoesNothing_data();
    void clickBehindTheWriterDoesNothing();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_TEGDESK_queuedClick_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_TEGDESK_queuedClick_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_TEGDESK_queuedClick_framed::clickBehindTheWriterDoesNothing_data()
{
    QTest::addColumn<bool>("menuKey");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("clicks");
    QTest::newRow("writer's button, then a material") << false << 2 << 1 << 1;
    QTest::newRow("writer's button, then a price") << false << 10 << 2 << 1;
    QTest::newRow("writer's button, then a description") << false << 5 << 4 << 1;
    QTest::newRow("writer's button, then the extras' calculator") << false << 12 << 3 << 1;
    QTest::newRow("writer's menu key, then a double-click on a price") << true << 10 << 2 << 2;
}

// The queued click reaches a window the user no longer sees: no editor opens
// there, no box tells of a failure, the current cell stays, and the
// estimate comes back as it was left.
void tst_TEGDESK_queuedClick_framed::clickBehindTheWriterDoesNothing()
{
    QFETCH(bool, menuKey);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, clicks);
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QVERIFY(WindowManagerSync::settled(desk));
    FlexGrid *grid = desk->Grid;
    grid->setRow(1);
    grid->setCol(2);
    // The menu entry's key: a pick by mouse holds the pointer in the menu
    // until the program has handled it.
    const QString first = menuKey ? QStringLiteral("key ctrl+z")
                                  : clickAt(desk->cmdToolBar[8], desk->cmdToolBar[8]->rect().center());
    QVERIFY(xdotool(first));
    // The window manager holds the pointer from the press until it has seen
    // it, and on a busy machine the move to the cell would come first: the
    // button would go up over the cell and the writer never open. The
    // program takes in nothing meanwhile, so both clicks reach it queued.
    QVERIFY(WindowManagerSync::caughtUpAside());
    QVERIFY(xdotool(clickAt(grid->viewport(), cellCentre(grid, row, col), clicks)));
    // The window manager answers after the server sent every click.
    QVERIFY(WindowManagerSync::caughtUp());
    QVERIFY(WindowManagerSync::caughtUp());
    QTRY_VERIFY(IsFormLoaded(QStringLiteral("frmRichText")) && Forms::get<frmRichText>()->isVisible());
    QVERIFY(WindowManagerSync::caughtUp());

    QVERIFY(!desk->isVisible());
    QStringList told;
    for (const AskedBox &b : boxes.asked())
        told << b.title + QStringLiteral(": ") + b.prompt;
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 2);
    for (TextBox *editor : {desk->txtOne, desk->txtColTwo, desk->txtColThree, desk->txtColFour})
        QVERIFY2(editor->isHidden(), qPrintable(editor->objectName()));
    QVERIFY(!IsFormLoaded(QStringLiteral("RoofPlan")));
    QVERIFY(!desk->PicDisplayPPs->isVisibleTo(desk));
    Forms::get<frmRichText>()->close();
    QVERIFY(desk->isVisible());
    for (TextBox *editor : {desk->txtOne, desk->txtColTwo, desk->txtColThree, desk->txtColFour})
        QVERIFY2(!editor->hasFocus(), qPrintable(editor->objectName()));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_queuedClick_framed)
#include "tst_TEGDESK_queuedClick_framed.moc"
