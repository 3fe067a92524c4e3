#include "app/globals.h"
#include "editor/modSpellMain.h"
#include "support/ErrorOf.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/SpecialFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

class tst_modSpellMain : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.reset()); gAddedWords.clear(); gWordListMissing = false; }
    void soundCode_data();
    void soundCode();
    void linesAcrossBlockBoundaries_data();
    void linesAcrossBlockBoundaries();
    void emptyAndMissingFiles();
    void pipeIsRefusedUnread();
    void appendGolden();
    void appendKeepsWordsWhenTheFileCannotOpen();
    void shippedListLoadsQuickly();
    void shippedListTakesAddedWordsOnNewLines();
    void oldListsWithNulsStayReadable();
    void overlongLinesAreSkipped_data();
    void overlongLinesAreSkipped();
    void oneHugeLineLoadsInLinearTime();

private:
    TempFolder m_dir;
    static QStringList bucket(const QString &word)
    {
        const QStringList *b = gWordIndex->GetCodeNode(SoundCode(word));
        return b ? *b : QStringList();
    }
};

void tst_modSpellMain::soundCode_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code");
    const char *rows[][2] = {
        {"shingel", "S524"}, {"shingle", "S524"}, {"Mississippi", "M221"}, {"Pfeiffer", "P116"},
        {"tar-paper", "T611"}, {"#price", "#162"}, {"12th", "1300"}, {"facia", "F200"},
        {"fascia", "F220"}, {"backing", "B225"}, {"scale", "S240"}, {"ashcan", "A225"},
        {"llama", "L500"}, {"roof", "R100"}, {"proof", "P610"}, {"e.g.", "E200"},
        {"don't", "D530"}, {"3D", "3300"}, {"a", "A000"}, {"", "000 "}, {"flasing", "F425"},
        {"flashing", "F425"}, {"recieve", "R210"}, {"receive", "R210"},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0][0] ? r[0] : "empty") << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
}

void tst_modSpellMain::soundCode()
{
    QFETCH(QString, word);
    QFETCH(QString, code);
    QCOMPARE(SoundCode(word), code);
}

// Every line stays whole whether a 64 KiB block ends inside a word or
// between the CR and LF of a line end, and a last line without CR LF counts.
void tst_modSpellMain::linesAcrossBlockBoundaries_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("finalBreak");
    // "underlayment" starts at padding + 2; the CR before it is at padding.
    QTest::newRow("boundary inside a word") << 65536 - 6 << true;
    QTest::newRow("boundary between CR and LF") << 65536 - 1 << true;
    QTest::newRow("no final CR LF") << 100 << false;
}

void tst_modSpellMain::linesAcrossBlockBoundaries()
{
    QFETCH(int, padding);
    QFETCH(bool, finalBreak);
    // padding bytes of filler lines, then "underlayment" and "valley".
    QByteArray bytes;
    while (bytes.size() + 6 <= padding)
        bytes += "zzzz\r\n";
    bytes += QByteArray(padding - bytes.size(), 'q');
    QCOMPARE(bytes.size(), padding);
    const QString lastFiller = QString::fromLatin1(bytes.mid(bytes.lastIndexOf('\n') + 1));
    bytes += "\r\n";
    bytes += "underlayment\r\nvalley";
    if (finalBreak)
        bytes += "\r\n";
    putFile(m_dir.filePath("Dictionary.txt"), bytes);
    LoadWordList(m_dir.filePath("Dictionary.txt"));
    QCOMPARE(bucket("underlayment"), QStringList{"underlayment"});
    QCOMPARE(bucket("valley"), QStringList{"valley"});
    QCOMPARE(bucket("underlayment").size() + bucket("valley").size(), 2);
    QCOMPARE(bucket(lastFiller), QStringList{lastFiller});
    QVERIFY(!gWordListMissing);
}

void tst_modSpellMain::emptyAndMissingFiles()
{
    putFile(m_dir.filePath("a.txt"), "roof\r\n");
    LoadWordList(m_dir.filePath("a.txt"));
    QCOMPARE(gWordIndex->Count(), 1);

    putFile(m_dir.filePath("empty.txt"), "");
    LoadWordList(m_dir.filePath("empty.txt"));
    QCOMPARE(gWordIndex->Count(), 0);
    QVERIFY(!gWordListMissing);

    // Lines: "", "", "x": an empty line is an entry of its own.
    putFile(m_dir.filePath("blank.txt"), "\r\n\r\nx");
    LoadWordList(m_dir.filePath("blank.txt"));
    QCOMPARE(bucket(""), (QStringList{"", ""}));

    QCOMPARE(errorOf([&] { LoadWordList(m_dir.filePath("missing.txt")); }), 53);
    QVERIFY(gWordListMissing);
    QCOMPARE(gWordIndex->Count(), 0);
    gAddedWords = {"reroofing"};
    AppendAddedWords(m_dir.filePath("missing.txt"));
    QCOMPARE(fileBytes(m_dir.filePath("missing.txt")), kMissing);
}

// A word list that is a pipe fails at once with an error that names it,
// for the spell check's report to show; nothing else tells of it.
void tst_modSpellMain::pipeIsRefusedUnread()
{
    const QString path = m_dir.filePath("Dictionary.txt");
    QVERIFY(SpecialFiles::makeFifo(path));
    ScriptedMessageBoxes boxes;
    StepDeadline deadline("loading a word list that is a pipe");
    try {
        LoadWordList(path);
        QFAIL("loaded");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 75);
        QCOMPARE(e.description(), path + "\r\nThis is not a regular file, but a named pipe.");
    }
    QVERIFY(!gWordListMissing);
    QCOMPARE(gWordIndex->Count(), 0);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_modSpellMain::appendGolden()
{
    const QString path = m_dir.filePath("Dictionary.txt");
    putFile(path, "\r\n'\r\nroof\r\n");
    LoadWordList(path);
    gAddedWords = {"underlayment"};
    AppendAddedWords(path);
    QVERIFY(gAddedWords.isEmpty());
    gAddedWords = {QStringLiteral("re-roof"), QStringLiteral("caf\u00e9")};
    AppendAddedWords(path);
    QCOMPARE(fileBytes(path), QByteArray("\r\n'\r\nroof\r\nunderlayment\r\nre-roof\r\ncaf\xe9\r\n"));

    // The shipped list's NUL tail and a missing last line break each stay
    // a line of their own.
    // NULs leave the kind in doubt: the words are added once Yes is said.
    putFile(path, QByteArray("roof\r\n\0\0\0", 9));
    gAddedWords = {"ridge"};
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        AppendAddedWords(path);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QCOMPARE(fileBytes(path), QByteArray("roof\r\n\0\0\0\r\nridge\r\n", 18));
    putFile(path, "roof");
    gAddedWords = {"ridge", "valley"};
    AppendAddedWords(path);
    QCOMPARE(fileBytes(path), QByteArray("roof\r\nridge\r\nvalley\r\n"));
    LoadWordList(path);
    QCOMPARE(bucket("ridge"), QStringList{"ridge"});
}

void tst_modSpellMain::appendKeepsWordsWhenTheFileCannotOpen()
{
    gAddedWords = {"ridge"};
    ScriptedMessageBoxes boxes;
    const QString path = m_dir.filePath("no/such/folder/Dictionary.txt");
    AppendAddedWords(path);
    QCOMPARE(gAddedWords, QStringList{"ridge"});
    // Said once, naming the file; the next try that fails says nothing more.
    AppendAddedWords(path);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(path + " could not be written: "));
}

void tst_modSpellMain::shippedListLoadsQuickly()
{
    const QString path = m_dir.filePath("Dictionary.txt");
    QVERIFY(QFile::copy(QStringLiteral(":/custom/114"), path));
    QElapsedTimer t;
    t.start();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    const qint64 baseline = std::max<qint64>(t.nsecsElapsed(), 1);
    t.restart();
    LoadWordList(path);
    const qint64 load = t.nsecsElapsed();
    qInfo("word list: %lld lines; baseline %.2f ms, LoadWordList %.2f ms (%.1fx)", qint64(lines.size()),
          baseline / 1e6, load / 1e6, double(load) / baseline);
    // The default list's head and a contraction are there.
    QVERIFY(bucket("#price").contains("#price"));
    QVERIFY(bucket("don't").contains("don't"));
    QVERIFY(!bucket("roofs").isEmpty());
}

// The made list: its head as the spell checker expects it, every line ended
// by CR LF and nothing after the last; added words follow it line by line.
void tst_modSpellMain::shippedListTakesAddedWordsOnNewLines()
{
    QFile shipped(QStringLiteral(":/custom/114"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray list = shipped.readAll();
    QVERIFY(list.startsWith("\r\n'\r\n-\r\n--\r\n#15lb\r\n#30lb\r\n#address\r\n#citystatezip\r\n#date\r\n"
                            "#date2\r\n#jobaddress\r\n#jobcity\r\n#name\r\n#paragraph_marker\r\n#planlotnumber\r\n"
                            "#price\r\n&\r\n/\r\n+\r\n3D\r\n"));
    QVERIFY(!list.contains('\0'));
    QVERIFY(list.endsWith("s\r\n"));
    const QString path = m_dir.filePath("Dictionary.txt");
    putFile(path, list);
    LoadWordList(path);
    gAddedWords = {"reroofing", "drip-edge"};
    AppendAddedWords(path);
    QCOMPARE(fileBytes(path), list + "reroofing\r\ndrip-edge\r\n");
    LoadWordList(path);
    QVERIFY(bucket("reroofing").contains("reroofing"));
    QVERIFY(bucket("drip-edge").contains("drip-edge"));
}

// A list of an earlier version: its NUL tail, with words added after it,
// reads as the words alone.
void tst_modSpellMain::oldListsWithNulsStayReadable()
{
    const QString path = m_dir.filePath("Dictionary.txt");
    putFile(path, QByteArray("roof\r\n\0\0\0\r\nridge\r\n", 18));
    LoadWordList(path);
    QCOMPARE(bucket("ridge"), QStringList{"ridge"});
    QCOMPARE(bucket("roof"), QStringList{"roof"});
    QCOMPARE(gWordIndex->Count(), 2);
    // An older append that joined the tail: the word is still found.
    putFile(path, QByteArray("roof\r\n\0\0\0ridge\r\n", 16));
    LoadWordList(path);
    QCOMPARE(bucket("ridge"), QStringList{"ridge"});
}

void tst_modSpellMain::overlongLinesAreSkipped_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");
    QTest::newRow("1,000 characters: an entry") << 1000 << true;
    QTest::newRow("1,001 inside one block") << 1001 << false;
    QTest::newRow("across two blocks") << 100000 << false;
}

void tst_modSpellMain::overlongLinesAreSkipped()
{
    QFETCH(int, length);
    QFETCH(bool, kept);
    const QByteArray line(length, 'r');
    for (const QByteArray &tail : {QByteArray("\r\nvalley\r\n"), QByteArray()}) {
        putFile(m_dir.filePath("Dictionary.txt"), "ridge\r\n" + line + tail);
        LoadWordList(m_dir.filePath("Dictionary.txt"));
        QCOMPARE(bucket(QString::fromLatin1(line)).contains(QString::fromLatin1(line)), kept);
        QCOMPARE(bucket("ridge"), QStringList{"ridge"});
        QCOMPARE(bucket("valley"), tail.isEmpty() ? QStringList{} : QStringList{"valley"});
        QCOMPARE(gWordIndex->Count(), 1 + int(kept) + int(!tail.isEmpty()));
    }
}

// A line without a break that fills the largest list read (4 MB) loads as
// one word. Its time against reading the same file is a benchmark's figure
// (a path that is not linear on it would not end in the suite's time).
void tst_modSpellMain::oneHugeLineLoadsInLinearTime()
{
    const QString path = m_dir.filePath("Dictionary.txt");
    const qint64 line = modSpellMain::kMaxWordListBytes - 10;
    QByteArray bytes(line, 'a');
    bytes += "\r\nvalley\r\n";
    putFile(path, bytes);
    bytes.clear();
    qint64 read = 0;
    const int rounds = benchSize(1, 30);
    const FloorAndWork figures = bestOfEach(
        [&] {
            return nsOf([&] {
                for (int r = 0; r < rounds; ++r) {
                    QFile f(path);
                    QVERIFY(f.open(QIODevice::ReadOnly));
                    read = 0;
                    while (!f.atEnd())
                        read += codepage::toUnicode(f.read(65536)).size();
                }
            });
        },
        [&] {
            return nsOf([&] {
                for (int r = 0; r < rounds; ++r)
                    LoadWordList(path);
            });
        });
    QCOMPARE(read, line + 10);
    QCOMPARE(gWordIndex->Count(), 1);
    QCOMPARE(bucket("valley"), QStringList{"valley"});
    BENCH_FIGURE("a 4 MB line, LoadWordList against reading it: " + figures.text(), figures.ratio(), 20);
}

QTEST_GUILESS_MAIN(tst_modSpellMain)
#include "tst_modSpellMain.moc"
