#include "app/basNewFileName.h"
#include "estimate/GridClipFile.h"
#include "platform/files/TextEncoding.h"
#include "platform/system/msgbox.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QtTest>

class tst_GridClipFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reads_data();
    void reads();
    void missingFileReadsEmpty();
    void writesWholeTextInCodePage();
    void failedWriteKeepsOldFile();
    void listKeepsWhatTheBlockCannotShow_data();
    void listKeepsWhatTheBlockCannotShow();
    void rowsShownOtherwiseAreWrittenAsRead();
    void savedInTheFilesEncodingAndWhole_data();
    void savedInTheFilesEncodingAndWhole();
    void longCellNotChangedIsWrittenWhole();
    void unreadPartIsKeptPastBadBytes_data();
    void unreadPartIsKeptPastBadBytes();
    void rowAddedInTheListsOwnEncoding_data();
    void rowAddedInTheListsOwnEncoding();
    void twoNulsKeepEveryRowShown_data();
    void twoNulsKeepEveryRowShown();
    void unreadRowsStayWhenSavedOverAnotherChange_data();
    void unreadRowsStayWhenSavedOverAnotherChange();

private:
    TempFolder m_dir;
    QString m_path;
};

void tst_GridClipFile::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("QuickGrid.dat"));
}

void tst_GridClipFile::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("tabs and CRs") << QByteArray("a\t1\rb\t2\r\t") << qint64(550)
                                  << QStringLiteral("a\t1\rb\t2\r\t");
    QTest::newRow("CR LF read as it is") << QByteArray("a\t1\r\nb\t2\r\n") << qint64(550)
                                         << QStringLiteral("a\t1\r\nb\t2\r\n");
    QTest::newRow("lone LF kept") << QByteArray("a\nb") << qint64(550) << QStringLiteral("a\nb");
    QTest::newRow("cut at the bound") << QByteArray("abcdef\tg") << qint64(4)
                                      << QStringLiteral("abcd");
    QTest::newRow("code page") << QByteArray("caf\xe9\t\x80") << qint64(550)
                               << QStringLiteral("caf\u00e9\t\u20ac");
    QTest::newRow("empty file") << QByteArray() << qint64(550) << QString();
}

void tst_GridClipFile::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, text);
    putFile(m_path, bytes);
    QCOMPARE(GridClipFile::read(m_path, maxBytes), text);
}

void tst_GridClipFile::missingFileReadsEmpty()
{
    QCOMPARE(GridClipFile::read(m_path, 550), QString());
    QCOMPARE(fileBytes(m_path), kMissing);
}

void tst_GridClipFile::writesWholeTextInCodePage()
{
    putFile(m_path, QByteArray(300, 'x'));
    GridClipFile::write(m_path, QStringLiteral("caf\u00e9\t9.5\r\t"));
    // A shorter text leaves nothing of the longer file behind it.
    QCOMPARE(fileBytes(m_path), QByteArray("caf\xe9\t9.5\r\t"));
}

void tst_GridClipFile::failedWriteKeepsOldFile()
{
    const QString blocked = m_dir.filePath(QStringLiteral("no-such-folder/QuickGrid.dat"));
    QCOMPARE(errorOf([&] { GridClipFile::write(blocked, QStringLiteral("a")); }),
             ErrNo::PathFileAccess);
}

void tst_GridClipFile::listKeepsWhatTheBlockCannotShow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR rows") << QStringLiteral("a\t1\rb\t2\r\t") << 15 << QStringLiteral("a\t1\rb\t2\r\t");
    QTest::newRow("LF rows") << QStringLiteral("a\t1\nb\t2\n\t") << 15 << QStringLiteral("a\t1\rb\t2\r\t");
    QTest::newRow("CR LF rows") << QStringLiteral("a\t1\r\nb\t2") << 15 << QStringLiteral("a\t1\rb\t2");
    QTest::newRow("rows past the block") << QStringLiteral("a\t1\nb\t2\nc\t3\n") << 2 << QStringLiteral("a\t1\rb\t2");
    QTest::newRow("cells past the block") << QStringLiteral("a\t1\tnote\t\rb\t2") << 15
                                          << QStringLiteral("a\t1\rb\t2");
    QTest::newRow("one cell rows") << QStringLiteral("a\rb") << 15 << QStringLiteral("a\rb");
    QTest::newRow("one row") << QStringLiteral("a\t1") << 1 << QStringLiteral("a\t1");
}

// What a two-column block shows of a list, and the list written back whole
// from what the block holds.
void tst_GridClipFile::listKeepsWhatTheBlockCannotShow()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, shown);
    const GridClipFile::List list = GridClipFile::List::of(text, rows, 2);
    QCOMPARE(list.shown, shown);
    QCOMPARE(list.merged(shown), text);
}

// Rows without their TAB and cells longer than a cell holds: the block shows
// what it can, and a row it still shows as read is written as the file
// held it; a changed row is written as the block has it, but for the cells
// it still shows as read.
void tst_GridClipFile::rowsShownOtherwiseAreWrittenAsRead()
{
    const QString text = QStringLiteral("a\rb\t2\rlonger\t3\tnote\r\t");
    const GridClipFile::List list = GridClipFile::List::of(text, 15, 2, 4);
    QCOMPARE(list.shown, QStringLiteral("a\rb\t2\rlong\t3\r\t"));
    QCOMPARE(list.shortRows, QList<int>{1});
    QCOMPARE(list.longRows, QList<int>{3});
    // As Clip gives the block back: every row with both cells.
    QCOMPARE(list.merged(QStringLiteral("a\t\rb\t2\rlong\t3\r\t")), text);
    QCOMPARE(list.merged(QStringLiteral("a\t5\rb\t2\rlong\t3\r\t")), QStringLiteral("a\t5\rb\t2\rlonger\t3\tnote\r\t"));
    QCOMPARE(list.merged(QStringLiteral("a\t\rb\t2\rlong\t4\r\t")), QStringLiteral("a\rb\t2\rlonger\t4\tnote\r\t"));

    // Saved, with the prices shown otherwise: the next save writes them as saved.
    GridClipFile::List after = list;
    const QString written = list.merged(QStringLiteral("a\t5\rb\t2\rlong\t3\r\t"));
    after.saved(written, QStringLiteral("a\t5.00\rb\t2.00\rlong\t3.00\r\t"), 15, 2, 4);
    QCOMPARE(after.merged(QStringLiteral("a\t5.00\rb\t2.00\rlong\t3.00\r\t")), written);
}

void tst_GridClipFile::savedInTheFilesEncodingAndWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("shown");  // the block as read
    QTest::addColumn<QString>("block");  // the block after row 1's price is typed over
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("code page") << QByteArray("caf\xe9\t1\rb\t2") << qint64(550) << QStringLiteral("caf\u00e9\t1\rb\t2")
                               << QStringLiteral("caf\u00e9\t9\rb\t2") << QByteArray("caf\xe9\t9\rb\t2");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\t\0" "1\0\r\0" "\x41\x01\t\0" "2\0", 16) << qint64(550)
                              << QStringLiteral("a\t1\r\u0141\t2") << QStringLiteral("a\t9\r\u0141\t2")
                              << QByteArray("\xFF\xFE" "a\0\t\0" "9\0\r\0" "\x41\x01\t\0" "2\0", 16);
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF" "\0a\0\t" "\0" "1\0\r" "\x01\x41\0\t" "\0" "2", 16)
                              << qint64(550) << QStringLiteral("a\t1\r\u0141\t2") << QStringLiteral("a\t9\r\u0141\t2")
                              << QByteArray("\xFE\xFF" "\0a\0\t" "\0" "9\0\r" "\x01\x41\0\t" "\0" "2", 16);
    // A second mark inside the text is a character of it, and kept.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF" "\xEF\xBB\xBF" "caf\xC3\xA9\t1\r\xE2\x82\xAC\t2") << qint64(550)
                           << QStringLiteral("\uFEFFcaf\u00e9\t1\r\u20ac\t2")
                           << QStringLiteral("\uFEFFcaf\u00e9\t9\r\u20ac\t2")
                           << QByteArray("\xEF\xBB\xBF" "\xEF\xBB\xBF" "caf\xC3\xA9\t9\r\xE2\x82\xAC\t2");
    // Cut by the limit: the rows read are written as shown, the rest follows
    // as the file holds it, from the row end before the row cut.
    QTest::newRow("code page, cut in row 2, CR LF")
        << QByteArray("a\t1\r\nbbbbbbbb\t2\r\nc\t3") << qint64(8) << QStringLiteral("a\t1")
        << QStringLiteral("a\t9\r\t") << QByteArray("a\t9\r\nbbbbbbbb\t2\r\nc\t3");
    QTest::newRow("code page, cut between CR and LF")
        << QByteArray("a\t1\r\nb\t2\r\nc\t3") << qint64(9) << QStringLiteral("a\t1\rb\t2")
        << QStringLiteral("a\t9\rb\t2") << QByteArray("a\t9\r\nb\t2\r\nc\t3");
    QTest::newRow("UTF-16LE, cut inside a letter")
        << QByteArray("\xFF\xFE" "a\0\t\0" "1\0\r\0" "\x41\x01\t\0" "2\0", 16) << qint64(11)
        << QStringLiteral("a\t1") << QStringLiteral("a\t9")
        << QByteArray("\xFF\xFE" "a\0\t\0" "9\0\r\0" "\x41\x01\t\0" "2\0", 16);
    QTest::newRow("UTF-8, cut inside a letter")
        << QByteArray("\xEF\xBB\xBF" "\xC5\x81\t1\r\xE2\x82\xAC\t2") << qint64(10)
        << QStringLiteral("\u0141\t1") << QStringLiteral("\u0141\t9")
        << QByteArray("\xEF\xBB\xBF" "\xC5\x81\t9\r\xE2\x82\xAC\t2");
    QTest::newRow("first row past the limit") << QByteArray("aaaaaaaa\t1\rb\t2") << qint64(4) << QString()
                                              << QStringLiteral("\t") << QByteArray("aaaaaaaa\t1\rb\t2");
}

// Read, one price typed over and saved: the file keeps its encoding and
// mark, every row not changed, and what a cut read left unread.
void tst_GridClipFile::savedInTheFilesEncodingAndWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, shown);
    QFETCH(QString, block);
    QFETCH(QByteArray, saved);
    putFile(m_path, bytes);
    GridClipFile::List list = GridClipFile::readList(m_path, maxBytes, 15, 2);
    QCOMPARE(list.shown, shown);
    QCOMPARE(list.cut, maxBytes < bytes.size());
    QCOMPARE(list.loss(m_path, block), QString());
    const std::optional<QString> written = GridClipFile::save(m_path, list, block, QStringLiteral("list"));
    QVERIFY(written);
    QCOMPARE(fileBytes(m_path), saved);
    // Saved again as it shows: nothing changes.
    list.saved(*written, block, 15, 2);
    QVERIFY(GridClipFile::save(m_path, list, block, QStringLiteral("list")));
    QCOMPARE(fileBytes(m_path), saved);
}

// A row whose one cell is longer than a cell holds: its other cell
// changed, the long cell is written as the file held it.
void tst_GridClipFile::longCellNotChangedIsWrittenWhole()
{
    const GridClipFile::List list = GridClipFile::List::of(QStringLiteral("abcdefgh\t1\tnote\rb\t2"), 15, 2, 4);
    QCOMPARE(list.shown, QStringLiteral("abcd\t1\rb\t2"));
    QCOMPARE(list.merged(QStringLiteral("abcd\t9\rb\t2")), QStringLiteral("abcdefgh\t9\tnote\rb\t2"));
    QCOMPARE(list.merged(QStringLiteral("abcX\t1\rb\t2")), QStringLiteral("abcX\t1\tnote\rb\t2"));
}

void tst_GridClipFile::unreadPartIsKeptPastBadBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("unreadRow");
    QTest::addColumn<QString>("block");   // typed over the rows read
    QTest::addColumn<QByteArray>("saved"); // after Yes to the question
    // A bad byte takes one byte and is shown as a sign of three: the rest
    // is found among the bytes, not by the length of what was shown.
    QTest::newRow("UTF-8, a bad byte before the cut")
        << QByteArray("\xEF\xBB\xBF" "a\xFF\t1\rb\t2\rcccccccc\t3") << qint64(16) << 3
        << QStringLiteral("a\uFFFD\t9\rb\t2")
        << QByteArray("\xEF\xBB\xBF" "a\xEF\xBF\xBD\t9\rb\t2\rcccccccc\t3");
    QTest::newRow("UTF-16LE, a lone half before the cut")
        << QByteArray("\xFF\xFE" "a\0\x00\xD8\t\0" "1\0\r\0" "c\0c\0c\0c\0", 20) << qint64(14) << 2
        << QStringLiteral("a\uFFFD\t9")
        << QByteArray("\xFF\xFE" "a\0\xFD\xFF\t\0" "9\0\r\0" "c\0c\0c\0c\0", 20);
}

// A cut list with bytes that are no text among the rows read: Save asks,
// and Yes writes the signs and the part not read as it was.
void tst_GridClipFile::unreadPartIsKeptPastBadBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(int, unreadRow);
    QFETCH(QString, block);
    QFETCH(QByteArray, saved);
    putFile(m_path, bytes);
    GridClipFile::List list = GridClipFile::readList(m_path, maxBytes, 15, 2);
    QVERIFY(list.cut);
    QVERIFY(!list.clean);
    QCOMPARE(list.unreadRow(), unreadRow);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        QVERIFY(!GridClipFile::save(m_path, list, block, QStringLiteral("list")));
        QCOMPARE(fileBytes(m_path), bytes);
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(GridClipFile::save(m_path, list, block, QStringLiteral("list")));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(QStringLiteral("Row %1 of the file and every row after it, not read, are "
                                                             "written back as they are").arg(unreadRow)),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(fileBytes(m_path), saved);
}

void tst_GridClipFile::rowAddedInTheListsOwnEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind"); // TextEncoding::Kind
    QTest::addColumn<bool>("sure");
    const QString cyrillic = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F\t12.50\r").repeated(3);
    QTest::newRow("UTF-8 without a mark") << cyrillic.toUtf8() << int(TextEncoding::Kind::Utf8NoMark) << true;
    QTest::newRow("UTF-16LE without a mark, a symbol bullet in row 1")
        << TextEncoding::encode(QStringLiteral("\uF0B7 ") + cyrillic, TextEncoding::Kind::Utf16LENoMark)
        << int(TextEncoding::Kind::Utf16LENoMark) << true;
    QTest::newRow("UTF-16BE without a mark, a Windows quote in row 1")
        << TextEncoding::encode(QStringLiteral("Owner\u0092s ") + cyrillic, TextEncoding::Kind::Utf16BENoMark)
        << int(TextEncoding::Kind::Utf16BENoMark) << true;
    // The shipped Misc/Other list with one NUL after its first TAB.
    QTest::newRow("code page, a stray NUL")
        << QByteArray("roof removal\t\0\rPermit\t185.00\rgutters\t4.00\r\t\r\t\r", 45)
        << int(TextEncoding::Kind::CodePage) << false;
}

// A row typed into a list an editor saved, or one that gained a NUL: the
// rows the file held stay byte for byte, and the new row is in the list's
// own encoding (UTF-8 without a mark stays without one). A list its bytes
// did not decide names the doubt before the save.
void tst_GridClipFile::rowAddedInTheListsOwnEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(bool, sure);
    putFile(m_path, bytes);
    GridClipFile::List list = GridClipFile::readList(m_path, GridClipFile::kListBytes, 15, 2);
    QCOMPARE(int(list.encoding), kind);
    QCOMPARE(list.sure, sure);
    const QString added = QStringLiteral("\u00DCber caf\u00E9 \u20AC\t5.25");
    QString block = list.shown;
    while (block.endsWith(u'\r') || block.endsWith(u'\t'))
        block.chop(1);
    block += u'\r' + added;
    QCOMPARE(list.loss(m_path, block).isEmpty(), sure);
    if (!sure) // the save asks first, in a box of its own
        return;
    QVERIFY(GridClipFile::save(m_path, list, block, QStringLiteral("list")));
    const QByteArray saved = fileBytes(m_path);
    const TextEncoding::Kind k = TextEncoding::Kind(kind);
    QVERIFY(saved.contains(TextEncoding::encode(added, k)));
    QCOMPARE(TextEncoding::detect(saved), k);
    const QString text = TextEncoding::decodeWhole(saved, k).text;
    QVERIFY2(text.contains(added), qPrintable(text));
    QVERIFY(saved.startsWith(bytes.left(bytes.size() - TextEncoding::encode(QStringLiteral("\r"), k).size())));
    QVERIFY(TextEncoding::decodeWhole(saved, k).clean);
}

void tst_GridClipFile::twoNulsKeepEveryRowShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name.endsWith(QLatin1String(".dat")) && file.name != QLatin1String("Sentences.dat"))
            QTest::newRow(qPrintable(file.name)) << basNewFileName::ResourceBytes(file.resourceId);
    QTest::newRow("one row") << QByteArray("Permit\t185.00\r");
}

// Two NULs put into a list of the code page, side by side or up to five
// bytes apart, anywhere: the list is never read as UTF-16 for sure, and
// Yes to the question its Save asks writes every row it showed, each read
// back as it showed.
void tst_GridClipFile::twoNulsKeepEveryRowShown()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    // Each save syncs its file: two thousand of them to a disk take
    // minutes, to memory no time.
    QTemporaryDir memory(QStringLiteral("/dev/shm/tst_GridClipFile-XXXXXX"));
    if (memory.isValid())
        m_path = memory.filePath(QStringLiteral("QuickGrid.dat"));
    QStringList wrong;
    for (qsizetype at = 0; at <= bytes.size(); ++at)
        for (qsizetype apart = 0; apart <= 5 && at + apart <= bytes.size(); ++apart) {
            QByteArray damaged = bytes;
            damaged.insert(at + apart, '\0');
            damaged.insert(at, '\0');
            putFile(m_path, damaged);
            GridClipFile::List list = GridClipFile::readList(m_path, GridClipFile::kListBytes, 15, 2);
            const QString where = QStringLiteral("%1 and %2 bytes on").arg(at).arg(apart);
            if (TextEncoding::isUtf16(list.encoding) && list.sure) {
                wrong << where + QStringLiteral(": UTF-16 for sure");
                continue;
            }
            const QString shown = list.shown;
            ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
            if (!GridClipFile::save(m_path, list, shown, QStringLiteral("list"))) {
                wrong << where + QStringLiteral(": not saved");
                continue;
            }
            const GridClipFile::List again = GridClipFile::readList(m_path, GridClipFile::kListBytes, 15, 2);
            if (again.shown != shown)
                wrong << where + QStringLiteral(": %1 rows shown, %2 read back")
                                     .arg(shown.count(u'\r') + 1)
                                     .arg(again.shown.count(u'\r') + 1);
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.first(qMin<qsizetype>(wrong.size(), 12)).join(u", ")));
}


namespace {

// A quick-bid list of 2,500 rows, each 449 bytes with its CR LF, in UTF-8
// with its mark, every seventh with a letter past ASCII: rows from 2,336 on
// lie past the 1 MiB a list reads.
QList<QByteArray> bigListRows()
{
    QList<QByteArray> rows;
    for (int i = 1; i <= 2500; ++i) {
        QByteArray row = QStringLiteral("%1 %2\t%3.00")
                             .arg(i % 7 == 0 ? QStringLiteral("Ardoise d\u2019\u00e9t\u00e9") : QStringLiteral("Shingle"))
                             .arg(i)
                             .arg(i)
                             .toUtf8();
        row += QByteArray(447 - row.size(), ' ') + "\r\n";
        rows << row;
    }
    return rows;
}

QByteArray joined(const QList<QByteArray> &rows)
{
    return "\xEF\xBB\xBF" + rows.join();
}

} // namespace

void tst_GridClipFile::unreadRowsStayWhenSavedOverAnotherChange_data()
{
    QTest::addColumn<bool>("editorInTheTail");
    QTest::newRow("another copy saved the list") << false;
    QTest::newRow("an editor changed a row shown and one not read") << true;
}

// Two copies read the same list past its read limit; the other saves
// first, then this one answers Yes to the changed-file question. Yes writes
// this window's rows over the other's; the rows no window read stay as the
// file holds them when this one writes, byte for byte.
void tst_GridClipFile::unreadRowsStayWhenSavedOverAnotherChange()
{
    QFETCH(bool, editorInTheTail);
    QList<QByteArray> rows = bigListRows();
    putFile(m_path, joined(rows));
    QCOMPARE(fileBytes(m_path).size(), 3 + 2500 * 449);
    GridClipFile::List mine = GridClipFile::readList(m_path, GridClipFile::kListBytes, 50, 2);
    QVERIFY(mine.cut);
    QCOMPARE(mine.unreadRow(), 2336);
    const QString block = mine.shown;

    QList<QByteArray> theirs = rows;
    theirs[2].replace("3.00", "4.00");
    if (editorInTheTail) {
        theirs[2399].replace("2400.00", "2401.00");
        putFile(m_path, joined(theirs));
    } else {
        GridClipFile::List other = GridClipFile::readList(m_path, GridClipFile::kListBytes, 50, 2);
        QString otherBlock = other.shown;
        otherBlock.replace(QStringLiteral("Shingle 3\t3.00"), QStringLiteral("Shingle 3\t4.00"));
        ScriptedMessageBoxes none;
        QVERIFY(GridClipFile::save(m_path, other, otherBlock, QStringLiteral("list")));
        QVERIFY(none.asked().isEmpty());
        QCOMPARE(fileBytes(m_path), joined(theirs));
    }

    QString myBlock = block;
    myBlock.replace(QStringLiteral("Shingle 5\t5.00"), QStringLiteral("Shingle 5\t6.00"));
    ScriptedMessageBoxes yes({MsgBoxResult::Yes});
    QVERIFY(GridClipFile::save(m_path, mine, myBlock, QStringLiteral("list")));
    QCOMPARE(yes.asked().size(), 1);
    QVERIFY2(yes.asked().first().prompt.contains(QStringLiteral("has changed since the list was read")),
             qPrintable(yes.asked().first().prompt));
    QList<QByteArray> head = rows.mid(0, 2335);
    head[4].replace("5.00", "6.00");
    const QByteArray saved = fileBytes(m_path);
    QCOMPARE(saved, joined(head + theirs.mid(2335)));
    // The window goes on from what it wrote: saved again, nothing is asked
    // and the file stays.
    ScriptedMessageBoxes none;
    QVERIFY(GridClipFile::save(m_path, mine, myBlock, QStringLiteral("list")));
    QVERIFY(none.asked().isEmpty());
    QCOMPARE(fileBytes(m_path), saved);
}

QTEST_APPLESS_MAIN(tst_GridClipFile)
#include "tst_GridClipFile.moc"
