/*
 * Drives tooltips both through CTooltip directly and through the helpers that attach them to combo
 * boxes. Settings made before Create are kept in the CTooltip, Create makes a BalloonTip window
 * bound to a control, and later settings are checked on that live window. Enter, Leave and press
 * events are sent by hand to show and hide it. The combo helpers keep their tips under string
 * keys, and message boxes are scripted so that an error can be read instead of stopping the run.
 */
#include "platform/controls/BalloonTip.h"
#include "support/AppMain.h"
#include "platform/controls/ComboBox.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/modComboBoxToolTips.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {
// Counts hidden tip windows too, since topLevelWidgets() lists widgets whether shown or not. Tests
// compare with a count taken beforehand, so a tip left from elsewhere does not matter.
int tipWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == "tooltips_class32";
    return n;
}
} // namespace

class tst_CTooltip : public QObject {
    Q_OBJECT
private slots:
    void defaultsAndReadBack();
    void createShowsTipOnControl();
    void showsByItselfAfterDelay();
    void createTwiceLeavesOneWindow();
    void titleAndIconRules();
    void colourRules();
    void destroyTwice();
    void comboTips();
    void comboTipTwiceShowsErrorAndKeepsFirst();
    void listComboGetsOneTip();
};

// Without Create the properties only read back what was stored, and no window exists.
void tst_CTooltip::defaultsAndReadBack()
{
    CTooltip t;
    QCOMPARE(t.DelayTime(), 500);
    QCOMPARE(t.VisibleTime(), 5000);
    QCOMPARE(t.Style(), 0);
    t.setTitle("Pitch");
    t.setCentered(true);
    QCOMPARE(t.Title(), QString("Pitch"));
    QVERIFY(t.Centered());
    QVERIFY(!t.window());
}

void tst_CTooltip::createShowsTipOnControl()
{
    QWidget form;
    auto *button = new QPushButton("Map", &form);
    form.show();
    CTooltip t;
    t.setStyle(1);
    t.setIcon(1);
    t.setTitle("Information");
    t.setTipText("Open a map\r\nof the job");
    t.setDelayTime(50);
    t.setVisibleTime(12000);
    t.Create(button);
    BalloonTip *w = t.window();
    QVERIFY(w);
    QCOMPARE(w->tool(), button);
    QVERIFY(w->isBalloon());
    QCOMPARE(w->initialTime(), 50);
    QCOMPARE(w->visibleTime(), 12000);
    QCOMPARE(w->title(), QString("Information"));
    QCOMPARE(w->icon(), 1);

    // sendEvent delivers at once, so the tip has already handled the event when the call returns.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    // Shown directly, so this test depends neither on the 50 ms delay nor on where the pointer is.
    w->popup(button->mapToGlobal(QPoint(5, 5)));
    QVERIFY(w->isVisible());
    QVERIFY(w->height() > 2 * w->fontMetrics().height()); // two text lines and a title
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(!w->isVisible());

    // A text set after Create reaches the existing window without a second Create.
    t.setTipText("Changed");
    QCOMPARE(w->text(), QString("Changed"));
}

void tst_CTooltip::showsByItselfAfterDelay()
{
    QWidget form;
    form.resize(300, 200);
    auto *button = new QPushButton("Weather", &form);
    form.show();
    CTooltip t;
    t.setTipText("Open the weather");
    // Even a delay of 0 goes through the event loop: the tip is still hidden right after the Enter
    // and appears only once events are processed.
    t.setDelayTime(0);
    t.Create(button);
    QEvent enter(QEvent::Enter);
    // An Enter for a control the pointer is not over (one the window system
    // names as a dialog closes) shows nothing.
    QCursor::setPos(form.mapToGlobal(QPoint(form.width() - 2, form.height() - 2)));
    QApplication::sendEvent(button, &enter);
    QCoreApplication::processEvents();
    QVERIFY(!t.window()->isVisible());
    // The pointer must really be over the button before the Enter is sent, or the tip stays hidden
    // as in the case above.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &enter);
    QVERIFY(!t.window()->isVisible());
    QCoreApplication::processEvents(); // the rest time has passed
    QVERIFY(t.window()->isVisible());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &click);
    QVERIFY(!t.window()->isVisible());
}

void tst_CTooltip::createTwiceLeavesOneWindow()
{
    // Declared before the tip, so the tip is destroyed first, while its controls still exist.
    QWidget a, b;
    const int before = tipWindows();
    CTooltip t;
    t.setTipText("tip");
    t.Create(&a);
    t.Create(&b);
    // No event loop runs between the two calls, so the first window must be gone at once; one left
    // to deleteLater() would still be counted.
    QCOMPARE(tipWindows(), before + 1);
    QCOMPARE(t.window()->tool(), &b);
}

void tst_CTooltip::titleAndIconRules()
{
    QWidget a;
    CTooltip t;
    t.setTitle("Only a title");
    t.Create(&a);
    QCOMPARE(t.window()->title(), QString("Only a title")); // sent at Create with icon 0
    t.setTitle("Later");
    QCOMPARE(t.window()->title(), QString("Only a title")); // icon 0: not sent again
    // Setting an icon sends the stored title along with it, which is how "Later" finally reaches
    // the window.
    t.setIcon(2);
    QCOMPARE(t.window()->title(), QString("Later"));
    QCOMPARE(t.window()->icon(), 2);
    QCOMPARE(t.Title(), QString("Later"));
}

void tst_CTooltip::colourRules()
{
    QWidget a;
    CTooltip t;
    // Before Create a colour of 0 counts as not set, so the window keeps an invalid QColor. The
    // same 0 set after Create means black.
    t.setForeColor(0);
    t.Create(&a);
    QVERIFY(!t.window()->textColor().isValid()); // platform colour
    t.setForeColor(0);
    QCOMPARE(t.window()->textColor(), QColor(Qt::black));
    // Red is the lowest byte, then green, then blue: 0x00FFFF gives 255, 255, 0.
    t.setBackColor(0xFFFF); // red + green
    QCOMPARE(t.window()->backgroundColor(), QColor(255, 255, 0));
}

void tst_CTooltip::destroyTwice()
{
    QWidget a;
    const int before = tipWindows();
    {
        // The inner block makes the destructor run before the last count, so it too must cope with
        // a tip already destroyed.
        CTooltip t;
        t.Create(&a);
        QCOMPARE(tipWindows(), before + 1);
        t.Destroy();
        t.Destroy();
        QVERIFY(!t.window());
    }
    QCOMPARE(tipWindows(), before);
}

void tst_CTooltip::comboTips()
{
    ScriptedMessageBoxes boxes;
    ComboBox combo(nullptr, true);
    combo.setObjectName("cboPitch");
    CreateComboBoxToolTip(&combo, "TEGDESK", "Pitch", "Choose the roof pitch");
    // The key is the caller's prefix, the combo's object name and a number joined by underscores.
    // Number 1 is the tip on the combo itself, 2 the one on its line edit, which needs a tip of
    // its own because it is a separate widget that receives its own mouse events.
    CTooltip *own = modComboBoxToolTips::ComboBoxToolTip("TEGDESK_cboPitch_1");
    CTooltip *edit = modComboBoxToolTips::ComboBoxToolTip("TEGDESK_cboPitch_2");
    QVERIFY(own && edit);
    QCOMPARE(own->window()->tool(), &combo);
    QCOMPARE(edit->window()->tool(), combo.lineEdit());
    QCOMPARE(edit->Style(), 1);
    QCOMPARE(edit->Icon(), 1);
    QCOMPARE(edit->window()->text(), QString("Choose the roof pitch"));

    DeleteComboBoxToolTips(&combo, "TEGDESK");
    QVERIFY(!modComboBoxToolTips::ComboBoxToolTip("TEGDESK_cboPitch_1"));
    QVERIFY(!modComboBoxToolTips::ComboBoxToolTip("TEGDESK_cboPitch_2"));
    // Deleting under keys that no longer exist must pass silently.
    DeleteComboBoxToolTips(&combo, "TEGDESK"); // nothing left: no box
    QVERIFY(boxes.asked().isEmpty());
}

void tst_CTooltip::comboTipTwiceShowsErrorAndKeepsFirst()
{
    ScriptedMessageBoxes boxes;
    ComboBox combo(nullptr, true);
    combo.setObjectName("cboFont");
    const int before = tipWindows();
    CreateComboBoxToolTip(&combo, "frmRichText", "Font", "first");
    // The same prefix and object name give the same key, so the second call reports an error and
    // the first tip keeps its text.
    CreateComboBoxToolTip(&combo, "frmRichText", "Font", "second");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QString("ERROR"));
    QCOMPARE(boxes.asked()[0].style, 16);
    // Only the start is compared, which leaves the wording of the description open.
    QVERIFY(boxes.asked()[0].prompt.startsWith(
        "CreateComboBoxToolTip @ 0\r\nunexpected error has occurred\r\nerror number : 457\r\n"
        "description : "));
    QCOMPARE(modComboBoxToolTips::ComboBoxToolTip("frmRichText_cboFont_1")->TipText(),
             QString("first"));
    // Two windows, one for the combo and one for its line edit; the refused second call must leave
    // none behind.
    QCOMPARE(tipWindows(), before + 2);
    DeleteComboBoxToolTips(&combo, "frmRichText");
    QCOMPARE(tipWindows(), before);
}

void tst_CTooltip::listComboGetsOneTip()
{
    // A combo that is not editable has no line edit, so only key 1 is made, and the delete must
    // manage without key 2.
    ComboBox combo(nullptr, false);
    combo.setObjectName("cboList");
    CreateComboBoxToolTip(&combo, "K", "T", "text");
    QVERIFY(modComboBoxToolTips::ComboBoxToolTip("K_cboList_1"));
    QVERIFY(!modComboBoxToolTips::ComboBoxToolTip("K_cboList_2"));
    DeleteComboBoxToolTips(&combo, "K");
    QVERIFY(!modComboBoxToolTips::ComboBoxToolTip("K_cboList_1"));
}

TEGWELL_TEST_MAIN(tst_CTooltip)
#include "tst_CTooltip.moc"
