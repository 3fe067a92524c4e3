/*
 * Opens the date and time dialog from the writer, feeds it keys and clicks, and checks the text
 * that reaches the writer's box and the format index that is kept. The index in gDateFormatIndex
 * joins the parts: the dialog records it, F5 in a text box formats the current moment with it, and
 * the writer's settings file carries it to the next window. Time comes from a fixed clock, so
 * expected strings can be written out in full. Tests of the modal dialog go through runDialog,
 * which installs its handler, gives the command and then clears out deleted windows.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmDateTime.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QtTest>

class tst_frmDateTime : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void ordinalEndings_data();
    void ordinalEndings();
    void okInsertsTheEntryAndABlank();
    void waysToChoose_data();
    void waysToChoose();
    void calendarFromTheMainWindowOnlyRecords();
    void dialogLeftOpenGivesWayToAFreshOne();
    void dateKeyTypesTheTimeOfThePress();
    void dateKeyInTheDesigner();
    void chosenFormatIsKeptWithTheWriter();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Fetched anew in init. Closing the window destroys it, so a test that closes the writer has
    // to fetch it again before it uses this pointer or box().
    frmRichText *writer = nullptr;
    RichTextBox *box() const { return writer->myrtf1; }
    // Opens the dialog from the writer's command and hands it to act.
    void runDialog(const std::function<void(frmDateTime *)> &act)
    {
        bool ran = false;
        // The handler is set before the command is given, because the check of ran follows as soon
        // as the command returns. It holds act and ran by reference, so it has to run within this
        // call.
        whenModalOpens<frmDateTime>([&](frmDateTime *d) {
            act(d);
            ran = true;
        });
        writer->xxxmnuTimeDate_Click();
        QVERIFY(ran);
        // A form closed in the handler may still wait for its deferred deletion. Delivering those
        // events here lets the caller test at once whether the form is still loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void tst_frmDateTime::init()
{
    QVERIFY(m_dir.reset());
    // The folder and the globals are set before the writer is created, since creating it reads the
    // saved date format from the folder's settings file.
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gCalendarFromMainWindow = false;
    gDateFormatIndex = 0;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // Sunday 2 March 2025, 09:05:07.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7)));
    writer = Forms::get<frmRichText>();
    writer->show();
    QVERIFY(QTest::qWaitForWindowExposed(writer));
    box()->setText(QStringLiteral("Date: !"));
    // "Date: " is six characters long, so the caret stands just before the exclamation mark and
    // inserted text shows up between the two.
    box()->setSelStart(6);
}

void tst_frmDateTime::cleanup()
{
    unloadAllAnsweringNo();
    m_clock.reset();
    m_screen.reset();
}

void tst_frmDateTime::entries_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QStringList>("expected");
    // The place in the list is the format index: 0 is "3/2/25", 4 the date with an ordinal ending,
    // 13 the 24-hour time with seconds. Reordering the entries would change the meaning of a saved
    // index.
    QTest::newRow("Sunday morning") << QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7))
                                    << QStringList{"3/2/25", "03/02/25", "03/02/2025", "March 02, 2025",
                                                   "March 2nd, 2025", "Sun - 03/02/25", "Sunday, March 2, 2025",
                                                   "3/2/2025 9:05:07 AM", "09:05 am", "09:05 AM", "9:05:07 am",
                                                   "09:05:07 AM", "09:05", "09:05:07"};
    QTest::newRow("Thursday afternoon") << QDateTime(QDate(2011, 5, 12), QTime(15, 45, 12))
                                        << QStringList{"5/12/11", "05/12/11", "05/12/2011", "May 12, 2011",
                                                       "May 12th, 2011", "Thu - 05/12/11", "Thursday, May 12, 2011",
                                                       "5/12/2011 3:45:12 PM", "03:45 pm", "03:45 PM", "3:45:12 pm",
                                                       "03:45:12 PM", "15:45", "15:45:12"};
    // At exactly midnight entry 7 shows the date alone, without a time. The 12-hour entries give
    // the hour as 12, the 24-hour ones as 00.
    QTest::newRow("midnight, new year") << QDateTime(QDate(2030, 1, 1), QTime(0, 0, 0))
                                        << QStringList{"1/1/30", "01/01/30", "01/01/2030", "January 01, 2030",
                                                       "January 1st, 2030", "Tue - 01/01/30", "Tuesday, January 1, 2030",
                                                       "1/1/2030", "12:00 am", "12:00 AM", "12:00:00 am",
                                                       "12:00:00 AM", "00:00", "00:00:00"};
}

void tst_frmDateTime::entries()
{
    QFETCH(QDateTime, at);
    QFETCH(QStringList, expected);
    m_clock->set(at);
    frmDateTime *d = Forms::get<frmDateTime>();
    QCOMPARE(d->windowTitle(), QStringLiteral(" Insert Date and Time"));
    QCOMPARE(d->List1->ListCount(), frmDateTime::FormatCount);
    QStringList shown;
    for (int i = 0; i < d->List1->ListCount(); ++i)
        shown << d->List1->List(i);
    QCOMPARE(shown, expected);
    QCOMPARE(d->List1->ListIndex(), 0);
    // The entries stay those of the loading.
    m_clock->set(at.addSecs(3600));
    // Had the entry been formatted again an hour later, the first row would show 10:05:07 here
    // instead of 09:05:07.
    QCOMPARE(d->List1->List(13), expected[13]);
    // The valid indexes run from 0 to 13. One past the end and -1 both give an empty string.
    QCOMPARE(frmDateTime::DateEntry(14, at), QString());
    QCOMPARE(frmDateTime::DateEntry(-1, at), QString());
}

void tst_frmDateTime::ordinalEndings_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    // The two arrays are read in step, so both need as many elements as the loop's bound. Days 11
    // to 13 take "th" although they end in 1, 2 and 3, while 21 to 23 go back to "st", "nd" and
    // "rd".
    const char *endings[] = {"st", "nd", "rd", "th", "th", "th", "st", "nd", "rd", "st"};
    const int days[] = {1, 2, 3, 11, 12, 13, 21, 22, 23, 31};
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%d", days[i]) << days[i] << QStringLiteral("May %1%2, 2011").arg(days[i]).arg(QLatin1String(endings[i]));
    QTest::newRow("no leading zero") << 5 << QStringLiteral("May 5th, 2011");
}

void tst_frmDateTime::ordinalEndings()
{
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(frmDateTime::OrdinalDate(QDate(2011, 5, day)), expected);
    if (day == 5)
        QCOMPARE(frmDateTime::DateEntry(3, QDateTime(QDate(2011, 5, 5), QTime(8, 0))), QStringLiteral("May 05, 2011"));
}

void tst_frmDateTime::okInsertsTheEntryAndABlank()
{
    runDialog([&](frmDateTime *d) {
        QVERIFY(d->isModal());
        QCOMPARE(d->parentWidget(), writer);
        QCOMPARE(d->cmdOkay->text(), QStringLiteral("&OK"));
        QCOMPARE(d->cmdOkay->ToolTipText(), QStringLiteral("Insert selection"));
        QCOMPARE(d->cmdCancel->ToolTipText(), QStringLiteral("Close and exit"));
        d->List1->setFocus();
        // Down nine times from the first entry, as a user would.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(d->List1, Qt::Key_Down);
        QCOMPARE(d->List1->Text(), QStringLiteral("09:05 AM"));
        // Enter chooses nothing by itself.
        QTest::keyClick(d->List1, Qt::Key_Return);
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->cmdOkay, Qt::LeftButton);
    });
    // Nine steps down from row 0 reach entry 9, and OK adds one blank after it, which is why a
    // space stands before the exclamation mark.
    QCOMPARE(box()->Text(), QStringLiteral("Date: 09:05 AM !"));
    QCOMPARE(gDateFormatIndex, 9);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDateTime")));
}

void tst_frmDateTime::waysToChoose_data()
{
    // The words in this column are matched one by one in waysToChoose. A word that matches no
    // branch there falls through to closing the window.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("inserts");
    QTest::newRow("Ctrl+O in the list") << "ctrl+o" << true;
    QTest::newRow("Ctrl+O on a button") << "ctrl+o button" << true;
    QTest::newRow("double-click") << "double" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Ctrl+C in the list") << "ctrl+c" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("close box") << "close" << false;
}

void tst_frmDateTime::waysToChoose()
{
    QFETCH(QString, way);
    QFETCH(bool, inserts);
    // Starting from 2 while the list is set to 4 keeps the outcomes apart: 4 means the choice was
    // recorded, 2 that moving through the list alone records nothing.
    gDateFormatIndex = 2;
    runDialog([&](frmDateTime *d) {
        d->List1->setListIndex(4);
        d->List1->setFocus();
        if (way == QLatin1String("ctrl+o"))
            QTest::keyClick(d->List1, Qt::Key_O, Qt::ControlModifier);
        else if (way == QLatin1String("ctrl+o button"))
            QTest::keyClick(d->cmdCancel, Qt::Key_O, Qt::ControlModifier);
        else if (way == QLatin1String("double")) {
            const QRect r = d->List1->visualItemRect(d->List1->item(4));
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
        } else if (way == QLatin1String("cancel"))
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        else if (way == QLatin1String("ctrl+c"))
            QTest::keyClick(d->List1, Qt::Key_C, Qt::ControlModifier);
        else if (way == QLatin1String("esc"))
            QTest::keyClick(d->List1, Qt::Key_Escape);
        else
            d->close();
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(box()->Text(), inserts ? QStringLiteral("Date: March 2nd, 2025 !") : QStringLiteral("Date: !"));
    QCOMPARE(gDateFormatIndex, inserts ? 4 : 2);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDateTime")));
}

void tst_frmDateTime::calendarFromTheMainWindowOnlyRecords()
{
    // With this flag set, OK records the index and leaves the writer's text alone. The flag is
    // global; init clears it again for the next test.
    gCalendarFromMainWindow = true;
    runDialog([](frmDateTime *d) {
        d->List1->setListIndex(6);
        QTest::mouseClick(d->cmdOkay, Qt::LeftButton);
    });
    QCOMPARE(box()->Text(), QStringLiteral("Date: !"));
    QCOMPARE(gDateFormatIndex, 6);
}

void tst_frmDateTime::dialogLeftOpenGivesWayToAFreshOne()
{
    // This copy is loaded at 09:05:07 and left open. The guarded pointer turns null when the form
    // is destroyed, which lets the handler see that the old copy is gone before the new one is
    // used.
    QPointer<frmDateTime> left = Forms::get<frmDateTime>();
    left->show();
    m_clock->set(QDateTime(QDate(2025, 3, 2), QTime(11, 30, 0)));
    runDialog([&](frmDateTime *d) {
        QVERIFY(left.isNull() && d->isModal());
        QCOMPARE(d->List1->List(13), QStringLiteral("11:30:00"));
        d->List1->setListIndex(13);
        QTest::keyClick(d, Qt::Key_O, Qt::ControlModifier);
    });
    QCOMPARE(box()->Text(), QStringLiteral("Date: 11:30:00 !"));
}

// F5 uses the recorded index without opening the dialog, and adds no blank after the text, unlike
// OK.
void tst_frmDateTime::dateKeyTypesTheTimeOfThePress()
{
    box()->setFocus();
    gDateFormatIndex = 4;
    QTest::keyClick(box(), Qt::Key_F5);
    QCOMPARE(box()->Text(), QStringLiteral("Date: March 2nd, 2025!"));
    // Each press formats its own moment; nothing is left loaded to go stale.
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDateTime")));
    gDateFormatIndex = 13;
    m_clock->set(QDateTime(QDate(2025, 3, 2), QTime(10, 0, 0)));
    box()->setSelStart(6);
    QTest::keyClick(box(), Qt::Key_F5);
    QCOMPARE(box()->Text(), QStringLiteral("Date: 10:00:00March 2nd, 2025!"));
    // A format index from a damaged settings file types nothing.
    gDateFormatIndex = 99;
    QTest::keyClick(box(), Qt::Key_F5);
    QCOMPARE(box()->Text(), QStringLiteral("Date: 10:00:00March 2nd, 2025!"));
}

void tst_frmDateTime::dateKeyInTheDesigner()
{
    auto *designer = Forms::get<frmHeadFoot>();
    designer->show();
    // The designer takes no edits until a document is chosen from its list, so one is added and
    // selected before the key is pressed.
    designer->cboHeader->AddItem(QStringLiteral("Proposal"));
    designer->cboHeader->setListIndex(0);
    RichTextBox *b = designer->rftHeaderFooter;
    b->setText(QStringLiteral("on  ok"));
    // Position 3 lies between the two blanks of "on  ok", which gives "on 03/02/25 ok".
    b->setSelStart(3);
    b->setFocus();
    gDateFormatIndex = 1;
    QTest::keyClick(b, Qt::Key_F5);
    QCOMPARE(b->Text(), QStringLiteral("on 03/02/25 ok"));
    QCOMPARE(box()->Text(), QStringLiteral("Date: !"));
}

void tst_frmDateTime::chosenFormatIsKeptWithTheWriter()
{
    runDialog([](frmDateTime *d) {
        d->List1->setListIndex(11);
        QTest::mouseClick(d->cmdOkay, Qt::LeftButton);
    });
    writer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray ini = fileBytes(m_dir.filePath(QStringLiteral("Appsettings.ini")));
    QVERIFY2(ini.startsWith("[frmRichText]\r\n"), ini.constData());
    QVERIFY2(ini.contains("\r\nDateFormat=11\r\n"), ini.constData());
    // Zeroed so that the 11 checked below can come from nothing but the settings file, which the
    // new writer reads as it is created.
    gDateFormatIndex = 0;
    writer = Forms::get<frmRichText>();
    QCOMPARE(gDateFormatIndex, 11);
    writer->show();
    box()->setText(QString());
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_F5);
    QCOMPARE(box()->Text(), QStringLiteral("09:05:07 AM"));
}

TEGWELL_TEST_MAIN(tst_frmDateTime)
#include "tst_frmDateTime.moc"
