// The encoding of 50 MB files without a mark told from all their bytes:
// processor time per MB and peak memory per byte of the file, for UTF-16
// in both orders, UTF-8 and the code page, beside decoding the same bytes.
// Runs only with TEGWELL_BENCH=1; it prints its figures and holds the
// detector to 0.05 s a MB and 2 bytes of memory a byte.
#include "platform/files/TextEncoding.h"
#include "platform/runtime/codepage.h"
#include "support/MemoryUse.h"
#include "support/ProcessorTimer.h"
#include "support/ScriptSamples.h"

#include <QtTest>

using TextEncoding::Kind;

namespace {

constexpr qsizetype kFileBytes = 50 * 1000 * 1000;
constexpr double kSecondsPerMB = 0.05;
constexpr double kBytesPerByte = 2.0;

// Rows of a list (a description, a TAB, a price) to size bytes in kind.
QByteArray listOf(const QList<QString> &descriptions, Kind kind)
{
    QString rows;
    for (int i = 0; i < 64; ++i)
        rows += descriptions[i % descriptions.size()] + QStringLiteral("\t%1.50\r\n").arg(i * 7);
    const QByteArray block = TextEncoding::encode(rows, kind);
    QByteArray out;
    out.reserve(kFileBytes + block.size());
    while (out.size() + block.size() <= kFileBytes)
        out += block;
    return out;
}

struct Figures {
    double secondsPerMB = 0;
    double bytesPerByte = 0;
};

template <typename Work>
Figures measure(const QByteArray &bytes, Work work)
{
    malloc_trim(0);
    const long before = startMemoryMeasure();
    ProcessorTimer timer;
    work();
    const qint64 ns = timer.nsecsElapsed();
    Figures f;
    f.secondsPerMB = ns / 1e9 / (bytes.size() / 1e6);
    f.bytesPerByte = double(peakMemoryKiB() - before) * 1024 / bytes.size();
    return f;
}

} // namespace

class tst_TextEncodingBenchmark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void detectorNearDecodingSpeed_data();
    void detectorNearDecodingSpeed();
};

void tst_TextEncodingBenchmark::initTestCase()
{
    if (qEnvironmentVariable("TEGWELL_BENCH") != QLatin1String("1"))
        QSKIP("set TEGWELL_BENCH=1 to tell the encoding of 50 MB files");
}

void tst_TextEncodingBenchmark::detectorNearDecodingSpeed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QList<QString> everyScript;
    for (const auto &[script, sample] : kScriptSamples)
        everyScript << scriptText(sample, 24);
    const QList<QString> latin1{QStringLiteral("Ridge cap, caf\u00E9 \u00FCber \u20AC 30 yr"),
                                QStringLiteral("Drip edge \u00BD\" \u2013 galvanized"),
                                QStringLiteral("Tear-off, 1 layer")};
    QTest::newRow("UTF-16LE without a mark") << listOf(everyScript, Kind::Utf16LENoMark) << int(Kind::Utf16LENoMark);
    QTest::newRow("UTF-16BE without a mark") << listOf(everyScript, Kind::Utf16BENoMark) << int(Kind::Utf16BENoMark);
    QTest::newRow("UTF-8 without a mark") << listOf(everyScript, Kind::Utf8NoMark) << int(Kind::Utf8NoMark);
    QTest::newRow("code page") << listOf(latin1, Kind::CodePage) << int(Kind::CodePage);
}

void tst_TextEncodingBenchmark::detectorNearDecodingSpeed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    Kind told = Kind::CodePage;
    bool sure = false;
    const Figures detect = measure(bytes, [&] { told = TextEncoding::detect(bytes, &sure); });
    QCOMPARE(int(told), kind);
    QVERIFY(sure);
    qsizetype chars = 0;
    const Figures decode = measure(bytes, [&] { chars = TextEncoding::decodeWhole(bytes, told).text.size(); });
    QVERIFY(chars > 0);
    qInfo("%s, %.1f MB: detect %.4f s/MB, peak %.2f bytes a byte; decode %.4f s/MB, peak %.2f bytes a byte",
          QTest::currentDataTag(), bytes.size() / 1e6, detect.secondsPerMB, detect.bytesPerByte, decode.secondsPerMB,
          decode.bytesPerByte);
    QVERIFY2(detect.secondsPerMB < kSecondsPerMB, qPrintable(QString::number(detect.secondsPerMB)));
    QVERIFY2(detect.bytesPerByte < kBytesPerByte, qPrintable(QString::number(detect.bytesPerByte)));
}

QTEST_APPLESS_MAIN(tst_TextEncodingBenchmark)
#include "tst_TextEncodingBenchmark.moc"
