// EmailError.log shared by two running copies of the program: each adds its
// failed mails' lines to a full log, which trims its oldest lines to make
// room. Before, a trim wrote a new log and put it over the old one, and the
// lines the other copy added meanwhile were lost.
#include "app/globals.h"
#include "mail/MailErrorLog.h"
#include "support/ChildProgram.h"
#include "support/TempFiles.h"
#include "support/EncodedText.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

namespace {

constexpr int kLinesEach = 60;

// Lines first to last of the log as it stood, 58 bytes each.
QByteArray oldLines(int first, int last)
{
    QByteArray lines;
    for (int i = first; i <= last; ++i)
        lines += "25-12-2010 14:03:07 Error Description: 550 mailbox " + QByteArray::number(i).rightJustified(5, '0')
                 + "\r\n";
    return lines;
}

QByteArray writerLine(const QByteArray &writer, int i)
{
    return "26-12-2010 08:00:01 Error Description: 421 " + writer + ' ' + QByteArray::number(i) + "\r\n";
}

// A second copy of the program: adds its lines once told to go.
int appendLines(const QStringList &arguments)
{
    gDataRoot = arguments.value(1);
    const QByteArray writer = arguments.value(2).toLatin1();
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < kLinesEach; ++i)
        MailErrorLog::append(QString::fromLatin1(writerLine(writer, i)));
    std::cout << "done" << std::endl;
    return 0;
}

} // namespace

class tst_MailErrorLog : public QObject {
    Q_OBJECT
private slots:
    void twoProgramsAddingToAFullLogKeepEveryLine();
    void lineGoesInTheLogsMarkedEncoding_data();
    void lineGoesInTheLogsMarkedEncoding();
};

// Two copies add their lines at once to a log at its limit: every line of
// both is in the log, each copy's in its order, and what gave way is the
// oldest lines only.
void tst_MailErrorLog::twoProgramsAddingToAFullLogKeepEveryLine()
{
    QTemporaryDir root;
    const QString log = root.filePath(QStringLiteral("EmailError.log"));
    constexpr int oldCount = int(MailErrorLog::kMaxBytes / 58);
    putFile(log, oldLines(1, oldCount));
    ChildProgram a(QStringLiteral("append"), {root.path(), QStringLiteral("A")});
    ChildProgram b(QStringLiteral("append"), {root.path(), QStringLiteral("B")});
    QCOMPARE(a.readLine(), QByteArray("ready"));
    QCOMPARE(b.readLine(), QByteArray("ready"));
    a.say("go");
    b.say("go");
    QCOMPARE(a.readLine(180000), QByteArray("done"));
    QCOMPARE(b.readLine(180000), QByteArray("done"));
    QVERIFY(a.finished() && b.finished());

    const QByteArray bytes = fileBytes(log);
    QVERIFY(bytes.size() <= MailErrorLog::kMaxBytes);
    QVERIFY(bytes.endsWith("\r\n"));
    QByteArrayList kept, added[2];
    for (qsizetype at = 0, end; (end = bytes.indexOf("\r\n", at)) >= 0; at = end + 2) {
        const QByteArray whole = bytes.mid(at, end + 2 - at);
        if (whole.contains(" 421 A "))
            added[0] << whole;
        else if (whole.contains(" 421 B "))
            added[1] << whole;
        else
            kept << whole;
    }
    for (int w = 0; w < 2; ++w) {
        QByteArrayList expected;
        for (int i = 0; i < kLinesEach; ++i)
            expected << writerLine(w == 0 ? "A" : "B", i);
        QCOMPARE(added[w].size(), kLinesEach);
        QCOMPARE(added[w], expected);
    }
    // The old lines left are the newest ones, whole, before every new line.
    QVERIFY(!kept.isEmpty());
    QCOMPARE(kept.join(), oldLines(oldCount - kept.size() + 1, oldCount));
    QVERIFY(bytes.startsWith(kept.join()));
}

void tst_MailErrorLog::lineGoesInTheLogsMarkedEncoding_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding; -1: the code page
    QTest::addColumn<bool>("full");
    for (bool full : {false, true}) {
        const char *size = full ? ", full" : "";
        QTest::addRow("code page%s", size) << -1 << full;
        QTest::addRow("UTF-8%s", size) << int(QStringConverter::Utf8) << full;
        QTest::addRow("UTF-16LE%s", size) << int(QStringConverter::Utf16LE) << full;
        QTest::addRow("UTF-16BE%s", size) << int(QStringConverter::Utf16BE) << full;
    }
}

// A log an editor saved with a byte-order mark takes the line in its
// encoding; full, it keeps its mark and its newest whole lines.
void tst_MailErrorLog::lineGoesInTheLogsMarkedEncoding()
{
    QFETCH(int, encoding);
    QFETCH(bool, full);
    const auto bytes = [encoding](const QString &text, bool marked) { return encodedIn(encoding, text, marked); };
    const QString old = QString::fromLatin1(oldLines(1, 1));
    const qsizetype lineBytes = bytes(old, false).size();
    const qsizetype mark = bytes(QString(), true).size();
    const int count = full ? int((MailErrorLog::kMaxBytes - mark) / lineBytes) : 3;
    const QString line = QStringLiteral("26-12-2010 08:00:01 Error Description: 421 \u00e9chec\r\n");
    QTemporaryDir root;
    gDataRoot = root.path();
    const QString log = root.filePath(QStringLiteral("EmailError.log"));
    putFile(log, bytes(QString::fromLatin1(oldLines(1, count)), true));

    QCOMPARE(mark + count * lineBytes + bytes(line, false).size() > MailErrorLog::kMaxBytes, full);
    MailErrorLog::append(line);
    // A full log gives way by whole lines, the fewest that make room.
    const qsizetype room = MailErrorLog::kMaxBytes - mark - bytes(line, false).size();
    const int kept = full ? int(room / lineBytes) : count;
    const QByteArray expected = bytes(QString::fromLatin1(oldLines(count - kept + 1, count)), true) + bytes(line, false);
    QCOMPARE(fileBytes(log).size(), expected.size());
    QVERIFY(fileBytes(log) == expected);
    QVERIFY(expected.size() <= MailErrorLog::kMaxBytes);
    gDataRoot.clear();
}

int main(int argc, char **argv)
{
    if (ChildProgram::role() == QLatin1String("append")) {
        QCoreApplication app(argc, argv);
        return appendLines(app.arguments());
    }
    QCoreApplication app(argc, argv);
    tst_MailErrorLog t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_MailErrorLog.moc"
