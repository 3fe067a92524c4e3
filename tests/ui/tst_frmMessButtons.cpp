/*
 * Checks a modal message form with up to three buttons, an icon and an optional check box.
 * NewMessage does not return until the form closes, so each test first registers a function that
 * runs once the form is open, inspects it and closes it. The answer is the index of the button
 * pressed. A static string carries a value in and out beside it, and keeps its content between
 * calls, so tests that check it set it first.
 */
#include "ui/frmMessButtons.h"
#include "support/AppMain.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "support/ModalDriver.h"
#include "ui/ScriptedPrompts.h"

#include <QtTest>

class tst_frmMessButtons : public QObject {
    Q_OBJECT
private slots:
    void buttonPlaces_data();
    void buttonPlaces();
    void answers_data();
    void answers();
    void layoutOfACall();
    void secondCallStartsClean();
    void script();
};

void tst_frmMessButtons::buttonPlaces_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("lefts");   // buttons 0, 1, 2
    // Positions are in twips. Buttons that the count does not use keep their design places, here
    // 1920 and 330.
    QTest::newRow("one") << 1 << QList<double>{3000, 1920, 330};
    QTest::newRow("two") << 2 << QList<double>{3000, 5257.5, 330};
    QTest::newRow("three") << 3 << QList<double>{5257.5, 3000, 742};
    // A count outside the known layouts moves nothing, so these are the design places of all three
    // buttons.
    QTest::newRow("four keeps design") << 4 << QList<double>{3660, 1920, 330};
    QTest::newRow("negative keeps design") << -1 << QList<double>{3660, 1920, 330};
}

void tst_frmMessButtons::buttonPlaces()
{
    QFETCH(int, count);
    QFETCH(QList<double>, lefts);
    const auto got = frmMessButtons::buttonLefts(count);
    QCOMPARE(QList<double>(got.begin(), got.end()), lefts);
}

void tst_frmMessButtons::answers_data()
{
    QTest::addColumn<int>("isDefault");
    QTest::addColumn<int>("showCheck");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("action");   // "0".."2" click, "ctrl+n", "esc", "close"
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");
    QTest::newRow("rename") << 0 << 0 << false << "x" << "2" << 2 << "x";
    // Closing by a button with the box ticked stores the value passed to the call, here Tpl.
    QTest::newRow("new, ticked by user") << 0 << 1 << true << "" << "1" << 1 << "Tpl";
    // Unticked, the stored string is cleared only when it equals the passed value; the next row
    // shows that a different one survives.
    QTest::newRow("unticked clears same value") << 0 << 1 << false << "Tpl" << "1" << 1 << "";
    QTest::newRow("unticked keeps other value") << 0 << 1 << false << "Other" << "0" << 0
                                                << "Other";
    // The tick counts even when the box is hidden, so isDefault alone can store the value.
    QTest::newRow("hidden but ticked") << 1 << 0 << false << "" << "0" << 0 << "Tpl";
    QTest::newRow("ctrl+n") << 0 << 0 << false << "" << "ctrl+n" << 1 << "";
    QTest::newRow("ctrl+r") << 0 << 0 << false << "" << "ctrl+r" << 2 << "";
    // Esc and the close box answer 0, just as button 0 does, but skip the storing step: in the
    // next row keep survives although the box is ticked. The answer alone cannot tell the two
    // apart.
    QTest::newRow("esc is no choice") << 1 << 1 << false << "Tpl" << "esc" << 0 << "Tpl";
    QTest::newRow("close box is no choice") << 1 << 1 << false << "keep" << "close" << 0
                                            << "keep";
}

void tst_frmMessButtons::answers()
{
    QFETCH(int, isDefault);
    QFETCH(int, showCheck);
    QFETCH(bool, tick);
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QString, after);
    frmMessButtons::mReturnValue = before;
    // Runs while NewMessage below is still waiting, so the locals captured by reference are alive.
    whenModalOpens<frmMessButtons>([&](frmMessButtons *w) {
        QCOMPARE(w->ckDefault->isVisible(), showCheck != 0);
        QCOMPARE(w->ckDefault->Value(), isDefault ? 1 : 0);
        if (tick)
            QTest::mouseClick(w->ckDefault, Qt::LeftButton);
        if (action == "esc")
            QTest::keyClick(w, Qt::Key_Escape);
        else if (action == "close")
            w->close();
        else if (action.startsWith("ctrl+")) {
            const Qt::Key key = action == "ctrl+n" ? Qt::Key_N : Qt::Key_R;
            // A focused button does not pass them on; the window itself does.
            w->cmd1[0]->setFocus();
            QTest::keyClick(w->cmd1[0], key, Qt::ControlModifier);
            // The form must still be open, which shows that the shortcut did nothing while a
            // button had the focus.
            QVERIFY(w->isVisible());
            w->setFocus();
            QTest::keyClick(w, key, Qt::ControlModifier);
        }
        else
            QTest::mouseClick(w->cmd1[action.toInt()], Qt::LeftButton);
    });
    QCOMPARE(frmMessButtons::NewMessage("Save it?", "Save as New or Rename", 2, isDefault, "",
                                        showCheck, 3, "Tpl"),
             answer);
    QCOMPARE(frmMessButtons::mReturnValue, after);
    QVERIFY(!IsFormLoaded("frmMessButtons"));
}

void tst_frmMessButtons::layoutOfACall()
{
    whenModalOpens<frmMessButtons>([&](frmMessButtons *w) {
        QCOMPARE(w->windowTitle(), QString("Save as New or Rename"));
        QCOMPARE(w->lblmsg->Caption(), QString("Edited sentence"));
        QCOMPARE(w->size(), QSize(501, 210));
        QVERIFY(w->icons[2]->isVisible());
        QVERIFY(!w->icons[0]->isVisible());
        QCOMPARE(Left(w->icons[2]), 270);
        QCOMPARE(Left(w->cmd1[1]), 3000);
        // At 15 twips to a pixel, 742 is 49.47 pixels, cut to 49, which reads back as 735.
        QCOMPARE(Left(w->cmd1[2]), 735);   // 742 twips to whole pixels
        QCOMPARE(w->cmd1[0]->Caption(), QString("&Cancel"));
        QCOMPARE(w->cmd1[2]->ToolTipText(), QString("Rename item"));
        // An empty caption in the call gives this default text.
        QCOMPARE(w->lblCheckBox->Caption(), QString("Set as default ?"));
        QVERIFY(w->lblCheckBox->isVisible());
        QTest::mouseClick(w->ckDefault, Qt::LeftButton);
        QTest::mouseClick(w->cmd1[1], Qt::LeftButton);
    });
    frmMessButtons::mReturnValue.clear();
    // A button count of 0 is laid out like three buttons, as the places checked above show.
    QCOMPARE(frmMessButtons::NewMessage("Edited sentence", "Save as New or Rename", 2, 0, "", 1, 0,
                                        "New"),
             1);
    QCOMPARE(frmMessButtons::mReturnValue, QString("New"));
}

void tst_frmMessButtons::secondCallStartsClean()
{
    whenModalOpens<frmMessButtons>([&](frmMessButtons *w) {
        // Leaves the box ticked, with its own caption and one button, so anything carried over
        // would show in the second call.
        w->ckDefault->setValue(1);
        QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
    });
    frmMessButtons::NewMessage("first", "A", 3, 0, "Keep?", 1, 1, "v");
    whenModalOpens<frmMessButtons>([&](frmMessButtons *w) {
        QCOMPARE(w->ckDefault->Value(), 0);
        // Icon number 7 matches no icon, so all of them stay hidden.
        for (QLabel *icon : w->icons)
            QVERIFY(!icon->isVisible());
        QCOMPARE(Left(w->lblmsg), 1200);
        QCOMPARE(w->lblCheckBox->Caption(), QString("Set as default ?"));
        QVERIFY(w->cmd1[0]->isVisible());
        QVERIFY(w->cmd1[1]->isVisible());
        QVERIFY(!w->cmd1[2]->isVisible());
        // 5257.5 twips are 350.5 pixels; the half goes up to 351, which is 5265 twips.
        QCOMPARE(Left(w->cmd1[1]), 5265);   // 5257.5 twips to whole pixels
        QTest::mouseClick(w->cmd1[1], Qt::LeftButton);
    });
    QCOMPARE(frmMessButtons::NewMessage("second", "B", 7, 0, "", 0, 2, "v"), 1);
}

void tst_frmMessButtons::script()
{
    // With a script in place the call answers from it without a driver for the form. The single
    // answer serves the first call, and the second gets 0, the same as no choice, yet both are
    // recorded.
    ScriptedPrompts script({2});
    QCOMPARE(frmMessButtons::NewMessage("m", "c", 2, 0, "", 0, 3, ""), 2);
    QCOMPARE(frmMessButtons::NewMessage("m", "c", 2, 0, "", 0, 3, ""), 0);
    QCOMPARE(script.asked().size(), 2);
}

TEGWELL_TEST_MAIN(tst_frmMessButtons)
#include "tst_frmMessButtons.moc"
