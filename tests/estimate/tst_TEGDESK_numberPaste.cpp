// Numbers pasted into the estimate's number boxes, on a real X server with
// another program owning the clipboard: a paste passes the rule typing
// passes, so the figure shown is the one priced and printed.
#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CodePageGuard.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/ClipboardPeer.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"
#include "support/WindowManagerSync.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QToolTip>
#include "ui/NumberLimit.h"

#include <QtTest>

namespace {

void type(TextBox *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// One paste by the user's hand, where the caret is.
void pasteAtCaret(TextBox *box, const QString &path)
{
    if (path == "Ctrl+V")
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else if (path == "Shift+Insert")
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else
        pasteFromMenu(box);
}

// One paste by the user's hand, with the box's text all selected first.
void paste(TextBox *box, const QString &path)
{
    box->setFocus();
    box->selectAll();
    pasteAtCaret(box, path);
}

bool commaTipShown()
{
    return QToolTip::isVisible() && QToolTip::text() == CommaTip::text();
}

double amount(QString text)
{
    const bool negative = text.startsWith(u'(') || text.startsWith(u'-');
    const double value = Val(text.remove(u'$').remove(u',').remove(u'(').remove(u')').remove(u'-'));
    return negative ? -value : value;
}

// The characters typed one by one, as a keyboard sends them.
void typeEach(TextBox *box, const QString &text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

void empty(TextBox *box)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
}

// A drag from another program, let go over the box.
void dropOn(QWidget *box, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
}

// One paste by the user's hand, by any route, where the caret is.
void pasteBy(TextBox *box, const QString &route, const QString &copied)
{
    if (route == "middle click")
        QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
    else if (route == "drop")
        dropOn(box, copied);
    else
        pasteAtCaret(box, route);
}

// The tip that names a character of text as the one refused.
bool refusalTold(const QString &text)
{
    if (!QToolTip::isVisible())
        return false;
    if (QToolTip::text() == CommaTip::text())
        return text.contains(u',');
    for (QChar c : text)
        if (QToolTip::text() == TextBox::refusedTip(c) || QToolTip::text() == CodePageGuard::tip(QString(c)))
            return true;
    return false;
}

} // namespace

class tst_TEGDESK_numberPaste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        QVERIFY(m_peer.end());
        serverClock().reset();
    }
    void init();
    void cleanup();
    void pastedNumberIsTheOnePriced_data();
    void pastedNumberIsTheOnePriced();
    void pastedPriceIsPrinted();
    void pasteKeepsTheTextAround_data();
    void pasteKeepsTheTextAround();
    void refusedPasteLeavesNoTrace_data();
    void refusedPasteLeavesNoTrace();
    void pasteGivesWhatTypingGives_data();
    void pasteGivesWhatTypingGives();
    void pastedBidReopensAsShown_data();
    void pastedBidReopensAsShown();
    void pasteOfNothingKeepsTheFigure_data();
    void pasteOfNothingKeepsTheFigure();
    void tooLongNumberIsToldSo_data();
    void tooLongNumberIsToldSo();
    // Last: the window manager it starts stays for the run's end.
    void menuTipOutlivesTheMenu();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // The other program, which copies each row's text.
    Peer m_peer;
    TEGDESK *desk();
    // The box the user pastes into, made ready as the user would.
    TextBox *boxOf(TEGDESK *w, const QString &which);
};

void tst_TEGDESK_numberPaste::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_TEGDESK_numberPaste::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "QuickGrid.dat", "rtfTemp.rtf"}));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    startFreshRun();
    gRoundUpMaterials = gRoundUpBidPrice = gRoundUpSquares = false;
    QToolTip::hideText();
}

void tst_TEGDESK_numberPaste::cleanup()
{
    if (auto *w = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        w->mIsDirty = false;
    unloadAllAnsweringNo();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_numberPaste::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

// A roof of 50 by 43.9 feet: 21.95 squares to price.
TextBox *tst_TEGDESK_numberPaste::boxOf(TEGDESK *w, const QString &which)
{
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    if (which == "measurement")
        return w->Txtimes1;
    type(w->Txtimes1, QStringLiteral("50"));
    type(w->Txtimes2, QStringLiteral("43.9"));
    if (which == "per square")
        return w->txtRidgePerSq;
    if (which == "job-cost cell") {
        clickCell(w->Grid, 10, 2);
        return w->txtColTwo;
    }
    if (!clickMenu(w, "xxmnuView", "xxmnuQuickBid"))
        return nullptr;
    clickCell(w->GridQuick, 1, 3);
    type(w->txtQuickBid, QStringLiteral("4"));
    clickCell(w->GridQuick, 1, 2);
    return w->txtQuickBid;
}

void tst_TEGDESK_numberPaste::pastedNumberIsTheOnePriced_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("copied");
    for (const char *box : {"measurement", "per square", "job-cost cell", "quick bid"})
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste"})
            for (const char *copied : {"12,5", "12.5"})
                QTest::addRow("%s, %s, %s", box, path, copied) << QString::fromLatin1(box)
                                                               << QString::fromLatin1(path)
                                                               << QString::fromLatin1(copied);
}

// "12,5" is refused whole with the tip typing shows, the box keeps its
// number and the price stays; "12.5" lands, and is the figure priced.
void tst_TEGDESK_numberPaste::pastedNumberIsTheOnePriced()
{
    QFETCH(QString, box);
    QFETCH(QString, path);
    QFETCH(QString, copied);
    QVERIFY(m_peer.own(copied));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, box);
    QVERIFY(b && b->isVisible());
    const QString before = b->Text();
    const double squares = Val(w->Grid->TextMatrix(9, 2));
    ScriptedMessageBoxes boxes;
    QToolTip::hideText();
    paste(b, path);
    if (box == "measurement" && path == "Ctrl+V") {
        // There Ctrl+V is the Valley key: it pastes nothing.
        QVERIFY(w->OptValley->Value());
        QCOMPARE(b->text(), before);
        return;
    }
    const bool refused = copied.contains(u',');
    QCOMPARE(b->text(), refused ? before : copied);
    QCOMPARE(b->Text(), b->text());
    QCOMPARE(QToolTip::isVisible() && QToolTip::text() == CommaTip::text(), refused);
    QVERIFY(boxes.asked().isEmpty());
    QTest::keyClick(b, Qt::Key_Return);
    const double priced = refused ? Val(before) : 12.5;
    if (box == "measurement") {
        QCOMPARE(Val(w->Txtimes1->Text()), priced);
    } else if (box == "per square") {
        QCOMPARE(Val(w->txtRidgePerSq->Text()), priced);
    } else if (box == "job-cost cell") {
        QCOMPARE(Val(w->Grid->TextMatrix(10, 2)), priced);
        QCOMPARE(amount(w->Grid->TextMatrix(11, 2)), std::round(squares * priced * 100) / 100);
    } else {
        QCOMPARE(Val(w->GridQuick->TextMatrix(1, 2)), priced);
        QCOMPARE(amount(w->GridQuick->TextMatrix(1, 4)), 4 * priced);
    }
}

// The price per square pasted by the menu is the one on paper; a refused
// one leaves none there.
void tst_TEGDESK_numberPaste::pastedPriceIsPrinted()
{
    for (const QString &copied : {QStringLiteral("12,5"), QStringLiteral("12.5"), QStringLiteral("$12.50"),
                                 QStringLiteral("1e3")}) {
        const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
        QVERIFY(m_peer.own(copied));
        TEGDESK *w = desk();
        TextBox *b = boxOf(w, QStringLiteral("job-cost cell"));
        QVERIFY(b);
        paste(b, QStringLiteral("menu Paste"));
        QTest::keyClick(b, Qt::Key_Return);
        const QString bid = w->Grid->TextMatrix(11, 2);
        QFile::remove(pdf);
        Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
        {
            ScriptedMessageBoxes boxes;
            QVERIFY(clickMenu(w, "xxmnuFile", "xxmnurint"));
        }
        const PdfReadBack back = pdfText(pdf);
        QVERIFY2(back.ran && back.errors.isEmpty(), qPrintable(back.errors));
        // Each line ends with its job-cost row: its label, then its figure.
        const auto printed = [&](const QString &label) {
            const QRegularExpression row(QRegularExpression::escape(label) + QStringLiteral(" *(\\S*)\n"));
            return row.match(back.text).captured(1);
        };
        if (copied == "12.5") {
            QCOMPARE(printed(QStringLiteral("Bid price per square")), QStringLiteral("12.50"));
            QCOMPARE(bid, Format(std::round(Val(w->Grid->TextMatrix(9, 2)) * 12.5 * 100) / 100, QStringLiteral("Currency")));
            QCOMPARE(printed(QStringLiteral("Bid Price")), bid);
        } else {
            QCOMPARE(printed(QStringLiteral("Bid price per square")), QString());
            QCOMPARE(printed(QStringLiteral("Bid Price")), QString());
        }
        cleanup();
        init();
    }
}

void tst_TEGDESK_numberPaste::pasteKeepsTheTextAround_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("tooLarge"); // said in a box
    struct Row {
        const char *box, *existing, *caret, *copied, *expected;
        bool tooLarge = false;
    };
    // Over 20 a price per square takes no more digits: "3" then "1" is 31,
    // and the "2" after it makes a number too large.
    const Row rows[] = {
        {"per square", "", "end", "12,5", ""},
        {"per square", "", "end", "12.5", "12.5"},
        {"per square", "3", "end", "12,5", "3"},
        {"per square", "3", "end", "12.5", "3", true},
        {"per square", "0", "end", "12,5", "0"},
        {"per square", "0", "end", "12.5", "012.5"},
        {"per square", "0", "start", "12,5", "0"},
        {"per square", "0", "start", "12.5", "0"},
        {"job-cost cell", "3", "end", "12,5", "3"},
        {"job-cost cell", "3", "end", "12.5", "312.5"},
        {"job-cost cell", "3", "start", "12,5", "3"},
        {"job-cost cell", "3", "start", "12.5", "12.53"},
    };
    for (const Row &r : rows)
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste"})
            QTest::addRow("%s, \"%s\" caret at %s, %s, %s", r.box, r.existing, r.caret, path, r.copied)
                << QString::fromLatin1(r.box) << QString::fromLatin1(r.existing) << QString::fromLatin1(r.caret)
                << QString::fromLatin1(path) << QString::fromLatin1(r.copied) << QString::fromLatin1(r.expected)
                << r.tooLarge;
}

// Typed text, then a paste at the caret: a refused paste leaves the typed
// text as it was and tells of a comma; a taken one goes in at the caret.
void tst_TEGDESK_numberPaste::pasteKeepsTheTextAround()
{
    QFETCH(QString, box);
    QFETCH(QString, existing);
    QFETCH(QString, caret);
    QFETCH(QString, path);
    QFETCH(QString, copied);
    QFETCH(QString, expected);
    QFETCH(bool, tooLarge);
    QVERIFY(m_peer.own(copied));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, box);
    QVERIFY(b && b->isVisible());
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, existing);
    QTest::keyClick(b, caret == "end" ? Qt::Key_End : Qt::Key_Home);
    QCOMPARE(b->text(), existing);
    ScriptedMessageBoxes boxes;
    QToolTip::hideText();
    pasteAtCaret(b, path);
    QCOMPARE(b->text(), expected);
    QCOMPARE(b->Text(), expected);
    QCOMPARE(commaTipShown(), copied.contains(u','));
    QCOMPARE(boxes.asked().size(), tooLarge ? 1 : 0);
    if (tooLarge)
        QCOMPARE(boxes.asked()[0].title, NumberLimit::title());
    QTest::keyClick(b, Qt::Key_Return);
    if (box == "per square")
        QCOMPARE(Val(w->txtRidgePerSq->Text()), Val(expected));
    else
        QCOMPARE(Val(w->Grid->TextMatrix(10, 2)), Val(expected));
}

void tst_TEGDESK_numberPaste::refusedPasteLeavesNoTrace_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("clicked");
    QTest::addRow("3 entered") << true << false;
    QTest::addRow("3 typed, the box clicked") << false << true;
}

// A refused Ctrl+V, a comma typed, the text deleted, then the menu's Paste:
// each refused paste leaves the box as it was, and nothing of it is priced.
void tst_TEGDESK_numberPaste::refusedPasteLeavesNoTrace()
{
    QFETCH(bool, committed);
    QFETCH(bool, clicked);
    QVERIFY(m_peer.own(QStringLiteral("12,5")));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, QStringLiteral("per square"));
    QVERIFY(b && b->isVisible());
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, QStringLiteral("3"));
    if (committed)
        QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_End);
    ScriptedMessageBoxes boxes;
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b->text(), QStringLiteral("3"));
    QCOMPARE(b->Text(), QStringLiteral("3"));
    if (clicked)
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_Comma);
    QVERIFY(commaTipShown());
    QTest::keyClick(b, Qt::Key_End);
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClick(b, Qt::Key_Backspace);
    QCOMPARE(b->text(), QString());
    QToolTip::hideText();
    pasteFromMenu(b);
    QCOMPARE(b->text(), QString());
    QCOMPARE(b->Text(), QString());
    QVERIFY(commaTipShown());
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(Val(w->txtRidgePerSq->Text()), 0.0);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_TEGDESK_numberPaste::pasteGivesWhatTypingGives_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("copied");
    const char *const copies[] = {"$12.50", "1e3", "12.5.3", "12,5", " 12 ", "-5", "\uFF11\uFF12", "12.5"};
    for (const char *box : {"measurement", "per square", "job-cost cell", "quick bid"})
        for (const char *route : {"Ctrl+V", "Shift+Insert", "menu Paste", "middle click", "drop"}) {
            // In the measurement boxes Ctrl+V is the Valley key.
            if (QByteArray(box) == "measurement" && QByteArray(route) == "Ctrl+V")
                continue;
            for (const char *copied : copies)
                QTest::addRow("%s, %s, %s", box, route, copied)
                    << QString::fromLatin1(box) << QString::fromLatin1(route) << QString::fromUtf8(copied);
        }
}

// Into an emptied box, a paste by any route gives what typing the same
// characters one by one gives, or nothing, with a tip naming a refused
// character; what shows is what is priced.
void tst_TEGDESK_numberPaste::pasteGivesWhatTypingGives()
{
    QFETCH(QString, box);
    QFETCH(QString, route);
    QFETCH(QString, copied);
    QVERIFY(m_peer.own(copied));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, box);
    QVERIFY(b && b->isVisible());
    const double squares = Val(w->Grid->TextMatrix(9, 2));
    ScriptedMessageBoxes boxes;
    empty(b);
    typeEach(b, copied);
    const QString typed = b->text();
    empty(b);
    QCOMPARE(b->text(), QString());
    QToolTip::hideText();
    pasteBy(b, route, copied);
    const bool taken = typed == copied;
    QCOMPARE(b->text(), taken ? copied : QString());
    QCOMPARE(b->Text(), b->text());
    // The tip stays once what the paste left queued (a tip told once the
    // edit is undone, the menu's closing) has run.
    QCoreApplication::processEvents();
    if (!taken)
        QVERIFY(QTest::qWaitFor([&] { return refusalTold(copied); }, 60000));
    QVERIFY2(refusalTold(copied) == !taken, qPrintable(QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("no tip")));
    QVERIFY(boxes.asked().isEmpty());
    const QString shown = b->text();
    // A measurement is priced once its pair is complete: the box holds it.
    if (box == "measurement")
        return;
    QTest::keyClick(b, Qt::Key_Return);
    if (box == "per square") {
        QCOMPARE(w->txtRidgePerSq->Text(), shown);
    } else if (box == "job-cost cell") {
        // A price per square shows its cents once entered, typed or pasted.
        QCOMPARE(w->Grid->TextMatrix(10, 2), MoneyText(shown));
        QCOMPARE(amount(w->Grid->TextMatrix(11, 2)), std::round(squares * Val(shown) * 100) / 100);
    } else {
        QCOMPARE(w->GridQuick->TextMatrix(1, 2), shown);
        QCOMPARE(amount(w->GridQuick->TextMatrix(1, 4)), 4 * Val(shown));
    }
}

void tst_TEGDESK_numberPaste::pastedBidReopensAsShown_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dollar") << "$12.50" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("number") << "12.5" << "12.50";
}

// The bid price per square pasted by the menu is what the saved job holds
// and what it shows again when reopened.
void tst_TEGDESK_numberPaste::pastedBidReopensAsShown()
{
    QFETCH(QString, copied);
    QFETCH(QString, shown);
    QVERIFY(m_peer.own(copied));
    gSaveByMode = 1;
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtFname, QStringLiteral("Ada"));
    QTest::keyClicks(w->txtLname, QStringLiteral("Okafor"));
    QTest::keyClicks(w->txtAddress, QStringLiteral("9 Elm St"));
    TextBox *b = boxOf(w, QStringLiteral("job-cost cell"));
    QVERIFY(b);
    empty(b);
    pasteBy(b, QStringLiteral("menu Paste"), copied);
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(w->Grid->TextMatrix(10, 2), shown);
    const QString bid = w->Grid->TextMatrix(11, 2);
    w->mnuSave();
    const QString path = m_dir.filePath(QStringLiteral("Okafor 9 Elm St.bid"));
    QVERIFY(QFile::exists(path));
    QVERIFY(boxes.asked().isEmpty());
    w->mIsDirty = false;
    unloadAllAnsweringNo();
    w = desk();
    QVERIFY(w->FileOpen(path));
    QCOMPARE(w->Grid->TextMatrix(10, 2), shown);
    QCOMPARE(w->Grid->TextMatrix(11, 2), bid);
}

void tst_TEGDESK_numberPaste::pasteOfNothingKeepsTheFigure_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("clipboard");
    for (const char *box : {"per square", "job-cost cell", "quick bid"})
        for (const char *route : {"Ctrl+V", "Shift+Insert", "menu Paste"})
            for (const char *clipboard : kNothingCopied)
                QTest::addRow("%s, %s, %s", box, route, clipboard)
                    << QString::fromLatin1(box) << QString::fromLatin1(route) << QString::fromLatin1(clipboard);
}

// A figure selected whole, then a paste of nothing over it: the clipboard
// holds an empty text, or the program that copied has ended. The figure
// stays, and stays the one priced.
void tst_TEGDESK_numberPaste::pasteOfNothingKeepsTheFigure()
{
    QFETCH(QString, box);
    QFETCH(QString, route);
    QFETCH(QString, clipboard);
    QVERIFY(holdNothing(clipboard));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, box);
    QVERIFY(b && b->isVisible());
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, QStringLiteral("12"));
    ScriptedMessageBoxes boxes;
    paste(b, route);
    QCOMPARE(b->text(), QStringLiteral("12"));
    QVERIFY(boxes.asked().isEmpty());
    QTest::keyClick(b, Qt::Key_Return);
    if (box == "per square")
        QCOMPARE(Val(w->txtRidgePerSq->Text()), 12.0);
    else if (box == "job-cost cell")
        QCOMPARE(Val(w->Grid->TextMatrix(10, 2)), 12.0);
    else
        QCOMPARE(Val(w->GridQuick->TextMatrix(1, 2)), 12.0);
}

void tst_TEGDESK_numberPaste::tooLongNumberIsToldSo_data()
{
    QTest::addColumn<QString>("copied");
    QTest::newRow("5 digits") << QStringLiteral("22222");
    QTest::newRow("309 digits") << QString(309, u'9');
}

// More digits than Bu Ridge Per Sq takes: said in the words every number
// box says it, and the box keeps what it held.
void tst_TEGDESK_numberPaste::tooLongNumberIsToldSo()
{
    QFETCH(QString, copied);
    Peer peer;
    QVERIFY(peer.own(copied));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, QStringLiteral("per square"));
    QVERIFY(b && b->isVisible());
    const QString before = b->text();
    ScriptedMessageBoxes boxes;
    QToolTip::hideText();
    paste(b, QStringLiteral("Ctrl+V"));
    QCoreApplication::processEvents();
    QCOMPARE(b->text(), before);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, NumberLimit::title());
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("This number is too large.\r\nA number above 20 takes no more "
                                                     "digits here."));
    QVERIFY(!QToolTip::isVisible() || QToolTip::text() != TextBox::tooLongTip());
}

// With a window manager the menu's closing gives the focus back to the
// box, which hides a tip: the comma tip is still there once it has.
void tst_TEGDESK_numberPaste::menuTipOutlivesTheMenu()
{
    WindowManagerSync::Openbox openbox;
    QVERIFY(openbox.start());
    QVERIFY(m_peer.own(QStringLiteral("12,5")));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, QStringLiteral("per square"));
    QVERIFY(b && b->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(w));
    QToolTip::hideText();
    paste(b, QStringLiteral("menu Paste"));
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    QVERIFY(QTest::qWaitFor([&] { return b->hasFocus() && w->isActiveWindow(); }));
    // What the menu's closing brings from the server has come.
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(commaTipShown());
    QCOMPARE(b->text(), QString::number(Val(b->Text())));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_numberPaste)
#include "tst_TEGDESK_numberPaste.moc"
