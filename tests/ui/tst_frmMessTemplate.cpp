/*
 * Drives the modal box frmMessTemplate through its real widgets and checks the wording it builds,
 * the answer each way of closing leaves behind, and how it grows with long names. Input goes in
 * through the form's static fields before ShowModal, and the answer comes out of the static
 * Response(). ShowModal does not return until the box closes, so a test first queues its checks
 * and its closing click with whenModalOpens and then opens the box. The statics outlive each box
 * and carry over from test to test.
 */
#include "ui/frmMessTemplate.h"
#include "support/AppMain.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "support/ModalDriver.h"
#include "ui/ScriptedPrompts.h"

#include <QtTest>

class tst_frmMessTemplate : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order declared here and Response() is static, so this one must
    // stay first: once another test has closed a box, an answer may already be held.
    void noAnswerBeforeFirstShow();
    void wording_data();
    void wording();
    void answers_data();
    void answers();
    void escapeDoesNotClose();
    void longNamesWrapAndGrowTheWindow();
    void script();
};

void tst_frmMessTemplate::noAnswerBeforeFirstShow()
{
    QVERIFY(!frmMessTemplate::Response().has_value());
}

void tst_frmMessTemplate::wording_data()
{
    QTest::addColumn<QString>("calledFrom");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("expected");
    const QString tail = "3.) Abort the current operation, select (Cancel)";
    const QString roof = "Do you want to:\r\n\r\n1.)  Rename from Old to New, Select (Rename)\r\n\r\n"
                         "2.) Create a new roof description, Named: New, Select (New)\r\n\r\n"
                         + tail;
    QTest::newRow("templates") << "" << "Old" << roof;
    // Differs from the price list row in letter case alone, so it shows that mCalledFrom is
    // matched case-sensitively.
    QTest::newRow("other case is templates") << "not templates" << "Old" << roof;
    QTest::newRow("price lists") << "Not Templates" << "Old"
                                 << "Do you want to:\r\n\r\n1.)  Rename from Old to New, Select "
                                    "(Rename)\r\n\r\n2.) Create a new Price List Description, "
                                    "Named: New, Select (New)\r\n\r\n" + tail;
    QTest::newRow("paragraphs") << "frmRichText" << "Old"
                                << "Do you want to:\r\n\r\n1.)  Rename Old to New, Select "
                                   "(Rename)\r\n\r\n2.) Create a Paragraph, Named: New, Select "
                                   "(New)\r\n\r\n" + tail;
    // The old name is pasted in as it is, so an empty one leaves two spaces in a row: "Rename from
    // to New".
    QTest::newRow("empty old name") << "" << ""
                                    << QString(roof).replace("from Old to", "from  to");
}

void tst_frmMessTemplate::wording()
{
    QFETCH(QString, calledFrom);
    QFETCH(QString, oldName);
    QFETCH(QString, expected);
    frmMessTemplate::mCalledFrom = calledFrom;
    frmMessTemplate::gOldName = oldName;
    frmMessTemplate::gNewName = "New";
    QString shown, title, caption;
    // A failing QCOMPARE returns from the function it stands in, here the lambda, and so skips the
    // click that closes the box. These three texts are carried out and compared after ShowModal
    // instead.
    whenModalOpens<frmMessTemplate>([&](frmMessTemplate *w) {
        shown = w->Label1->Caption();
        title = w->lblTItle->Caption();
        caption = w->windowTitle();
        QCOMPARE(w->cmdNew->ToolTipText(), QString("Create a new template"));
        QCOMPARE(w->cmdNew->TipTitle(), QString("Information"));
        QCOMPARE(w->cmdNew->TipStyle(), 1);
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    frmMessTemplate::ShowModal();
    QCOMPARE(shown, expected);
    QCOMPARE(title, QString("Confirm Action"));
    QCOMPARE(caption, QString("  Action Confirmation"));
}

void tst_frmMessTemplate::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("response");   // "" for no value
    QTest::newRow("rename") << "cmdRename" << "Yes";
    QTest::newRow("new") << "cmdNew" << "No";
    QTest::newRow("cancel") << "cmdCancel" << "Cancel";
    QTest::newRow("ctrl+r") << "ctrl+r" << "Yes";
    QTest::newRow("ctrl+n") << "ctrl+n" << "No";
    QTest::newRow("ctrl+c") << "ctrl+c" << "Cancel";
    QTest::newRow("ctrl+x") << "ctrl+x" << "Cancel";
    // Closing the window is kept apart from the Cancel button: Response() then holds no value, not
    // "Cancel".
    QTest::newRow("close box") << "close" << "";
}

void tst_frmMessTemplate::answers()
{
    QFETCH(QString, action);
    QFETCH(QString, response);
    frmMessTemplate::gResponse = "Yes";   // a stale answer is cleared on load
    frmMessTemplate::mCalledFrom = "";
    whenModalOpens<frmMessTemplate>([&](frmMessTemplate *w) {
        // The form has loaded by the time this runs, so the "Yes" planted above must be gone;
        // otherwise the close row would report it as an answer.
        QVERIFY(frmMessTemplate::gResponse.isEmpty());
        const QMap<QString, Qt::Key> keys{{"ctrl+r", Qt::Key_R}, {"ctrl+n", Qt::Key_N},
                                          {"ctrl+c", Qt::Key_C}, {"ctrl+x", Qt::Key_X}};
        // An action that is neither a shortcut nor "close" is taken as a button's object name for
        // findChild, so a new row has to spell that name exactly.
        if (keys.contains(action))
            QTest::keyClick(w->cmdNew, keys[action], Qt::ControlModifier);   // seen before the button
        else if (action == "close")
            w->close();
        else
            QTest::mouseClick(w->findChild<ClikpadButton *>(action), Qt::LeftButton);
    });
    frmMessTemplate::ShowModal();
    QCOMPARE(frmMessTemplate::Response().value_or(QString()), response);
    // value_or alone would let an answer that holds an empty string pass for no answer; this line
    // tells the two apart.
    QCOMPARE(frmMessTemplate::Response().has_value(), !response.isEmpty());
    QVERIFY(!IsFormLoaded("frmMessTemplate"));
}

void tst_frmMessTemplate::longNamesWrapAndGrowTheWindow()
{
    frmMessTemplate::mCalledFrom = "";
    QSize shortSize;
    // "Old" must come first: its pass fills shortSize, which the long name's pass then compares
    // with.
    for (const QString &name : {QString("Old"), QString("35yr Certainteed with OSB and ice shield")}) {
        frmMessTemplate::gOldName = name;
        frmMessTemplate::gNewName = name + " 2";
        whenModalOpens<frmMessTemplate>([&](frmMessTemplate *w) {
            QLabel *message = w->Label1;
            // The width is 7635 twips, 509 pixels at 15 twips each, for either name, so a longer
            // message can only wrap and push the buttons down.
            QCOMPARE(w->width(), twipsToPixels(7635));
            QVERIFY(message->geometry().right() < w->width());
            // Nothing cut: the text needs no more room than the label has.
            QVERIFY(message->heightForWidth(message->width()) <= message->height());
            QVERIFY(message->geometry().bottom() < w->cmdNew->y());
            QVERIFY(w->cmdNew->geometry().bottom() < w->height());
            if (name == "Old")
                shortSize = w->size();
            else
                QVERIFY(w->height() >= shortSize.height());
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        });
        frmMessTemplate::ShowModal();
    }
    // The short message keeps the box at 7635 by 3360 twips, which is 509 by 224 pixels.
    QCOMPARE(shortSize, QSize(twipsToPixels(7635), twipsToPixels(3360)));
}

void tst_frmMessTemplate::escapeDoesNotClose()
{
    bool open = false;
    whenModalOpens<frmMessTemplate>([&](frmMessTemplate *w) {
        QTest::keyClick(w->cmdRename, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        // Shift added to Ctrl+R must not count as the Rename shortcut, so the box has to be open
        // still when the next line samples it.
        QTest::keyClick(w->cmdRename, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        open = w->isVisible();
        QTest::mouseClick(w->cmdRename, Qt::LeftButton);
    });
    frmMessTemplate::ShowModal();
    QVERIFY(open);
    QCOMPARE(*frmMessTemplate::Response(), QString("Yes"));
}

void tst_frmMessTemplate::script()
{
    // The script supplies the answers, so nothing has to click. The first ShowModal takes "No";
    // the second finds the script used up and leaves no value, which also shows that the earlier
    // answer is not kept.
    ScriptedPrompts script({QString("No")});
    frmMessTemplate::ShowModal();
    QCOMPARE(*frmMessTemplate::Response(), QString("No"));
    frmMessTemplate::ShowModal();
    QVERIFY(!frmMessTemplate::Response());
}

TEGWELL_TEST_MAIN(tst_frmMessTemplate)
#include "tst_frmMessTemplate.moc"
