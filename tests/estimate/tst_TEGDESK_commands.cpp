#include "DeskFixture.h"
#include "support/AppMain.h"
#include "app/DeploySettings.h"
#include "app/modText.h"

#include "estimate/basEveryProject.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/screen.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"
#include "support/ActiveWindow.h"
#include "support/BackColour.h"
#include "ui/basGradientNew.h"

#include <QAction>
#include <QtTest>

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. There is no init or cleanup here, so a test sets up its own state and
// has to put back globals the fixture might not cover.
class tst_TEGDESK_commands : public QObject {
    Q_OBJECT
private slots:
    void newAskedWithChanges_data();
    void newAskedWithChanges();
    void newOnACleanEstimateAsksNothing();
    void ctrlKeys_data();
    void ctrlKeys();
    void menuShortcutActsOnceAndWorksInTextBoxes();
    void offlineBoxes();
    void bottomRowFillsBidAndOptionalPriceInTurn();
    void symbolFilter_data();
    void symbolFilter();
    void emailChecks();
    void requiredBoxesTurnWhite();
    void clearAllKeepsTheCustomer();
    void clearCustomerOnlyKeepsAnUnknownMode();
    void colourScheme_data();
    void colourScheme();
    void gradientsShowAsPaintedOnTheSpot_data();
    void gradientsShowAsPaintedOnTheSpot();
    void tipShownOnceUntilTheMouseLeaves();
    void tipsComeBackFromTheWindowsBackground();
    void f1OpensTheFocusedBoxTopic();
    void smallButtonsAndDateShortcut();
    void writerAndDesignerTakeThePlaceOfTheWindow();
    void roundUpWhole_data();
    void roundUpWhole();
};

// saveBy picks which boxes a save requires: the company set for 0, the name set for 1. In the Yes
// rows those boxes are partly empty, so the save is refused and nothing is cleared. An empty "box"
// means no second message is expected, and the focus is then not checked.
void tst_TEGDESK_commands::newAskedWithChanges_data()
{
    QTest::addColumn<int>("saveBy");
    QTest::addColumn<MsgBoxResult>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("box");
    QTest::newRow("company, Yes, boxes missing")
        << 0 << MsgBoxResult::Yes << false << "txtCompany"
        << "Company Name, Company Address and Job Address  required   ";
    QTest::newRow("last name, Yes, boxes missing")
        << 1 << MsgBoxResult::Yes << false << "txtLname" << "First Name, Last Name and Address required   ";
    QTest::newRow("No clears and dates") << 0 << MsgBoxResult::No << true << "" << "";
    QTest::newRow("Cancel keeps all") << 0 << MsgBoxResult::Cancel << false << "" << "";
}

void tst_TEGDESK_commands::newAskedWithChanges()
{
    QFETCH(int, saveBy);
    QFETCH(MsgBoxResult, answer);
    QFETCH(bool, cleared);
    QFETCH(QString, focus);
    QFETCH(QString, box);
    DeskFixture fixture;
    // The clock is fixed before the window is made, so the date New fills in is known: 7 March
    // 2011 shows as 3/7/2011, without leading zeros.
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    gSaveByMode = qint16(saveBy);
    desk->txtAddress->setText(QStringLiteral("12 Elm"));
    desk->txtCity->setText(QStringLiteral("Fresno"));
    // The flag is raised by hand because setText alone leaves the estimate clean, which
    // newOnACleanEstimateAsksNothing depends on.
    desk->mIsDirty = true;
    // Only the question about saving has an answer queued. In the Yes rows the notice about
    // required boxes comes second and is merely recorded.
    ScriptedMessageBoxes boxes({answer});
    desk->xxmnuNew->trigger();
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The text in Tegwell has changed.\r\nDo you want to save changes? "));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Tegwell ? "));
    QCOMPARE(boxes.asked()[0].style, 67);
    QCOMPARE(desk->txtCity->text().isEmpty(), cleared);
    if (!box.isEmpty()) {
        QCOMPARE(boxes.asked().size(), 2);
        QCOMPARE(boxes.asked()[1].prompt, box);
        QCOMPARE(boxes.asked()[1].style, 272);
        QCOMPARE(desk->focusWidget()->objectName(), focus);
    }
    // Only the No answer clears, and it also stamps today's date and drops the dirty flag. After
    // Cancel or a refused save the flag has to stay up, or the next New would throw the data away
    // without asking.
    if (cleared) {
        QCOMPARE(desk->txtdate->text(), QStringLiteral("3/7/2011"));
        QVERIFY(!desk->mIsDirty);
    } else {
        QVERIFY(desk->mIsDirty);
    }
}

// A save that fails (as it does until the job-file routines exist) must not
// be followed by clearing what it was meant to keep.
void tst_TEGDESK_commands::newOnACleanEstimateAsksNothing()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->txtCity->setText(QStringLiteral("Fresno"));
    // No answer is queued, and the list of asked boxes has to stay empty: button 1 is New, and it
    // clears a clean estimate at once. Unlike the No answer above, this path leaves the date box
    // empty.
    ScriptedMessageBoxes boxes;
    desk->cmdToolBar_Click(1);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(desk->txtCity->text().isEmpty());
    QVERIFY(desk->txtdate->text().isEmpty());

    // Mode 1 requires first name, last name and address. Filling them gets the save past that
    // check, so that it fails later, at the missing folder.
    gSaveByMode = 1;
    for (TextBox *t : {desk->txtFname, desk->txtLname, desk->txtAddress, desk->txtCity})
        t->setText(QStringLiteral("x"));
    desk->mIsDirty = true;
    // The save fails: its folder is missing.
    gDataRoot = fixture.path(QStringLiteral("missing"));
    boxes.push(MsgBoxResult::Yes);
    // Starts out true so that a save which failed without lowering it would let the clearing go
    // ahead, and the city check below would catch that.
    gLastSaveSucceeded = true;
    desk->cmdToolBar_Click(1);
    QCOMPARE(desk->txtCity->text(), QStringLiteral("x"));
    QVERIFY(desk->mIsDirty);
    // Open takes the same stop.
    boxes.push(MsgBoxResult::Yes);
    desk->cmdToolBar_Click(2);
    QCOMPARE(desk->txtCity->text(), QStringLiteral("x"));
}

// The rows where the key must pick no measurement expect OptField, the option the window starts
// with. Ctrl+V depends on the box: in Txtimes1 it picks Valley, while in the city box it stays an
// ordinary paste. For the paste only the unchanged option is checked, not the pasted text.
void tst_TEGDESK_commands::ctrlKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Ctrl+H in a box selects Hip") << "txtCity" << int(Qt::Key_H) << int(Qt::ControlModifier) << "OptHip";
    QTest::newRow("Ctrl+E") << "TextboxAdd" << int(Qt::Key_E) << int(Qt::ControlModifier) << "OptEave";
    QTest::newRow("Ctrl+K") << "txtCity" << int(Qt::Key_K) << int(Qt::ControlModifier) << "OptRake";
    QTest::newRow("Ctrl+T") << "txtCity" << int(Qt::Key_T) << int(Qt::ControlModifier) << "OptRidge";
    QTest::newRow("Ctrl+Shift+H does nothing")
        << "txtCity" << int(Qt::Key_H) << int(Qt::ControlModifier | Qt::ShiftModifier) << "OptField";
    QTest::newRow("Alt+Ctrl+H does nothing")
        << "txtCity" << int(Qt::Key_H) << int(Qt::ControlModifier | Qt::AltModifier) << "OptField";
    QTest::newRow("Ctrl+V pastes in the city box") << "txtCity" << int(Qt::Key_V) << int(Qt::ControlModifier) << "OptField";
    QTest::newRow("Ctrl+V is Valley in the entry box")
        << "Txtimes1" << int(Qt::Key_V) << int(Qt::ControlModifier) << "OptValley";
}

void tst_TEGDESK_commands::ctrlKeys()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, selected);
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(desk->OptField->Value());
    // Boxes and options are found by object name, so those names have to match the ones in the
    // rows. The box is shown first because a hidden widget cannot take the keyboard focus.
    auto *target = desk->findChild<TextBox *>(box);
    target->show();
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(desk->findChild<OptionButton *>(selected)->Value());
}

void tst_TEGDESK_commands::menuShortcutActsOnceAndWorksInTextBoxes()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Qt matches menu shortcuts only in the active window, so showing it is not enough here. The
    // same wait is repeated after the address book closes.
    QVERIFY(showActive(desk));
    int address = 0;
    // Counting the triggers shows that the key acts once: a window that handled Ctrl+B in its key
    // code as well as through the menu shortcut would count 2.
    connect(desk->xxmnuAddressBook, &QAction::triggered, [&] { ++address; });
    desk->txtCity->setFocus();
    // 16 is put in the window and 0 in the global, so the 16 found afterwards can only have been
    // copied by the address book command. ClearCustomerInfoOnly later takes the mode back from
    // that global.
    desk->mMeasureMode = 16;
    gClearedFieldValue = 0;
    QTest::keyClick(desk->txtCity, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(address, 1);
    QCOMPARE(gClearedFieldValue, qint16(16));
    // The address book takes the estimate window's place and gives it back
    // when it closes.
    QWidget *book = Forms::find(QStringLiteral("frmPhone"));
    QVERIFY(book && book->isVisible());
    QVERIFY(desk->isHidden());
    book->close();
    QVERIFY(desk->isVisible());
    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));
    desk->txtCity->setFocus();
    // The text box does not keep the menus' Ctrl+Z for itself.
    int writer = 0;
    connect(desk->xxmnuParagraphSentences, &QAction::triggered, [&] { ++writer; });
    QTest::keyClick(desk->txtCity, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(writer, 1);
    Forms::unload(Forms::find(QStringLiteral("frmRichText")));
}

void tst_TEGDESK_commands::offlineBoxes()
{
    DeskFixture fixture;
    gMapProvider = QStringLiteral("Google");
    gWeatherProvider = QStringLiteral("Yahoo");
    TEGDESK *desk = Forms::get<TEGDESK>();
    ScriptedMessageBoxes boxes;
    Shell::RecordingShell shell;
    // An installation with an update server: only then is the connection asked.
    DeploySettings updates;
    updates.updateHost = QStringLiteral("https://updates.example.com");
    updates.updatePublicKey = QString::fromLatin1(QByteArray(32, 1).toBase64());
    DeploySettings::setCurrent(updates);
    // The four commands run in this order, and the boxes are checked by the same index: map 0,
    // weather 1, e-mail 2, updates 3. The provider names set above appear in the first two
    // prompts.
    desk->xxmnuMap->trigger();
    desk->xxmnuWeather->trigger();
    desk->cmdToolBar_Click(12);
    desk->xxmnuCheckForUpdates->trigger();
    // Put back before the first check, because a failed QCOMPARE returns from the function at once
    // and would leave the update server set for the tests that follow.
    DeploySettings::setCurrent({});
    QCOMPARE(boxes.asked().size(), 4);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open Google online maps, you must be "
                            "connected    \r\nConnect to the internet and try again"));
    QVERIFY(boxes.asked()[1].prompt.contains(QLatin1String("To open Yahoo online weather, you must be connected    ")));
    QCOMPARE(boxes.asked()[2].prompt,
             QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo send e-mail, you must be "
                            "connected\r\nConnect to the internet and try again"));
    // The three connection notices share a title and style. The update check has a style of its
    // own and carries a help topic, so it is compared apart.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(boxes.asked()[i].title, QStringLiteral("No Internet connection"));
        QCOMPARE(boxes.asked()[i].style, 272);
    }
    QCOMPARE(boxes.asked()[3].style, 16400);
    QCOMPARE(boxes.asked()[3].context, 93);
    QCOMPARE(boxes.asked()[3].helpFile, gHelpFile);
    // None of the refused commands may have reached the shell. The local e-mail command does, with
    // a bare mailto: address.
    QVERIFY(shell.opened().isEmpty());
    desk->xxmnuLocalEmail->trigger();
    QCOMPARE(shell.opened().value(0), QUrl(QStringLiteral("mailto:")));
}

void tst_TEGDESK_commands::bottomRowFillsBidAndOptionalPriceInTurn()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->cmdBottomRow.size(), 10);
    // Button b copies from column b + 2 of the price grid: the price from row 8 and the roof type
    // from row 1. Each column gets its own values, so a click that read the wrong column shows.
    for (int c = 2; c <= 10; ++c) {
        desk->GridTotalPrice->setTextMatrix(8, c, QStringLiteral("%1.00").arg(100 + c));
        desk->GridTotalPrice->setTextMatrix(1, c, QStringLiteral("type %1").arg(c));
    }
    struct Step { int button, priceRow, labelRow; };
    // The target alternates whichever button is clicked: price row 10 with label row 13, then
    // price row 14 with label row 15. Button 3 is clicked twice running, so its 105.00 and "type
    // 5" land in both places.
    const Step steps[] = {{0, 10, 13}, {3, 14, 15}, {3, 10, 13}, {1, 14, 15}, {8, 10, 13}};
    for (const Step &s : steps) {
        // Emptied first so that the price found after the click comes from this click and not from
        // an earlier turn.
        desk->Grid->setTextMatrix(s.priceRow, 2, QString());
        QTest::mouseClick(desk->cmdBottomRow[s.button], Qt::LeftButton);
        QCOMPARE(desk->Grid->TextMatrix(s.priceRow, 2), QStringLiteral("%1.00").arg(102 + s.button));
        QCOMPARE(desk->Grid->TextMatrix(s.labelRow, 4), QStringLiteral("type %1").arg(2 + s.button));
    }
    // The last of the ten buttons stays hidden. The window is not shown in this test, so isVisible
    // would be false for every button; isVisibleTo asks whether the button would show if its panel
    // did.
    QVERIFY(!desk->cmdBottomRow[9]->isVisibleTo(desk->PicDisplayPPs));
}

// Each refused character is dropped and raises its own box while the rest of the text goes in:
// "Smi/th" becomes "Smith" with one box, and the seven symbols between A and B raise seven. Not
// every box refuses the colon: zip, notes and job state let it through.
void tst_TEGDESK_commands::symbolFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refused");
    QTest::newRow("slash in last name") << "txtLname" << "Smi/th" << "Smith" << 1;
    QTest::newRow("all seven in company") << "txtCompany" << "A*/<>:\\?B" << "AB" << 7;
    QTest::newRow("quote and bar pass") << "txtAddress" << "\"12|" << "\"12|" << 0;
    QTest::newRow("colon in zip passes") << "txtZip" << "9:3" << "9:3" << 0;
    QTest::newRow("colon in notes passes") << "txtNotes" << "a:b" << "a:b" << 0;
    QTest::newRow("colon in job state passes") << "txtJobState" << "C:A" << "C:A" << 0;
}

void tst_TEGDESK_commands::symbolFilter()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, refused);
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(!desk->mIsDirty);
    ScriptedMessageBoxes boxes;
    auto *target = desk->findChild<TextBox *>(box);
    target->setFocus();
    // Sent as single key presses because the filter works on typing. Typing is also what makes the
    // estimate dirty, checked at the end even for rows with refused characters.
    QTest::keyClicks(target, typed);
    QCOMPARE(target->text(), kept);
    QCOMPARE(boxes.asked().size(), refused);
    if (refused) {
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral(" These symbols not allowed:  (<) (>) (:) (/) (\\) (?) (*)      "));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Invalid entry"));
    }
    QVERIFY(desk->mIsDirty);
}

void tst_TEGDESK_commands::emailChecks()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    ScriptedMessageBoxes boxes;
    // Leaving the empty box is allowed.
    desk->txtEmail->setFocus();
    QTest::keyClick(desk->txtEmail, Qt::Key_Tab);
    // The address is checked from the event loop, after the focus has moved. Without this call the
    // empty list below would prove nothing, as the check would not have run yet.
    QCoreApplication::processEvents();
    QVERIFY(boxes.asked().isEmpty());
    // A bad address: the box comes after the focus moved, then the focus returns.
    desk->txtEmail->setFocus();
    QTest::keyClicks(desk->txtEmail, QStringLiteral("abc"));
    QTest::keyClick(desk->txtEmail, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Leaving the box gives a short notice with help topic 165. The button's longer explanation,
    // further down, has topic 26, the same one F1 opens from this box.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The email address you entered is invalid"));
    QCOMPARE(boxes.asked()[0].context, 165);
    QCOMPARE(desk->focusWidget(), desk->txtEmail);
    // The button explains the rules for the same text.
    desk->cmdEmail_Click();
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[1].prompt.startsWith(QLatin1String("Email addresses must contain:\r\n\r\n")));
    QCOMPARE(boxes.asked()[1].context, 26);
    desk->txtEmail->setText(QStringLiteral("bob@roofs.com"));
    desk->cmdEmail_Click();
    // Still two: a valid address raises no box, and the command goes on to note which window
    // called it.
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(gEmailCallingForm, QStringLiteral("Tegdesk"));
}

// Read as the user sees them: a pixel inside each box.
void tst_TEGDESK_commands::requiredBoxesTurnWhite()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QColor required(247, 247, 213);
    QCOMPARE(insideColour(desk->txtFname), required);
    desk->txtFname->setText(QStringLiteral("John"));
    // Filling a box does not recolour it in this test's terms until ChangeToWhite runs, so it is
    // called after each change of text.
    desk->ChangeToWhite();
    QCOMPARE(insideColour(desk->txtFname), QColor(Qt::white));
    QCOMPARE(insideColour(desk->txtLname), required);
    // The save mode counts as well as the text: in mode 2 the last name keeps the required colour
    // although it is filled.
    gSaveByMode = 2;
    desk->txtLname->setText(QStringLiteral("Smith"));
    desk->ChangeToWhite();
    QCOMPARE(insideColour(desk->txtLname), required);
}

void tst_TEGDESK_commands::clearAllKeepsTheCustomer()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->txtLname->setText(QStringLiteral("Smith"));
    desk->txtJobState->setText(QStringLiteral("CA"));
    desk->Grid->setTextMatrix(3, 2, QStringLiteral("4.00"));
    desk->Grid->setTextMatrix(3, 1, QStringLiteral("Starter"));
    desk->Grid->setTextMatrix(13, 4, QStringLiteral("30 yr"));
    desk->LabelHip->setCaption(QStringLiteral("55"));
    desk->ListBoxdetail->AddItem(QStringLiteral("10"));
    desk->mIsDirty = true;
    // Ctrl+R clears the estimate's figures but not the customer. In the grid the price in column 2
    // goes while its row title in column 1 stays, and the hip total returns to "0", not to empty
    // text.
    QTest::keyClick(desk->txtCity, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(desk->txtLname->text(), QStringLiteral("Smith"));
    QCOMPARE(desk->Grid->TextMatrix(3, 2), QString());
    QCOMPARE(desk->Grid->TextMatrix(3, 1), QStringLiteral("Starter"));
    QCOMPARE(desk->Grid->TextMatrix(13, 4), QString());
    QCOMPARE(desk->LabelHip->Caption(), QStringLiteral("0"));
    QCOMPARE(desk->ListBoxdetail->count(), 0);
    // Still dirty, since the customer kept in the boxes has not been saved. Only the whole
    // clearing below lowers the flag, and it also marks a new bid and sets the measure mode to 14.
    QVERIFY(desk->mIsDirty);
    // The customer goes too with the whole clearing; the job state stays.
    desk->clearcustomerinfo();
    QVERIFY(desk->txtLname->text().isEmpty());
    QCOMPARE(desk->txtJobState->text(), QStringLiteral("CA"));
    QVERIFY(!desk->mIsDirty);
    QVERIFY(desk->mIsNewBid);
    QCOMPARE(desk->mMeasureMode, 14);
    QCOMPARE(desk->DocGrid->TextMatrix(4, 1), QStringLiteral("na"));
}

void tst_TEGDESK_commands::clearCustomerOnlyKeepsAnUnknownMode()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText(QStringLiteral("John"));
    // With 0 in gClearedFieldValue there is no mode to go back to, so the window keeps its 17.
    // With 15 the mode is restored and the matching option, Hip, is selected too.
    desk->mMeasureMode = 17;
    gClearedFieldValue = 0;
    desk->ClearCustomerInfoOnly();
    QVERIFY(desk->txtFname->text().isEmpty());
    QCOMPARE(desk->mMeasureMode, 17);
    gClearedFieldValue = 15;
    desk->ClearCustomerInfoOnly();
    QCOMPARE(desk->mMeasureMode, 15);
    QVERIFY(desk->OptHip->Value());
}

// "custom" marks the schemes for which the window paints its own blue tints. That covers None, an
// empty name and any name it does not know, for which Royale stands.
void tst_TEGDESK_commands::colourScheme_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("custom");
    QTest::newRow("NormalColor") << "NormalColor" << false;
    QTest::newRow("Metallic") << "Metallic" << false;
    QTest::newRow("None") << "None" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("other") << "Royale" << true;
}

void tst_TEGDESK_commands::colourScheme()
{
    QFETCH(QString, scheme);
    QFETCH(bool, custom);
    DeskFixture fixture;
    gColorScheme = scheme;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Colours are packed as red + 256 * green + 65536 * blue, so this is 14412523, the same colour
    // as the QColor(235, 234, 219) expected of the check box below. It holds in every scheme.
    const int jobCost = 235 + 256 * 234 + 65536 * 219;
    QCOMPARE(desk->Picture2->BackColor(), jobCost);
    QCOMPARE(desk->PicDisplayPPs->BackColor(), jobCost);
    QCOMPARE(desk->ckTearoff->palette().color(QPalette::Window), QColor(235, 234, 219));
    QCOMPARE(desk->Label17->palette().color(QPalette::Window), QColor(245, 245, 199));
    QVERIFY(!desk->picMain->Picture().isNull());
    // Compared with the flag instead of simply asserted, so a named scheme fails if it shows the
    // custom blue, just as a custom one fails if it does not.
    QCOMPARE(desk->PicNumberColumns->BackColor() == 82 + 256 * 128 + 65536 * 255, custom);
    QCOMPARE(!desk->PicFloatRoofPlan->Picture().isNull(), custom);
    QCOMPARE(desk->ckPitch->palette().color(QPalette::Window) == QColor(237, 237, 255), custom);
    // What the user sees: the template Save button beside Roof Types takes the
    // scheme's blue tint (the style shades its face), not the default grey.
    if (!custom)
        return;
    desk->show();
    const QImage shot = desk->grab().toImage();
    // Taken 5 pixels in from the right edge at half height, and mapped to the window because the
    // picture is of the whole window.
    const QColor face = shot.pixelColor(desk->cmdSaveGrid->mapTo(desk, QPoint(desk->cmdSaveGrid->width() - 5,
                                                                             desk->cmdSaveGrid->height() / 2)));
    // A grey face has equal red and blue, while the tint has blue 18 above red (255 against 237).
    // The margin of 4 leaves room for the style's shading.
    QVERIFY2(face.blue() > face.red() + 4, qPrintable(face.name()));
    // Check boxes, options, panels and the frame show the tint, not the
    // style's button grey.
    for (QWidget *w : std::initializer_list<QWidget *>{desk->ckRidgeOnRakes, desk->ckStarterOnRakes, desk->ckPitch,
                                                       desk->OptDetailCost, desk->OptPerSqPricing, desk->fraPricing,
                                                       desk->PicBidInformation, desk->PicPricingBy})
        QVERIFY2(mostCommonColour(w) == QColor(237, 237, 255), qPrintable(w->objectName()));
    for (QWidget *w : std::initializer_list<QWidget *>{desk->ckTearoff, desk->ckSheathing})
        QVERIFY2(mostCommonColour(w) == QColor(235, 234, 219), qPrintable(w->objectName()));
}

void tst_TEGDESK_commands::gradientsShowAsPaintedOnTheSpot_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QSize>("screen");
    for (const char *scheme : {"NormalColor", "HomeStead", "Metallic", "None"}) {
        QTest::addRow("%s, 1920x1080", scheme) << QString::fromLatin1(scheme) << QSize(1920, 1080);
        QTest::addRow("%s, 800x600", scheme) << QString::fromLatin1(scheme) << QSize(800, 600);
    }
}

// The panels' gradients are painted on a worker while the window loads: the
// window shows them as if each had been painted when the colours were set.
void tst_TEGDESK_commands::gradientsShowAsPaintedOnTheSpot()
{
    QFETCH(QString, scheme);
    QFETCH(QSize, screen);
    DeskFixture fixture;
    // The second rectangle is the work area, 40 pixels shorter than the screen: 1040 of 1080, or
    // 560 of 600. Like the scheme, it is set before the window is made.
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(0, 0, screen.width(), screen.height() - 40));
    gColorScheme = scheme;
    gFormBackColor = modText::FormBackColorFor(scheme);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    // This picture is taken before the gradients are painted again below. The two pictures have to
    // match pixel for pixel, so a gradient still missing or wrongly sized at this point fails the
    // test.
    const QImage shown = desk->grab().toImage();
    // The option button panel has a gradient to compare only in the None scheme; picMain is
    // compared in all four.
    QList<PictureBox *> painted{desk->picMain};
    if (scheme == QLatin1String("None"))
        painted << desk->picOptionButtons;
    for (PictureBox *box : painted) {
        QImage onTheSpot(box->size(), QImage::Format_RGB32);
        onTheSpot.fill(Qt::red);   // shows through where the gradient left a gap
        bool flip = false;
        GradObj(onTheSpot, flip);
        box->setPicture(QPixmap::fromImage(onTheSpot));
    }
    QCOMPARE(shown, desk->grab().toImage());
}

void tst_TEGDESK_commands::tipShownOnceUntilTheMouseLeaves()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    gToolTipsOn = true;
    // Hands the move straight to the control, so the test depends neither on the real pointer nor
    // on what lies under it.
    auto moveOver = [](QWidget *w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    moveOver(desk->optLastName);
    QVERIFY(desk->mTipShown);
    desk->mTipShown = true;
    moveOver(desk->optCompany);   // straight on: no second tip
    QVERIFY(desk->mTipShown);
    // mTipShown stays up while the mouse goes from control to control. Crossing a background area
    // lowers it, which is what allows the next tip.
    moveOver(desk->picMain);      // a background area re-arms
    QVERIFY(!desk->mTipShown);
    moveOver(desk->optCompany);
    QVERIFY(desk->mTipShown);
    desk->ToolTipOff();
    QVERIFY(!desk->mTipShown);
    // Toolbar tips of buttons 0 to 3 only, and only while tips are on.
    gToolTipsOn = false;
    // Calls the handler directly with the button's index. With tips off no tip is shown, but the
    // button still gets its pointer, 99.
    desk->cmdToolBar_MouseMove(1, 0, 0, 0, 0);
    QVERIFY(!desk->mTipShown);
    QCOMPARE(desk->cmdToolBar[1]->MousePointer(), 99);
    gToolTipsOn = true;
    desk->cmdToolBar_MouseMove(5, 0, 0, 0, 0);
    QVERIFY(!desk->mTipShown);
    desk->cmdToolBar_MouseMove(1, 0, 0, 0, 0);
    QVERIFY(desk->mTipShown);
    gToolTipsOn = false;
}

// The pointer moved as the user moves it: onto "Add Pitch ?", Roof Area and
// Hip straight from the window's own background, each shows its tip.
void tst_TEGDESK_commands::tipsComeBackFromTheWindowsBackground()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    gToolTipsOn = true;
    QWidget *area = desk->clientArea;
    // A point of the window's background beside the control.
    auto beside = [area](QWidget *control) {
        const QRect r(control->mapTo(area, QPoint(0, 0)), control->size());
        // Searches outwards from 2 to 59 pixels to the left, below, right and above, and takes the
        // first point inside the client area that no child covers. It returns (-1, -1) if there is
        // none, which the check on background catches before the mouse is moved.
        for (int d = 2; d < 60; ++d)
            for (QPoint p : {QPoint(r.left() - d, r.center().y()), QPoint(r.center().x(), r.bottom() + d),
                             QPoint(r.right() + d, r.center().y()), QPoint(r.center().x(), r.top() - d)})
                if (area->rect().contains(p) && !area->childAt(p))
                    return p;
        return QPoint(-1, -1);
    };
    auto tipOn = [](QWidget *control) {
        // A tip is a top-level window of its own, so it is looked for among those and matched by
        // the control it belongs to. Empty text means that no tip is up for that control.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *tip = qobject_cast<BalloonTip *>(top); tip && tip->tool() == control)
                return tip->text();
        return QString();
    };
    auto moveTo = [](QWidget *w, QPoint at) {
        QTest::mouseMove(w, at);
        QCoreApplication::processEvents();
    };
    const QPoint background = beside(desk->ckPitch);
    QVERIFY(background.x() >= 0);
    moveTo(area, background);
    moveTo(desk->ckPitch, desk->ckPitch->rect().center());
    QCOMPARE(tipOn(desk->ckPitch), QStringLiteral("Click to add the increased amount of footage for pitch "));
    const std::pair<QWidget *, const char *> tips[] = {
        {desk->OptField, "Select and enter your Roof Area measurments"},
        {desk->OptHip, "Select and enter your Hip measurements"},
        {desk->ckPitch, "Click to add the increased amount of footage for pitch "}};
    for (const auto &[control, text] : tips) {
        // Every control is reached from bare background, which re-arms the tip. ckPitch comes
        // last, having been tried once already, so its tip has to appear a second time.
        moveTo(area, background);
        moveTo(control, control->rect().center());
        QCOMPARE(tipOn(control), QString::fromLatin1(text));
    }
    desk->ToolTipOff();
    gToolTipsOn = false;
}

// Rounding goes towards plus infinity, not away from zero: 7.0001 gives 8, but -2.5 gives -2 and
// -0.5 gives 0. A whole number stays as it is.
void tst_TEGDESK_commands::roundUpWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("whole") << 7.0 << 7;
    QTest::newRow("just over") << 7.0001 << 8;
    QTest::newRow("2.01") << 2.01 << 3;
    QTest::newRow("negative half") << -0.5 << 0;
    QTest::newRow("-2.5") << -2.5 << -2;
}

void tst_TEGDESK_commands::roundUpWhole()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundUpWhole(value), expected);
    // 3,000,000,000 is above 2,147,483,647, the largest 32-bit int, so the function has to throw
    // an AppError and not return a wrapped number.
    const double tooBig = 3e9;
    QVERIFY_THROWS_EXCEPTION(AppError, RoundUpWhole(tooBig));
}

void tst_TEGDESK_commands::f1OpensTheFocusedBoxTopic()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    RecordingHelpViewer viewer;
    // The calls are checked in this order: e-mail opens topic 26 and city topic 18, while
    // TextboxAdd falls back to the table of contents. The Contents menu then makes the fourth
    // call, with topic 1.
    for (TextBox *box : {desk->txtEmail, desk->txtCity, desk->TextboxAdd}) {
        box->show();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F1);
    }
    QCOMPARE(viewer.calls().size(), 3);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::HelpContext);
    QCOMPARE(std::get<quint32>(viewer.calls()[0].data), 26u);
    QCOMPARE(std::get<quint32>(viewer.calls()[1].data), 18u);
    QCOMPARE(viewer.calls()[2].command, HelpCommand::DisplayToc);
    desk->xxmnuHelpContents->trigger();
    QCOMPARE(std::get<quint32>(viewer.calls()[3].data), 1u);
}

void tst_TEGDESK_commands::smallButtonsAndDateShortcut()
{
    DeskFixture fixture;
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    // isHidden tells whether the panel itself was hidden, whatever the state of its parents.
    QVERIFY(desk->Picture5->isHidden());
    QTest::mouseClick(desk->Command3, Qt::LeftButton);
    QVERIFY(!desk->Picture5->isHidden());
    QTest::mouseClick(desk->Command2, Qt::LeftButton);
    QVERIFY(desk->Picture5->isHidden());
    QTest::mouseClick(desk->cmdExpandGrid, Qt::LeftButton);
    QVERIFY(!desk->PicFloatRoofPlan->isHidden());
    // Top and Height are in twips, so the gap of 350 is too, about 23 pixels at 15 twips to the
    // pixel. The sum is converted in one go, because rounding the parts separately could end up a
    // pixel off.
    QCOMPARE(desk->PicFloatRoofPlan->y(), twipsToPixels(Top(desk->picMain) + Height(desk->picMain) + 350));
    QTest::mouseClick(desk->cmdCloseFloatRoofPlan, Qt::LeftButton);
    QVERIFY(desk->PicFloatRoofPlan->isHidden());
    desk->txtdate->setText(QStringLiteral("1/1/2000"));
    // A double click replaces whatever date is there with today's, taken from the fixed clock.
    QTest::mouseDClick(desk->txtdate, Qt::LeftButton);
    QCOMPARE(desk->txtdate->text(), QStringLiteral("3/7/2011"));
}

void tst_TEGDESK_commands::writerAndDesignerTakeThePlaceOfTheWindow()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    // Both are raised first, so that finding them down afterwards shows that opening the writer
    // resets them.
    gDocumentOpen = gDocTextChanged = true;
    desk->cmdToolBar_Click(8);
    QWidget *writer = Forms::find(QStringLiteral("frmRichText"));
    QVERIFY(writer && writer->isVisible());
    QCOMPARE(writer->windowTitle(), desk->windowTitle());
    QVERIFY(!desk->isVisible());
    QVERIFY(!gDocumentOpen && !gDocTextChanged);
    // Opening the writer hid the estimate, so it is shown again before the next command; otherwise
    // the check that the designer hides it would pass by itself.
    desk->Show();
    desk->cmdToolBar_Click(9);
    QWidget *designer = Forms::find(QStringLiteral("frmHeadFoot"));
    QVERIFY(designer && designer->isVisible());
    QVERIFY(!desk->isVisible());
    // Outside the dispatcher's numbers nothing happens.
    desk->Show();
    // Opening another window from the toolbar hides the estimate, as above, so its still being
    // visible shows that neither number opened one.
    desk->cmdToolBar_Click(15);
    desk->cmdToolBar_Click(-1);
    QVERIFY(desk->isVisible());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc is included below, after the class.
TEGWELL_TEST_MAIN(tst_TEGDESK_commands)
#include "tst_TEGDESK_commands.moc"
