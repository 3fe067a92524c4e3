/*
 * Drives the wish-list window as a user would, with key presses and mouse clicks, and checks what
 * it mails, which boxes it shows and when it goes away. init() gives a test its folder, a fake
 * connection, a fixed clock and blank mail settings; the test then prepares a server or a log and
 * calls open(). The objects that answer message boxes must exist before the action that raises a
 * box. Closing can destroy the window, so tests that expect this watch it through a QPointer.
 * cleanup() takes the windows down before the fakes.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "mail/IdeasMailSettings.h"
#include "mail/frmMain.h"
#include "mail/frmWishList.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/CaptionRoom.h"
#include "support/KeyedBoxes.h"
#include "support/LoopbackServer.h"
#include "support/MemoryUse.h"
#include "support/OversizedFiles.h"
#include "support/SmtpTestServer.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QPlainTextEdit>
#include <QTcpServer>
#include <QWindow>
#include <QtTest>

// Qt Test runs init() and cleanup() around each data row, and a slot ending in _data fills the
// table for the slot named the same without that ending. Rename the two together, or the test
// loses its rows.
class tst_frmWishList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void subjectAndBody();
    void sendsToTheMakerAndCloses_data();
    void sendsToTheMakerAndCloses();
    void failedOrRefusedSendKeepsTheText_data();
    void failedOrRefusedSendKeepsTheText();
    void closingAsksAboutTypedText();
    void closingWhileSendingDropsTheMessage_data();
    void closingWhileSendingDropsTheMessage();
    void altF12AppendsTheMailLog();
    void mailLogIsKeptToWhatAltF12Adds_data();
    void mailLogIsKeptToWhatAltF12Adds();
    void altF12AddsTheNewestLinesOfALogTooLarge_data();
    void altF12AddsTheNewestLinesOfALogTooLarge();
    void everyCaptionHasRoom();

private:
    TempFolder m_dir;
    // Both fakes are held by pointer so that init() and cleanup(), not the life of the test
    // object, decide when they begin and end.
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmWishList *open();
};

void tst_frmWishList::init()
{
    // The paths below are read only after the reset, and a failure here makes Qt Test skip the
    // test itself.
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gFromEmail = QStringLiteral("me@a.example");
    // Online is the starting state; the "offline" row switches this same probe over before it
    // opens the window.
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2011, 5, 12), QTime(9, 0)));
    // Settings are shared by the whole process. Blanking them undoes what the previous test set,
    // and the "not configured" row and the failing Yes in closingAsksAboutTypedText() depend on
    // it.
    IdeasMailSettings::setCurrent({});
}

void tst_frmWishList::cleanup()
{
    // The windows go first, while the fake clock and connection still stand, so nothing a closing
    // window does can meet the real ones. The fakes then go before the next init() builds new
    // ones.
    Forms::unloadAll();
    m_clock.reset();
    m_online.reset();
}

// The window is obtained from Forms and taken down by Forms::unloadAll() or by its own closing, so
// callers never delete it. After a close that succeeds, the returned pointer must not be used
// again.
frmWishList *tst_frmWishList::open()
{
    auto *w = Forms::get<frmWishList>();
    w->show();
    return w;
}

void tst_frmWishList::subjectAndBody()
{
    QCOMPARE(frmWishList::Subject(), QStringLiteral("Vexmo Idea TW Version: 10.8.329"));
    frmWishList *w = open();
    QCOMPARE(w->txtEmail->Text(), QStringLiteral("me@a.example"));
    // The address starts as gFromEmail. Clearing it shows that an empty one is accepted by Body()
    // and leaves "Email Entered: " with nothing after it.
    w->txtEmail->setText(QString());
    w->txtToSend->setPlainText(QStringLiteral("More colours"));
    const QString body = w->Body();
    // Only the start and the end are compared, because the application path between them differs
    // from one machine to another.
    QVERIFY(body.startsWith(QStringLiteral("\r\nApplication title: Tegwell\r\n"
                                           "Application Exey name: Tegwell.exe\r\n"
                                           "Major Version: 10\r\nMinor version: 8\r\n"
                                           "App Revision: 329\r\nApplication Path: ")));
    QVERIFY(body.endsWith(QStringLiteral("\r\nEmail Entered: \r\nMore colours")));
}

void tst_frmWishList::sendsToTheMakerAndCloses_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Send") << false;
    QTest::newRow("closing, Yes to sending") << true;
}

// The same mail must go out by either route: the Send button asks nothing, while closing with
// typed text asks once and sends on Yes. The window may vanish only after the mail has been
// delivered.
void tst_frmWishList::sendsToTheMakerAndCloses()
{
    QFETCH(bool, byClosing);
    SmtpTestServer server;
    QVERIFY(server.start(SmtpTestServer::Mode::StartTls, QStringLiteral("ideas@maker.example:pw")));
    IdeasMailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.sender = QStringLiteral("ideas@maker.example");
    s.password = QStringLiteral("pw");
    s.mailbox = QStringLiteral("box@maker.example");
    // The test server uses its own certificate, so the client is handed that certificate as an
    // authority for the StartTls session.
    s.caCertificates = {SmtpTestServer::certificatePem()};
    IdeasMailSettings::setCurrent(s);
    frmWishList *w = open();
    QPointer<frmWishList> alive(w);
    QTest::keyClicks(w->txtToSend, QStringLiteral("Hi"));
    // This flag is what the typed keys must set, since text that arrives without typing does not
    // raise the question on closing.
    QVERIFY(w->mTextTyped);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    if (byClosing)
        w->close();
    else
        QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), byClosing ? 1 : 0);
    // The wait runs the event loop until the window is destroyed. From here on w dangles, so the
    // checks below look only at the server.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 120000); // the mail goes out first
    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails.at(0)["subject"].toString(), frmWishList::Subject());
    QCOMPARE(mails.at(0)["login"].toString(), QStringLiteral("ideas@maker.example"));
    // The body closes with the entered address, here gFromEmail from init(), then the typed text
    // and a line end.
    QVERIFY(SmtpTestServer::decoded(mails.at(0), "body").endsWith("me@a.example\r\nHi\r\n"));
}

// The rows also pin down the order of the checks. "offline" and "one character" run with blank
// settings and still expect their own message, so both conditions must be tested before the
// missing configuration. One character counts as no text. The text for the dead server stops
// before the port number, which changes from run to run.
void tst_frmWishList::failedOrRefusedSendKeepsTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("says");
    QTest::newRow("not configured") << "An idea" << true << "ideas mail is not configured";
    QTest::newRow("mail server down") << "An idea" << true << "(mail server 127.0.0.1, port ";
    QTest::newRow("offline") << "An idea" << false << "No enternet connection available";
    QTest::newRow("one character") << "A" << true << "You have not entered any text to send";
}

void tst_frmWishList::failedOrRefusedSendKeepsTheText()
{
    QFETCH(QString, typed);
    QFETCH(bool, online);
    QFETCH(QString, says);
    m_online->setOnline(online);
    if (QByteArray(QTest::currentDataTag()) == "mail server down") {
        // Listening lets the system pick a free port; the listener is destroyed at the end of this
        // block, so by the time Send connects nothing answers there and the connection fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        IdeasMailSettings cfg;
        cfg.host = QStringLiteral("127.0.0.1");
        cfg.port = closed.serverPort();
        cfg.sender = cfg.mailbox = QStringLiteral("box@maker.example");
        cfg.password = QStringLiteral("pw");
        IdeasMailSettings::setCurrent(cfg);
    }
    frmWishList *w = open();
    QTest::keyClicks(w->txtToSend, typed);
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked().at(0).prompt.contains(says));
    QVERIFY(w->isVisible());
    // The text must come through exactly, so the user can try again without retyping it.
    QCOMPARE(w->txtToSend->toPlainText(), typed);
}

void tst_frmWishList::closingAsksAboutTypedText()
{
    frmWishList *w = open();
    QPointer<frmWishList> alive(w);
    QTest::keyClicks(w->txtToSend, QStringLiteral("An idea"));
    {
        // Each script lives in its own block, so it has ended before the next one is set up with
        // different answers.
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        w->close();
        QCOMPARE(boxes.asked().value(0).title, QStringLiteral("Message not sent"));
        QVERIFY(alive);
    }
    {
        // Yes, but the send fails: the window and the text stay.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK});
        // Settings are still blank here, so Yes leads to a failed send. That accounts for the two
        // boxes: the question, then the failure, which OK dismisses.
        w->close();
        QCOMPARE(boxes.asked().size(), 2);
        QVERIFY(alive);
        QCOMPARE(w->txtToSend->toPlainText(), QStringLiteral("An idea"));
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    w->close();
    QTRY_VERIFY(alive.isNull());

    // The first window is gone by now, so this call yields a new one with no typed text.
    frmWishList *empty = open();     // nothing typed: no question
    QPointer<frmWishList> emptyAlive(empty);
    ScriptedMessageBoxes none;
    empty->close();
    QVERIFY(none.asked().isEmpty());
}

// A mail server that does not greet holds the send; the window closed
// meanwhile asks, and a No drops the message: the send stops, no failure
// is reported for it, and the window goes only once its Send has returned.
void tst_frmWishList::closingWhileSendingDropsTheMessage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<Qt::Key>>("answers");
    for (const char *how : {"close box", "Exit", "Esc"})
        QTest::addRow("%s, No", how) << QString(how) << QList<Qt::Key>{Qt::Key_N};
    // Cancel keeps the window and the send; the next close asks again.
    QTest::newRow("close box, Cancel, then No") << "close box" << QList<Qt::Key>{Qt::Key_Escape, Qt::Key_N};
}

void tst_frmWishList::closingWhileSendingDropsTheMessage()
{
    QFETCH(QString, how);
    QFETCH(QList<Qt::Key>, answers);
    LoopbackServer server;
    server.silent = true;
    IdeasMailSettings cfg;
    cfg.host = QStringLiteral("127.0.0.1");
    cfg.port = server.port();
    cfg.sender = cfg.mailbox = QStringLiteral("box@maker.example");
    cfg.password = QStringLiteral("pw");
    IdeasMailSettings::setCurrent(cfg);
    frmWishList *w = open();
    QPointer<frmWishList> alive(w);
    QTest::keyClicks(w->txtToSend, QStringLiteral("An idea"));
    // These boxes are answered by key presses while they are open, one key from the list per box,
    // so the send goes on underneath them.
    KeyedBoxes boxes(answers);
    bool sendReturned = false;
    bool freedUnderSend = false;
    qsizetype closes = 0;
    // The click on Send below does not return until the sending is over, so the closes have to
    // come from a timer that fires inside the send's own event loop.
    QTimer user;
    user.setInterval(0);
    connect(&user, &QTimer::timeout, &user, [&] {
        // If the window is gone while sendReturned is still false, it was destroyed underneath its
        // own running Send, which would then go on using a dead object.
        if (!alive && !sendReturned)
            freedUnderSend = true;
        // Each close once the question before it was answered.
        if (closes == answers.size() || closes > boxes.seen().size() || !alive
            || alive->lblError->text() != QStringLiteral("Sending...") || server.connections == 0)
            return;
        // Counted before the close, because closing opens a box whose event loop lets this timer
        // fire again. With closes at 1 and no box seen yet, the guard above turns that second call
        // away.
        ++closes;
        if (how == "close box")
            alive->windowHandle()->close();
        else if (how == "Exit")
            QTest::mouseClick(alive->cmdExit, Qt::LeftButton);
        else
            QTest::keyClick(alive, Qt::Key_Escape);
    });
    user.start();
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    sendReturned = true;
    // Fewer closes than answers would mean the send ended by itself before the window was closed,
    // and the test would have shown nothing.
    QCOMPARE(closes, answers.size());
    QVERIFY(!freedUnderSend);
    QTRY_VERIFY(alive.isNull());
    // One question per close and no other title, so a dropped message brings no failure box.
    QCOMPARE(boxes.titles(), QStringList(answers.size(), QStringLiteral("Message not sent")));
}

void tst_frmWishList::altF12AppendsTheMailLog()
{
    // The log is split into items at commas as well as at line ends, and quotes keep a comma
    // within an item. The first line therefore gives two items ending in "a" and "b", and the
    // quoted one stays "c,d".
    putFile(m_dir.filePath(QStringLiteral("EmailError.log")),
            "12-05-2011 09:00:00 Error Description: a,b\r\n\"c,d\"\r\n");
    frmWishList *w = open();
    w->txtToSend->setFocus();
    // With Shift held as well, the key must add nothing; only plain Alt+F12 reads the log.
    QTest::keyClick(w->txtToSend, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
    QVERIFY(w->txtToSend->toPlainText().isEmpty());
    QTest::keyClick(w->txtToSend, Qt::Key_F12, Qt::AltModifier);
    QCOMPARE(w->txtToSend->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({"12-05-2011 09:00:00 Error Description: a", "b", "c,d"}));
    // Text added from the log does not count as typed, so the close below asks nothing.
    QVERIFY(!w->mTextTyped);
    ScriptedMessageBoxes boxes;
    w->close();
    QVERIFY(boxes.asked().isEmpty());
}

namespace {

// Lines first to last of a mail log, 58 bytes each.
QByteArray logLines(int first, int last)
{
    QByteArray lines;
    // The number is padded to five digits so that lines keep one length; the row figures in the
    // two tables below rest on 58 bytes a line.
    for (int i = first; i <= last; ++i)
        lines += "25-12-2010 14:03:07 Error Description: 550 mailbox " + QByteArray::number(i).rightJustified(5, '0')
                 + "\r\n";
    return lines;
}

} // namespace

// The limit is 4,194,304 bytes and the new line takes 60. 72315 old lines are 4,194,270 bytes, so
// the new one would overshoot by 26 and one old line goes. Of 80000 lines the newest 72314 fit
// beside it (4,194,212 + 60), which makes 7687 the first kept.
void tst_frmWishList::mailLogIsKeptToWhatAltF12Adds_data()
{
    QTest::addColumn<int>("lines");     // in the log before
    QTest::addColumn<int>("firstKept"); // the oldest line left after the new one
    QTest::newRow("room for the new line") << 72000 << 1;
    QTest::newRow("just full: the oldest line goes") << 72315 << 2;
    QTest::newRow("past the limit, from an earlier version") << 80000 << 7687;
}

// A failed mail's line added to a log at its limit: the oldest lines give
// way, the log stays within the 4 MiB that Alt+F12 adds, and Alt+F12 then
// adds every line of it without a box. Before, the log grew without end and
// past 4 MiB Alt+F12 refused it.
void tst_frmWishList::mailLogIsKeptToWhatAltF12Adds()
{
    QFETCH(int, lines);
    QFETCH(int, firstKept);
    const QString log = m_dir.filePath(QStringLiteral("EmailError.log"));
    putFile(log, logLines(1, lines));
    // This clock takes over from the one set in init(), so the new line carries a time later than
    // the old ones and can be compared byte for byte.
    Clock::FixedClock clock(QDateTime(QDate(2010, 12, 26), QTime(8, 0, 1)));
    ScriptedMessageBoxes boxes;
    frmMain::WriteToErrorLog(QStringLiteral("421 try again later"));
    const QByteArray added = "26-12-2010 08:00:01 Error Description: 421 try again later\r\n";
    QCOMPARE(fileBytes(log), logLines(firstKept, lines) + added);
    QVERIFY(fileBytes(log).size() <= 4 << 20);

    frmWishList *w = open();
    w->txtToSend->setFocus();
    QTest::keyClick(w->txtToSend, Qt::Key_F12, Qt::AltModifier);
    const QStringList items = w->txtToSend->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The kept lines number lines - firstKept + 1, and the new line adds one more: for the first
    // row 72000 - 1 + 2 = 72001.
    QCOMPARE(items.size(), lines - firstKept + 2);
    QCOMPARE(items.first(), QString::fromLatin1(logLines(firstKept, firstKept).chopped(2)));
    QCOMPARE(items.last(), QString::fromLatin1(added.chopped(2)));
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_frmWishList::altF12AddsTheNewestLinesOfALogTooLarge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("added"); // the first and last items added
    QTest::addColumn<QString>("told");
    // 80000 lines of 58 bytes are 4,640,000 bytes, shown as 4.4 MB. The newest 72315 of them take
    // 4,194,270 bytes and fit, so the first item is number 07686, one earlier than in the table
    // above because no new line needs room.
    QTest::newRow("lines past the limit") << "lines past the limit" << QStringList{"550 mailbox 07686", "550 mailbox 80000"}
                                          << "(4.4 MB; at most 4 MB): its newest lines were added.";
    // The hole of a damaged log, all NULs, is no line.
    QTest::newRow("4 GB sparse") << "4 GB sparse" << QStringList{} << "4096 MB; at most 4 MB): its newest lines were added.";
    QTest::newRow("reads on past its stated size")
        << "reads on past its stated size" << QStringList{}
        << "\r\nThis is not a regular file, but a file the system makes as it is read.";
}

// A mail log an earlier version let grow past what the window takes: its
// newest lines are added at once, and a box says that only those were. A
// link to a file of the kernel's is named and not read. Before, the log
// was refused whole ("Nothing was added").
void tst_frmWishList::altF12AddsTheNewestLinesOfALogTooLarge()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, added);
    QFETCH(QString, told);
    const QString log = m_dir.filePath(QStringLiteral("EmailError.log"));
    if (kind == "lines past the limit") {
        putFile(log, logLines(1, 80000));
    } else {
        QVERIFY(OversizedFiles::make(kind, log, 4 << 20, "12-05-2011 09:00:00 Error Description: a\r\n"));
    }
    // The state is taken before the key press and compared at the end, so reading the log must
    // leave it unchanged.
    const QByteArray before = OversizedFiles::state(log);
    frmWishList *w = open();
    w->txtToSend->setFocus();
    ScriptedMessageBoxes boxes;
    // Measured after the window is open, so the bound covers the reading of the log alone. Loading
    // a 4 GB log whole would break it at once.
    const long residentBefore = startMemoryMeasure();
    {
        // The block limits the deadline to the key press, leaving out the time spent making the
        // log and opening the window.
        const StepDeadline deadline("Alt+F12 on a mail log too large", 10000);
        QTest::keyClick(w->txtToSend, Qt::Key_F12, Qt::AltModifier);
    }
    QVERIFY2(peakMemoryKiB() - residentBefore < sanitizedRoom(96 * 1024), qPrintable(QString::number(peakMemoryKiB() - residentBefore)));
    QCOMPARE(boxes.asked().size(), 1);
    const QString said = boxes.asked()[0].prompt;
    // The kernel's file is reported with its path at the front, the other two kinds with a
    // sentence about the mail log; the ending tells which reason was given.
    QVERIFY2(said.startsWith(kind == "reads on past its stated size" ? log : QStringLiteral("The mail log \"%1\"").arg(log))
                 && said.endsWith(told),
             qPrintable(said));
    const QStringList items = w->txtToSend->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (added.isEmpty()) {
        QCOMPARE(items, QStringList());
    } else {
        QVERIFY(items.first().endsWith(added.first()));
        QVERIFY(items.last().endsWith(added.last()));
        QVERIFY(w->txtToSend->toPlainText().size() <= 4 << 20);
    }
    QCOMPARE(OversizedFiles::state(log), before);
}

void tst_frmWishList::everyCaptionHasRoom()
{
    checkCaptions(open());
}

// The class is declared in a source file, not a header, so the moc output has to be included here,
// after the declaration.
TEGWELL_TEST_MAIN(tst_frmWishList)
#include "tst_frmWishList.moc"
