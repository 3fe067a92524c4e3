// The one reader of encoded text files, and a change saved through each
// reader that uses it: every byte not changed stays, and the new bytes are
// in the file's own encoding.
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/SentencesFile.h"
#include "editor/modSpellMain.h"
#include "platform/files/EncodedFile.h"
#include "support/TempFiles.h"

#include <QtTest>

using EncodedFile::Kind;

namespace {

QByteArray inKind(const QString &text, Kind kind)
{
    return EncodedFile::bytesOf(text, kind);
}

const QString kCyrillic = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F");
const QString kAdded = QStringLiteral("\u00DCber caf\u00E9 \u20AC");

// The encodings a file comes in, and the code page's shipped lists.
const std::pair<const char *, Kind> kKinds[] = {
    {"UTF-8 without a mark", Kind::Utf8NoMark}, {"UTF-8", Kind::Utf8}, {"UTF-16LE", Kind::Utf16LE},
    {"UTF-16BE without a mark", Kind::Utf16BENoMark}, {"UTF-16LE without a mark", Kind::Utf16LENoMark},
};

} // namespace

class tst_EncodedFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.reset()); }
    void readsKindDoubtAndText_data();
    void readsKindDoubtAndText();
    void sentenceAddedKeepsEveryByte_data();
    void sentenceAddedKeepsEveryByte();
    void dictionaryReadAndAddedTo_data();
    void dictionaryReadAndAddedTo();
    void errorLogEntryInTheLogsEncoding_data();
    void errorLogEntryInTheLogsEncoding();

private:
    TempFolder m_dir;
};

void tst_EncodedFile::readsKindDoubtAndText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sure");
    QTest::addColumn<QString>("text");
    const QString rows = (kCyrillic + QStringLiteral("\t12.50\n")).repeated(3);
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << inKind(rows, kind) << int(kind) << true << rows;
    QTest::newRow("code page") << QByteArray("Permit\t185.00\r") << int(Kind::CodePage) << true
                               << QStringLiteral("Permit\t185.00\r");
    // One NUL in a list of the code page: that list, the doubt named.
    QTest::newRow("code page, a stray NUL")
        << QByteArray("roof removal\t\0\rPermit\t185.00\rgutters\t4.00\r", 41) << int(Kind::CodePage) << false
        << QString::fromLatin1("roof removal\t\0\rPermit\t185.00\rgutters\t4.00\r", 41);
}

void tst_EncodedFile::readsKindDoubtAndText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(bool, sure);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QStringLiteral("list.dat"));
    putFile(path, bytes);
    const EncodedFile::Read read = EncodedFile::read(path, 1 << 20);
    QCOMPARE(int(read.kind), kind);
    QCOMPARE(read.sure, sure);
    QCOMPARE(read.text, text);
    QCOMPARE(read.doubt().isEmpty(), sure);
    QCOMPARE(read.settled(), sure);
    QCOMPARE(int(EncodedFile::kindOf(path)), kind);
    // Written back as read, the file is byte for byte the same.
    QCOMPARE(EncodedFile::bytesOf(read.text, read.kind), bytes);
}

void tst_EncodedFile::sentenceAddedKeepsEveryByte_data()
{
    QTest::addColumn<int>("kind");
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << int(kind);
}

// A sentence added to a list an editor saved: the lines there stay as they
// were, and the new one is in the list's encoding, a mark only if it had one.
void tst_EncodedFile::sentenceAddedKeepsEveryByte()
{
    QFETCH(int, kind);
    const QString path = m_dir.filePath(QStringLiteral("Sentences.dat"));
    const QString lines = kCyrillic + QStringLiteral(" one.\n") + kCyrillic + QStringLiteral(" two.\n");
    putFile(path, inKind(lines, Kind(kind)));
    const SentencesFile::Contents contents = SentencesFile::read(path);
    QCOMPARE(int(contents.encoding), kind);
    QVERIFY(contents.sure && contents.clean);
    QStringList entries = contents.lines;
    entries << kAdded;
    SentencesFile::writeText(path, SentencesFile::merged(contents, entries), contents.encoding);
    // The new sentence sorts first; it takes the list's own line end.
    QCOMPARE(fileBytes(path), inKind(kAdded + QStringLiteral("\n") + lines, Kind(kind)));
}

void tst_EncodedFile::dictionaryReadAndAddedTo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("after");
    const QString words = QStringLiteral("ridge\n") + kCyrillic + QStringLiteral("\nvalley\n");
    QTest::newRow("LF line ends, code page") << QByteArray("ridge\nvalley\n")
                                             << QByteArray("ridge\nvalley\nflashing\r\n");
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << inKind(words, kind) << inKind(words + QStringLiteral("flashing\r\n"), kind);
}

// A word list with LF line ends, or in UTF-16 without a mark, is read whole;
// a word added goes after it in its encoding.
void tst_EncodedFile::dictionaryReadAndAddedTo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath(QStringLiteral("Dictionary.txt"));
    putFile(path, bytes);
    modSpellMain::LoadWordList(path);
    for (const QString &word : {QStringLiteral("ridge"), QStringLiteral("valley")}) {
        const QStringList *found = gWordIndex->GetCodeNode(modSpellMain::SoundCode(word));
        QVERIFY2(found && found->contains(word), qPrintable(word));
    }
    gAddedWords = {QStringLiteral("flashing")};
    modSpellMain::AppendAddedWords(path);
    QCOMPARE(fileBytes(path), after);
    gAddedWords.clear();
}

void tst_EncodedFile::errorLogEntryInTheLogsEncoding_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<int>("kind");
    const QString line = QStringLiteral("2026-01-01 Error 5 in Sub Old: ") + kCyrillic + QStringLiteral("\r\n");
    QTest::newRow("code page") << QByteArray("2026-01-01 Error 5 in Sub Old: x\r\n") << int(Kind::CodePage);
    QTest::newRow("code page with a NUL an earlier version left")
        << QByteArray("2026-01-01 Error 5\0 in Sub Old: x\r\n", 35) << int(Kind::CodePage);
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << inKind(line, kind) << int(kind);
}

// An entry goes after the log's bytes in the log's encoding; in the code
// page a letter it lacks is written as its code, never as "?".
void tst_EncodedFile::errorLogEntryInTheLogsEncoding()
{
    QFETCH(QByteArray, log);
    QFETCH(int, kind);
    gDataRoot = m_dir.path();
    const QString path = m_dir.filePath(QStringLiteral("error.log"));
    putFile(path, log);
    basErrorHandler::WriteErrorLog(5, QStringLiteral("Roof ") + kCyrillic, QStringLiteral("Sub Test"), 7);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith(log));
    const QString added = EncodedFile::fromBytes(TextEncoding::mark(Kind(kind)) + bytes.mid(log.size())).text;
    if (Kind(kind) == Kind::CodePage) {
        QVERIFY2(added.contains(QStringLiteral("Roof <U+041A><U+0440>")), qPrintable(added));
        QVERIFY(!added.contains(u'?'));
    } else {
        QVERIFY2(added.contains(QStringLiteral("Roof ") + kCyrillic), qPrintable(added));
    }
    QCOMPARE(int(EncodedFile::kindOf(path)), kind);
    gDataRoot.clear();
}

QTEST_MAIN(tst_EncodedFile)
#include "tst_EncodedFile.moc"
