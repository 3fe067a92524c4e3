// The one reader of encoded text files, and a change saved through each
// reader that uses it: every byte not changed stays, and the new bytes are
// in the file's own encoding.
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/SentencesFile.h"
#include "editor/modSpellMain.h"
#include "mail/MailErrorLog.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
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
    void addedPastTheFirstMiBStaysUtf8_data();
    void addedPastTheFirstMiBStaysUtf8();
    void writeIntoAFileReadNotSureAsksFirst_data();
    void writeIntoAFileReadNotSureAsksFirst();
    void logReadNotSureIsNeverMixed_data();
    void logReadNotSureIsNeverMixed();
    void appendTakesTheKindTheFileHasNow_data();
    void appendTakesTheKindTheFileHasNow();
    void versionIsOfTheBytesRead_data();
    void versionIsOfTheBytesRead();
    void rewriteComparesRightBeforeTheWrite_data();
    void rewriteComparesRightBeforeTheWrite();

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
    // The run keeps that reading for every later use of the file.
    const EncodedFile::Reading kept = EncodedFile::reading(path);
    QCOMPARE(int(kept.kind), kind);
    QCOMPARE(kept.sure, sure);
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
                                             << QByteArray("ridge\nvalley\nflashing\n");
    QTest::newRow("CR LF, no last line end") << QByteArray("ridge\r\nvalley")
                                             << QByteArray("ridge\r\nvalley\r\nflashing\r\n");
    // Each added word ends as the list's lines end.
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << inKind(words, kind) << inKind(words + QStringLiteral("flashing\n"), kind);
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
    QTest::newRow("code page, LF") << QByteArray("2026-01-01 Error 5 in Sub Old: x\n") << int(Kind::CodePage);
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
    // It ends as the log's lines end.
    const QString lineEnd = EncodedFile::fromBytes(log).text.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                                                          : QStringLiteral("\n");
    QVERIFY(added.endsWith(QStringLiteral(" Line Number: 7") + lineEnd));
    QCOMPARE(int(EncodedFile::reading(path).kind), kind);
    gDataRoot.clear();
}

void tst_EncodedFile::addedPastTheFirstMiBStaysUtf8_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("at");
    for (const char *file : {"word list", "sentence list", "error.log"})
        for (int mib : {1, 3})
            QTest::addRow("%s, first letter past %d MiB", file, mib) << QString::fromLatin1(file) << mib * 1024 * 1024;
}

// A file in UTF-8 without a mark whose first letter past ASCII lies deep in
// it: what is added goes in UTF-8, ended as its lines end, unasked.
void tst_EncodedFile::addedPastTheFirstMiBStaysUtf8()
{
    QFETCH(QString, file);
    QFETCH(int, at);
    QByteArray bytes;
    bytes.reserve(at + 64);
    for (int n = 0; bytes.size() <= at; ++n)
        bytes += "slate" + QByteArray::number(n) + '\n';
    bytes += QStringLiteral("ardoisi\u00E8re\n").toUtf8();
    ScriptedMessageBoxes boxes;
    QString path;
    QByteArray added;
    if (file == QLatin1String("word list")) {
        path = m_dir.filePath(QStringLiteral("Dictionary.txt"));
        putFile(path, bytes);
        modSpellMain::LoadWordList(path);
        gAddedWords = {kCyrillic};
        modSpellMain::AppendAddedWords(path);
        gAddedWords.clear();
        added = (kCyrillic + u'\n').toUtf8();
    } else if (file == QLatin1String("sentence list")) {
        path = m_dir.filePath(QStringLiteral("Sentences.dat"));
        putFile(path, bytes);
        const SentencesFile::Contents contents = SentencesFile::read(path);
        SentencesFile::writeText(path, SentencesFile::merged(contents, contents.lines + QStringList{QStringLiteral("zinc \u00E9")}),
                                 contents.encoding);
        added = QStringLiteral("zinc \u00E9\n").toUtf8();
    } else {
        gDataRoot = m_dir.path();
        path = m_dir.filePath(QStringLiteral("error.log"));
        putFile(path, bytes);
        basErrorHandler::WriteErrorLog(5, kCyrillic, QStringLiteral("Sub Test"), 7);
        gDataRoot.clear();
        added = (kCyrillic + QStringLiteral(" - Sub Test Line Number: 7\n")).toUtf8();
    }
    QCOMPARE(boxes.asked().size(), 0);
    const QByteArray after = fileBytes(path);
    QVERIFY(after.isValidUtf8());
    QVERIFY(after.startsWith(bytes));
    QVERIFY2(after.endsWith(added), after.right(80).constData());
}

void tst_EncodedFile::writeIntoAFileReadNotSureAsksFirst_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("added"); // what Yes adds at the end
    // UTF-8 an editor saved, one byte of it damaged: read as the code page.
    const QByteArray settings("[Company]\r\nName=Caf\xC3\xA9 Toit\r\nOwner=x\xE9y\r\n");
    // UTF-16 without a mark, LF rows and an LF byte alone after them.
    const QByteArray words = inKind(QStringLiteral("ridge\nvalley\n"), Kind::Utf16LENoMark) + '\n';
    // A list of the code page with a NUL an earlier version left.
    const QByteArray old("ridge\r\nvalley\0\r\n", 16);
    for (const bool yes : {false, true}) {
        const char *answer = yes ? "Yes" : "No";
        QTest::addRow("settings, UTF-8 with a damaged byte, %s", answer)
            << QStringLiteral("settings") << settings << int(Kind::CodePage) << yes << QByteArray();
        QTest::addRow("word list, UTF-16 without a mark, %s", answer)
            << QStringLiteral("word list") << words << int(Kind::Utf16LENoMark) << yes
            << inKind(u'\n' + kCyrillic + u'\n', Kind::Utf16LENoMark); // after the lone byte, a line end of its own
        QTest::addRow("word list, code page with a NUL, %s", answer)
            << QStringLiteral("word list") << old << int(Kind::CodePage) << yes << QByteArray("flashing\r\n");
    }
}

// A write into a file whose kind its bytes did not decide is asked first,
// No by default, the question naming the kind Yes writes; No leaves every
// byte. Yes writes in the kind read, never another.
void tst_EncodedFile::writeIntoAFileReadNotSureAsksFirst()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(bool, yes);
    QFETCH(QByteArray, added);
    const QString path = m_dir.filePath(file == QLatin1String("settings") ? QStringLiteral("Appsettings.ini")
                                                                          : QStringLiteral("Dictionary.txt"));
    putFile(path, bytes);
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    if (file == QLatin1String("settings")) {
        QCOMPARE(privateprofile::GetPrivateProfileString(QStringLiteral("Company"), QStringLiteral("Name"), QString(),
                                                         255, path),
                 QStringLiteral("Caf\u00C3\u00A9 Toit"));
        // Asked by the window that saves; a write not agreed to is refused.
        QVERIFY(!privateprofile::WritePrivateProfileString(QStringLiteral("Company"), QStringLiteral("Owner"),
                                                           QStringLiteral("M\u00FCller"), path));
        QCOMPARE(EncodedFile::mayWrite(path, QStringLiteral("your options")), yes);
        QCOMPARE(privateprofile::WritePrivateProfileString(QStringLiteral("Company"), QStringLiteral("Owner"),
                                                           QStringLiteral("M\u00FCller"), path),
                 yes);
        if (yes)
            added = bytes.replace("x\xE9y", "M\xFCller");
    } else {
        modSpellMain::LoadWordList(path);
        gAddedWords = {Kind(kind) == Kind::CodePage ? QStringLiteral("flashing") : kCyrillic};
        modSpellMain::AppendAddedWords(path);
        // A No is final: nothing asks about those words again.
        modSpellMain::AppendAddedWords(path);
        gAddedWords.clear();
        if (yes)
            added = bytes + added;
    }
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains(EncodedFile::writtenName(Kind(kind))), qPrintable(prompt));
    QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2);
    QCOMPARE(fileBytes(path), yes ? added : bytes);
}

void tst_EncodedFile::logReadNotSureIsNeverMixed_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("continued"); // the file the entry goes to, when not the log
    const QString line = QStringLiteral("2026-01-01 Error 5 in Sub Old: x\n");
    QTest::newRow("UTF-16 without a mark, its order untold")
        << inKind(line, Kind::Utf16LENoMark) + '\n' << QStringLiteral("error (continued).log");
    QTest::newRow("UTF-8 with a NUL") << QByteArray("Sub \xC3\xA9\0 Old\n", 12) << QString();
}

// A log is written on a failure path, where no question can wait: one read
// not sure gets no byte of another kind. 8-bit text takes the entry in
// plain ASCII; UTF-16 whose order is untold is left as it is.
void tst_EncodedFile::logReadNotSureIsNeverMixed()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, continued);
    gDataRoot = m_dir.path();
    const QString path = m_dir.filePath(QStringLiteral("error.log"));
    putFile(path, log);
    QVERIFY(!EncodedFile::reading(path).sure);
    ScriptedMessageBoxes boxes;
    basErrorHandler::WriteErrorLog(5, QStringLiteral("Caf\u00E9 ") + kCyrillic, QStringLiteral("Sub Test"), 7);
    gDataRoot.clear();
    QCOMPARE(boxes.asked().size(), 0);
    QString entry = QStringLiteral("5 Caf<U+00E9> <U+041A><U+0440><U+043E><U+0432><U+043B><U+044F> - Sub Test "
                                         "Line Number: 7");
    if (continued.isEmpty()) {
        QVERIFY(fileBytes(path).startsWith(log));
        QVERIFY(fileBytes(path).endsWith(entry.toLatin1() + '\n'));
    } else {
        QCOMPARE(fileBytes(path), log);
        // A fresh log of the program's own, in its code page.
        QVERIFY(fileBytes(m_dir.filePath(continued)).endsWith(entry.replace(QStringLiteral("<U+00E9>"), QStringLiteral("\u00E9")).toLatin1() + "\r\n"));
    }
}


void tst_EncodedFile::appendTakesTheKindTheFileHasNow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("now");
    for (const char *file : {"word list", "error.log", "EmailError.log"}) {
        QTest::addRow("%s, code page re-saved in UTF-16LE", file) << file << int(Kind::CodePage) << int(Kind::Utf16LE);
        QTest::addRow("%s, UTF-16LE re-saved in the code page", file) << file << int(Kind::Utf16LE) << int(Kind::CodePage);
    }
}

// A file appended to once, then re-saved by another program in another
// kind: the next append goes in the kind the file has now, never the one
// the run first read, and the file reads whole in that kind.
void tst_EncodedFile::appendTakesTheKindTheFileHasNow()
{
    QFETCH(QString, file);
    QFETCH(int, first);
    QFETCH(int, now);
    gDataRoot = m_dir.path();
    const bool words = file == QLatin1String("word list");
    const QString path = m_dir.filePath(words ? QStringLiteral("Dictionary.txt") : file);
    putFile(path, inKind(QStringLiteral("ridge\r\nvalley\r\n"), Kind(first)));
    if (words)
        modSpellMain::LoadWordList(path);
    const auto append = [&](const QString &entry) {
        if (words) {
            gAddedWords = {entry};
            modSpellMain::AppendAddedWords(path);
        } else if (file == QLatin1String("error.log")) {
            basErrorHandler::WriteErrorLog(5, entry, QStringLiteral("Sub Test"), 7);
        } else {
            MailErrorLog::append(entry);
        }
    };
    ScriptedMessageBoxes boxes;
    append(QStringLiteral("flashing"));
    QCOMPARE(int(EncodedFile::fromBytes(fileBytes(path)).kind), first);
    QCOMPARE(int(EncodedFile::reading(path).kind), first);
    const QString before = EncodedFile::fromBytes(fileBytes(path)).text;
    QVERIFY(before.contains(QStringLiteral("flashing")));

    const QByteArray theirs = inKind(before + QStringLiteral("eave\r\n"), Kind(now));
    putFile(path, theirs);
    append(kAdded);
    QCOMPARE(boxes.asked().size(), 0);
    const QByteArray after = fileBytes(path);
    QVERIFY(after.startsWith(theirs));
    const EncodedFile::Read whole = EncodedFile::fromBytes(after);
    QCOMPARE(int(whole.kind), now);
    QVERIFY(whole.clean);
    QVERIFY2(whole.text.mid(before.size() + 6).contains(kAdded), qPrintable(whole.text));
    QVERIFY(whole.text.endsWith(QStringLiteral("\r\n")));
    gAddedWords.clear();
    gDataRoot.clear();
}

namespace {

const QByteArray kRows("roof removal\t12.00\rPermit\t185.00\rgutters\t4.00");

// What another program does to the file at path.
void otherProgram(const QString &path, const QString &change)
{
    if (change == QLatin1String("a row appended"))
        putFile(path, kRows + "\rAdded elsewhere\t1.00");
    else if (change == QLatin1String("a figure changed, same size"))
        putFile(path, QByteArray(kRows).replace("185.00", "190.00"));
    else if (change == QLatin1String("saved again, the same bytes"))
        putFile(path, kRows);
    else if (change == QLatin1String("replaced by a rename")) {
        putFile(path + QStringLiteral(".new"), QByteArray(kRows).replace("12.00", "13.00"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + QStringLiteral(".new"), path));
    } else if (change == QLatin1String("removed"))
        QVERIFY(QFile::remove(path));
    else if (change == QLatin1String("re-saved in UTF-16LE with CR LF"))
        putFile(path, EncodedFile::bytesOf(QString::fromLatin1(kRows).replace(u'\r', QStringLiteral("\r\n")),
                                           Kind::Utf16LE));
    else
        QVERIFY2(change == QLatin1String("none"), qPrintable(change));
}

} // namespace

// A change landing at any moment after the reader opened the file is seen:
// right after the descriptor's read (where a version taken afterwards, or
// a digest read again when the sizes differ, described the other program's
// bytes), and after a reader's own read for versionOf(path, bytes).
void tst_EncodedFile::versionIsOfTheBytesRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("legacy"); // versionOf(path, bytes) after the reader's own read
    QTest::addColumn<bool>("changed");
    for (const bool legacy : {false, true}) {
        const char *how = legacy ? "versionOf after the read" : "readVersioned";
        for (const auto &[change, changed] : {std::pair<const char *, bool>{"none", false},
                                              {"a row appended", true},
                                              {"a figure changed, same size", true},
                                              {"replaced by a rename", true},
                                              {"saved again, the same bytes", false},
                                              {"removed", true}})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, change))) << change << legacy << changed;
    }
}

void tst_EncodedFile::versionIsOfTheBytesRead()
{
    QFETCH(QString, change);
    QFETCH(bool, legacy);
    QFETCH(bool, changed);
    const QString path = m_dir.filePath(QStringLiteral("QuickGrid.dat"));
    putFile(path, kRows);
    EncodedFile::Version version;
    if (legacy) {
        const QByteArray bytes = fileBytes(path);
        otherProgram(path, change);
        version = EncodedFile::versionOf(path, &bytes);
    } else {
        bool once = true;
        EncodedFile::setReadSeam([&](const QString &read) {
            if (std::exchange(once, false))
                otherProgram(read, change);
        });
        const EncodedFile::Versioned read = EncodedFile::readVersioned(path, 1024);
        EncodedFile::setReadSeam({});
        QCOMPARE(read.bytes, kRows);
        QVERIFY(!read.cut);
        version = read.version;
    }
    QVERIFY(version.known && version.exists);
    QCOMPARE(EncodedFile::changedSince(path, version), changed);
}

// The rule at a Save: the bytes are made, then the file is compared with
// its read right before the write, whatever question came before; Yes makes
// them again in the kind and row end the file has now, and a file changed
// once more while that question was open is asked about again.
void tst_EncodedFile::rewriteComparesRightBeforeTheWrite_data()
{
    QTest::addColumn<QString>("before");    // changed before the Save
    QTest::addColumn<QString>("meanwhile"); // changed while box `at` is open
    QTest::addColumn<int>("at");            // 0: the other question, 1: the changed-file question
    QTest::addColumn<QList<MsgBoxResult>>("answers");
    QTest::addColumn<int>("changedAsked");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("utf16");        // written in UTF-16LE with CR LF
    using R = MsgBoxResult;
    const QList<R> yes{R::Yes, R::Yes, R::Yes};
    QTest::newRow("unchanged") << "none" << "none" << 0 << yes << 0 << true << false;
    QTest::newRow("saved again with the same bytes") << "saved again, the same bytes" << "none" << 0 << yes << 0 << true
                                                     << false;
    QTest::newRow("removed: written anew") << "removed" << "none" << 0 << yes << 0 << true << false;
    QTest::newRow("changed, No") << "a row appended" << "none" << 0 << QList<R>{R::Yes, R::No} << 1 << false << false;
    QTest::newRow("changed, Yes") << "a figure changed, same size" << "none" << 0 << yes << 1 << true << false;
    QTest::newRow("re-saved in UTF-16LE with CR LF, Yes")
        << "re-saved in UTF-16LE with CR LF" << "none" << 0 << yes << 1 << true << true;
    QTest::newRow("changed while the other question is open, No")
        << "none" << "a row appended" << 0 << QList<R>{R::Yes, R::No} << 1 << false << false;
    QTest::newRow("changed while the other question is open, Yes")
        << "none" << "re-saved in UTF-16LE with CR LF" << 0 << yes << 1 << true << true;
    QTest::newRow("changed again while the changed-file question is open, Yes twice")
        << "a row appended" << "re-saved in UTF-16LE with CR LF" << 1 << yes << 2 << true << true;
    QTest::newRow("changed again while the changed-file question is open, then No")
        << "a row appended" << "re-saved in UTF-16LE with CR LF" << 1 << QList<R>{R::Yes, R::Yes, R::No} << 2 << false
        << false;
}

void tst_EncodedFile::rewriteComparesRightBeforeTheWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(int, at);
    QFETCH(QList<MsgBoxResult>, answers);
    QFETCH(int, changedAsked);
    QFETCH(bool, written);
    QFETCH(bool, utf16);
    const QString path = m_dir.filePath(QStringLiteral("QuickGrid.dat"));
    putFile(path, kRows);
    const EncodedFile::Versioned read = EncodedFile::readVersioned(path, 1024);
    const QString ours = QString::fromLatin1(kRows).replace(QStringLiteral("12.00"), QStringLiteral("27.50"));
    otherProgram(path, before);

    ScriptedMessageBoxes boxes(answers);
    // While box `at` is open, the other program saves: No leaves its bytes.
    QByteArray left = fileBytes(path);
    boxes.setMeanwhile([&](const AskedBox &) {
        if (boxes.asked().size() == at + 1) {
            otherProgram(path, meanwhile);
            left = fileBytes(path);
        }
    });
    // Another question of the Save, asked before the rule.
    QCOMPARE(MsgBox(QStringLiteral("cannot be saved whole. Save the list anyway?"), MsgBoxStyle::vbYesNo),
             MsgBoxResult::Yes);
    QList<EncodedFile::Target> made;
    const EncodedFile::Rewrite rewrite = EncodedFile::rewrite(
        path, read.version, Kind::CodePage, ours, QStringLiteral("the list"),
        [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
            made << target;
            return EncodedFile::bytesOf(target.ended(ours), target.kind);
        });
    QCOMPARE(boxes.asked().size() - 1, changedAsked);
    for (int i = 1; i < boxes.asked().size(); ++i) {
        const AskedBox &box = boxes.asked()[i];
        QVERIFY2(box.prompt.contains(QDir::toNativeSeparators(path)) && box.prompt.contains("has changed since"),
                 qPrintable(box.prompt));
        QVERIFY(box.style & MsgBoxStyle::vbDefaultButton2);
    }
    QCOMPARE(rewrite.written, written);
    if (!written) {
        QCOMPARE(fileBytes(path), left);
        return;
    }
    const QByteArray expected = utf16 ? EncodedFile::bytesOf(QString(ours).replace(u'\r', QStringLiteral("\r\n")),
                                                             Kind::Utf16LE)
                                      : EncodedFile::bytesOf(ours, Kind::CodePage);
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(rewrite.bytes, expected);
    QCOMPARE(made.size(), changedAsked + 1);
    QCOMPARE(made.last().changed, changedAsked > 0);
    // The version written is the next Save's read: nothing to ask, until
    // another program writes again.
    QVERIFY(!EncodedFile::changedSince(path, rewrite.version));
    otherProgram(path, QStringLiteral("a row appended"));
    QVERIFY(EncodedFile::changedSince(path, rewrite.version));
}

QTEST_MAIN(tst_EncodedFile)
#include "tst_EncodedFile.moc"
