/*
 * Drives the table dialog with real key and mouse events and checks what it leaves in the gTable
 * globals, which are its way of handing the answer to its caller. Each test starts from zeroed
 * globals, opens a new dialog, types into its boxes and reads the globals back. Widths are typed
 * in inches and stored in twips, 1440 to the inch, with column 1 at index 1. Message and input
 * boxes are scripted, so a test can count them and check their text. The last test goes through
 * the designer's menu instead and checks the table that lands in its text.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/clsRTFtable.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmTables.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "capture/FakeScreen.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTextTable>
#include <QtTest>

// Qt Test calls init and cleanup around each test function, and around each data row of the
// functions that have a _data partner.
class tst_frmTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithItsDefaults();
    void userBuildsATableWithColumnWidths();
    void countsAreCheckedWhenLeft_data();
    void countsAreCheckedWhenLeft();
    void widthsAreCheckedWhenLeft_data();
    void widthsAreCheckedWhenLeft();
    void okKeyRunsTheLeaveChecksFirst();
    void setWidthStopsAtAnInvalidAnswer();
    void leavingTheWidthBoxSetsEveryColumnAgain();
    void moreColumnsKeepTheirLastWidths();
    void keysOfTheWindow();
    void designerInsertsTheTableAtTheCaret();

private:
    TempFolder m_dir;
    std::unique_ptr<frmTables> w;
    // Replaces any dialog left from an earlier call; the new one is built before the old one is
    // destroyed. A failed QVERIFY in here returns from this helper alone, so the calling test
    // still goes on.
    void open()
    {
        w = std::make_unique<frmTables>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Selects the box's text by entering it and types over it.
    static void typeInto(TextBox *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        // Typing an empty string sends no keys and would leave the selected text in place, so
        // Delete empties the box for the "empty" row.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
};

void tst_frmTables::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    // The globals live as long as the process, and the dialog keeps widths it finds there, so a
    // width left by one test would show up in the next.
    for (double &width : gTableColumnWidths)
        width = 0;
    gTableRows = gTableColumns = 0;
    gTableCentered = false;
    gTableCancelled = false;
}

void tst_frmTables::cleanup()
{
    w.reset();
    // Unloading a designer with changed text asks whether to save; No lets it close without
    // writing anything.
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::unloadAll();
    // Objects given to deleteLater wait for an event loop. Sending their delete events here
    // destroys them now and not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmTables::opensWithItsDefaults()
{
    // Column 3 lies beyond the two default columns, so its width has to survive the opening.
    gTableColumnWidths[3] = 2000;
    open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Create Table"));
    // The init function cleared this flag, so opening the dialog set it. It stays set until OK is
    // accepted, and closing by another way then counts as cancelled.
    QVERIFY(gTableCancelled);
    QCOMPARE(w->txtRows->Text(), QStringLiteral("2"));
    QCOMPARE(w->txtCol->Text(), QStringLiteral("2"));
    QCOMPARE(w->txtWidth->Text(), QStringLiteral("1"));
    QCOMPARE(gTableColumnWidths[1], 1440.0);
    QCOMPARE(gTableColumnWidths[2], 1440.0);
    QCOMPARE(gTableColumnWidths[3], 2000.0);
    QCOMPARE(w->cmdOkay->ToolTipText(), QStringLiteral("Inter table into document"));
    QCOMPARE(w->cmdCancel->ToolTipText(), QStringLiteral("Close and cancel"));
    QCOMPARE(w->cmdSetWidth->ToolTipText(), QStringLiteral("Set column widths"));
    QVERIFY(w->cmdSetWidth->Caption().isEmpty());
    // Entering a box selects its text.
    w->txtCol->setFocus();
    QCOMPARE(w->txtCol->selectedText(), QStringLiteral("2"));
}

void tst_frmTables::userBuildsATableWithColumnWidths()
{
    open();
    ScriptedMessageBoxes boxes;
    // One answer for each of the two columns: 1.25 * 1440 = 1800 and 0.3 * 1440 = 432 twips.
    ScriptedInputBoxes inputs({QStringLiteral("1.25"), QStringLiteral("0.3")});
    typeInto(w->txtRows, QStringLiteral("3"));
    // Return moves on to the next box as Tab does, and entering that box selects its text.
    QTest::keyClick(w->txtRows, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->txtCol);
    QCOMPARE(w->txtCol->selectedText(), QStringLiteral("2"));
    QTest::keyClick(w->txtCol, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->txtWidth);
    QTest::mouseClick(w->cmdSetWidth, Qt::LeftButton);
    QCOMPARE(inputs.asked().size(), 2);
    QCOMPARE(inputs.asked()[1].prompt, QStringLiteral("Enter the width in inches for column 2"));
    QCOMPARE(inputs.asked()[1].title, QStringLiteral("Set width for column 2"));
    QCOMPARE(inputs.asked()[1].defaultText, QStringLiteral("1"));
    // After the last answer the focus is past the width box. That matters because leaving the
    // width box would put the common width back over both answers.
    QCOMPARE(w->focusWidget(), w->chkCenter);
    QTest::mouseClick(w->chkCenter, Qt::LeftButton);
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(!w->isVisible());
    QVERIFY(!gTableCancelled);
    QCOMPARE(gTableRows, qint16(3));
    QCOMPARE(gTableColumns, qint16(2));
    QCOMPARE(gTableColumnWidths[1], 1800.0);
    QCOMPARE(gTableColumnWidths[2], 432.0);
    QVERIFY(gTableCentered);
}

void tst_frmTables::countsAreCheckedWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The number expected in both globals after OK. It is 1 for the refused rows, because a
    // refused box is reset to 1.
    QTest::addColumn<int>("count");
    QTest::newRow("22") << "22" << true << 22;
    QTest::newRow("1.4 becomes 1") << "1.4" << true << 1;
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 in the next row gives 4.
    QTest::newRow("2.5 becomes 2") << "2.5" << true << 2;
    QTest::newRow("3.5 becomes 4") << "3.5" << true << 4;
    // One past the upper limit; the first row shows that 22 itself is accepted.
    QTest::newRow("23") << "23" << false << 1;
    QTest::newRow("0") << "0" << false << 1;
    QTest::newRow("empty") << "" << false << 1;
}

void tst_frmTables::countsAreCheckedWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, count);
    open();
    for (TextBox *box : {w->txtRows, w->txtCol}) {
        // A new recorder for each box. In a refused row the first box now holds 1, so leaving it
        // for the second box raises no message, and the one counted below belongs to the second
        // box.
        ScriptedMessageBoxes boxes;
        typeInto(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        if (accepted) {
            QVERIFY(boxes.asked().isEmpty());
            QVERIFY(w->focusWidget() != box);
        } else {
            QCOMPARE(boxes.asked().size(), 1);
            QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between 1 and 22"));
            QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbCritical);
            QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
            QCOMPARE(box->Text(), QStringLiteral("1"));
            // A refused count keeps the focus in its box, so the user cannot move on past the
            // message.
            QCOMPARE(w->focusWidget(), box);
        }
    }
    // The width box is left as it was: OK takes the counts and keeps the widths.
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QCOMPARE(int(gTableRows), count);
    QCOMPARE(int(gTableColumns), count);
    // With 22 columns this reaches far beyond the two widths set at opening: columns that still
    // had 0 get the default of one inch.
    for (int n = 1; n <= count; ++n)
        QCOMPARE(gTableColumnWidths[n], 1440.0);
}

void tst_frmTables::widthsAreCheckedWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    // The width expected in each column, or 0 where the typed text must be refused.
    QTest::addColumn<double>("twips");
    // Both limits are themselves accepted: .25 * 1440 = 360 here and 12 * 1440 = 17280 in the next
    // row. The rows .24 and 12.01 lie just outside them.
    QTest::newRow(".25") << ".25" << 360.0;
    QTest::newRow("12") << "12" << 17280.0;
    QTest::newRow("1.5") << "1.5" << 2160.0;
    QTest::newRow(".24") << ".24" << 0.0;
    QTest::newRow("12.01") << "12.01" << 0.0;
    QTest::newRow("-1") << "-1" << 0.0;
}

void tst_frmTables::widthsAreCheckedWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(double, twips);
    open();
    // Opening fills columns 1 and 2 but leaves column 3 at 0, so a third column shows whether the
    // typed width was really applied.
    typeInto(w->txtCol, QStringLiteral("3"));
    ScriptedMessageBoxes boxes;
    typeInto(w->txtWidth, typed);
    QTest::keyClick(w->txtWidth, Qt::Key_Tab);
    if (twips > 0) {
        QVERIFY(boxes.asked().isEmpty());
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(gTableColumnWidths[n], twips);
        // The common width goes to the three columns asked for and no further.
        QCOMPARE(gTableColumnWidths[4], 0.0);
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between .25 and 12"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbCritical);
        QCOMPARE(w->txtWidth->Text(), QStringLiteral("1"));
        QCOMPARE(w->focusWidget(), w->txtWidth);
        // Column 3 still has its starting 0, so the refused width was not stored. Columns 1 and 2
        // could not show this as plainly, since they hold 1440 from the opening.
        QCOMPARE(gTableColumnWidths[3], 0.0);
    }
}

// Ctrl+O does not move the focus out of the box by itself, so the check made on leaving has to run
// as part of the key, and a refusal has to stop the dialog from closing.
void tst_frmTables::okKeyRunsTheLeaveChecksFirst()
{
    open();
    {
        ScriptedMessageBoxes boxes;
        typeInto(w->txtRows, QStringLiteral("30"));
        QTest::keyClick(w->txtRows, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between 1 and 22"));
        QVERIFY(w->isVisible());
        // Still set from the opening, because the refused OK did not get as far as clearing it.
        QVERIFY(gTableCancelled);
        // The reset value is what the later, accepted OK takes over, which is why the row count at
        // the end is 1 and not 30.
        QCOMPARE(w->txtRows->Text(), QStringLiteral("1"));
    }
    {
        // A width typed and not yet taken over is checked, then taken over.
        ScriptedMessageBoxes boxes;
        typeInto(w->txtWidth, QStringLiteral("13"));
        QTest::keyClick(w->txtWidth, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between .25 and 12"));
        QVERIFY(w->isVisible());
        typeInto(w->txtWidth, QStringLiteral("2"));
        QTest::keyClick(w->txtWidth, Qt::Key_O, Qt::ControlModifier);
        // Still the one message from 13: the width of 2 passed without another.
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(!w->isVisible());
    QVERIFY(!gTableCancelled);
    QCOMPARE(gTableRows, qint16(1));
    // 2 * 1440 = 2880, stored although the focus never left the width box before OK.
    QCOMPARE(gTableColumnWidths[1], 2880.0);
    QCOMPARE(gTableColumnWidths[2], 2880.0);
}

void tst_frmTables::setWidthStopsAtAnInvalidAnswer()
{
    // A value that is neither 0 nor the default, so any write to column 3 would show.
    gTableColumnWidths[3] = 3000;
    open();
    typeInto(w->txtCol, QStringLiteral("3"));
    ScriptedMessageBoxes boxes;
    // The second answer has no text and so is no measurement. Two answers are enough for three
    // columns, because the questions end there.
    ScriptedInputBoxes inputs({QStringLiteral("0.5"), QString()});
    QTest::mouseClick(w->cmdSetWidth, Qt::LeftButton);
    QCOMPARE(inputs.asked().size(), 2);
    QCOMPARE(inputs.asked()[0].prompt, QStringLiteral("Enter the width in inches for column 1"));
    QCOMPARE(inputs.asked()[0].title, QStringLiteral("Set width for column 1"));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Invalid measurement!  Enter measurement between .25 and 12."));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbCritical);
    // The answer accepted before the stop is kept, 0.5 * 1440 = 720. Column 2 stays at its default
    // and column 3 at its earlier width.
    QCOMPARE(gTableColumnWidths[1], 720.0);
    QCOMPARE(gTableColumnWidths[2], 1440.0);
    QCOMPARE(gTableColumnWidths[3], 3000.0);
}

void tst_frmTables::leavingTheWidthBoxSetsEveryColumnAgain()
{
    open();
    ScriptedInputBoxes inputs({QStringLiteral("2"), QStringLiteral("3")});
    QTest::mouseClick(w->cmdSetWidth, Qt::LeftButton);
    // The second answer in twips, 3 * 1440 = 4320, before the width box is entered.
    QCOMPARE(gTableColumnWidths[2], 4320.0);
    // OK from elsewhere keeps the widths given one by one ...
    w->txtWidth->setFocus();
    // The box still holds its opening text 1. Leaving it is enough to apply that width, even
    // though nothing was typed.
    QTest::keyClick(w->txtWidth, Qt::Key_Tab);
    // ... but leaving the width box gives every column the common width.
    QCOMPARE(gTableColumnWidths[1], 1440.0);
    QCOMPARE(gTableColumnWidths[2], 1440.0);
}

void tst_frmTables::moreColumnsKeepTheirLastWidths()
{
    gTableColumnWidths[3] = 2000;
    open();
    typeInto(w->txtCol, QStringLiteral("4"));
    // The focus goes from the column box to OK without passing through the width box, so the
    // common width is not spread over the columns.
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QCOMPARE(gTableColumns, qint16(4));
    QCOMPARE(gTableColumnWidths[1], 1440.0);
    QCOMPARE(gTableColumnWidths[2], 1440.0);
    QCOMPARE(gTableColumnWidths[3], 2000.0);
    // Column 4 had 0 and gets the default inch, while column 3 above keeps the 2000 it already
    // had.
    QCOMPARE(gTableColumnWidths[4], 1440.0);
}

void tst_frmTables::keysOfTheWindow()
{
    open();
    {
        ScriptedMessageBoxes boxes;
        // The filter looks at single keys: x is refused with a message, but the minus and the
        // point pass even where the result is no number. The range is checked later, on leaving
        // the box.
        typeInto(w->txtRows, QStringLiteral("4x-.5"));
        QCOMPARE(w->txtRows->Text(), QStringLiteral("4-.5"));
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Numbers only!"));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Enter a number"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbInformation);
        // Backspace gets through the key filter and raises no message.
        QTest::keyClick(w->txtRows, Qt::Key_Backspace);
        QCOMPARE(w->txtRows->Text(), QStringLiteral("4-."));
    }
    // In this dialog Ctrl+C cancels, also from inside a text box, where it would otherwise copy.
    QTest::keyClick(w->txtRows, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QVERIFY(gTableCancelled);

    gTableCancelled = false;
    open();
    QTest::keyClick(w->txtCol, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    // Opening has already set the flag again, so this shows that Escape leaves it set.
    QVERIFY(gTableCancelled);

    // Ctrl+O on release where no box has the key: the check box.
    open();
    w->chkCenter->setFocus();
    QTest::keyClick(w->chkCenter, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QVERIFY(!gTableCancelled);
}

void tst_frmTables::designerInsertsTheTableAtTheCaret()
{
    // Made before the designer is shown, so the window is laid out for a fixed screen size
    // whatever machine runs the test.
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    auto *designer = Forms::get<frmHeadFoot>();
    designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    RichTextBox *box = designer->rftHeaderFooter;
    {
        ScriptedMessageBoxes boxes;
        // No document is chosen yet, so the menu answers with a message and no dialog opens.
        designer->findChild<QAction *>(QStringLiteral("xxxmnuTable"))->trigger();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    }
    designer->cboHeader->AddItem(QStringLiteral("Proposal"));
    designer->cboHeader->setListIndex(0);
    QString text;
    // Each twelfth word ends a line, which makes 833 full lines and four words after them.
    for (int i = 0; i < 10000; ++i)
        text += (i % 12 == 11 ? QStringLiteral("roof\r\n") : QStringLiteral("shingle "));
    box->setText(QStringLiteral("Dear \u20ac1 ") + text);
    // Puts the caret between "Dear " and the euro sign, so the sign has to move behind the table
    // unharmed.
    box->setSelStart(5);
    // The designer's table object exists before the menu is used; the same object must still be
    // there after the insertion.
    const clsRTFtable *kept = designer->mRTFtable.get();
    QVERIFY(kept);
    // Timed from the OK click to the caret in the new table.
    QElapsedTimer timer;
    // Registered before the trigger below, because that call does not return until the modal
    // dialog has closed.
    whenModalOpens<frmTables>([&](frmTables *d) {
        typeInto(d->txtRows, QStringLiteral("3"));
        typeInto(d->txtWidth, QStringLiteral("1.25"));
        // Leaving the box stores 1.25 inches as 1800 twips for both columns.
        QTest::keyClick(d->txtWidth, Qt::Key_Tab);
        d->chkCenter->setValue(1);
        timer.start();
        QTest::mouseClick(d->cmdOkay, Qt::LeftButton);
    });
    designer->findChild<QAction *>(QStringLiteral("xxxmnuTable"))->trigger();
    // The trigger has returned, so the time covers the OK click and the insertion but not the
    // typing before it.
    const qint64 ns = timer.nsecsElapsed();
    QCOMPARE(designer->mRTFtable.get(), kept);
    QTextCursor caret = box->textCursor();
    QTextTable *table = caret.currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 2);
    // Five characters of "Dear " plus the CR LF that now ends its paragraph make 7, the start of
    // the first cell.
    QCOMPARE(box->SelStart(), 7);
    QCOMPARE(designer->focusWidget(), box);
    QVERIFY(box->updatesEnabled());
    // The cellx values are right edges counted from the margin, so they add up: 36 + 1800 = 1836,
    // then 1836 + 1800 = 3636. The trqc mark centres the row.
    QVERIFY(box->TextRTF().contains(QLatin1String("\\trqc\\trgaph10\\trleft36\\cellx1836\\cellx3636")));
    QVERIFY(box->Text().startsWith(QStringLiteral("Dear \r\n")));
    QCOMPARE(box->Text().count(QChar(0x20AC)), 1);
    qInfo("Insert Table in the designer, about 10,000 words: %.1f ms from OK", ns / 1e6);
}

TEGWELL_TEST_MAIN(tst_frmTables)
#include "tst_frmTables.moc"
