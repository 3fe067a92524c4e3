/*
 * Drives a button with mouse and keys and compares the signals it raises, in order, with the
 * expected list. Other tests check its caption, the loading of a further element into a button
 * array, and its tip, which is either a balloon or Qt's own tool tip. The mouse, key and pointer
 * tests share a small window that logs the signals. That window has to be shown and active before
 * keys are sent.
 */
#include "platform/controls/BalloonTip.h"
#include "support/AppMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"

#include <QtTest>

namespace {

// A form with a text box and a button, and a log of the button's signals as text. The form is
// declared first because both children are built on it, and it deletes them. The handlers hold the
// address of this object, so it must stay where it was made.
struct Window {
    QWidget form;
    TextBox *text = new TextBox(&form);
    ClikpadButton *button = new ClikpadButton(&form, "&New ");
    QStringList log;

    Window()
    {
        form.resize(300, 200);
        place(button, 150, 600, 1200, 375);
        button->setObjectName("cmdNew");
        QObject::connect(button, &ClikpadButton::Click, [this] { log << "Click"; });
        QObject::connect(button, &ClikpadButton::DblClick, [this] { log << "DblClick"; });
        QObject::connect(button, &ClikpadButton::MouseDown, [this](int b, int, int, int) { log << QString("MouseDown %1").arg(b); });
        QObject::connect(button, &ClikpadButton::MouseUp, [this](int b, int, int, int) { log << QString("MouseUp %1").arg(b); });
    }

    // False when the window doesn't become active in time; the tests stop there, since focus and
    // access keys need an active window.
    bool show()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

} // namespace

class tst_ClikpadButton : public QObject {
    Q_OBJECT
private slots:
    void mouseClickOrder();
    void doubleClick();
    void accessKeyAndKeysClick();
    void disabledButtonRaisesNothing();
    void captionKeepsItsText();
    void loadedElementStartsHiddenWithTheDesign();
    void tipStyleChoosesBalloonOrPlainTip();
    void balloonPopsUpWhenThePointerRests();
};

void tst_ClikpadButton::mouseClickOrder()
{
    Window w;
    QVERIFY(w.show());
    QTest::mouseClick(w.button, Qt::LeftButton);
    // The left button is number 1, and Click comes only after the release.
    QCOMPARE(w.log, QStringList({"MouseDown 1", "MouseUp 1", "Click"}));
}

void tst_ClikpadButton::doubleClick()
{
    Window w;
    QVERIFY(w.show());
    QTest::mouseDClick(w.button, Qt::LeftButton);
    QCOMPARE(w.log.count("DblClick"), 1);
    // How many single clicks go with a double click is left open, up to one.
    QVERIFY(w.log.count("Click") <= 1);
}

void tst_ClikpadButton::accessKeyAndKeysClick()
{
    Window w;
    QVERIFY(w.show());
    // The focus starts in the other control, so Alt+N has to reach the button from there. It
    // clicks and takes the focus, but logs no mouse signal.
    w.text->SetFocus();
    QTest::keyClick(w.text, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(w.log, QStringList({"Click"}));
    QCOMPARE(QApplication::focusWidget(), w.button);
    QTest::keyClick(w.button, Qt::Key_Space);
    QTest::keyClick(w.button, Qt::Key_Return);
    QCOMPARE(w.log, QStringList({"Click", "Click", "Click"}));
}

void tst_ClikpadButton::disabledButtonRaisesNothing()
{
    Window w;
    QVERIFY(w.show());
    w.text->SetFocus();
    w.button->setEnabled(false);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::keyClick(w.text, Qt::Key_N, Qt::AltModifier);
    // An empty log means that not even MouseDown got through, by mouse or by access key.
    QCOMPARE(w.log, QStringList());
    // Disabling itself inside its own Click finishes the handler.
    w.button->setEnabled(true);
    bool finished = false;
    // This handler runs besides the logging one. It disables and hides the button while its signal
    // is still being raised, and must still reach its last statement.
    QObject::connect(w.button, &ClikpadButton::Click, [&] {
        w.button->setEnabled(false);
        w.button->hide();
        finished = true;
    });
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(finished);
}

void tst_ClikpadButton::captionKeepsItsText()
{
    ClikpadButton b(nullptr, "&New ");
    // The caption reads back letter for letter: the access key's mark, the trailing blank and a
    // doubled ampersand all stay.
    QCOMPARE(b.Caption(), QString("&New "));
    b.setCaption("Save && Close");
    QCOMPARE(b.Caption(), QString("Save && Close"));
    b.setCaption(QString());
    QVERIFY(b.Caption().isEmpty());
}

void tst_ClikpadButton::loadedElementStartsHiddenWithTheDesign()
{
    QWidget form;
    QList<ClikpadButton *> cmdBottomRow{new ClikpadButton(&form, "X")};
    ClikpadButton *design = cmdBottomRow[0];
    design->setObjectName("cmdBottomRow(0)");
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    design->setPicture(picture);
    design->setForeColor(0xFFFFFF);
    design->setBackColor(0x0000FF);
    design->setToolTipText("Remove");
    place(design, 300, 300, 450, 300);
    form.show();

    // The list holds only element 0, so loading index 3 makes it grow to 3 + 1 = 4 entries, with
    // the new button in the last.
    ClikpadButton *b = ClikpadButton::Load(cmdBottomRow, 3);
    QCOMPARE(cmdBottomRow.size(), 4);
    QCOMPARE(cmdBottomRow[3], b);
    QCOMPARE(b->Index(), 3);
    QCOMPARE(b->objectName(), QString("cmdBottomRow(3)"));
    QVERIFY(b->isHidden());
    // The new element takes the picture, the colours and the width of the design element. It does
    // not take the tip text, the position or the visibility.
    QCOMPARE(b->Picture().size(), QSize(16, 16));
    QCOMPARE(b->ForeColor(), 0xFFFFFF);
    QCOMPARE(b->BackColor(), 0x0000FF);
    QCOMPARE(b->TipTitle(), QString("Information"));
    QVERIFY(b->ToolTipText().isEmpty());
    QCOMPARE(b->pos(), QPoint(0, 0));
    QCOMPARE(Width(b), 450);
    int clicks = 0;
    QObject::connect(b, &ClikpadButton::Click, [&] { ++clicks; });
    b->show();
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void tst_ClikpadButton::tipStyleChoosesBalloonOrPlainTip()
{
    ClikpadButton b;
    b.setToolTipText("Close Quick Start");
    QVERIFY(b.balloonTip());
    QCOMPARE(b.balloonTip()->text(), QStringLiteral("Close Quick Start"));
    QCOMPARE(b.balloonTip()->title(), QStringLiteral("Information"));
    QVERIFY(b.balloonTip()->isBalloon());
    QVERIFY(b.toolTip().isEmpty()); // never two tips at once

    b.setTipTitle("Save");
    QCOMPARE(b.balloonTip()->title(), QStringLiteral("Save"));
    // Style 0 gives up the balloon and hands the text to Qt's tool tip. ToolTipText() reads the
    // same under either style.
    b.setTipStyle(0);
    QVERIFY(!b.balloonTip());
    QCOMPARE(b.toolTip(), QStringLiteral("Close Quick Start"));
    QCOMPARE(b.ToolTipText(), QStringLiteral("Close Quick Start"));
    b.setToolTipText(QString());
    QVERIFY(b.toolTip().isEmpty());
}

// The balloon is made when the pointer first comes over the button, and that
// first visit already pops it up; until then no tip window exists.
void tst_ClikpadButton::balloonPopsUpWhenThePointerRests()
{
    // Counts the windows by object name, hidden ones included. Calling balloonTip() instead would
    // not do, since it can return a balloon with no pointer over the button, as the test before
    // shows.
    auto tipWindows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("tooltips_class32");
        return n;
    };
    Window w;
    QVERIFY(w.show());
    w.button->setToolTipText("Close Quick Start");
    w.button->setTipTitle("Save");
    QCOMPARE(tipWindows(), 0);
    QTest::mouseMove(w.button, w.button->rect().center());
    QTRY_COMPARE(tipWindows(), 1);
    QTRY_VERIFY(w.button->balloonTip()->isVisible());
    QCOMPARE(w.button->balloonTip()->text(), QStringLiteral("Close Quick Start"));
    QCOMPARE(w.button->balloonTip()->title(), QStringLiteral("Save"));
    // A click takes the balloon down at once: the next line checks without waiting.
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(!w.button->balloonTip()->isVisible());
}

TEGWELL_TEST_MAIN(tst_ClikpadButton)
#include "tst_ClikpadButton.moc"
