/*
 * Checks that an ini value read through GetPrivateProfileString follows the file on disk, even
 * when text from an earlier read is still held. The tests share one pattern: put a file in the
 * test folder, backdate it, read a value, change the file or try to, and read again. The change
 * comes either from plain file calls, standing for another program, or from
 * WritePrivateProfileString, alone or inside a ProfileTransaction. Where bytes matter, the file
 * itself is compared too.
 */
#include "platform/files/ProfileCache.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "platform/files/savefile.h"
#include "support/TempFiles.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

using namespace privateprofile;
using namespace Qt::StringLiterals;

namespace {

// A missing file or key comes back as "none", which no test stores as a value, so it can't be
// mistaken for one.
QString valueOf(const QString &key, const QString &path)
{
    return GetPrivateProfileString(QStringLiteral("Options"), key, QStringLiteral("none"), 255, path);
}

// Call this after the content is written, since a later write would move the time again. A failed
// QVERIFY here marks the test failed but returns only from this helper.
void setModified(const QString &path, const QDateTime &at)
{
    // ReadWrite leaves the content in place; WriteOnly alone would truncate it.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(at, QFileDevice::FileModificationTime));
}

// text as little-endian UTF-16 with its byte order mark.
QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    // The encoder writes no byte order mark by default, so it is put in front by hand.
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5));

} // namespace

class tst_ProfileCache : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row.
    void init() { QVERIFY(m_dir.reset()); }

    // Another program changes the file between two reads, keeping its size.
    void changeByAnotherProgramIsSeen_data();
    void changeByAnotherProgramIsSeen();
    void changeInTheSameTickIsSeen();
    void ownWriteIsReadBack();
    void failedWriteLeavesTheFileAsRead();
    void heldTextKeepsTheFileEncoding_data();
    void heldTextKeepsTheFileEncoding();

private:
    QString path() const { return m_dir.filePath(QStringLiteral("Appsettings.ini")); }
    TempFolder m_dir;
};

void tst_ProfileCache::changeByAnotherProgramIsSeen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("written in place, modification time changed") << "in place" << "22";
    QTest::newRow("replaced by a renamed copy") << "renamed" << "22";
    QTest::newRow("removed") << "removed" << "none";
}

void tst_ProfileCache::changeByAnotherProgramIsSeen()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    // As if the file had been written long before the reads, so the first
    // read is held.
    const ProfileCache::ClockAhead later(3600);
    putFile(path(), "[Options]\r\nZoom=11\r\n");
    setModified(path(), kLongAgo);
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));

    // Both texts are 20 bytes long, so size alone can't reveal the change.
    const QByteArray changed("[Options]\r\nZoom=22\r\n");
    if (how == QLatin1String("in place")) {
        putFile(path(), changed);
        // One minute later than at the first read: here the modification time differs.
        setModified(path(), kLongAgo.addSecs(60));
    } else if (how == QLatin1String("renamed")) {
        const QString copy = m_dir.filePath(QStringLiteral("copy.ini"));
        putFile(copy, changed);
        // Same size and same modification time as the file it replaces, so comparing those two
        // would miss the swap.
        setModified(copy, kLongAgo);
        // QFile::rename refuses to overwrite an existing file, whereas the POSIX call replaces it.
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path()).constData()) == 0);
    } else {
        QVERIFY(QFile::remove(path()));
    }
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), expected);
}

void tst_ProfileCache::changeInTheSameTickIsSeen()
{
    // A file just written may be written again within the same tick of the
    // file system's clock, leaving size and times as they were.
    putFile(path(), "[Options]\r\nZoom=11\r\n");
    // With no ClockAhead in this test, the file still counts as just written when it is first
    // read.
    setModified(path(), kLongAgo);
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));
    putFile(path(), "[Options]\r\nZoom=22\r\n");
    setModified(path(), kLongAgo);
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("22"));
}

void tst_ProfileCache::ownWriteIsReadBack()
{
    const ProfileCache::ClockAhead later(3600);
    putFile(path(), "[Options]\r\nZoom=11\r\nUnits=1\r\n");
    setModified(path(), kLongAgo);
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));

    QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Zoom"), QStringLiteral("22"), path()));
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("22"));
    {
        ProfileTransaction batch(path());
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Units"), QStringLiteral("2"), path()));
        QVERIFY(batch.commit());
    }
    QCOMPARE(valueOf(QStringLiteral("Units"), path()), QStringLiteral("2"));
    // Zoom=22 must survive the batch that sets Units, with key order and line ends unchanged.
    QCOMPARE(fileBytes(path()), QByteArray("[Options]\r\nZoom=22\r\nUnits=2\r\n"));
}

void tst_ProfileCache::failedWriteLeavesTheFileAsRead()
{
    const ProfileCache::ClockAhead later(3600);
    const QByteArray bytes("[Options]\r\nZoom=11\r\n");
    putFile(path(), bytes);
    setModified(path(), kLongAgo);
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));
    {
        const savefile::FullDiskSeam full(m_dir.path(), 0);
        QVERIFY(!WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Zoom"), QStringLiteral("22"), path()));
        // Declared after the seam, so it is destroyed first, while writes still fail.
        ProfileTransaction batch(path());
        // Succeeds despite the full disk because the batch keeps the change until commit; the read
        // below already sees 33.
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Zoom"), QStringLiteral("33"), path()));
        QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("33"));
        QVERIFY(!batch.commit());
    }
    // Neither the refused 22 nor the uncommitted 33 may linger in what later reads return.
    QCOMPARE(valueOf(QStringLiteral("Zoom"), path()), QStringLiteral("11"));
    QCOMPARE(fileBytes(path()), bytes);
}

void tst_ProfileCache::heldTextKeepsTheFileEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    // The same é is one byte here, two in the UTF-8 row and one 16-bit unit in the last; each
    // expected result only gains the Zoom line.
    QTest::newRow("code page") << QByteArray("[Options]\r\nName=Caf\xE9\r\n")
                               << QByteArray("[Options]\r\nName=Caf\xE9\r\nZoom=2\r\n");
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF[Options]\r\nName=Caf\xC3\xA9\r\n")
                                         << QByteArray("\xEF\xBB\xBF[Options]\r\nName=Caf\xC3\xA9\r\nZoom=2\r\n");
    QTest::newRow("UTF-16") << utf16(u"[Options]\r\nName=Caf\u00E9\r\n"_s)
                            << utf16(u"[Options]\r\nName=Caf\u00E9\r\nZoom=2\r\n"_s);
}

void tst_ProfileCache::heldTextKeepsTheFileEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    const ProfileCache::ClockAhead later(3600);
    putFile(path(), file);
    setModified(path(), kLongAgo);
    // Read twice so that the é must come out right from a repeated read as well as from the first.
    for (int read = 0; read < 2; ++read)
        QCOMPARE(valueOf(QStringLiteral("Name"), path()), QStringLiteral("Caf\u00E9"));
    QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Zoom"), QStringLiteral("2"), path()));
    // The write must save in the encoding it found: in the first row E9 must not turn into C3 A9.
    QCOMPARE(fileBytes(path()), written);
    QCOMPARE(valueOf(QStringLiteral("Name"), path()), QStringLiteral("Caf\u00E9"));
}

QTEST_GUILESS_MAIN(tst_ProfileCache)
#include "tst_ProfileCache.moc"
