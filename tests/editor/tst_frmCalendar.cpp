/*
 * Drives the calendar window with real mouse clicks and checks the month it draws, the dates it
 * types into the writer and the settings it leaves behind. It runs in two modes, chosen by
 * gCalendarFromMainWindow: opened by the writer's command, a click on a day types that date at the
 * writer's caret; opened from the estimate window, days are ignored. The fixed clock decides which
 * month opens, and gDateFormatIndex how a typed date looks. Most expectations rest on one rule,
 * cell number = leading blanks + day.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "editor/frmCalendar.h"
#include "editor/frmDateTime.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"
#include "platform/files/volumes.h"
#include "options/basAutoBackUp.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QtTest>

// The clock stands on 12 March 2025 unless a test moves it. That month starts on a Saturday,
// leaving 6 blanks, so day 12 is cell 18, day 21 cell 27 and day 31 the last cell, 37.
class tst_frmCalendar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void monthGrid_data();
    void monthGrid();
    void dayCellsStandInTheirPlaces();
    void weekdaysStandOverTheirColumns();
    void todayIsMarkedOnlyInItsMonth();
    void dayClickTypesTheDate_data();
    void dayClickTypesTheDate();
    void severalClicksTypeSeveralDates();
    void arrowsPickDayOneAndTypeNothing();
    void arrowsKeepTheDayWithinTheMonth();
    void writerHiddenOrMissingTypesNothing();
    void fromTheMainWindowDaysAreIgnored();
    void estimateWindowOpensItWithoutOwner();
    void changeFormatOpensTheDialogBeside();
    void positionIsKept();
    void firstOpenStandsOnTheWriter();
    void unloadCopiesTheSettingsToTheFlashDrive();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmRichText *writer = nullptr;
    QString ini() const { return m_dir.filePath(QStringLiteral("Appsettings.ini")); }
    // The caret is placed at 5, between the space and the full stop, so a typed date lands inside
    // "Due: ." and a date put in the wrong place is seen at once.
    void openWriter()
    {
        writer = Forms::get<frmRichText>();
        writer->show();
        writer->myrtf1->setText(QStringLiteral("Due: ."));
        writer->myrtf1->setSelStart(5);
    }
    // The calendar as the writer's Calendar command opens it.
    frmCalendar *openFromWriter()
    {
        openWriter();
        writer->ShowCalendar();
        return qobject_cast<frmCalendar *>(Forms::find(QStringLiteral("frmCalendar")));
    }
    static void click(QWidget *label) { QTest::mouseClick(label, Qt::LeftButton); }
    // Lists the cells in order with a dash for a hidden one. isVisibleTo asks about the cell
    // relative to the calendar, so the answer does not depend on the calendar itself being on
    // screen.
    static QStringList shownDays(frmCalendar *c)
    {
        QStringList days;
        for (int i = 1; i <= frmCalendar::CellCount; ++i)
            days << (c->Label1[i]->isVisibleTo(c) ? c->Label1[i]->text() : QStringLiteral("-"));
        return days;
    }
    // Closing may only post the deletion, so it is carried out here at once. After this the
    // pointer is dead, and the next Forms::get builds a new window that reads its settings afresh.
    static void unload(QWidget *w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void tst_frmCalendar::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gCalendarFromMainWindow = false;
    // The format is a global that changeFormatOpensTheDialogBeside changes, so it goes back to 0
    // before each test.
    gDateFormatIndex = 0;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // Wednesday 12 March 2025.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 12), QTime(14, 30, 0)));
}

void tst_frmCalendar::cleanup()
{
    // The windows unload while the fixed clock and fake screen still answer for them; the fakes
    // are taken away afterwards.
    unloadAllAnsweringNo();
    m_clock.reset();
    m_screen.reset();
}

void tst_frmCalendar::monthGrid_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    // The leading number counts the cells before the first, with Sunday as 0: a month starting on
    // Saturday has 6, and 6+31 fills the 37 cells. February 2026 starts on Sunday and needs just 4
    // x 7 = 28.
    QTest::newRow("March 2025, from Saturday: all 37 cells") << QDate(2025, 3, 12) << 6 << 31 << "March" << "2025";
    QTest::newRow("February 2026, from Sunday: four rows") << QDate(2026, 2, 10) << 0 << 28 << "February" << "2026";
    QTest::newRow("February 2028, leap year") << QDate(2028, 2, 29) << 2 << 29 << "February" << "2028";
    QTest::newRow("September 2024") << QDate(2024, 9, 30) << 0 << 30 << "September" << "2024";
}

void tst_frmCalendar::monthGrid()
{
    QFETCH(QDate, today);
    QFETCH(int, leading);
    QFETCH(int, days);
    QFETCH(QString, month);
    QFETCH(QString, year);
    // The clock moves before the calendar is opened, because the opening picks the month from it.
    m_clock->set(QDateTime(today, QTime(8, 0)));
    frmCalendar *c = openFromWriter();
    QVERIFY(c);
    QCOMPARE(c->windowTitle(), QStringLiteral(" Calendar"));
    QCOMPARE(c->mLeadingBlanks, leading);
    QStringList expected;
    // For March 2025 cells 1 to 6 are dashes and cell 7 shows 7-6 = 1; in the shorter months the
    // cells after the last day are dashes as well.
    for (int i = 1; i <= frmCalendar::CellCount; ++i)
        expected << (i > leading && i <= leading + days ? QString::number(i - leading) : QStringLiteral("-"));
    QCOMPARE(shownDays(c), expected);
    QCOMPARE(c->Label2->text(), month);
    QCOMPARE(c->Label3->text(), year);
    // The cells count from 1; element 0 exists in the array but is not shown.
    QVERIFY(!c->Label1[0]->isVisibleTo(c));
    // Opening picks today without typing it.
    QCOMPARE(c->mCalendarDate, today);
    QCOMPARE(c->mPickedCell, leading + today.day());
    QCOMPARE(c->Label1[c->mPickedCell]->frameShape(), QFrame::Box);
    QCOMPARE(c->Label6->text(), Format(today, QStringLiteral("Short Date")));
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
}

void tst_frmCalendar::dayCellsStandInTheirPlaces()
{
    frmCalendar *c = openFromWriter();
    QCOMPARE(c->Label1[27]->text(), QStringLiteral("21"));
    // Positions are in twips. Cell 27 is the 26th after the first: 26 = 3 x 7 + 5, so it stands in
    // column 5 at 120+5*450 = 2370 and in row 3 at 810+3*390 = 1980.
    QCOMPARE(Left(c->Label1[27]), 2370);
    QCOMPARE(Top(c->Label1[27]), 1980);
    QCOMPARE(Left(c->Label1[37]), 120 + 450);
    QCOMPARE(Top(c->Label1[37]), 810 + 5 * 390);
    QCOMPARE(Width(c->Label1[1]), 405);
    QCOMPARE(Height(c->Label1[1]), 345);
    QCOMPARE(c->Label1[1]->palette().color(QPalette::Window), QColor(255, 255, 192));
    QCOMPARE(c->Shape1->palette().color(QPalette::Window), QColor(239, 239, 239));
    QCOMPARE(c->Label4[2]->toolTip(), QStringLiteral("Next Month"));
    QCOMPARE(c->lblToday->toolTip(), QStringLiteral("Goto todays date"));
    QCOMPARE(c->lblFormat->toolTip(), QStringLiteral("Change the way dates look"));
    // The calendar stands in front of the writer that owns it.
    QCOMPARE(c->parentWidget(), writer);
    QVERIFY(c->isWindow() && c->isVisible());
}

// Each weekday name is drawn centred over its column of day cells.
void tst_frmCalendar::weekdaysStandOverTheirColumns()
{
    frmCalendar *c = openFromWriter();
    QCOMPARE(c->Label5->text(), QStringLiteral(" Sun  Mon Tue  Wed Thu   Fri   Sat"));
    // The names are one string in one label, so their places can be found only from the pixels
    // drawn.
    const QImage image = c->Label5->grab().toImage();
    // Runs of columns with ink; a gap of three blank columns parts two names.
    QList<QPair<int, int>> words;
    // Starts above the gap of three, so the first column with ink opens a word and words.last() is
    // not reached on an empty list.
    int blank = 99;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && blank >= 3)
            words.append({x, x});
        else if (ink)
            words.last().second = x;
        blank = ink ? 0 : blank + 1;
    }
    QCOMPARE(words.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QRect cell = c->Label1[i + 1]->geometry();
        // The picture's columns count from the label's left edge and the cell's from the
        // calendar's, so the label's x is taken off before the two are compared. This expects one
        // image pixel for one widget unit.
        const int cellCentre = cell.center().x() - c->Label5->x();
        const int wordCentre = (words[i].first + words[i].second) / 2;
        // Two pixels of tolerance take up the rounding in both centres and the uneven edges of
        // letters.
        QVERIFY2(qAbs(wordCentre - cellCentre) <= 2, qPrintable(QStringLiteral("column %1: %2 against %3")
                                                              .arg(i).arg(wordCentre).arg(cellCentre)));
    }
}

void tst_frmCalendar::todayIsMarkedOnlyInItsMonth()
{
    frmCalendar *c = openFromWriter();
    // Bold and underlined together is the mark of today; one of them alone does not count.
    const auto marked = [c] {
        QList<int> cells;
        for (int i = 1; i <= frmCalendar::CellCount; ++i)
            if (c->Label1[i]->font().bold() && c->Label1[i]->font().underline())
                cells << i;
        return cells;
    };
    QCOMPARE(marked(), QList<int>{18});
    // Label4 holds the arrows: 1 and 2 go a month back and forward, 3 and 4 a year.
    click(c->Label4[2]);
    QCOMPARE(marked(), QList<int>{});
    // From April 2025 a year back and a month back lead to March 2024. The month's name is right
    // but the year is not, so nothing may be marked; a year forward brings the mark back to cell
    // 18.
    click(c->Label4[3]);
    click(c->Label4[1]);
    QCOMPARE(c->Label2->text(), QStringLiteral("March"));
    QCOMPARE(c->Label3->text(), QStringLiteral("2024"));
    QCOMPARE(marked(), QList<int>{});
    click(c->Label4[4]);
    QCOMPARE(marked(), QList<int>{18});
    // The today label moves the picked date back to the 12th but, unlike a day cell, types
    // nothing.
    click(c->lblToday);
    QCOMPARE(c->mCalendarDate, QDate(2025, 3, 12));
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
}

void tst_frmCalendar::dayClickTypesTheDate_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("typed");
    // In this month the day is the cell number less 6, so 27 is the 21st and 7 is the 1st.
    QTest::newRow("0, the 21st") << 0 << 27 << "3/21/25";
    QTest::newRow("3, the 21st") << 3 << 27 << "March 21, 2025";
    // The two rows for format 4 cover different endings of the day, 21st and 12th.
    QTest::newRow("4, the 21st") << 4 << 27 << "March 21st, 2025";
    QTest::newRow("4, the 12th") << 4 << 18 << "March 12th, 2025";
    QTest::newRow("5, the 21st") << 5 << 27 << "Fri - 03/21/25";
    QTest::newRow("6, the 1st") << 6 << 7 << "Saturday, March 1, 2025";
    // The date-and-time formats give the picked day, not today.
    QTest::newRow("7, the 21st") << 7 << 27 << "3/21/2025";
    QTest::newRow("13, the 31st") << 13 << 37 << "3/31/2025";
}

void tst_frmCalendar::dayClickTypesTheDate()
{
    QFETCH(int, format);
    QFETCH(int, cell);
    QFETCH(QString, typed);
    frmCalendar *c = openFromWriter();
    // Set after the calendar is open: the format is taken at the click, not when the window loads.
    gDateFormatIndex = format;
    click(c->Label1[cell]);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ") + typed + QStringLiteral("."));
    QCOMPARE(c->mPickedCell, cell);
    QCOMPARE(c->Label1[cell]->frameShape(), QFrame::Box);
    // Opening boxed today's cell, so picking another day has to take that box away; just the
    // picked cell keeps it.
    QCOMPARE(c->Label1[18]->frameShape(), cell == 18 ? QFrame::Box : QFrame::NoFrame);
    // The label shows the short date whatever format is typed; for cell 27 it reads 3/21/2025
    // while the writer may get "March 21st, 2025".
    QCOMPARE(c->Label6->text(), QStringLiteral("3/%1/2025").arg(cell - 6));
}

void tst_frmCalendar::severalClicksTypeSeveralDates()
{
    frmCalendar *c = openFromWriter();
    click(c->Label1[8]);
    // Goes in at the caret, which the typed date has left just behind itself; the second date then
    // follows " to " and still precedes the full stop.
    writer->myrtf1->setSelText(QStringLiteral(" to "));
    click(c->Label1[9]);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: 3/2/25 to 3/3/25."));
}

void tst_frmCalendar::arrowsPickDayOneAndTypeNothing()
{
    frmCalendar *c = openFromWriter();
    QWidget *next = c->Label4[2];
    // The resting colour is noted first: pressing must change it and releasing must bring it back.
    const QColor highlight = next->palette().color(QPalette::WindowText);
    QTest::mousePress(next, Qt::LeftButton);
    QVERIFY(next->palette().color(QPalette::WindowText) != highlight);
    QTest::mouseRelease(next, Qt::LeftButton);
    QCOMPARE(next->palette().color(QPalette::WindowText), highlight);
    // April 2025 starts on a Tuesday, so there are 2 blanks and day 1 is cell 3. Opened by the
    // writer, the arrows pick the first of the new month, not the 12th again.
    QCOMPARE(c->mCalendarDate, QDate(2025, 4, 1));
    QCOMPARE(c->mLeadingBlanks, 2);
    QCOMPARE(c->mPickedCell, 3);
    QCOMPARE(c->Label1[3]->frameShape(), QFrame::Box);
    QCOMPARE(c->Label6->text(), QStringLiteral("4/1/2025"));
    click(c->Label4[4]);
    QCOMPARE(c->mCalendarDate, QDate(2026, 4, 1));
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
}

void tst_frmCalendar::arrowsKeepTheDayWithinTheMonth()
{
    // In this mode the arrows keep the day of the month instead of picking the first, so a long
    // month's last day has to be cut to fit a shorter one.
    gCalendarFromMainWindow = true;
    m_clock->set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    auto *c = Forms::get<frmCalendar>();
    c->showOwnedBy(nullptr);
    click(c->Label4[2]);
    // The 31st is cut to the leap year's 29th, and a year on to the 28th, because February 2025
    // has no 29th.
    QCOMPARE(c->mCalendarDate, QDate(2024, 2, 29));
    click(c->Label4[4]);
    QCOMPARE(c->mCalendarDate, QDate(2025, 2, 28));
    // The runtime's last year ends the way forward.
    c->mCalendarDate = QDate(9999, 12, 15);
    // A month or a year forward from December 9999 would leave the range of dates, so both arrows
    // must do nothing.
    click(c->Label4[2]);
    click(c->Label4[4]);
    QCOMPARE(c->mCalendarDate, QDate(9999, 12, 15));
}

void tst_frmCalendar::writerHiddenOrMissingTypesNothing()
{
    auto *c = Forms::get<frmCalendar>();
    // No writer is loaded yet. The click still picks the day and shows it in the label; only the
    // typing falls away.
    c->show();
    click(c->Label1[27]);
    QCOMPARE(c->mPickedCell, 27);
    QCOMPARE(c->Label6->text(), QStringLiteral("3/21/2025"));
    openWriter();
    // A writer that is loaded but hidden must not be typed into either, or text would change where
    // the user cannot see it.
    writer->hide();
    click(c->Label1[28]);
    QCOMPARE(c->Label6->text(), QStringLiteral("3/22/2025"));
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
}

void tst_frmCalendar::fromTheMainWindowDaysAreIgnored()
{
    openWriter();
    gCalendarFromMainWindow = true;
    auto *c = Forms::get<frmCalendar>();
    // Without an owner the calendar is a window of its own; the flag has to be set before this
    // call, as it decides what is picked on opening.
    c->showOwnedBy(nullptr);
    QCOMPARE(c->parentWidget(), nullptr);
    // No day is picked on opening in this mode, and neither a day nor the today label changes
    // that, even with the writer on show.
    QCOMPARE(c->Label6->text(), QString());
    click(c->Label1[27]);
    click(c->lblToday);
    QCOMPARE(c->Label6->text(), QString());
    for (int i = 1; i <= frmCalendar::CellCount; ++i)
        QCOMPARE(c->Label1[i]->frameShape(), QFrame::NoFrame);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
    // The writer's command makes the same window type dates again.
    writer->ShowCalendar();
    // The command clears the flag and gives the same window the writer as owner; c still points to
    // it and needs no new lookup.
    QVERIFY(!gCalendarFromMainWindow);
    QCOMPARE(c->parentWidget(), writer);
    click(c->Label1[27]);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: 3/21/25."));
    // Shown from the estimate window again, it keeps no picked day on show.
    gCalendarFromMainWindow = true;
    c->showOwnedBy(nullptr);
    QCOMPARE(c->Label6->text(), QString());
    unload(c);
    // Unloading resets the flag, so the next calendar does not start in this mode unless it is set
    // again.
    QVERIFY(!gCalendarFromMainWindow);
}

void tst_frmCalendar::estimateWindowOpensItWithoutOwner()
{
    // Just these two of the default files are unpacked, into the empty folder that init made,
    // before the estimate window is loaded.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("rtfTemp.rtf"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    // Answers message boxes from here on, so one raised by the estimate window does not hold up
    // the test.
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    openWriter();
    writer->hide();
    // The command is found by its object name and triggered directly, which runs the same handler
    // as a menu click.
    desk->findChild<QAction *>(QStringLiteral("xxCalendar"))->trigger();
    auto *c = qobject_cast<frmCalendar *>(Forms::find(QStringLiteral("frmCalendar")));
    QVERIFY(c && c->isVisible());
    QCOMPARE(c->parentWidget(), nullptr);
    QVERIFY(gCalendarFromMainWindow);
    QCOMPARE(c->Label6->text(), QString());
    // The writer was hidden when the calendar opened. Showing it now proves that the mode, and not
    // the writer's absence, keeps the date from being typed.
    writer->show();
    click(c->Label1[27]);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: ."));
    unload(c);
    QVERIFY(!gCalendarFromMainWindow);
}

void tst_frmCalendar::changeFormatOpensTheDialogBeside()
{
    frmCalendar *c = openFromWriter();
    click(c->lblFormat);
    auto *d = qobject_cast<frmDateTime *>(Forms::find(QStringLiteral("frmDateTime")));
    QVERIFY(d && d->isVisible());
    // The dialog must not block the calendar, since days are clicked while both are open.
    QVERIFY(!d->isModal());
    QCOMPARE(d->parentWidget(), nullptr);
    d->List1->setListIndex(4);
    QTest::mouseClick(d->cmdOkay, Qt::LeftButton);
    // Runs the deletion that closing the dialog posted; otherwise it could still count as loaded
    // in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDateTime")));
    QCOMPARE(gDateFormatIndex, 4);
    // The dialog's OK typed its own entry; the next day takes the new format.
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: March 12th, 2025 ."));
    // The dialog typed today's date with a space after it and left the caret there, so the 21st
    // follows on without a gap of its own.
    click(c->Label1[27]);
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("Due: March 12th, 2025 March 21st, 2025."));
}

void tst_frmCalendar::positionIsKept()
{
    auto *c = Forms::get<frmCalendar>();
    c->show();
    // A position is held in whole pixels, so 200 twips do not come back as 200: at 15 twips to the
    // pixel they make 13 pixels, which is 195.
    QCOMPARE(Left(c), pixelsToTwips(twipsToPixels(200)));
    QCOMPARE(Top(c), pixelsToTwips(twipsToPixels(200)));
    // Both values are whole multiples of 15, 200 and 100 pixels, so they return unchanged and the
    // file can be compared byte for byte.
    c->move(twipsToPixels(3000), twipsToPixels(1500));
    unload(c);
    QCOMPARE(fileBytes(ini()), QByteArray("[frmRichText]\r\nfrmCalendarTop=1500\r\nfrmCalendarLeft=3000\r\n"));
    c = Forms::get<frmCalendar>();
    QCOMPARE(Left(c), 3000);
    QCOMPARE(Top(c), 1500);
    // A damaged value falls back to the first place.
    unload(c);
    // Written after the unload, because unloading saves the position and would overwrite the
    // damaged values. The two keys are judged separately: the left edge is kept although the top
    // is not a number.
    putFile(ini(), "[frmRichText]\r\nfrmCalendarTop=high\r\nfrmCalendarLeft=4500\r\n");
    c = Forms::get<frmCalendar>();
    QCOMPARE(Left(c), 4500);
    QCOMPARE(Top(c), pixelsToTwips(twipsToPixels(200)));
}

// Never placed by the user, the calendar opens over the middle of the writer
// that opened it, wherever the writer stands; once placed, it keeps its place.
void tst_frmCalendar::firstOpenStandsOnTheWriter()
{
    openWriter();
    writer->move(400, 260);
    writer->ShowCalendar();
    auto *c = qobject_cast<frmCalendar *>(Forms::find(QStringLiteral("frmCalendar")));
    QVERIFY(c && c->isVisible());
    // Both rectangles leave out the window frame, so the centres compare like with like; a few
    // pixels are allowed for rounding and placement.
    const QPoint off = c->geometry().center() - writer->geometry().center();
    QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    // The move and the unload store a place, which from then on outranks the middle of the writer.
    c->move(twipsToPixels(3000), twipsToPixels(1500));
    unload(c);
    writer->ShowCalendar();
    c = qobject_cast<frmCalendar *>(Forms::find(QStringLiteral("frmCalendar")));
    QCOMPARE(c->pos(), QPoint(twipsToPixels(3000), twipsToPixels(1500)));
}

void tst_frmCalendar::unloadCopiesTheSettingsToTheFlashDrive()
{
    const QString root = m_dir.filePath(QStringLiteral("usb"));
    // The backup folder is made beforehand, so the fake drive looks like one already in use for
    // backups.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/FileBackups")));
    // Describes a mounted, removable stick with 1 GiB free. The fake list holds it alone, so no
    // real drive of the machine can be found or written to.
    Volume v;
    v.root = root;
    v.fileSystemType = QStringLiteral("vfat");
    v.ready = true;
    v.removable = true;
    v.freeBytes = 1LL << 30;
    Volumes::FakeVolumes fake({v});
    // The handler for drive information is exchanged for one that does nothing, and the old one is
    // kept so that it can be put back afterwards.
    auto previous = basAutoBackUp::setDriveInfoWindow([](bool, const QString &) {});
    ScriptedMessageBoxes boxes;
    // Switched on just around the unload. It goes off again while the fake drive still exists, so
    // the unloading in cleanup starts no further copy.
    gAutoFlashDataUpdates = true;
    unload(Forms::get<frmCalendar>());
    gAutoFlashDataUpdates = false;
    basAutoBackUp::setDriveInfoWindow(previous);
    // Equal files show that the copy was taken after the position had been saved; the 195 is the
    // default place of 200 twips rounded to pixels.
    QCOMPARE(fileBytes(root + QStringLiteral("/FileBackups/Appsettings.ini")), fileBytes(ini()));
    QVERIFY(fileBytes(ini()).contains("frmCalendarTop=195"));
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_frmCalendar)
#include "tst_frmCalendar.moc"
