/*
 * Builds one big settings file up front, times a single profile call on it for each data row, and
 * then times a long value read through clsRecentIni. Both timed tests take the memory baseline,
 * start the timer, make the call and pass the two to report, so preparing the files stays out of
 * the time. The calls' results go unchecked; the figures come out as log lines.
 */
#include "app/clsRecentIni.h"
#include "platform/files/privateprofile.h"
#include "support/MemoryUse.h"
#include "support/TempFiles.h"

#include <QElapsedTimer>
#include <QtTest>

// Reads and writes one entry of large settings files (8 MiB of sections and
// keys, and one 2 MiB value). A benchmark that reports time and peak memory;
// it asserts none.
class tst_privateprofileBenchmark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneCallOnAnEightMiBFile_data();
    void oneCallOnAnEightMiBFile();
    void longValueThroughEntryRead();

private:
    TempFolder m_dir;
    QString m_big;
};

namespace {
void report(const char *what, const QElapsedTimer &t, long rssBefore)
{
    qInfo("%s: %lld ms, peak memory %ld KiB above the start", what, qint64(t.elapsed()),
          peakMemoryKiB() - rssBefore);
}
} // namespace

void tst_privateprofileBenchmark::initTestCase()
{
    QVERIFY(m_dir.reset());
    m_big = m_dir.filePath(QStringLiteral("big.ini"));
    QByteArray bytes;
    bytes.reserve(8 << 20);
    // The size is tested before a section is added, and a section takes about 500 bytes, so the
    // last one can carry the file a little past 8 MiB. The reserve is no limit; the array grows if
    // needed.
    for (int s = 0; bytes.size() < (8 << 20) - 64; ++s) {
        bytes += "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 20; ++k)
            bytes += "Key" + QByteArray::number(k) + " = value of key " + QByteArray::number(k) + "\r\n";
        bytes += "\r\n";
    }
    bytes += "[Last]\r\nWanted=here\r\n";
    putFile(m_big, bytes);
}

void tst_privateprofileBenchmark::oneCallOnAnEightMiBFile_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("read the last key") << 0;
    QTest::newRow("read a missing key") << 1;
    QTest::newRow("list the section names") << 2;
    QTest::newRow("write a key") << 3;
}

void tst_privateprofileBenchmark::oneCallOnAnEightMiBFile()
{
    QFETCH(int, call);
    const long before = startMemoryMeasure();
    QElapsedTimer t;
    t.start();
    switch (call) {
    case 0: privateprofile::GetPrivateProfileString("Last", "Wanted", "", 255, m_big); break;
    case 1: privateprofile::GetPrivateProfileString("Last", "Other", "d", 255, m_big); break;
    case 2: privateprofile::GetPrivateProfileSectionNames(1 << 20, m_big); break;
    // The only call here that changes m_big. Its row comes last, so the rows before it time the
    // file as initTestCase left it.
    case 3: privateprofile::WritePrivateProfileString("Last", "Written", QString("1"), m_big); break;
    }
    report(QTest::currentDataTag(), t, before);
}

void tst_privateprofileBenchmark::longValueThroughEntryRead()
{
    const QString path = m_dir.filePath(QStringLiteral("long.ini"));
    putFile(path, "[A]\r\nk=" + QByteArray(2 << 20, 'x') + "\r\n");
    clsRecentIni ini;
    const long before = startMemoryMeasure();
    QElapsedTimer t;
    t.start();
    const QString value = ini.EntryRead("k", "", "A", path);
    report("EntryRead of a 2 MiB value", t, before);
    // Nothing asserts the length, so the log has to show it: a value read whole gives 2 << 20 =
    // 2097152 characters.
    qInfo("read %lld characters", qint64(value.size()));
}

QTEST_GUILESS_MAIN(tst_privateprofileBenchmark)
#include "tst_privateprofileBenchmark.moc"
