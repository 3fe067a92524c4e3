// The estimate's boxes whose text is kept in 8-bit files (QuickGrid.dat,
// the job file, JCGrid.ini, Appsettings.ini) refuse a letter the file has
// no byte for, typed or pasted, and a save writes no "?". A quick list in
// UTF-8 or UTF-16 takes every letter, an emoji too.
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/EncodedText.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QtTest>

// QtTest calls init before and cleanup after every test function and every data row, so each row
// works on its own folder, freshly unpacked files and a new window.
class tst_TEGDESK_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quickBidRefusesTheLetter();
    void quickListTakesItsFilesLetters_data();
    void quickListTakesItsFilesLetters();
    void numberBoxRefusesTheLetter_data();
    void numberBoxRefusesTheLetter();
    void perSquareBoxesWriteNoQuestionMark();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_TEGDESK_letters::init()
{
    // The folder is emptied and gMyPath set before the unpacking, because the tests then read both
    // files under that path. Appsettings.ini is not unpacked, so a test finds one only after the
    // program has written it.
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("QuickGrid.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gAutoFlashDataUpdates = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void tst_TEGDESK_letters::cleanup()
{
    // Qt destroys an object released with deleteLater only when its DeferredDelete event is
    // handled. Sending those events here makes the window really go, so the next Forms::get builds
    // a new one. quickListTakesItsFilesLetters also calls this halfway, so it must bear running
    // twice.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_TEGDESK_letters::quickBidRefusesTheLetter()
{
    const QString path = gMyPath + QStringLiteral("/QuickGrid.dat");
    const QByteArray shipped = fileBytes(path);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    // Counted from here, with the window already up, so a conversion made while it was loading
    // cannot upset the comparison at the end.
    const qint64 lost = codepage::substitutions();
    desk->PicQuickBid->setVisible(true);
    FlexGrid *g = desk->GridQuick;
    TextBox *editor = desk->txtQuickBid;
    clickCell(g, 8, 1);
    QCoreApplication::processEvents();
    QVERIFY(editor->hasFocus());
    // An older tip is hidden first, or the wait below could be met by a text that was there before
    // the typing.
    QToolTip::hideText();
    typeLetters(editor, QStringLiteral("\u017Bupek boot"));
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u017B")));
    // The refused paste starts with a space the file could hold. The text stays "upek boot" with
    // nothing added, so a paste is refused whole and not filtered letter by letter.
    QVERIFY(pasteIsRefused(editor, QStringLiteral(" \u0142"), QStringLiteral("\u0142")));
    QCOMPARE(editor->Text(), QStringLiteral("upek boot"));
    // Enter takes the name and moves the same editor on to the next column: the price is keyed
    // into it and ends up behind a tab in the saved row.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("12.35"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("Quick Grid updated "));
    const QByteArray saved = fileBytes(path);
    QVERIFY2(saved.contains("upek boot\t12.35"), saved.constData());
    // The shipped list may hold question marks of its own, so the counts are compared instead of
    // asking for none.
    QCOMPARE(saved.count('?'), shipped.count('?'));
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_TEGDESK_letters::quickListTakesItsFilesLetters_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8);
    QTest::newRow("UTF-16") << int(QStringConverter::Utf16LE);
}

// Letters of five scripts and an emoji pasted into a row of the list, saved,
// and shown again by a fresh run.
void tst_TEGDESK_letters::quickListTakesItsFilesLetters()
{
    QFETCH(int, encoding);
    // The emoji, U+1F3E0, lies above U+FFFF and takes two units in a QString, D83C and DFE0. Code
    // that handled single units could split it.
    const QString pasted = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F \u03A3\u03C4\u03AD\u03B3\u03B7 "
                                          "\u5C4B\u6839 \u0633\u0642\u0641 \u05D2\u05D2 \U0001F3E0");
    const QString path = gMyPath + QStringLiteral("/QuickGrid.dat");
    // The shipped list is decoded and written back in the row's encoding before the window exists,
    // so its first load already meets that encoding.
    putFile(path, encodedIn(encoding, codepage::toUnicode(fileBytes(path)), true));
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->PicQuickBid->setVisible(true);
    clickCell(desk->GridQuick, 8, 1);
    QCoreApplication::processEvents();
    TextBox *editor = desk->txtQuickBid;
    QVERIFY(editor->hasFocus());
    editor->selectAll();
    QToolTip::hideText();
    pasteInto(editor, pasted);
    QCOMPARE(editor->Text(), pasted);
    QVERIFY(!QToolTip::isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("12.35"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("Quick Grid updated "));
    // The tab is encoded together with the letters: in UTF-16 it is the two bytes 09 00, so a
    // separator written as one byte would not match.
    QVERIFY(fileBytes(path).contains(encodedIn(encoding, pasted + QStringLiteral("\t12.35"), false)));
    // No answers were scripted because no box is expected. value(0) gives an empty entry when the
    // list is empty, so the message can be built either way.
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));

    // A fresh run reads the file again.
    cleanup();
    // cleanup destroyed the first window, so the old pointer must not be used again.
    desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QCOMPARE(desk->GridQuick->TextMatrix(8, 1), pasted);
}

void tst_TEGDESK_letters::numberBoxRefusesTheLetter_data()
{
    QTest::addColumn<QString>("opener"); // controls clicked in turn; a grid's cell as "grid:row,col"
    QTest::addColumn<QString>("box");
    QTest::newRow("hips") << "OptHip" << "TextboxAdd";
    QTest::newRow("field length") << "OptField" << "Txtimes1";
    QTest::newRow("field width") << "OptField" << "Txtimes2";
    QTest::newRow("job-cost units") << "Grid:10,2" << "txtColTwo";
    // Steps are split at the space: first the button is clicked, then "DocGrid:1,1" is cut at the
    // colon and the comma into the grid's name, row 1 and column 1.
    QTest::newRow("document amount") << "cmdToolBar(7) DocGrid:1,1" << "txtDocGrid";
    QTest::newRow("ridge per square") << "txtRidgePerSq" << "txtRidgePerSq";
    QTest::newRow("starter per square") << "txtStarterPerSq" << "txtStarterPerSq";
}

// A number box keeps its typed text in the job file: its key filter
// refuses a digit or letter of another script, and a paste holding one is
// refused with the tip.
void tst_TEGDESK_letters::numberBoxRefusesTheLetter()
{
    QFETCH(QString, opener);
    QFETCH(QString, box);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    for (const QString &step : opener.split(u' ')) {
        if (step.contains(u':')) {
            const QString cell = step.section(u':', 1);
            clickCell(desk->findChild<FlexGrid *>(step.section(u':', 0, 0)), cell.section(u',', 0, 0).toInt(),
                      cell.section(u',', 1).toInt());
        } else {
            QTest::mouseClick(desk->findChild<QWidget *>(step), Qt::LeftButton, {}, QPoint(5, 5));
        }
    }
    auto *t = desk->findChild<TextBox *>(box);
    QVERIFY(t && t->isVisible());
    t->setFocus();
    QCoreApplication::processEvents();
    t->selectAll();
    // U+0663 is the Arabic-Indic digit three, which Unicode counts as a digit. A filter asking
    // QChar::isDigit would let it in, so only the ASCII 4 may remain.
    typeLetters(t, QStringLiteral("\u03A9\u0663" "4"));
    QCOMPARE(t->Text(), QStringLiteral("4"));
    QVERIFY(pasteIsRefused(t, QStringLiteral("5\u03A9"), QStringLiteral("\u03A9"), true));
}

// The bundles of ridge and starter per square are kept with the roof type
// and in the settings: a letter pasted past their key filter reaches
// neither file as "?".
void tst_TEGDESK_letters::perSquareBoxesWriteNoQuestionMark()
{
    const QString types = gMyPath + QStringLiteral("/JCGrid.ini");
    const QString settings = gMyPath + QStringLiteral("/Appsettings.ini");
    const QByteArray shipped = fileBytes(types);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    const qint64 lost = codepage::substitutions();
    for (TextBox *box : {desk->txtRidgePerSq, desk->txtStarterPerSq}) {
        box->selectAll();
        // The menu paste does not pass through key presses, so the box may hold the letter and the
        // saving code has to cope with it.
        pasteByMenu(box, QStringLiteral("4\u03A9"));
    }
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(types).count('?'), shipped.count('?'));
    {
        // Closing may ask questions, and up to three are answered No. The block ends after the
        // deferred deletes, so the script outlives the window and the settings are read once it is
        // gone.
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        desk->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The section is looked for first, since a missing or empty file would also hold no question
    // mark.
    QVERIFY(fileBytes(settings).contains("[RidgePerSquare]"));
    QCOMPARE(fileBytes(settings).count('?'), 0);
    QCOMPARE(codepage::substitutions(), lost);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_letters)
#include "tst_TEGDESK_letters.moc"
