/*
 * Tests how an update is accepted: a manifest of version, size and SHA-256 is parsed, its detached
 * signature is checked against a public key, its version is compared with another, and a receiver
 * collects the download and judges it against the manifest. The cases share one manifest that
 * describes the five bytes of "hello", so that text serves both as parser input and as the
 * download. A receiver is used in a fixed order: open, write once per chunk, finish with the
 * parsed manifest, then moveOver to put the file in place. A refusal has to come with a reason,
 * and each receiver works in a temporary folder of its own.
 */
#include "options/UpdateManifest.h"
#include "support/AppMain.h"

#include "support/Ed25519TestKey.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace UpdateManifest;

namespace {
// The SHA-256 of the five bytes "hello", in lower-case hex; the receiver tests depend on this
// match.
const QByteArray kHelloSha("2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
const QByteArray kHelloManifest = "version=10.9\nsize=5\nsha256=" + kHelloSha + "\n";

// Hidden files are listed too, so a leftover download with a dot name would also be seen.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

class tst_UpdateManifest : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void signatures_data();
    void signatures();
    void versionsCompareAsPairs();
    void receiverChecksWhatArrived_data();
    void receiverChecksWhatArrived();
    void receiverMovesOverTheTarget();
};

// For a refused text the numbers in the last three columns are placeholders, because parses()
// returns before it reads them.
void tst_UpdateManifest::parses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<qint64>("size");

    QTest::newRow("worked example") << kHelloManifest << true << 10 << 9 << qint64(5);
    QTest::newRow("CR LF lines") << QByteArray(kHelloManifest).replace("\n", "\r\n") << true << 10 << 9 << qint64(5);
    // The minor part is a whole number, so 10.10 gives minor 10 and not 1. This text also ends
    // without a line break, which must not matter.
    QTest::newRow("minor 10") << "version=10.10\nsize=70000000\nsha256=" + kHelloSha << true << 10 << 10
                              << qint64(70000000);
    QTest::newRow("upper-case hex") << "version=10.9\nsize=5\nsha256=" + kHelloSha.toUpper() << true << 10 << 9
                                    << qint64(5);
    QTest::newRow("no size") << "version=10.9\nsha256=" + kHelloSha << false << 0 << 0 << qint64(0);
    // The shared manifest already holds a size line, so this text has two; even with equal values
    // the repeat is refused.
    QTest::newRow("size twice") << "size=5\n" + kHelloManifest << false << 0 << 0 << qint64(0);
    QTest::newRow("negative size") << "version=10.9\nsize=-5\nsha256=" + kHelloSha << false << 0 << 0 << qint64(0);
    // 63 hex digits where a SHA-256 needs 64; the next row has the right length but ends in a
    // character that is no hex digit.
    QTest::newRow("short hash") << "version=10.9\nsize=5\nsha256=" + kHelloSha.left(63) << false << 0 << 0
                                << qint64(0);
    QTest::newRow("hash not hex") << "version=10.9\nsize=5\nsha256=" + kHelloSha.left(63) + "g" << false << 0 << 0
                                  << qint64(0);
    QTest::newRow("version without minor") << "version=10\nsize=5\nsha256=" + kHelloSha << false << 0 << 0
                                           << qint64(0);
    QTest::newRow("not key=value") << "hello\n" + kHelloManifest << false << 0 << 0 << qint64(0);
    // The manifest at the front is valid by itself; the MaxBytes line breaks after it push the
    // text over the limit.
    QTest::newRow("too long") << kHelloManifest + QByteArray(MaxBytes, '\n') << false << 0 << 0 << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << qint64(0);
}

void tst_UpdateManifest::parses()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    Manifest m;
    QString reason;
    QCOMPARE(Parse(text, m, &reason), valid);
    // A refused text must say why; the fields of m are not looked at then.
    if (!valid) {
        QVERIFY(!reason.isEmpty());
        return;
    }
    QTEST(m.major, "major");
    QTEST(m.minor, "minor");
    QTEST(m.size, "size");
    // Comparing the hex form of the stored hash also shows that the upper-case row ends up as the
    // same bytes.
    QCOMPARE(m.sha256.toHex(), kHelloSha);
}

void tst_UpdateManifest::signatures_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::newRow("signed by the key") << "none" << true;
    QTest::newRow("manifest one byte changed") << "message" << false;
    QTest::newRow("another key") << "key" << false;
    QTest::newRow("signature not base64") << "garbage" << false;
    QTest::newRow("signature cut") << "short" << false;
    QTest::newRow("key of 31 bytes") << "badkey" << false;
}

// Each row starts from a valid message, signature and key and spoils just one of them, so a
// refusal can be put down to that one change.
void tst_UpdateManifest::signatures()
{
    QFETCH(QString, change);
    QFETCH(bool, valid);
    Ed25519TestKey maker, other;
    QByteArray message = kHelloManifest;
    QByteArray signature = maker.sign(message);
    QString key = maker.publicKeyBase64();
    QVERIFY(IsUsableKey(key));
    if (change == "message")
        message.replace("10.9", "10.8");
    else if (change == "key")
        key = other.publicKeyBase64();
    else if (change == "garbage")
        signature = "not*base64!";
    else if (change == "short")
        signature = QByteArray::fromBase64(signature).left(63).toBase64();
    else if (change == "badkey")
        key = QString::fromLatin1(QByteArray::fromBase64(key.toLatin1()).left(31).toBase64());
    QString reason;
    // The line end added here stands in every row, so the valid row also proves that white space
    // after the base64 is accepted.
    QCOMPARE(VerifySignature(message, signature + "\r\n", key, &reason), valid);
    // The reason stays empty on success and is filled on failure.
    QCOMPARE(reason.isEmpty(), valid);
}

// The first pair is the candidate, the second the version it is held against. Equal versions are
// not newer, and the major part decides first: 9.10 loses to 10.8 although its minor is larger.
void tst_UpdateManifest::versionsCompareAsPairs()
{
    QVERIFY(IsNewer(10, 9, 10, 8));
    QVERIFY(IsNewer(11, 0, 10, 8));
    QVERIFY(!IsNewer(10, 8, 10, 8));
    QVERIFY(!IsNewer(10, 7, 10, 8));
    QVERIFY(!IsNewer(9, 10, 10, 8));
}

void tst_UpdateManifest::receiverChecksWhatArrived_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("valid");
    QTest::newRow("hello in two chunks") << QList<QByteArray>{"hel", "lo"} << true;
    // Same length as the manifest's size, so only the hash can tell it apart; the rows after it
    // have 6, 4 and 0 bytes against a size of 5.
    QTest::newRow("one byte changed") << QList<QByteArray>{"hellO"} << false;
    QTest::newRow("one byte more") << QList<QByteArray>{"hello!"} << false;
    QTest::newRow("short") << QList<QByteArray>{"hell"} << false;
    QTest::newRow("nothing") << QList<QByteArray>{} << false;
}

void tst_UpdateManifest::receiverChecksWhatArrived()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    Manifest m;
    QVERIFY(Parse(kHelloManifest, m));
    {
        // The receiver lives in a block of its own, so its destructor has run before the folder is
        // listed below.
        Receiver r(dir.path());
        QString reason;
        QVERIFY(r.open(&reason));
        // While it is being collected, the download may not be read by group or others, nor
        // written by others.
        QCOMPARE(QFileInfo(r.fileName()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
        // Writing succeeds even for the row with a byte too many; wrong content is reported by
        // finish.
        for (const QByteArray &c : chunks)
            QVERIFY(r.write(c, &reason));
        QCOMPARE(r.finish(m, &reason), valid);
        QCOMPARE(reason.isEmpty(), valid);
    }
    // Unless moved into place, the download is gone.
    QCOMPARE(filesIn(dir.path()), QStringList());
}

void tst_UpdateManifest::receiverMovesOverTheTarget()
{
    QTemporaryDir dir;
    // The target exists already and lies in the folder the receiver works in, so the move has to
    // replace a file.
    const QString target = dir.filePath(QStringLiteral("tegwell"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old program");
    old.close();
    Manifest m;
    QVERIFY(Parse(kHelloManifest, m));
    Receiver r(dir.path());
    QString reason;
    QVERIFY(r.open(&reason));
    QVERIFY(r.write("hello", &reason));
    QVERIFY(r.finish(m, &reason));
    QVERIFY2(r.moveOver(target, &reason), qPrintable(reason));
    // Only the target's name is left: the download was moved, not copied beside it.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("tegwell")});
    QFile now(target);
    QVERIFY(now.open(QIODevice::ReadOnly));
    QCOMPARE(now.readAll(), QByteArray("hello"));
    // In Qt's flags each hex digit holds one class (owner, user, group, other), so the mask keeps
    // all twelve bits. Expected is mode 755: the private download becomes a program that everyone
    // may run and only its owner may write.
    QCOMPARE(int(now.permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser
                                                   | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::ExeOther));
}

TEGWELL_TEST_MAIN(tst_UpdateManifest)
#include "tst_UpdateManifest.moc"
