// The estimate window's balloon tips on an X server with a real window
// manager, the pointer moved by the window system as the user moves it:
// each tip must be on screen, not merely made.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "platform/controls/BalloonTip.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/WindowManagerSync.h"
#include "support/XPointer.h"

#include <QtTest>


namespace {

// Goes through xdotool instead of QTest's mouse events, so the enter and leave events come from
// the X server as they would for a user. The point is in the widget's own coordinates.
bool movePointer(const QWidget *w, QPoint at)
{
    return xdotool(QStringLiteral("mousemove ") + screenPoint(w, at));
}

// The tip on screen for control, empty when none shows.
QString shownTip(const QWidget *control)
{
    // Tips are top-level windows, not children of the control, so the search runs over the
    // application's top-level widgets and matches on the control each tip belongs to. A tip that
    // exists but is hidden counts as none.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *tip = qobject_cast<BalloonTip *>(top); tip && tip->tool() == control && tip->isVisible())
            return tip->text();
    return QString();
}

// What tips show, for a failure's message.
QString tipsShown()
{
    // Hidden tips are listed too, marked as such, so that a failure tells a tip that was made but
    // not shown from one that was never made.
    QStringList out;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *tip = qobject_cast<BalloonTip *>(top))
            out << QStringLiteral("%1%2: %3").arg(tip->isVisible() ? QString() : QStringLiteral("(hidden) "),
                                                  tip->tool() ? tip->tool()->objectName() : QString(), tip->text());
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    return out.join(QStringLiteral("; ")) + QStringLiteral(" (under the pointer: %1)")
                                              .arg(under ? under->objectName() : QStringLiteral("nothing"));
}

// Looks at the tips of all controls, where shownTip asks about one.
bool noTipShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<BalloonTip *>(top) && top->isVisible())
            return false;
    return true;
}

// A point of the window's own background beside the control.
QPoint besideOnBackground(QWidget *area, QWidget *control)
{
    // Searches outwards from 3 to 79 pixels, trying left, below, right and above at each distance.
    // A control at (100, 50) sized 40 x 20 has its centre at (119, 59), so the first points tried
    // are (97, 59), (119, 72), (142, 59) and (119, 47). A point counts only if it lies inside the
    // area and no child widget covers it.
    const QRect r(control->mapTo(area, QPoint(0, 0)), control->size());
    for (int d = 3; d < 80; ++d)
        for (QPoint p : {QPoint(r.left() - d, r.center().y()), QPoint(r.center().x(), r.bottom() + d),
                         QPoint(r.right() + d, r.center().y()), QPoint(r.center().x(), r.top() - d)})
            if (area->rect().contains(p) && area->childAt(p) == nullptr)
                return p;
    // Lies outside any area, so callers can tell failure by a negative x.
    return QPoint(-1, -1);
}

QWidget *control(TEGDESK *desk, const QString &name)
{
    // This button is reached through the desk's array; the other names are looked up as object
    // names.
    if (name == QLatin1String("cmdBottomRow(0)"))
        return desk->cmdBottomRow[0];
    return desk->findChild<QWidget *>(name);
}

} // namespace

// One window manager serves the whole run, while each row gets a fresh fixture and desk window.
// The window manager has to be running before init() shows the desk, as init() waits for the
// window to settle under it.
class tst_TEGDESK_tips_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tipShowsAtEveryEntry_data();
    void tipShowsAtEveryEntry();

private:
    WindowManagerSync::Openbox m_windowManager;
    std::unique_ptr<DeskFixture> m_fixture;
    TEGDESK *m_desk = nullptr;
};

void tst_TEGDESK_tips_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_TEGDESK_tips_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_TEGDESK_tips_framed::init()
{
    m_fixture = std::make_unique<DeskFixture>();
    m_desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(m_desk));
    QVERIFY(WindowManagerSync::settled(m_desk));
    // Turned on only once the window is active and settled, and off again in cleanup().
    gToolTipsOn = true;
}

void tst_TEGDESK_tips_framed::cleanup()
{
    gToolTipsOn = false;
    m_desk = nullptr;
    m_fixture.reset();
}

void tst_TEGDESK_tips_framed::tipShowsAtEveryEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("onPanel");
    // The test compares the whole text with ==, so the trailing spaces and the spelling in these
    // rows have to match the window's tips exactly.
    QTest::newRow("Add Pitch ?") << "ckPitch" << "Click to add the increased amount of footage for pitch " << false;
    QTest::newRow("Roof Area") << "OptField" << "Select and enter your Roof Area measurments" << false;
    QTest::newRow("Hip") << "OptHip" << "Select and enter your Hip measurements" << false;
    QTest::newRow("Bu Ridge Per Sq") << "Text1"
                                     << "How many bundles = 1 square\r\nThis will be added to your total squares"
                                     << false;
    QTest::newRow("save by last name") << "optLastName" << "Save estimate by Last Name-Address" << false;
    QTest::newRow("save by company") << "optCompany" << "Save estimate by Company Name-Job Address" << false;
    QTest::newRow("Tear off?") << "ckTearoff" << "Select to add for roof removal   " << true;
    QTest::newRow("Sheathing?") << "ckSheathing" << "Select to add for sheathing   " << true;
    // The empty text stands for "ask the desk": the test fills it in from cmdBottomRowTip(0) when
    // it runs.
    QTest::newRow("copy to estimate") << "cmdBottomRow(0)" << "" << true;
}

// From the window's background, from the pitch list and straight from
// another control; then again after the pointer has left it.
void tst_TEGDESK_tips_framed::tipShowsAtEveryEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    QFETCH(bool, onPanel);
    if (onPanel) {
        // The price-per-square panel, as its $ arrow opens it, with tear-off
        // ticked so that "Sheathing?" takes the pointer.
        clickCell(m_desk->Grid, 10, 3);
        // The panel has to be visible before the click on its tear-off box, and that click is what
        // enables ckSheathing, checked next.
        QTRY_VERIFY(m_desk->PicDisplayPPs->isVisible());
        QTest::mouseClick(m_desk->ckTearoff, Qt::LeftButton);
        QVERIFY(m_desk->ckSheathing->isEnabled());
    }
    QWidget *target = control(m_desk, name);
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    if (tip.isEmpty())
        tip = m_desk->cmdBottomRowTip(0);
    // The window's own background beside it, or the panel or frame it
    // stands on.
    QWidget *background = onPanel ? m_desk->PicDisplayPPs : m_desk->clientArea;
    QPoint beside = besideOnBackground(background, target);
    // No free point within reach on the wider area, so the search is repeated on the control's
    // direct parent. background changes along with the point, because the point is in that
    // widget's coordinates.
    if (beside.x() < 0) {
        background = target->parentWidget();
        beside = besideOnBackground(background, target);
    }
    QVERIFY2(background && beside.x() >= 0, qPrintable(name));
    const QPoint middle = target->rect().center();

    struct From { const char *what; QWidget *widget; QPoint at; };
    // The background comes twice: the last entry shows that the tip returns after it has already
    // been shown and left.
    const From froms[] = {
        {"the background", background, beside},
        {"the pitch list", m_desk->cboPitch, m_desk->cboPitch->rect().center()},
        {"another control", m_desk->OptValley, m_desk->OptValley->rect().center()},
        {"the background again", background, beside},
    };
    for (const From &from : froms) {
        QVERIFY(movePointer(from.widget, from.at));
        // Waits until the target's tip is gone before the pointer enters, otherwise a tip left
        // from the round before would pass the next check. Each wait allows up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(shownTip(target).isEmpty(), 10000);
        QVERIFY(movePointer(target, middle));
        QTRY_VERIFY2_WITH_TIMEOUT(shownTip(target) == tip,
                                  qPrintable(name + QLatin1String(" from ") + from.what + QLatin1String(": ")
                                             + tipsShown()),
                                  10000);
    }
    // After the last entry the pointer leaves once more, and this time no control at all may keep
    // a tip on screen.
    QVERIFY(movePointer(background, beside));
    QTRY_VERIFY_WITH_TIMEOUT(noTipShown(), 10000);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_tips_framed)
#include "tst_TEGDESK_tips_framed.moc"
