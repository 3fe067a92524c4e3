/*
 * Tests the message and input boxes, both as real modal dialogs and answered by a script. MsgBox()
 * and InputBox() block until the box is left, so a test of a real box first queues a zero-delay
 * timer; its callback runs in the box's own event loop, finds the box through activeModalWidget(),
 * inspects it and dismisses it so that the call can return. The scripted tests create a
 * ScriptedMessageBoxes or ScriptedInputBoxes object instead, which answers the calls while it
 * lives and records what was asked.
 */
#include "platform/system/msgbox.h"
#include "support/AppMain.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QtTest>

class tst_msgbox : public QObject {
    Q_OBJECT
private slots:
    void helpButtonOpensTheTopicAndKeepsTheBox();
    void escapeAndCloseBoxAnswer_data();
    void escapeAndCloseBoxAnswer();
    void scriptedBoxesRecordTheHelpTopic();
    void promptsArePlainText();
    void boxIsWideEnoughForItsTitle_data();
    void boxIsWideEnoughForItsTitle();
    void inputBoxGivesTheTypedTextOrEmptyOnCancel();
    void scriptedInputBoxesAnswerAndRecord();
};

void tst_msgbox::helpButtonOpensTheTopicAndKeepsTheBox()
{
    QList<std::pair<QString, int>> opened;
    setMsgBoxHelpOpener([&](const QString &file, int context) { opened.append({file, context}); });
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Help)->click();
        // Lets a close that was merely queued by the click take effect before the visibility is
        // read.
        QCoreApplication::processEvents();
        stayedOpen = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    const MsgBoxResult answer = MsgBox(QStringLiteral("You must be connected"),
                                       MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton, QStringLiteral("T"),
                                       QStringLiteral("/data/Tegwell.chm"), 93);
    QCOMPARE(answer, MsgBoxResult::OK);
    QVERIFY(stayedOpen);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].first, QStringLiteral("/data/Tegwell.chm"));
    QCOMPARE(opened[0].second, 93);
    // The opener refers to the local list, so it is taken out before that list goes out of scope.
    setMsgBoxHelpOpener({});
}

void tst_msgbox::escapeAndCloseBoxAnswer_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("byEscape"); // else the title bar's close event
    QTest::addColumn<MsgBoxResult>("answer");
    // vbCritical chooses an icon and no buttons, which leaves the plain OK box, here with Help
    // added.
    const int okHelp = MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton;
    const int yesNoHelp = MsgBoxStyle::vbYesNo | MsgBoxStyle::vbMsgBoxHelpButton;
    // Each button set is left once by Esc and once by the close event, and both must give the same
    // answer: Cancel where there is one, No for Yes and No, and OK where it is the one answer.
    // Help never counts as an answer, so adding it changes nothing.
    for (bool esc : {true, false}) {
        const QByteArray how = esc ? "Esc: " : "close: ";
        QTest::newRow(how + "OK and Help") << okHelp << esc << MsgBoxResult::OK;
        QTest::newRow(how + "OK") << MsgBoxStyle::vbOKOnly << esc << MsgBoxResult::OK;
        QTest::newRow(how + "OK and Cancel") << MsgBoxStyle::vbOKCancel << esc << MsgBoxResult::Cancel;
        QTest::newRow(how + "Yes, No and Cancel") << MsgBoxStyle::vbYesNoCancel << esc << MsgBoxResult::Cancel;
        QTest::newRow(how + "Yes and No") << MsgBoxStyle::vbYesNo << esc << MsgBoxResult::No;
        QTest::newRow(how + "Yes, No and Help") << yesNoHelp << esc << MsgBoxResult::No;
    }
}

// The real box, left by Esc or by its close box as a user leaves it.
void tst_msgbox::escapeAndCloseBoxAnswer()
{
    QFETCH(int, style);
    QFETCH(bool, byEscape);
    QFETCH(MsgBoxResult, answer);
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (byEscape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        // A box that ignored Esc or the close event would keep MsgBox() from returning. Its
        // default button is clicked to get out, and the flag makes the test fail afterwards.
        if (box->isVisible()) {
            stayedOpen = true;
            box->defaultButton()->click();
        }
    });
    const MsgBoxResult got = MsgBox(QStringLiteral("Check the address."), style, QStringLiteral("T"));
    QVERIFY(!stayedOpen);
    QCOMPARE(got, answer);
}

void tst_msgbox::promptsArePlainText()
{
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // This is the object name Qt gives the text label inside a QMessageBox.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // With automatic detection the label would take the tags for markup and show a bold word
        // instead of the characters typed.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        shown = label->text();
        box->button(QMessageBox::Ok)->click();
    });
    MsgBox(QStringLiteral("Rename <b>Metal</b> ?"), MsgBoxStyle::vbOKOnly);
    QCOMPARE(shown, QStringLiteral("Rename <b>Metal</b> ?"));
}

// The titles are longer than the prompts, so a box sized by its prompt alone could come out too
// narrow.
void tst_msgbox::boxIsWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");
    QTest::newRow("e-mail") << QStringLiteral("Check the address.") << QStringLiteral("Invalid email address entered")
                            << (MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton);
    QTest::newRow("number") << QStringLiteral("Too large.") << QStringLiteral("Number too large")
                            << MsgBoxStyle::vbExclamation;
    QTest::newRow("no icon") << QStringLiteral("x") << QStringLiteral("A title far wider than the text it heads")
                             << MsgBoxStyle::vbOKOnly;
}

// The title bar shows the whole title in bold beside the frame's buttons.
void tst_msgbox::boxIsWideEnoughForItsTitle()
{
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(int, style);
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Measured while the box is still up, since the click below ends it.
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    MsgBox(prompt, style, title);
    // The title in a desktop's usual bold sans face, beside an icon and three
    // buttons of at least the title's height each.
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QVERIFY2(width >= fm.horizontalAdvance(title) + 4 * fm.height(), qPrintable(QString::number(width)));
    QVERIFY(width >= titleBarWidth(title));
}

void tst_msgbox::scriptedBoxesRecordTheHelpTopic()
{
    ScriptedMessageBoxes boxes;
    MsgBox(QStringLiteral("x"), 16400, QString(), QStringLiteral("h.chm"), 26);
    QCOMPARE(boxes.asked()[0].helpFile, QStringLiteral("h.chm"));
    QCOMPARE(boxes.asked()[0].context, 26);
    // The empty title passed above is recorded as the default title.
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
}

void tst_msgbox::inputBoxGivesTheTypedTextOrEmptyOnCancel()
{
    QString shownPrompt, shownTitle, shownText;
    // Arms the answer for the next InputBox() call, so it has to be called before each one. ok and
    // typed are copied because they are gone when the timer fires, while the shown texts are the
    // test's own locals. A null typed leaves the proposed text alone.
    auto answer = [&](bool ok, const QString &typed) {
        QTimer::singleShot(0, [&, ok, typed] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownPrompt = box->labelText();
            shownTitle = box->windowTitle();
            auto *edit = box->findChild<QLineEdit *>();
            QVERIFY(edit);
            shownText = edit->text();
            if (!typed.isNull()) {
                // Selecting first makes the typed text replace the proposed one instead of joining
                // it.
                edit->selectAll();
                QTest::keyClicks(edit, typed);
            }
            ok ? box->accept() : box->reject();
        });
    };
    answer(true, QStringLiteral("1.5"));
    QCOMPARE(InputBox(QStringLiteral("Enter the width in inches for column 3"), QString(), QStringLiteral("1")),
             QStringLiteral("1.5"));
    QCOMPARE(shownPrompt, QStringLiteral("Enter the width in inches for column 3"));
    QCOMPARE(shownTitle, QStringLiteral("Tegwell"));
    QCOMPARE(shownText, QStringLiteral("1"));

    // Nothing is typed, so OK must return the proposed "2".
    answer(true, QString());
    QCOMPARE(InputBox(QStringLiteral("p"), QStringLiteral("Set width for column 1"), QStringLiteral("2")),
             QStringLiteral("2"));
    QCOMPARE(shownTitle, QStringLiteral("Set width for column 1"));

    // Text typed before Cancel is dropped, and the proposed "2" is not returned either.
    answer(false, QStringLiteral("7"));
    const QString cancelled = InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("2"));
    QVERIFY(cancelled.isEmpty());
}

void tst_msgbox::scriptedInputBoxesAnswerAndRecord()
{
    // The first call is answered with "0.5", the second with a null string as if cancelled; then
    // the script is used up.
    ScriptedInputBoxes boxes({QStringLiteral("0.5"), QString()});
    QCOMPARE(InputBox(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1")), QStringLiteral("0.5"));
    QCOMPARE(InputBox(QStringLiteral("b"), QString(), QStringLiteral("1")), QString());
    // Past the script: OK on the proposed text.
    QCOMPARE(InputBox(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("3")), QStringLiteral("3"));
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Tegwell"));
    QCOMPARE(boxes.asked()[2].prompt, QStringLiteral("c"));
    QCOMPARE(boxes.asked()[2].defaultText, QStringLiteral("3"));
    {
        // A nested script answers while it lives; the outer one takes over again.
        ScriptedInputBoxes inner({QStringLiteral("9")});
        QCOMPARE(InputBox(QStringLiteral("d")), QStringLiteral("9"));
    }
    // The outer script was already used up before the nested one began, so this is again OK on the
    // proposed text.
    QCOMPARE(InputBox(QStringLiteral("e"), QString(), QStringLiteral("4")), QStringLiteral("4"));
    // Three calls before the nested script and one after it. The nested call "d" is not in the
    // outer record.
    QCOMPARE(boxes.asked().size(), 4);
}

TEGWELL_TEST_MAIN(tst_msgbox)
#include "tst_msgbox.moc"
