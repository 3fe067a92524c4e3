/*
 * Tests SmtpClient and the rendering of mail against servers on this machine. SmtpTestServer takes
 * whole mails over plain, STARTTLS or SMTPS connections and returns what it read from them;
 * ScriptedPeer answers only what a test scripts, so it can misbehave. A typical test takes a
 * message from sample() and settings from localSettings(), changes what it is about, and blocks in
 * sendAndWait(), which keeps the event loop running so that a peer in the same thread can answer.
 * Where bytes are compared, the clock and the generated ids are fixed first, because both go into
 * the message.
 */
#include "platform/runtime/clock.h"
#include "support/AppMain.h"
#include "platform/system/smtp.h"
#include "support/SmtpTestServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>

using Mode = SmtpTestServer::Mode;

namespace {

// A misbehaving SMTP server on loopback: a greeting, then for each command
// line the scripted answer for its first word.
class ScriptedPeer {
public:
    using Answer = std::function<void(QTcpSocket *)>;
    // Keyed by the first word in upper case. A command without an entry gets no reply at all,
    // which leaves the client waiting.
    QHash<QByteArray, Answer> answers;
    // Complete lines without their CR LF. The peer has no separate state for message data, so the
    // lines of a mail and its closing dot land here too.
    QList<QByteArray> commands;
    // Bytes that came after the last complete line. A TLS handshake begun by the client would show
    // up here.
    qsizetype receivedAfterLastCommand = 0;

    ScriptedPeer()
    {
        // Without a port given the system picks a free one, which port() reports.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            s->write("220 peer ready\r\n");
            // With the socket as context the connection ends with it, so the handler cannot run on
            // a deleted socket.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    // Continuation lines without end, a piece each turn of the event loop,
    // while the client listens (and at most 32 MiB).
    static void flood(QTcpSocket *s, qsizetype sent = 0)
    {
        if (s->state() != QAbstractSocket::ConnectedState || sent > (32 << 20))
            return;
        // The hyphen after 250 announces a further line, so the reply never ends. A line has 4 +
        // 1000 + 2 = 1006 bytes and a piece 64 of them, 64384 bytes.
        const QByteArray piece = QByteArray("250-" + QByteArray(1000, 'x') + "\r\n").repeated(64);
        s->write(piece);
        // Going through a timer returns to the event loop between pieces. The client runs in the
        // same thread and could not read, or hang up, while a plain loop was writing. The socket
        // as context drops the timer when it is deleted.
        QTimer::singleShot(0, s, [s, sent, n = piece.size()] { flood(s, sent + n); });
    }

private:
    QTcpServer m_server;
    // Shared by all connections, so a peer can follow one client at a time.
    QByteArray m_buffer;

    void read(QTcpSocket *s)
    {
        m_buffer += s->readAll();
        // Set here for input without a complete line, where the loop below does not run.
        receivedAfterLastCommand = m_buffer.size();
        qsizetype end;
        // One read may bring several commands or part of one. From "NOOP\r\nQU" the loop takes
        // NOOP and leaves 2 bytes for the next read.
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            receivedAfterLastCommand = m_buffer.size();
            commands.append(line);
            // "MAIL FROM:<a@b>" is looked up as MAIL. For an unknown word value() gives an empty
            // function, and calling that would throw, hence the test before the call.
            const Answer answer = answers.value(line.split(' ').value(0).toUpper());
            if (answer)
                answer(s);
        }
    }
};

} // namespace

class tst_smtp : public QObject {
    Q_OBJECT
private slots:
    void plainSendDeliversToEveryRecipient();
    void loginIsAccepted_data();
    void loginIsAccepted();
    void failuresEndTheSendCleanly_data();
    void failuresEndTheSendCleanly();
    void silentServerTimesOut();
    void renderedMessageHeaders();
    void endlessReplyIsCutOff();
    void dataAfterStartTlsGoAheadAborts();
    void multipartRenderIsByteExact();
    void sendingReportsProgress();
    void unsafeMessagesFailBeforeConnecting_data();
    void unsafeMessagesFailBeforeConnecting();
    void streamGivesTheRenderedMessageDotStuffed_data();
    void streamGivesTheRenderedMessageDotStuffed();
    void namesReadAsTheyWereTyped();
    void stalledServerNeverLooksDone();
    void attachmentCutShortFailsTheSend();

private:
    static SmtpClient::Settings localSettings(quint16 port, SmtpClient::Security security);
    static SmtpClient::Settings scriptedPeerSettings(quint16 port);
    static MailMessage sample();
};

// A small ASCII message with one recipient; a test replaces the fields it is about.
MailMessage tst_smtp::sample()
{
    MailMessage m;
    m.from = QStringLiteral("Reporter <errors@example.test>");
    m.to = {QStringLiteral("support@example.test")};
    m.subject = QStringLiteral("Plain subject");
    m.setText(QStringLiteral("Hello"));
    return m;
}

void tst_smtp::plainSendDeliversToEveryRecipient()
{
    SmtpTestServer server;
    QVERIFY(server.start(Mode::Plain));
    SmtpClient client;
    client.setSettings(localSettings(server.port(), SmtpClient::Security::Plain));
    QStringList events;
    // Notes a signal only when it differs from the one before, since sending comes many times for
    // one mail. On the empty list value(-1) gives a null string, so the first signal needs no case
    // of its own.
    auto note = [&events](const char *name) {
        if (events.value(events.size() - 1) != QLatin1String(name))
            events << name;
    };
    // These signals go through one loop because they share a signature; sending carries two
    // numbers and is connected separately. name is copied by an initialiser because structured
    // bindings could not be captured directly before C++20.
    for (auto [signal, name] : {std::pair{&SmtpClient::connected, "connected"},
                                {&SmtpClient::authenticated, "authenticated"},
                                {&SmtpClient::closed, "closed"}})
        connect(&client, signal, this, [note, name = name] { note(name); });
    connect(&client, &SmtpClient::sending, this, [note] { note("sending"); });
    QSignalSpy finished(&client, &SmtpClient::finished);

    MailMessage m = sample();
    m.to << QStringLiteral("Büro <office@example.test>") << QStringLiteral("third@example.test");
    // Long and non-ASCII: several encoded words; a line that starts with a dot.
    m.subject = QStringLiteral("Fehlerbericht für Jürgen – Überdachung ") + QString(40, u'ä');
    // Gathers what a transfer can damage: lines that start with dots, an empty line, non-ASCII
    // letters, a line of more than 200 characters, an equals sign and a trailing blank.
    const QString body = QStringLiteral("First line\r\n.hidden dot\r\n..two dots\r\n\r\nGrüße ")
                         + QString(200, u'x') + QStringLiteral(" =end ");
    m.setText(body);

    QVERIFY(client.sendAndWait(m, 120000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // No user is set, so no "authenticated" may appear between connecting and sending.
    QCOMPARE(events, QStringList({"connected", "sending", "closed"}));

    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    const QJsonObject &mail = mails.first();
    QCOMPARE(mail["mail_from"].toString(), QStringLiteral("errors@example.test"));
    // The envelope has bare addresses in the order of m.to, without the display name of the second
    // one.
    QCOMPARE(mail["rcpt_tos"].toArray().toVariantList(),
             QVariantList({"support@example.test", "office@example.test", "third@example.test"}));
    QCOMPARE(mail["subject"].toString(), m.subject);
    QCOMPARE(mail["content_type"].toString(), QStringLiteral("text/plain; charset=utf-8"));
    // The body does not end with a line break, but the closing dot must stand on a line of its
    // own, so one CR LF is added on the way.
    QCOMPARE(SmtpTestServer::decoded(mail, "body"), body.toUtf8() + "\r\n");
}

void tst_smtp::loginIsAccepted_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("auth");
    QTest::newRow("STARTTLS, PLAIN") << int(Mode::StartTls) << int(SmtpClient::Auth::Automatic);
    QTest::newRow("STARTTLS, LOGIN") << int(Mode::StartTls) << int(SmtpClient::Auth::Login);
    QTest::newRow("SMTPS, PLAIN") << int(Mode::Smtps) << int(SmtpClient::Auth::Plain);
}

void tst_smtp::loginIsAccepted()
{
    QFETCH(int, mode);
    QFETCH(int, auth);
    SmtpTestServer server;
    QVERIFY(server.start(Mode(mode), QStringLiteral("errors@example.test:s3cret")));
    SmtpClient::Settings s = localSettings(
        server.port(), Mode(mode) == Mode::Smtps ? SmtpClient::Security::Ssl : SmtpClient::Security::StartTls);
    s.auth = SmtpClient::Auth(auth);
    s.user = QStringLiteral("errors@example.test");
    s.password = QStringLiteral("s3cret");
    // Without this the handshake fails, as the "unknown certificate" row of the failure test
    // shows.
    s.caCertificates = {SmtpTestServer::certificatePem()};
    SmtpClient client;
    client.setSettings(s);
    QSignalSpy authenticated(&client, &SmtpClient::authenticated);

    // Larger than what waits in the socket at a time: the encrypted
    // connection is fed in pieces too.
    MailMessage m = sample();
    m.attachments.append({QStringLiteral("big.bin"), QByteArray(1 << 20, 'b'), {}, 0});
    QVERIFY2(client.sendAndWait(m, 120000), qPrintable(client.lastErrorText()));
    QCOMPARE(authenticated.size(), 1);
    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails.first()["login"].toString(), s.user);
    // The attachment is the last part. Its size must come back as exactly 1048576 bytes, so a
    // piece lost or sent twice would show.
    QCOMPARE(mails.first()["parts"].toArray().last()["size"].toInt(), 1 << 20);
}

void tst_smtp::failuresEndTheSendCleanly_data()
{
    QTest::addColumn<int>("mode");          // -1: nobody listens
    QTest::addColumn<QString>("login");     // what the server accepts
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("password");  // what the client offers
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<int>("expected");

    const int plain = int(SmtpClient::Security::Plain);
    const int startTls = int(SmtpClient::Security::StartTls);
    QTest::newRow("refused login") << int(Mode::StartTls) << "u@example.test:right" << startTls
                                   << "wrong" << true << int(SmtpClient::AuthenticationFailed);
    QTest::newRow("unknown certificate") << int(Mode::StartTls) << QString() << startTls
                                         << QString() << false << int(SmtpClient::TlsFailed);
    // A client told to use STARTTLS must give up when it is not offered, not go on unencrypted.
    QTest::newRow("no STARTTLS offered") << int(Mode::Plain) << QString() << startTls
                                         << QString() << true << int(SmtpClient::TlsFailed);
    // The password is set for an unencrypted connection. The client must end with
    // AuthenticationFailed and deliver nothing.
    QTest::newRow("login over plain text")
        << int(Mode::Plain) << QString() << plain << "right" << true
        << int(SmtpClient::AuthenticationFailed);
    // The empty password leaves the user unset, so the client does not try to log in. The server
    // then turns down the mail itself, which is reported as Refused and not as a failed login.
    QTest::newRow("mail refused without the required login")
        << int(Mode::StartTls) << "u@example.test:right" << startTls << QString() << true
        << int(SmtpClient::Refused);
    QTest::newRow("nobody listening") << -1 << QString() << plain << QString() << true
                                      << int(SmtpClient::ConnectionFailed);
}

void tst_smtp::failuresEndTheSendCleanly()
{
    QFETCH(int, mode);
    QFETCH(QString, login);
    QFETCH(int, security);
    QFETCH(QString, password);
    QFETCH(bool, trusted);
    QFETCH(int, expected);

    SmtpTestServer server;
    quint16 port = 0;
    if (mode >= 0) {
        QVERIFY(server.start(Mode(mode), login));
        port = server.port();
    } else {
        // The listener only serves to find a free port. It ends with this block, so the client
        // meets a port on which nobody listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    SmtpClient::Settings s = localSettings(port, SmtpClient::Security(security));
    if (!password.isEmpty()) {
        s.user = QStringLiteral("u@example.test");
        s.password = password;
    }
    if (trusted)
        s.caCertificates = {SmtpTestServer::certificatePem()};
    SmtpClient client;
    client.setSettings(s);
    QSignalSpy errors(&client, &SmtpClient::error);
    QSignalSpy finished(&client, &SmtpClient::finished);

    // However the send fails, there is one error followed up by one finished(false), the client is
    // free again, and no mail has arrived.
    QVERIFY(!client.sendAndWait(sample(), 120000));
    QVERIFY2(client.lastError() == SmtpClient::Error(expected), qPrintable(client.lastErrorText()));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), expected);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!client.isBusy());
    QVERIFY(server.mails().isEmpty());
}

void tst_smtp::silentServerTimesOut()
{
    // The system completes the connection for a listening socket, so the client does connect and
    // then waits for a greeting that nobody sends.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    SmtpClient client;
    SmtpClient::Settings s = localSettings(silent.serverPort(), SmtpClient::Security::Plain);
    // 300 ms for a single wait against 600 seconds for the whole call, so the single wait must end
    // it. The second half of the test swaps the two.
    s.timeoutMs = 300;
    client.setSettings(s);
    // Windows keep being served while the client waits.
    int ticks = 0;
    QTimer ui;
    connect(&ui, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ui.start(20);
    // Which bound ended the wait shows in the text, so no clock is read.
    const QString perWait = QStringLiteral("The mail server did not answer in time.");
    const QString whole = QStringLiteral("The mail was not sent in time.");
    QVERIFY(!client.sendAndWait(sample(), 600000));
    QCOMPARE(client.lastError(), SmtpClient::TimedOut);
    QCOMPARE(client.lastErrorText(), perWait);
    QVERIFY(ticks > 0);

    // The blocking helper's own bound holds even when each wait is long.
    s.timeoutMs = 600000;
    client.setSettings(s);
    QVERIFY(!client.sendAndWait(sample(), 300));
    QCOMPARE(client.lastError(), SmtpClient::TimedOut);
    QCOMPARE(client.lastErrorText(), whole);
}

void tst_smtp::renderedMessageHeaders()
{
    // The offset of -5 * 3600 seconds appears in the Date header as -0500.
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 14), QTime(9, 5, 33), QTimeZone(-5 * 3600)));
    MailMessage m = sample();
    // CR and LF each become a blank, which gives the two blanks before "Bcc:" in the expected
    // subject. The text stays part of that header instead of starting a new one.
    m.subject = QStringLiteral("Line\r\nBcc: injected@example.test");
    const QByteArray text = m.render();
    // The 2 keeps the line break of the last header, so that the comparison at the end can include
    // it.
    const QByteArray head = text.left(text.indexOf("\r\n\r\n") + 2);
    // The comparison stops at the opening of Message-ID, whose value is not fixed in this test;
    // the headers after it are compared from the end.
    QVERIFY(head.startsWith("From: Reporter <errors@example.test>\r\n"
                            "To: support@example.test\r\n"
                            "Subject: Line  Bcc: injected@example.test\r\n"
                            "Date: Mon, 14 Mar 2011 09:05:33 -0500\r\n"
                            "Message-ID: <"));
    QVERIFY(head.endsWith("\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "Content-Transfer-Encoding: 7bit\r\n"));
    // render() adds no line break after the body. The transfer does that, as dotStuffed() below
    // spells out.
    QVERIFY(text.endsWith("\r\n\r\nHello"));
}

// A client of a server on this machine, with room for a busy machine to answer.
SmtpClient::Settings tst_smtp::localSettings(quint16 port, SmtpClient::Security security)
{
    SmtpClient::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.security = security;
    s.timeoutMs = 120000;
    return s;
}

SmtpClient::Settings tst_smtp::scriptedPeerSettings(quint16 port)
{
    return localSettings(port, SmtpClient::Security::StartTls);
}

void tst_smtp::endlessReplyIsCutOff()
{
    ScriptedPeer peer;
    peer.answers["EHLO"] = [](QTcpSocket *s) { ScriptedPeer::flood(s); };
    SmtpClient client;
    client.setSettings(scriptedPeerSettings(peer.port()));
    // The limit of 60 seconds is shorter than the 120 seconds allowed for a single wait. Either of
    // them would end in TimedOut, so ProtocolError shows that the length of the reply ended the
    // send.
    QVERIFY(!client.sendAndWait(sample(), 60000));
    QCOMPARE(client.lastError(), SmtpClient::ProtocolError);
    QCOMPARE(client.lastErrorText(), QStringLiteral("The mail server's answer is too long."));
    QVERIFY(!client.isBusy());
}

void tst_smtp::dataAfterStartTlsGoAheadAborts()
{
    // The injected line would join the first encrypted answer, offering a
    // login method the real server never offered.
    ScriptedPeer peer;
    peer.answers["EHLO"] = [](QTcpSocket *s) { s->write("250-peer\r\n250 STARTTLS\r\n"); };
    // Both lines go out in one write, so the second can already be waiting in plain text when the
    // client reads the go-ahead.
    peer.answers["STARTTLS"] = [](QTcpSocket *s) { s->write("220 go ahead\r\n250-AUTH PLAIN\r\n"); };
    SmtpClient client;
    client.setSettings(scriptedPeerSettings(peer.port()));
    QVERIFY(!client.sendAndWait(sample(), 60000));
    QCOMPARE(client.lastError(), SmtpClient::ProtocolError);
    // EHLO and STARTTLS. Nothing may follow, not even a QUIT.
    QCOMPARE(peer.commands.size(), 2);
    QCOMPARE(peer.commands.last(), QByteArray("STARTTLS"));
    QCOMPARE(peer.receivedAfterLastCommand, 0); // no handshake was begun
}


void tst_smtp::multipartRenderIsByteExact()
{
    // The date and the generated ids would otherwise differ from run to run, and the result could
    // not be compared with a stored file.
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(10, 0, 0), QTimeZone(3600)));
    MailIds::FixedMailIds ids;
    MailMessage m;
    m.from = QStringLiteral("me@example.test");
    // The comma belongs to the quoted name and must not split the entry into two recipients.
    m.to = {QStringLiteral("\"Doe, J\" <j@example.test>")};
    m.replyTo = QStringLiteral("office@example.test");
    m.subject = QStringLiteral("Your Proposal");
    m.setText(QStringLiteral("Hi \u20ac"));
    m.setHtml(QStringLiteral("<p>Hi \u201cthere\u201d</p><img src=\"cid:image1\">"));
    // image1 is the name that cid:image1 in the HTML refers to. The length of 9 counts one byte
    // for \x89 and eight for the characters after it.
    m.inlineImages.append({QStringLiteral("image1"), "image/png", QStringLiteral("Tmp.png"),
                           QByteArray("\x89PNG fake", 9)});
    m.attachments.append({QStringLiteral("Dach.rtf"), QByteArray("{\\rtf1 Dach}"), {}, 0});
    // Covers a file name with an accent. In base64 its 60 bytes would make 80 characters, more
    // than the 76 a MIME line may have.
    m.attachments.append({QStringLiteral("N\u00e9e.rtf"), QByteArray(60, 'n'), {}, 0});

    QFile golden(QStringLiteral(TEGWELL_FIXTURES "/mail/multipart.eml"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(m.render(), golden.readAll());
}

void tst_smtp::sendingReportsProgress()
{
    SmtpTestServer server;
    QVERIFY(server.start(Mode::Plain));
    SmtpClient client;
    client.setSettings(localSettings(server.port(), SmtpClient::Security::Plain));
    QList<QPair<qint64, qint64>> progress;
    connect(&client, &SmtpClient::sending, this,
            [&progress](qint64 sent, qint64 total) { progress.append({sent, total}); });
    MailMessage m = sample();
    m.attachments.append({QStringLiteral("big.bin"), QByteArray(300000, 'b'), {}, 0});
    QVERIFY(client.sendAndWait(m, 120000));
    // At least the report at 0 and the one at the total.
    QVERIFY(progress.size() >= 2);
    const qint64 total = progress.first().second;
    QCOMPARE(progress.first().first, 0);
    QCOMPARE(progress.last(), qMakePair(total, total));
    // Equal neighbours are allowed; the count just may not go back.
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i).first >= progress.at(i - 1).first);
    // The transferred mail has headers and encoding on top of the attachment, so it must be larger
    // than the attachment's 300000 bytes.
    QCOMPARE(SmtpTestServer::decoded(server.mails().value(0), "raw").size() > 300000, true);
}

void tst_smtp::unsafeMessagesFailBeforeConnecting_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("replyTo");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("host");
    // An int, because 65536 is one more than a 16-bit port can hold and would become 0 there.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("says");
    const QString lineBreak = QStringLiteral("holds a line break");
    const QString nul = QStringLiteral("holds a control character (U+0000)");
    // Written out as it stands, this address would put a second RCPT command on a line of its own.
    QTest::newRow("LF in address") << "a@example.test\nRCPT TO:<b@x>" << "" << "s" << "h" << 25 << lineBreak;
    QTest::newRow("CR in reply-to") << "a@example.test" << "r@x\rBcc: c@x" << "s" << "h" << 25 << lineBreak;
    // A line break in a subject does not fail, as render() turns it into blanks; a NUL does.
    QTest::newRow("NUL in subject") << "a@example.test" << "" << QString("s") + QChar(0) << "h"
                                    << 25 << nul;
    QTest::newRow("NUL in address") << QString("a@example.test") + QChar(0) + "b" << "" << "s" << "h" << 25 << nul;
    QTest::newRow("escape in address") << "a@example\x1b.test" << "" << "s" << "h" << 25
                                       << "holds a control character (U+001B)";
    // A host of blanks counts as no host.
    QTest::newRow("no server") << "a@example.test" << "" << "s" << "  " << 25 << "No mail server";
    QTest::newRow("port 0") << "a@example.test" << "" << "s" << "h" << 0 << "port 0";
    QTest::newRow("port 65536") << "a@example.test" << "" << "s" << "h" << 65536 << "port 65536";
}

void tst_smtp::unsafeMessagesFailBeforeConnecting()
{
    QFETCH(QString, to);
    QFETCH(QString, replyTo);
    QFETCH(QString, subject);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, says);
    SmtpClient client;
    SmtpClient::Settings s;
    s.host = host;
    s.port = port;
    client.setSettings(s);
    QSignalSpy connected(&client, &SmtpClient::connected);
    QSignalSpy errors(&client, &SmtpClient::error);
    QSignalSpy finished(&client, &SmtpClient::finished);
    MailMessage m = sample();
    m.to = {to};
    m.replyTo = replyTo;
    m.subject = subject;
    // send() does not wait, and no event loop runs before the checks below. They hold only if the
    // message is turned down within the call itself, with both signals already sent.
    client.send(m);
    QVERIFY(!client.isBusy());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.at(0).at(1).toString().contains(says), qPrintable(errors.at(0).at(1).toString()));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(connected.size(), 0);
}

namespace {

// Builds in the simplest way what the stream must produce. A dot at the start of a line is
// doubled; the first line has no line break before it and needs its own test. A missing final line
// break is added, then the closing dot. For example ".a\r\n.b" becomes "..a\r\n..b\r\n.\r\n".
QByteArray dotStuffed(QByteArray data)
{
    if (data.startsWith('.'))
        data.prepend('.');
    data.replace("\r\n.", "\r\n..");
    if (!data.endsWith("\r\n"))
        data.append("\r\n");
    return data + ".\r\n";
}

} // namespace

void tst_smtp::streamGivesTheRenderedMessageDotStuffed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("sizes"); // attachments; below 0: from a file
    QTest::addColumn<int>("piece");
    // Pieces of 7 bytes are shorter than the lines, so cuts can fall next to a dot or a line
    // break, where doubling across pieces could go wrong.
    QTest::newRow("dots, no attachment") << ".first\r\n..second\r\nno end" << QList<int>{} << 7;
    // In base64 57 bytes fill a line of 76 characters, so 56, 57 and 58 lie just below, at and
    // just above a full line. The 0 is an empty attachment.
    QTest::newRow("line sizes") << "x" << QList<int>{0, 1, 56, 57, 58, 1000} << 100;
    // A body of a single dot would end the message if it were not doubled. The negative sizes are
    // files of 3000 bytes and 1 byte.
    QTest::newRow("files") << "." << QList<int>{-3000, 5, -1} << 1;
    QTest::newRow("large pieces") << "y" << QList<int>{-200000} << 64 * 1024;
}

// The pieces make the whole message as one render and one stuffing would.
void tst_smtp::streamGivesTheRenderedMessageDotStuffed()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, sizes);
    QFETCH(int, piece);
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(10, 0, 0), QTimeZone(3600)));
    QTemporaryDir dir;
    MailMessage m = sample();
    m.setText(text);
    for (int k = 0; k < sizes.size(); ++k) {
        QByteArray bytes(qAbs(sizes[k]), '\0');
        // The pattern repeats after 251 bytes and starts at another value for each attachment
        // (attachment 1 begins 1, 8, 15), so pieces that are swapped, repeated or taken from the
        // wrong attachment change the result.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7 + k) % 251);
        MailAttachment a{QStringLiteral("f%1.bin").arg(k), bytes, {}, 0};
        if (sizes[k] < 0) {
            const QString path = dir.filePath(a.fileName);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            f.close();
            QVERIFY(MailAttachment::fromFile(path, &a));
            // Only the path is kept and the content is not loaded, so the file must still exist
            // when the stream gets to it. dir is declared first and outlives the stream.
            QVERIFY(a.data.isEmpty());
        }
        m.attachments.append(a);
    }
    QByteArray expected;
    {
        // The ids are fixed anew for each of the two passes so that both get the same ones. This
        // object ends with the block, before the second is made.
        MailIds::FixedMailIds ids;
        expected = dotStuffed(m.render());
    }
    MailIds::FixedMailIds ids;
    MailStream stream(m.segments());
    // The size has to be right before anything is read, with the doubled dots and the closing dot
    // counted.
    QCOMPARE(stream.size(), expected.size());
    QByteArray got;
    while (!stream.atEnd()) {
        const QByteArray next = stream.next(piece);
        // A piece is a wish, not a strict limit: the stream may go past a small one to give a
        // whole line, and stuffing can add dots. For a piece of 1 the bound is 156 bytes, for
        // 65536 it is 131072.
        QVERIFY(next.size() <= qMax(piece, 78) * 2);
        got += next;
    }
    // Separates a stream that came to its end from one that stopped on a read failure.
    QVERIFY(stream.errorText().isEmpty());
    QCOMPARE(got, expected);
}

// Names with commas, quotes and accents reach a mail reader as typed.
void tst_smtp::namesReadAsTheyWereTyped()
{
    SmtpTestServer server;
    QVERIFY(server.start(Mode::Plain));
    SmtpClient client;
    client.setSettings(localSettings(server.port(), SmtpClient::Security::Plain));
    MailMessage m = sample();
    m.from = MailMessage::mailbox(QStringLiteral("Jürgen \"JR\" Roofer"), QStringLiteral("me@example.test"));
    // One entry is one recipient, whatever its name holds: a quoted comma with an accent, a comma
    // without quotes, escaped quotes, a plain name and no name. Passed on as it stands, the second
    // would be read as two addresses.
    m.to = {QStringLiteral("\"Müller, J\" <m@example.test>"), QStringLiteral("Doe, J <j@example.test>"),
            QStringLiteral("\"Say \\\"hi\\\"\" <h@example.test>"), QStringLiteral("Plain Name <p@example.test>"),
            QStringLiteral("<b@example.test>")};
    QVERIFY2(client.sendAndWait(m, 120000), qPrintable(client.lastErrorText()));
    const QJsonObject mail = server.mails().value(0);
    QCOMPARE(mail["from_names"].toArray().toVariantList(), QVariantList{"Jürgen \"JR\" Roofer"});
    QCOMPARE(mail["from_addresses"].toArray().toVariantList(), QVariantList{"me@example.test"});
    QCOMPARE(mail["to_names"].toArray().toVariantList(),
             QVariantList({"Müller, J", "Doe, J", "Say \"hi\"", "Plain Name", ""}));
    QCOMPARE(mail["to_addresses"].toArray().toVariantList(),
             QVariantList({"m@example.test", "j@example.test", "h@example.test", "p@example.test", "b@example.test"}));
}

// A server that takes the whole message and then says nothing has not
// accepted it: the client never reports the last byte as sent.
void tst_smtp::stalledServerNeverLooksDone()
{
    ScriptedPeer peer;
    // Scripts the dialogue up to the go-ahead for the data. The closing dot has no entry, and
    // neither does the first word of any line of sample(), so the peer is silent from then on.
    peer.answers["EHLO"] = [](QTcpSocket *s) { s->write("250 peer\r\n"); };
    peer.answers["MAIL"] = [](QTcpSocket *s) { s->write("250 ok\r\n"); };
    peer.answers["RCPT"] = [](QTcpSocket *s) { s->write("250 ok\r\n"); };
    peer.answers["DATA"] = [](QTcpSocket *s) { s->write("354 go on\r\n"); };
    SmtpClient client;
    SmtpClient::Settings s = scriptedPeerSettings(peer.port());
    // The EHLO answer offers no STARTTLS, so with the setting from scriptedPeerSettings() the
    // client would never get as far as DATA.
    s.security = SmtpClient::Security::Plain;
    // Long enough for the whole message to reach the peer on a loaded machine.
    s.timeoutMs = 5000;
    client.setSettings(s);
    QList<QPair<qint64, qint64>> progress;
    connect(&client, &SmtpClient::sending, this,
            [&progress](qint64 sent, qint64 total) { progress.append({sent, total}); });
    QVERIFY(!client.sendAndWait(sample(), 60000));
    QCOMPARE(client.lastError(), SmtpClient::TimedOut);
    QVERIFY(peer.commands.contains("."));     // the whole message arrived
    QVERIFY(!progress.isEmpty());
    for (const auto &[sent, total] : progress)
        QVERIFY(sent < total);
}

// The file shrank after it was chosen: nothing is delivered with a short
// attachment, and the failure says why.
void tst_smtp::attachmentCutShortFailsTheSend()
{
    SmtpTestServer server;
    QVERIFY(server.start(Mode::Plain));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(1 << 20, 'p')) == (1 << 20));
    f.close();
    MailMessage m = sample();
    MailAttachment a;
    // The attachment is taken while the file still has its full 1 MiB; cutting it to 1000 bytes
    // afterwards leaves the client with less than it was promised.
    QVERIFY(MailAttachment::fromFile(path, &a));
    m.attachments.append(a);
    QVERIFY(f.resize(1000));
    SmtpClient client;
    client.setSettings(localSettings(server.port(), SmtpClient::Security::Plain));
    QVERIFY(!client.sendAndWait(m, 120000));
    QCOMPARE(client.lastError(), SmtpClient::AttachmentUnreadable);
    QVERIFY(client.lastErrorText().contains(path));
    // Leaves time for a mail sent by mistake to reach the server's list before that list is
    // checked.
    QTest::qWait(100);
    QVERIFY(server.mails().isEmpty());
}

TEGWELL_TEST_MAIN(tst_smtp)
#include "tst_smtp.moc"
