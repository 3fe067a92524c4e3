/*
 * Checks the help archive format in both directions: toBytes must give the fixture file byte for
 * byte, and parse must read it back and refuse damaged input with a reason. tiny() builds the same
 * archive by hand, so writer and reader are each compared with something other than one another.
 * Most damaged inputs are the fixture with a value changed in place, so a change to the format or
 * the fixture means new offsets here. The last two tests read the archive in the program's
 * resources and check its topics and links.
 */
#include "platform/help/helparchive.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

class tst_helparchive : public QObject {
    Q_OBJECT
private slots:
    void writerMatchesGoldenBytes();
    void readerGivesEveryField();
    void truncatedFilesAreRefused();
    void malformedArchivesAreRefused_data();
    void malformedArchivesAreRefused();
    void writerRefusesBrokenRules();
    void keywordLookupAndSearch();
    void shippedArchiveAnswersEveryProgramTopic();
    void shippedPagesLinkOnlyToPagesInside();
};

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden()
{
    return fileBytes(QStringLiteral(TEGWELL_FIXTURES "/help/tiny.chm"));
}

// The archive that the fixture folder describes, built by hand.
HelpArchive tiny()
{
    const QString dir = QStringLiteral(TEGWELL_FIXTURES "/help/");
    HelpArchive a;
    a.pages = {{"a.html", "Alpha", fileBytes(dir + "a.html")},
               {"b.html", "Beta", fileBytes(dir + "b.html")},
               {"popups.txt", "", fileBytes(dir + "popups.txt")}};
    // Pages are named by their position in a.pages, 0 to 2. More has page -1, a heading without a
    // page, and Pitch has depth 1, which puts it below More.
    a.contents = {{0, "Start", 0}, {0, "More", -1}, {1, "Pitch", 1}};
    a.index = {{"pitch", 1}, {"roof", 0}};
    a.topics = {{1, 0}, {15, 1}};
    return a;
}

// Overwrites four bytes in place, lowest byte first, so the size and the later offsets stay the
// same. at + 4 must not pass the end of b.
void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// Offsets inside the golden file.
constexpr int PageCountAt = 8;
constexpr int ContentsCountAt = 12;
constexpr int IndexCountAt = 16;
constexpr int FirstBodyLengthAt = 24 + 2 + 6 + 2 + 5;
// The file has 0x1a7 bytes, so these are its last four: the page number of topic 15.
constexpr int LastTopicPageAt = 0x1a3;
} // namespace

void tst_helparchive::writerMatchesGoldenBytes()
{
    QString error;
    const QByteArray bytes = tiny().toBytes(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(bytes.size(), 0x1a7);
    QCOMPARE(bytes, golden());
}

void tst_helparchive::readerGivesEveryField()
{
    const auto a = HelpArchive::parse(golden());
    QVERIFY(a);
    const HelpArchive want = tiny();
    QCOMPARE(a->pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(a->pages[i].path, want.pages[i].path);
        QCOMPARE(a->pages[i].title, want.pages[i].title);
        QCOMPARE(a->pages[i].body, want.pages[i].body);
    }
    QCOMPARE(a->contents.size(), 3);
    QCOMPARE(a->contents[1].page, -1);
    QCOMPARE(a->contents[2].depth, 1);
    QCOMPARE(a->pageOfTopic(15), 1);
    QCOMPARE(a->pageOfTopic(16), -1);
    QCOMPARE(a->pageOfPath("/B.HTML"), 1);
    QCOMPARE(a->toBytes(), golden());
}

void tst_helparchive::truncatedFilesAreRefused()
{
    const QByteArray bytes = golden();
    // Cuts the file at each length from 0 to 422, one short of the whole.
    for (int size = 0; size < bytes.size(); ++size) {
        QString error;
        QVERIFY2(!HelpArchive::parse(bytes.left(size), &error), qPrintable(QString::number(size)));
        QVERIFY(!error.isEmpty());
    }
}

void tst_helparchive::malformedArchivesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray g = golden();
    // Works on a fresh copy, so no row carries over the change of another.
    auto with = [&](auto change) {
        QByteArray b = g;
        change(b);
        return b;
    };
    QTest::newRow("not an archive") << with([](QByteArray &b) { b[0] = 'X'; }) << "not a Tegwell help archive";
    QTest::newRow("other version") << with([](QByteArray &b) { b[4] = 2; }) << "version";
    QTest::newRow("page count over limit") << with([](QByteArray &b) { put32(b, PageCountAt, 0xFFFFFFFF); })
                                           << "above the limit";
    QTest::newRow("index count beyond file") << with([](QByteArray &b) { put32(b, IndexCountAt, 16000); })
                                             << "cannot fit";
    // 55 contents entries get past the check on a single count and fail on the sum over the
    // tables.
    QTest::newRow("counts together beyond file") << with([](QByteArray &b) { put32(b, ContentsCountAt, 55); })
                                                 << "more bytes than the file holds";
    QTest::newRow("no pages") << QByteArray("TGHA\x01\0\0\0", 8) + QByteArray(16, '\0') << "1 to 4096 pages";
    QTest::newRow("body length oversized") << with([](QByteArray &b) { put32(b, FirstBodyLengthAt, 0x7FFFFFFF); })
                                           << "larger than 1 MiB";
    // 0x10000 is 65536, below the 1 MiB limit but far more than the 423 bytes of the file, so a
    // later check must catch it.
    QTest::newRow("body length past end") << with([](QByteArray &b) { put32(b, FirstBodyLengthAt, 0x10000); })
                                          << "ends inside a page";
    QTest::newRow("topic names no page") << with([](QByteArray &b) { put32(b, LastTopicPageAt, 3); })
                                         << "topic 15 names no page";
    QTest::newRow("trailing byte") << g + QByteArray(1, '\0') << "unexpected bytes";
    // The new path has six characters like the old one, so the stored lengths stay right and the
    // path rule is what fails.
    QTest::newRow("path climbs out") << with([](QByteArray &b) { b.replace("b.html", "../b.h"); }) << "not allowed";
    QTest::newRow("same path twice") << with([](QByteArray &b) { b.replace("b.html", "A.html"); }) << "appears twice";
    QTest::newRow("title not UTF-8") << with([](QByteArray &b) { b.replace("Beta", "Be\xff\xfe"); }) << "not UTF-8";
    // Finds Pitch by its two-byte length and text; the byte before them belongs to the depth.
    // After More at depth 0, a depth of 2 skips a level. The 7 keeps the zero byte in the search
    // text.
    QTest::newRow("contents jumps two levels") << with([](QByteArray &b) { b[b.indexOf(QByteArray("\x05\x00Pitch", 7)) - 1] = 2; })
                                               << "bad depth";
}

void tst_helparchive::malformedArchivesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!HelpArchive::parse(bytes, &error));
    // The reason shows that the intended check refused the input, not an earlier one.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void tst_helparchive::writerRefusesBrokenRules()
{
    HelpArchive a = tiny();
    a.topics.append({15, 0});
    QString error;
    QVERIFY(a.toBytes(&error).isEmpty());
    QCOMPARE(error, QStringLiteral("topic 15 appears twice"));
    a = tiny();
    a.pages.clear();
    QVERIFY(a.toBytes(&error).isEmpty());
}

void tst_helparchive::keywordLookupAndSearch()
{
    const HelpArchive a = tiny();
    QCOMPARE(a.lookupKeyword("PITCH"), QList<int>{1});
    QCOMPARE(a.lookupKeyword("ro"), QList<int>{0});
    QVERIFY(a.lookupKeyword("gutter").isEmpty());
    QVERIFY(a.lookupKeyword("  ").isEmpty());
    // Pop-up files are not searched.
    QCOMPARE(a.search("pitch"), (QList<int>{0, 1}));
    // A page must hold all the words: pitch is on both pages, but the three together are on b.html
    // alone.
    QCOMPARE(a.search("pitch factor beta"), QList<int>{1});
    QCOMPARE(a.search("roof pitch"), QList<int>{0});
    QVERIFY(a.search("length").isEmpty());
    QCOMPARE(HelpArchive::plainText("<head><title>T</title></head><p>A &amp; <b>B</b></p>"), QStringLiteral("A & B"));
}

void tst_helparchive::shippedArchiveAnswersEveryProgramTopic()
{
    QString error;
    const auto a = HelpArchive::load(QStringLiteral(":/custom/119"), &error);
    QVERIFY2(a, qPrintable(error));
    // Every topic number that a window, button or message box of the program asks for.
    const QList<quint32> used = {1, 11, 15, 18, 26, 27, 45, 46, 47, 48, 84, 85, 93, 105,
                                 106, 110, 120, 122, 126, 131, 138, 139, 141, 155, 165};
    for (quint32 n : used) {
        const int page = a->pageOfTopic(n);
        QVERIFY2(page >= 0, qPrintable(QStringLiteral("topic %1").arg(n)));
        QVERIFY(!a->pages[page].title.isEmpty());
        QVERIFY(HelpArchive::plainText(a->pages[page].body).size() > 100);
    }
    QCOMPARE(a->pages.first().path, QStringLiteral("start.html"));
    QVERIFY(!a->lookupKeyword("pitch").isEmpty());
    QVERIFY(!a->search("flash drive").isEmpty());
}

void tst_helparchive::shippedPagesLinkOnlyToPagesInside()
{
    const auto a = HelpArchive::load(QStringLiteral(":/custom/119"));
    QVERIFY(a);
    // The captured address stops at a quote or #, so b.html#top is checked as b.html and a bare
    // #top is not matched. An outside address would be looked up as a page and fail.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    QList<bool> inContents(a->pages.size(), false);
    // Headings have page -1, which must not be used as an index.
    for (const HelpContentsEntry &c : a->contents)
        if (c.page >= 0) inContents[c.page] = true;
    for (const HelpPage &p : a->pages) {
        for (const auto &m : href.globalMatch(QString::fromUtf8(p.body)))
            QVERIFY2(a->pageOfPath(m.captured(1)) >= 0, qPrintable(p.path + " -> " + m.captured(1)));
        QVERIFY2(inContents[a->pageOfPath(p.path)], qPrintable(p.path + " is not in the contents"));
    }
}

QTEST_GUILESS_MAIN(tst_helparchive)
#include "tst_helparchive.moc"
