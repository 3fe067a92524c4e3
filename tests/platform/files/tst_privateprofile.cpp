/*
 * Exercises functions that read and change INI files, and transactions that gather several changes
 * into one write. Most tests are tables: a _data method lists the file's bytes, the call and the
 * outcome, and its namesake puts the bytes at m_path, makes the call and compares the whole file.
 * Comparing bytes, not only values, shows that untouched lines, line ends, encoding and byte order
 * mark stay as they were. Several tests do the same work a second way, one call at a time on a
 * second file, and demand equal results. Changes that fail or change nothing are checked for
 * leaving the old file in place.
 */
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"
#include "support/Bench.h"
#include "support/ProcessorTimer.h"
#include "support/RewriteCounter.h"
#include "support/ScriptSamples.h"
#include "support/TempFiles.h"
#include "support/Sanitized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace privateprofile;
using namespace Qt::StringLiterals;

namespace {

// "|" stands for NUL in the tables, to keep the lists readable.
QString nuls(QString s)
{
    // The replacement is blind, so no table that passes through here can expect a real "|". "A|B|"
    // becomes four characters, each name followed by its own NUL.
    return s.replace(u'|', QChar(u'\0'));
}

// text as UTF-16 with its byte order mark, little- or big-endian.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The encoder writes no mark of its own unless asked, so the two bytes are put in front by
    // hand. Tests that want a file without a mark cut them off again with mid(2).
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(encoder.encode(text));
}

// What tells a rewritten file apart: a rename gives it a new inode, a
// write in place a new time of change.
struct Stamp {
    ino_t inode = 0;
    qint64 changedNs = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    struct stat st {};
    // A file that is not there gives the zero stamp, so two looks at a missing file compare equal,
    // and creating it in between shows as a change.
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The seconds are widened to 64 bits before they are multiplied, as the product in nanoseconds
    // is far beyond 32 bits.
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A file written long ago, so that a rewrite in the same clock tick shows.
void putOldFile(const QString &path, const QByteArray &bytes)
{
    putFile(path, bytes);
    QFile f(path);
    // ReadWrite keeps the bytes just put there, where WriteOnly alone would empty the file. It has
    // to be open for setFileTime() to work. A failed check here ends only this helper, not the
    // test that called it.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
}

// One call of a script: w(rite) section key value, d(elete) a key,
// s(ection removed), r(ename) section to key.
struct Call {
    // The kind decides which of the strings count: 'd' ignores value, 's' ignores key and value,
    // and 'r' takes the new section name from key.
    char kind;
    QString section, key, value;
};

// Gives back the called function's own result, so a list of calls can be compared result by
// result. An unknown kind changes nothing and gives false.
bool run(const Call &c, const QString &path)
{
    switch (c.kind) {
    case 'w': return WritePrivateProfileString(c.section, c.key, c.value, path);
    // A missing value removes the key. An empty string would not do: it is a value, and leaves the
    // line "k=".
    case 'd': return WritePrivateProfileString(c.section, c.key, std::nullopt, path);
    case 's': return WritePrivateProfileString(c.section, QString(), std::nullopt, path);
    case 'r': return RenamePrivateProfileSection(c.section, c.key, path);
    }
    return false;
}

} // namespace

// Lets a list of calls be a column of a test table. It stands outside the unnamed namespace
// because the macro specializes a Qt template, which has to be done at global scope.
Q_DECLARE_METATYPE(QList<Call>)

class tst_privateprofile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reads_data();
    void reads();
    void lists_data();
    void lists();
    void sectionLines();
    void sectionKeepsLinesWithoutEquals();
    void keysReplacedInPlace_data();
    void keysReplacedInPlace();
    void sectionLinesAsTheyStand();
    void fileAboveTheLimitIsRefused();
    void largeFileChangesOneLine();
    void writes_data();
    void writes();
    void readOnlyIsRefused_data();
    void readOnlyIsRefused();
    void failedWriteKeepsOldFileAndNoLeftovers();
    void keyValuesEqualPerKeyReads();
    void sectionRenamedInPlace_data();
    void sectionRenamedInPlace();
    void sectionKeysReplacedInOneWrite_data();
    void sectionKeysReplacedInOneWrite();
    void allSectionsEqualPerSectionReads();
    void keysRemovedInOneWrite_data();
    void keysRemovedInOneWrite();
    void unchangedFileIsNotRewritten_data();
    void unchangedFileIsNotRewritten();
    void transactionWritesOnceWhatTheCallsWouldWrite_data();
    void transactionWritesOnceWhatTheCallsWouldWrite();
    void transactionReadsItsOwnChanges();
    void innerTransactionJoinsTheOuter();
    void transactionKeepsAReadOnlyFile();
    void transactionNamesWhyItWroteNothing_data();
    void transactionNamesWhyItWroteNothing();
    void transactionOverAnotherWritersChange_data();
    void transactionOverAnotherWritersChange();
    void transactionAsksAgainOnlyAboutAKeyChangedAgain();
    void unmarkedUtf16OfEveryScriptChangedInPlace_data();
    void unmarkedUtf16OfEveryScriptChangedInPlace();
    void badUtf8BytesKeptWhereTheyStood_data();
    void badUtf8BytesKeptWhereTheyStood();
    void badUtf8ByteCopiedToAnotherFileIsTheSign_data();
    void badUtf8ByteCopiedToAnotherFileIsTheSign();
    void everyScriptReadAndChangedInUtf16_data();
    void everyScriptReadAndChangedInUtf16();
    void linkToNothingIsNamed();
    void failedCommitKeepsTheOldFile();
    void damagedLinesReadInOnePass_data();
    void damagedLinesReadInOnePass();

private:
    TempFolder m_dir;
    QString m_path;
};

// Qt Test calls this before each test function and again before each row of its table. Rows that
// put no file rely on m_path naming nothing at that point, and rows that count the folder's files
// rely on finding no leftovers.
void tst_privateprofile::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("Appsettings.ini"));
}

// size is that of a caller's buffer, closing NUL included, so a value has at most size - 1
// characters. def is what a read gives when the file, the section or the key is not found.
void tst_privateprofile::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    const QByteArray long300 = "[A]\r\nk=" + QByteArray(300, 'x') + "\r\n";
    QTest::newRow("missing file gives default") << kMissing << "A" << "k" << "dflt" << 255 << "dflt";
    QTest::newRow("first section after a byte order mark")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "A" << "k" << "d" << 255 << "1";
    // Names are matched without regard to case beyond ASCII too: the file's header is in capitals
    // and the lookup asks for the same two letters in lower case.
    QTest::newRow("UTF-16LE, names in any case")
        << utf16(u"[\u00C4\u0141]\r\nK=\u20AC 1\r\n"_s, true) << "\u00E4\u0142" << "k" << "d" << 255 << "\u20AC 1";
    // An empty section name asks for the list of sections instead of a value, each name followed
    // by a NUL.
    QTest::newRow("UTF-16BE, section list")
        << utf16(u"[A]\r\nk=1\r\n[\u0141]\r\n"_s, false) << "" << "" << "" << 255 << nuls("A|\u0141|");
    QTest::newRow("section list after a byte order mark")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n[B]\r\n") << "" << "" << "" << 255 << nuls("A|B|");
    QTest::newRow("missing section") << QByteArray("[B]\r\nk=1\r\n") << "A" << "k" << "d" << 255 << "d";
    QTest::newRow("missing key") << QByteArray("[A]\r\nj=1\r\n") << "A" << "k" << "d" << 255 << "d";
    // A key that is there with nothing after "=" counts as found, so the default stays out of it.
    QTest::newRow("empty value is not default") << QByteArray("[A]\r\nk=\r\n") << "A" << "k" << "d" << 255 << "";
    QTest::newRow("blanks trimmed") << QByteArray("[A]\r\n  k \t=  hello world \t\r\n") << "A" << "k" << "" << 255 << "hello world";
    // Blanks around the value go first, then one pair of quotes. Blanks inside the quotes are part
    // of the value: k=" a " reads as a space, a, a space.
    QTest::newRow("double quotes removed once") << QByteArray("[A]\r\nk=\" a \"\r\n") << "A" << "k" << "" << 255 << " a ";
    QTest::newRow("single quotes removed") << QByteArray("[A]\r\nk='x'\r\n") << "A" << "k" << "" << 255 << "x";
    QTest::newRow("only one pair") << QByteArray("[A]\r\nk=\"\"x\"\"\r\n") << "A" << "k" << "" << 255 << "\"x\"";
    // Quotes are taken off only when both ends have the same kind; here a double quote meets a
    // single one, so both stay.
    QTest::newRow("unmatched quote kept") << QByteArray("[A]\r\nk=\"x'\r\n") << "A" << "k" << "" << 255 << "\"x'";
    QTest::newRow("names ignore case") << QByteArray("[OpTiOnS]\r\nAutoCheck=True\r\n") << "options" << "AUTOCHECK" << "" << 255 << "True";
    QTest::newRow("blanks inside brackets") << QByteArray("[ Ridge on Rakes ]\r\nRidgeOnRakes=1\r\n") << "Ridge on Rakes" << "ridgeonrakes" << "" << 255 << "1";
    QTest::newRow("first key wins") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A" << "k" << "" << 255 << "1";
    // The search ends with the first section of the name. The key stands only in the second one,
    // [a], so the read falls back on the default "d".
    QTest::newRow("first section wins") << QByteArray("[A]\r\nj=1\r\n[a]\r\nk=2\r\n") << "A" << "k" << "d" << 255 << "d";
    QTest::newRow("key of other section not found") << QByteArray("[A]\r\n[B]\r\nk=2\r\n") << "A" << "k" << "d" << 255 << "d";
    QTest::newRow("keys before any section ignored") << QByteArray("k=0\r\n[A]\r\n") << "A" << "k" << "d" << 255 << "d";
    QTest::newRow("comment is no key") << QByteArray("[A]\r\n;k=1\r\n") << "A" << ";k" << "d" << 255 << "d";
    QTest::newRow("value keeps later equals signs") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << "k" << "" << 255 << "a=b";
    QTest::newRow("lf only file") << QByteArray("[A]\nx=1\nk=2\n") << "A" << "k" << "" << 255 << "2";
    QTest::newRow("lone cr lines") << QByteArray("[A]\rk=2") << "A" << "k" << "" << 255 << "2";
    // Without a mark, and without the NULs that tell UTF-16, bytes are read through a code page in
    // which 0x80 is the euro sign and 0xE9 is an accented e.
    QTest::newRow("code page") << QByteArray("[A]\r\nk=\x80 caf\xe9\r\n") << "A" << "k" << "" << 255 << QString::fromUtf8("\u20ac caf\u00e9");
    // 255 less one for the closing NUL leaves 254 of the value's 300 characters.
    QTest::newRow("value cut at size - 1") << long300 << "A" << "k" << "" << 255 << QString(254, u'x');
    // A pair the cut would split goes whole.
    QTest::newRow("value cut before a pair")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=") + QByteArray(253, 'x') + "\xF0\x9F\x8F\xA0x\r\n" << "A" << "k" << ""
        << 255 << QString(253, u'x');
    QTest::newRow("default cut at size - 1") << kMissing << "A" << "k" << QString(300, u'd') << 255 << QString(254, u'd');
    QTest::newRow("size 1 gives nothing") << QByteArray("[A]\r\nk=1\r\n") << "A" << "k" << "" << 1 << "";
    QTest::newRow("default loses trailing blanks") << kMissing << "A" << "k" << "default  " << 255 << "default";
    // Only spaces at the very end are dropped. The tab stops the trimming, so it stays, and so
    // does the space in front of it.
    QTest::newRow("default keeps leading blanks") << QByteArray("[A]\r\n") << "A" << "k" << "  d \t  " << 255 << "  d \t";
}

void tst_privateprofile::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    QFETCH(int, size);
    QFETCH(QString, expected);
    // A row without a file leaves the path empty on purpose; putting kMissing there as bytes would
    // make a file.
    if (file != kMissing)
        putFile(m_path, file);
    QCOMPARE(GetPrivateProfileString(section, key, def, size, m_path), expected);
}

void tst_privateprofile::lists_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");
    // A null string here means "same as expected", which is not the same as an empty one. Only the
    // row where the buffer just fits has a list of its own.
    QTest::addColumn<QString>("names"); // from GetPrivateProfileSectionNames, where it differs

    // Section A mixes what is a key with what is not: the comment and the line without "=" are
    // passed over, and " a " loses its blanks, so its keys are b and a.
    const QByteArray ini = "; head\r\n[A]\r\nb=1\r\n;c=2\r\nnot a key\r\n a =3\r\n\r\n[Beta]\r\nz=1\r\n";
    QTest::newRow("keys in file order") << ini << "a" << 8192 << "b|a|" << QString();
    QTest::newRow("sections in file order") << ini << "" << 8192 << "A|Beta|" << QString();
    QTest::newRow("missing section") << ini << "C" << 8192 << "" << QString();
    QTest::newRow("missing file") << kMissing << "" << 8192 << "" << QString();
    // A line that starts with "=" has a key with an empty name. It still takes its place in the
    // list, which therefore begins with a NUL.
    QTest::newRow("empty key name kept") << QByteArray("[A]\r\n=v\r\nb=1\r\n") << "A" << 8192 << "|b|" << QString();
    // "A|Beta|" is 7 characters; with its closing NUL it needs 8.
    // the section names' count leaves out the final NUL when the buffer just fits
    QTest::newRow("list just fits") << ini << "" << 8 << "A|Beta|" << "A|Beta";
    QTest::newRow("list and a spare character") << ini << "" << 9 << "A|Beta|" << "A|Beta|";
    // A list that does not fit is cut to size - 2, as it has to close with two NULs: 7 leaves the
    // five characters of "A|Bet".
    QTest::newRow("list cut to size - 2") << ini << "" << 7 << "A|Bet" << QString();
}

void tst_privateprofile::lists()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QFETCH(QString, names);
    if (file != kMissing)
        putFile(m_path, file);
    // The default is passed to show that lists never fall back on it: the rows for a missing file
    // and a missing section expect an empty result, not "dflt".
    QCOMPARE(GetPrivateProfileString(section, QString(), QStringLiteral("dflt"), size, m_path),
             nuls(expected));
    // Rows that name a section ask for its keys, for which GetPrivateProfileSectionNames has no
    // counterpart.
    if (section.isEmpty())
        QCOMPARE(GetPrivateProfileSectionNames(size, m_path), nuls(names.isNull() ? expected : names));
}

void tst_privateprofile::sectionLines()
{
    putFile(m_path, "[A]\r\n x = 1 \r\n;c=1\r\ny=\"q\"\r\n[B]\r\nz=2\r\n");
    // Blanks around the name and the value go, but the quotes stay, unlike in a read of the single
    // value, where y would give q without them.
    QCOMPARE(GetPrivateProfileSection(QStringLiteral("a"), 2048, m_path), nuls("x=1|y=\"q\"|"));
    // The cut is that of the name lists: a size of 8 leaves 6 characters, here in the middle of
    // the second line.
    QCOMPARE(GetPrivateProfileSection(QStringLiteral("a"), 8, m_path), nuls("x=1|y="));
    QCOMPARE(GetPrivateProfileSection(QStringLiteral("none"), 2048, m_path), QString());
}

void tst_privateprofile::sectionKeepsLinesWithoutEquals()
{
    // The whole-section read keeps the trimmed line "name3" although it has no "=", while the
    // comment and the blank line are dropped. The key list below leaves name3 out too.
    putFile(m_path, "[A]\r\nname1=1\r\n  name3  \r\n;note\r\n\r\nname2 = 2\r\n[B]\r\nz\r\n");
    QCOMPARE(GetPrivateProfileSection(QStringLiteral("A"), 2048, m_path), nuls("name1=1|name3|name2=2|"));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("A"), QString(), QString(), 2048, m_path),
             nuls("name1|name2|")); // key names are the lines with "="
}

// A section's lines as they stand, and its keys replaced where they stand:
// other keys, lines without "=" and comments keep their places, and nothing
// past the line that ends the run is touched.
void tst_privateprofile::keysReplacedInPlace_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("values"); // for R1, R2, ...
    QTest::addColumn<QByteArray>("after");
    // "End]" is the line at which the replacement has to stop. The R3 after it and the R1 of
    // section B look like keys to replace and are there to show that they are left alone.
    const QByteArray mixed = "[A]\r\nR1=a\r\nNote=n\r\nline\r\n;c\r\nR2=b\r\nEnd]\r\nR3=c\r\n[B]\r\nR1=z\r\n";
    QTest::newRow("same values") << mixed << QStringList{"a", "b"} << mixed;
    // Two R keys stand before the stop line and only one value is given, so R2 is removed and the
    // lines around it close up.
    QTest::newRow("fewer") << mixed << QStringList{"x"}
                           << QByteArray("[A]\r\nR1=x\r\nNote=n\r\nline\r\n;c\r\nEnd]\r\nR3=c\r\n[B]\r\nR1=z\r\n");
    // The extra keys go straight after the last one replaced: R3=c2 and R4=d land behind R2 and
    // before "End]". The older R3=c past the stop line stays, although its name is now there
    // twice.
    QTest::newRow("more") << mixed << QStringList{"a", "b", "c2", "d"}
                          << QByteArray("[A]\r\nR1=a\r\nNote=n\r\nline\r\n;c\r\nR2=b\r\nR3=c2\r\nR4=d\r\nEnd]\r\n"
                                        "R3=c\r\n[B]\r\nR1=z\r\n");
    // With no key to follow, the new one goes directly under the header. The last line had no line
    // end and gets none, since nothing is added after it.
    QTest::newRow("none there") << QByteArray("[A]\r\nNote=n") << QStringList{"a"}
                                << QByteArray("[A]\r\nR1=a\r\nNote=n");
    // Here a line is added after the open last line, which must first be given its line end or
    // both would run together as "R1=aR2=b".
    QTest::newRow("open last line") << QByteArray("[A]\r\nR1=a") << QStringList{"a", "b"}
                                    << QByteArray("[A]\r\nR1=a\r\nR2=b\r\n");
    // A missing section is added at the end, its header spelled as the caller spelled it, in lower
    // case.
    QTest::newRow("missing section") << QByteArray("[B]\r\nR1=z\r\n") << QStringList{"a"}
                                     << QByteArray("[B]\r\nR1=z\r\n[a]\r\nR1=a\r\n");
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + mixed << QStringList{"a", "b"} << "\xEF\xBB\xBF" + mixed;
    // A line that reads as what replaces it keeps its bytes; the others are
    // written as the program writes them.
    QTest::newRow("lines that read as their values kept")
        << QByteArray("[A]\r\nR1 =\t\"a\" \t\r\nR2 = b \r\n") << QStringList{"a", "x"}
        << QByteArray("[A]\r\nR1 =\t\"a\" \t\r\nR2=x\r\n");
}

void tst_privateprofile::keysReplacedInPlace()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, after);
    putFile(m_path, before);
    QList<std::pair<QString, QString>> keys;
    // The list's size before the append numbers the key, so the first value goes to R1, the second
    // to R2.
    for (const QString &v : values)
        keys.append({QStringLiteral("R%1").arg(keys.size() + 1), v});
    // Tells which lines belong to the caller. A key that this accepts and that has no new value is
    // removed, so it must not accept foreign keys such as Note.
    const auto ours = [](const QString &name) { return name.startsWith(u'R'); };
    // A key line whose name ends in "]" would not stop the run: the line has to be one without
    // "=".
    const auto ends = [](const SectionLine &l) { return l.kind == SectionLine::Kind::Other && l.name.endsWith(u']'); };
    QVERIFY(ReplacePrivateProfileKeysInPlace(QStringLiteral("a"), keys, ours, ends, m_path));
    QCOMPARE(fileBytes(m_path), after);
}

void tst_privateprofile::sectionLinesAsTheyStand()
{
    putFile(m_path, "\xEF\xBB\xBF[A]\r\n x = \"1\" \r\n\r\n  odd line \r\n;c=1\r\n[B]\r\nz=2\r\n[a]\r\nw=3\r\n");
    // Flattens each line to kind, name and value, so that a whole list can be compared at once and
    // a mismatch shows all of it.
    const auto text = [](const QList<SectionLine> &lines) {
        QStringList out;
        for (const SectionLine &l : lines)
            out << QString::number(int(l.kind)) + u':' + l.name + u'|' + l.value;
        return out;
    };
    // In this order the kinds are a key with its value, a line without "=", and a comment kept
    // whole as the name. The blank line gives no entry, and the value has lost its quotes.
    const QStringList a{"0:x|1", "1:odd line|", "2:;c=1|"};
    QCOMPARE(text(GetPrivateProfileSectionLines(QStringLiteral("A"), m_path)), a);
    const auto all = GetPrivateProfileAllSectionLines(m_path);
    // The file has three headers but gives two sections: the second [a] repeats a name already
    // met, so its w=3 does not appear.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].first, QStringLiteral("A"));
    QCOMPARE(text(all[0].second), a);
    QCOMPARE(text(all[1].second), QStringList{"0:z|2"});
    // Each line by its place in the file, line ends of every kind counted once.
    putFile(m_path, "[A]\r\nx=1\n\ny=2\rodd\r\n[B]\r\nz=\xFF\r\n");
    QList<qsizetype> numbers;
    for (const auto &[name, lines] : GetPrivateProfileAllSectionLines(m_path))
        for (const SectionLine &l : lines)
            numbers << l.number;
    QCOMPARE(numbers, (QList<qsizetype>{2, 4, 5, 7}));
    // value(0) gives a default line when the list is empty, so a failed read shows as a wrong
    // number instead of an access past the end.
    QCOMPARE(GetPrivateProfileSectionLines(QStringLiteral("B"), m_path).value(0).number, 7);
}

void tst_privateprofile::fileAboveTheLimitIsRefused()
{
    // sparse files: the size is what counts, and making them costs nothing
    const QByteArray head = "[A]\r\nk=1\r\n";
    // The limit itself is still accepted and one byte more is not, so both sides of the edge are
    // tried.
    const qint64 limit = 16 * 1024 * 1024;
    putFile(m_path, head);
    // The added part reads as zero bytes. Nearly the whole file is then NULs, and k must still
    // read as 1, not be lost to a guess that this is UTF-16.
    QVERIFY(QFile::resize(m_path, limit));
    QCOMPARE(GetPrivateProfileString("A", "k", "d", 255, m_path), QString("1"));
    QVERIFY(QFile::resize(m_path, limit + 1));
    // Above the limit, reads behave as if there were no file: the default here, empty lists below.
    QCOMPARE(GetPrivateProfileString("A", "k", "d", 255, m_path), QString("d"));
    QCOMPARE(GetPrivateProfileSectionNames(255, m_path), QString());
    QCOMPARE(GetPrivateProfileSection("A", 255, m_path), QString());
    // Setting and removing have to refuse as well. A write that started from the empty reading
    // above would replace the large file with a single key.
    QVERIFY(!WritePrivateProfileString("A", "k", QString("2"), m_path));
    QVERIFY(!WritePrivateProfileString("A", "k", std::nullopt, m_path));
    QCOMPARE(QFileInfo(m_path).size(), limit + 1);
    QCOMPARE(fileBytes(m_path).left(head.size()), head);
}

void tst_privateprofile::largeFileChangesOneLine()
{
    // Each value is s * 100 + k, and k stays below 100, so no two lines share a value: section
    // S1000 holds v100007 at Key7, and S1999 holds v199919 at Key19.
    QByteArray bytes;
    for (int s = 0; s < 2000; ++s) {
        bytes += "[S" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 20; ++k)
            bytes += "Key" + QByteArray::number(k) + "=v" + QByteArray::number(s * 100 + k) + "\r\n";
    }
    putFile(m_path, bytes);
    QCOMPARE(GetPrivateProfileString("s1999", "key19", "", 255, m_path), QString("v199919"));
    QVERIFY(WritePrivateProfileString("S1000", "Key7", QString("new"), m_path));
    QByteArray expected = bytes;
    // replace() changes all matches, which is one line here because the value is unique. The rest
    // of the 42,000 lines must come back as they were.
    expected.replace("Key7=v100007\r\n", "Key7=new\r\n");
    QCOMPARE(fileBytes(m_path), expected);
}

void tst_privateprofile::writes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // A null variant becomes std::nullopt and removes; an empty string is a value to write.
    QTest::addColumn<QVariant>("value"); // null: no value
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after");

    const QVariant none;
    // An editor's byte order mark: the first section is the one written, and
    // a change keeps the mark and the file's encoding; no change, no write.
    QTest::newRow("byte order mark, first section changed")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "A" << "k" << QVariant("2") << true
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=2\r\n");
    // The value has a letter that the code page lacks. The mark makes the file UTF-8, so it is
    // written as its two bytes and not as "?".
    QTest::newRow("UTF-8 with its mark, a letter outside the code page")
        << QByteArray("\xEF\xBB\xBF[\xC3\x84]\r\nk=1\r\n") << "\u00E4" << "k" << QVariant("\u0141\u00FC") << true
        << QByteArray("\xEF\xBB\xBF[\xC3\x84]\r\nk=\xC5\x81\xC3\xBC\r\n");
    for (const bool le : {true, false}) {
        const QString order = le ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        // Only the changed line is written anew, which takes the blanks around its "=" away. The
        // comment, the header in capitals and the next key keep their bytes.
        QTest::addRow("%s, value replaced", qPrintable(order))
            << utf16(u"; \u0141\r\n[\u00C4]\r\nk = 1 \r\nj=\u20AC\r\n"_s, le) << "\u00E4" << "k"
            << QVariant("\u0141\u00FC") << true << utf16(u"; \u0141\r\n[\u00C4]\r\nk=\u0141\u00FC\r\nj=\u20AC\r\n"_s, le);
        // The file ends without a line end, so one is added, in UTF-16 like the rest, before the
        // new header.
        QTest::addRow("%s, key and section added", qPrintable(order))
            << utf16(u"[A]\r\nk=1"_s, le) << "B" << "\u0141" << QVariant("2") << true
            << utf16(u"[A]\r\nk=1\r\n[B]\r\n\u0141=2\r\n"_s, le);
        QTest::addRow("%s, key removed", qPrintable(order))
            << utf16(u"[A]\r\nk=1\r\nj=2\r\n"_s, le) << "A" << "k" << none << true
            << utf16(u"[A]\r\nj=2\r\n"_s, le);
        QTest::addRow("%s, same value", qPrintable(order))
            << utf16(u"[A]\r\nk=1\r\n"_s, le) << "A" << "k" << QVariant("1") << true
            << utf16(u"[A]\r\nk=1\r\n"_s, le);
        // Cut inside a character: read, never written back.
        QTest::addRow("%s cut inside a character, change refused", qPrintable(order))
            << utf16(u"[A]\r\nk=1\r\n"_s, le) + 'x' << "A" << "k" << QVariant("2") << false
            << utf16(u"[A]\r\nk=1\r\n"_s, le) + 'x';
        // Without a mark, told by its NULs: changed in UTF-16, still unmarked.
        QTest::addRow("%s without a mark, value replaced", qPrintable(order))
            << utf16(u"; \u0141\r\n[\u00C4]\r\nk = 1 \r\n"_s, le).mid(2) << "\u00E4" << "k" << QVariant("\u20AC")
            << true << utf16(u"; \u0141\r\n[\u00C4]\r\nk=\u20AC\r\n"_s, le).mid(2);
        // Half of a surrogate pair cannot be spelled in a string literal, so a placeholder letter
        // is swapped for it. The text has no valid reading in UTF-16, hence the file is not
        // written.
        QTest::addRow("%s without a mark, half a pair, change refused", qPrintable(order))
            << utf16(u"; x\r\n[A]\r\nk=1\r\n"_s.replace(u'x', QChar(0xD800)), le).mid(2) << "A" << "k"
            << QVariant("2") << false << utf16(u"; x\r\n[A]\r\nk=1\r\n"_s.replace(u'x', QChar(0xD800)), le).mid(2);
    }
    QTest::newRow("byte order mark, same value")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "A" << "k" << QVariant("1") << true
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n");
    QTest::newRow("byte order mark, key added")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "A" << "j" << QVariant("2") << true
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\nj=2\r\n");
    QTest::newRow("file created on first write")
        << kMissing << "Options" << "ToolB" << QVariant("True") << true
        << QByteArray("[Options]\r\nToolB=True\r\n");
    // The name keeps the file's spelling, a capital K, although the call asks for "k". Blanks in
    // front of it and around "=" go, as the line is written anew.
    QTest::newRow("replaced in place, other lines exact")
        << QByteArray("; top \r\n[A]\r\nx = 1 \r\n  K = old \r\ny=2\r\n") << "a" << "k" << QVariant("new") << true
        << QByteArray("; top \r\n[A]\r\nx = 1 \r\nK=new\r\ny=2\r\n");
    // Reads take the first of equal keys, so that is the one to change. The other k and the second
    // [a] would never be read and stay as they are.
    QTest::newRow("first of duplicates replaced")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n") << "A" << "K" << QVariant("9") << true
        << QByteArray("[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n");
    // The new key joins the section's keys. The comment and blank line after them stay in front of
    // the next header, where they may belong to it.
    QTest::newRow("new key after last key, before blank lines")
        << QByteArray("[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n") << "A" << "z" << QVariant("3") << true
        << QByteArray("[A]\r\nx=1\r\nz=3\r\n; note\r\n\r\n[B]\r\ny=2\r\n");
    QTest::newRow("new key in empty section")
        << QByteArray("[A]\r\n\r\n[B]\r\n") << "A" << "z" << QVariant("3") << true
        << QByteArray("[A]\r\nz=3\r\n\r\n[B]\r\n");
    QTest::newRow("new section at end of unterminated file")
        << QByteArray("[A]\r\nx=1") << "B" << "y" << QVariant("2") << true
        << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // A line added ends as the file's lines do.
    QTest::newRow("lf file, new key lf")
        << QByteArray("[A]\nx=1\n") << "A" << "y" << QVariant("2") << true
        << QByteArray("[A]\nx=1\ny=2\n");
    QTest::newRow("lf file without its last line end, new section lf")
        << QByteArray("[A]\nx=1") << "B" << "y" << QVariant("2") << true
        << QByteArray("[A]\nx=1\n[B]\ny=2\n");
    // A lone CR counts as a line end, so the new key has to end in one too.
    QTest::newRow("cr file, new key cr")
        << QByteArray("[A]\rx=1\r[B]\r") << "A" << "y" << QVariant("2") << true
        << QByteArray("[A]\rx=1\ry=2\r[B]\r");
    QTest::newRow("comment is not the key; first key goes under the header")
        << QByteArray("[A]\r\n;k=1\r\n") << "A" << "k" << QVariant("2") << true
        << QByteArray("[A]\r\nk=2\r\n;k=1\r\n");
    QTest::newRow("empty value written")
        << QByteArray("[A]\r\nk=1\r\n") << "A" << "k" << QVariant("") << true
        << QByteArray("[A]\r\nk=\r\n");
    // The euro sign and the accented e have places in the code page, at 0x80 and 0xE9. The
    // Cyrillic letter has none and becomes "?"; the call still succeeds.
    QTest::newRow("code page on write")
        << kMissing << "A" << "k" << QVariant(QString::fromUtf8("\u20ac\u00e9\u0416")) << true
        << QByteArray("[A]\r\nk=\x80\xe9?\r\n");
    // Line breaks written as they are would let a value open a section of its own: here [X] with
    // z=2. Each CR and each LF becomes one blank, so "A\r\n[X" has two.
    QTest::newRow("cr lf in names and value become blanks")
        << kMissing << "A\r\n[X" << "a\r\nb" << QVariant("1\n[X]\rz=2") << true
        << QByteArray("[A  [X]\r\na  b=1 [X] z=2\r\n");
    // The length of 5 keeps the NUL inside the QString. Without it the text would already end at
    // "ab" here, and the call would never see what it has to cut.
    QTest::newRow("value ends at nul")
        << kMissing << "A" << "k" << QVariant(QString::fromUtf16(u"ab\0cd", 5)) << true
        << QByteArray("[A]\r\nk=ab\r\n");
    QTest::newRow("no value removes key")
        << QByteArray("[A]\r\nx=1\r\nK=2\r\ny=3\r\n") << "A" << "k" << none << true
        << QByteArray("[A]\r\nx=1\r\ny=3\r\n");
    // Nothing is removed, so nothing else is put right either: the last line does not even get a
    // line end.
    QTest::newRow("removing a missing key changes nothing")
        << QByteArray("[A]\r\nx=1") << "A" << "k" << none << true
        << QByteArray("[A]\r\nx=1");
    // The call reports success and makes the file. An empty result here is a file of no bytes,
    // which fileBytes() tells apart from kMissing.
    QTest::newRow("removing a key from a missing file leaves an empty file")
        << kMissing << "A" << "k" << none << true << QByteArray("");
    QTest::newRow("removing a section from a missing file leaves an empty file")
        << kMissing << "A" << "" << none << true << QByteArray("");
    // What goes is the header and all lines through the section's last key, the blank line between
    // its keys included. The comment after that key stays, now in front of [B].
    QTest::newRow("no key removes section")
        << QByteArray("[Z]\r\n[A]\r\nx=1\r\n\r\ny=2\r\n; about B\r\n[B]\r\ny=2\r\n") << "a" << "" << none << true
        << QByteArray("[Z]\r\n; about B\r\n[B]\r\ny=2\r\n");
    // The empty key decides, not the value: with a section and no key the section is removed even
    // when a text is passed.
    QTest::newRow("no key with a value still removes section")
        << QByteArray("[A]\r\nx=1\r\n[B]\r\n") << "A" << "" << QVariant("text") << true
        << QByteArray("[B]\r\n");
    QTest::newRow("no section refused")
        << QByteArray("[A]\r\n") << "" << "k" << QVariant("1") << false
        << QByteArray("[A]\r\n");
    // With all three left out the call has nothing to change, and it gives false without touching
    // the file.
    QTest::newRow("flush changes nothing")
        << QByteArray("[A]\r\n") << "" << "" << none << false
        << QByteArray("[A]\r\n");
}

void tst_privateprofile::writes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);
    if (before != kMissing)
        putFile(m_path, before);
    // Turns the variant into what the function takes. Testing isNull() and not the text keeps "no
    // value" and "empty value" apart.
    const std::optional<QString> v = value.isNull() ? std::nullopt : std::optional(value.toString());
    QCOMPARE(WritePrivateProfileString(section, key, v, m_path), result);
    QCOMPARE(fileBytes(m_path), after);
}

void tst_privateprofile::readOnlyIsRefused_data()
{
    // Two different refusals: replacing a file by renaming a new one over it needs only the
    // folder's permission, so a read-only file in a writable folder is protected only if its own
    // permission is asked for.
    QTest::addColumn<bool>("folder"); // else the file itself is read-only
    QTest::newRow("read-only folder") << true;
    QTest::newRow("read-only file") << false;
}

void tst_privateprofile::readOnlyIsRefused()
{
    QFETCH(bool, folder);
    const QByteArray old = "[A]\r\nk=1\r\n";
    putFile(m_path, old);
    const QString target = folder ? m_dir.path() : m_path;
    const auto writable = QFile::permissions(target);
    QFile::setPermissions(target, writable & ~(QFile::WriteOwner | QFile::WriteUser));
    // Asked after the change of permissions: if the target still counts as writable, as it does
    // for root, the refusal cannot be tried.
    const bool ignored = QFileInfo(target).isWritable(); // rights that ignore permissions
    const bool ok = WritePrivateProfileString("A", "k", QString("2"), m_path);
    // The permissions come back before the first check, since a failed check or a skip leaves the
    // function at once and a read-only folder could not be cleaned up.
    QFile::setPermissions(target, writable);
    if (ignored)
        QSKIP("running with rights that ignore permissions");
    QVERIFY(!ok);
    QCOMPARE(fileBytes(m_path), old);
}

void tst_privateprofile::failedWriteKeepsOldFileAndNoLeftovers()
{
    // A file size limit makes the write fail part-way, whoever runs the test.
    const QByteArray old = "[A]\r\nk=1\r\n";
    putFile(m_path, old);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the code can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit goes down; the hard one stays, so the process may raise it again
    // afterwards. The old file fits into 64 bytes and the new value of 200 characters does not.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = WritePrivateProfileString("A", "k", QString(200, u'x'), m_path);
    // The limit holds for the whole process, any log file of the test included, so it is lifted
    // before the checks that could print or return.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!ok);
    QCOMPARE(fileBytes(m_path), old);
    // Hidden files are listed as well, because a helper file may have a name with a leading dot,
    // as the lock file .Appsettings.ini.lock has.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Appsettings.ini"});
}

void tst_privateprofile::keyValuesEqualPerKeyReads()
{
    const QString longValue(400, u'x');
    putFile(m_path, "[A]\r\nRow1 = 'q' \r\n;c=1\r\nline\r\nrow1=second\r\nRow2=\"a\"b\"\r\nRow3=" + longValue.toLatin1()
                        + "\r\n[B]\r\nz=2\r\n");
    // Blanks around the section name and its case make no difference here either.
    const auto pairs = GetPrivateProfileKeyValues(QStringLiteral(" a "), m_path);
    QStringList names;
    for (const auto &[name, value] : pairs) {
        names << name;
        // The size of over a million characters makes sure that the single read cuts nothing. The
        // list has no size, so the value of 400 characters must come whole from both.
        QCOMPARE(value, GetPrivateProfileString(QStringLiteral("A"), name, QString(), 1 << 20, m_path));
    }
    // Both spellings of Row1 are listed, as there are two lines, while the comment and the line
    // without "=" are not.
    QCOMPARE(names, (QStringList{"Row1", "row1", "Row2", "Row3"}));
    QCOMPARE(pairs[1].second, QStringLiteral("q")); // the first of equal names wins
    QCOMPARE(pairs[3].second.size(), 400);
    // With OfEachLine a repeated key carries the value of its own line. By default it carries what
    // a read of that name gives: for row1 that is "q", here it is "second".
    const auto lines = GetPrivateProfileKeyValues(QStringLiteral("A"), m_path, Values::OfEachLine);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], (std::pair<QString, QString>{"row1", "second"}));
    QCOMPARE(lines[2].second, pairs[2].second);
    QVERIFY(GetPrivateProfileKeyValues(QStringLiteral("none"), m_path).isEmpty());
}

void tst_privateprofile::sectionRenamedInPlace_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");
    // The header has blanks outside and inside its brackets. They do not hinder the match, and the
    // whole line gives way to the bare new header.
    const QByteArray file = "[A]\r\nx=1\r\n  [ Felts ]  \r\ny=2\r\n[C]\r\n";
    QTest::newRow("renamed") << "felts" << "Underlayment" << true
                             << QByteArray("[A]\r\nx=1\r\n[Underlayment]\r\ny=2\r\n[C]\r\n");
    // Names that differ only in case are equal for a lookup but not for a rename, which has to
    // write the new spelling.
    QTest::newRow("case only") << "Felts" << "felts" << true << QByteArray("[A]\r\nx=1\r\n[felts]\r\ny=2\r\n[C]\r\n");
    QTest::newRow("missing") << "Nails" << "B" << false << file;
    // A name of blanks is empty once trimmed, and such a header could not be found again, so the
    // file stays as it was.
    QTest::newRow("empty name") << "Felts" << " " << false << file;
    QTest::newRow("line break becomes blank") << "Felts" << "a\nb" << true
                                              << QByteArray("[A]\r\nx=1\r\n[a b]\r\ny=2\r\n[C]\r\n");
}

void tst_privateprofile::sectionRenamedInPlace()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, ok);
    QFETCH(QByteArray, after);
    putFile(m_path, "[A]\r\nx=1\r\n  [ Felts ]  \r\ny=2\r\n[C]\r\n");
    QCOMPARE(RenamePrivateProfileSection(from, to, m_path), ok);
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after);
}

void tst_privateprofile::sectionKeysReplacedInOneWrite_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<int>("keys");
    QTest::newRow("fewer keys, section between others") << QByteArray("[A]\r\nx=1\r\n[L]\r\nRow1=a\r\nRow2=b\r\nRow3=c\r\n[C]\r\ny=2\r\n") << 2;
    QTest::newRow("more keys") << QByteArray("[A]\r\nx=1\r\n[L]\r\nRow1=a\r\n\r\n[C]\r\n") << 3;
    QTest::newRow("section last") << QByteArray("[A]\r\nx=1\r\n[ l ]\r\nRow1=a\r\n") << 2;
    QTest::newRow("header without line end") << QByteArray("[A]\r\nx=1\r\n[L]") << 2;
    QTest::newRow("section missing") << QByteArray("[A]\r\nx=1\r\n") << 2;
    QTest::newRow("no file") << QByteArray("-") << 1;
    // With no keys given all keys go, but the header stays, just as removing the last key by
    // itself leaves it.
    QTest::newRow("no keys left") << QByteArray("[L]\r\nRow1=a\r\n[C]\r\n") << 0;
}

// One write gives the bytes of writing each key and removing the others.
void tst_privateprofile::sectionKeysReplacedInOneWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(int, keys);
    QList<std::pair<QString, QString>> values;
    for (int k = 1; k <= keys; ++k)
        values.append({QStringLiteral("Row%1").arg(k), QStringLiteral("v%1~%x").arg(k)});
    const QString perKey = m_dir.filePath(QStringLiteral("perkey.ini"));
    if (file != "-") {
        putFile(m_path, file);
        putFile(perKey, file);
    }
    // The slow way for comparison, on a second copy: first set the wanted keys, then remove those
    // numbered above the count. With 2 keys wanted, Row3 gives 3 after its first three letters are
    // cut, and is removed.
    for (const auto &[key, value] : values)
        QVERIFY(WritePrivateProfileString(QStringLiteral("L"), key, value, perKey));
    for (const auto &[key, value] : GetPrivateProfileKeyValues(QStringLiteral("L"), perKey))
        if (key.mid(3).toInt() > keys)
            QVERIFY(WritePrivateProfileString(QStringLiteral("L"), key, std::nullopt, perKey));
    // Removing and writing keys one by one never makes a section without keys, so where there was
    // none, there would be nothing to compare with.
    if (keys == 0 && !GetPrivateProfileSectionNames(4096, perKey).contains(QStringLiteral("L")))
        QSKIP("no per-key form of an empty new section");
    // Where the row has no file, both ways start from nothing and have to create the same one.
    QVERIFY(ReplacePrivateProfileSectionKeys(QStringLiteral("L"), values, m_path));
    QCOMPARE(fileBytes(m_path), fileBytes(perKey));
}

void tst_privateprofile::allSectionsEqualPerSectionReads()
{
    // Has the cases that a reading of all sections must treat as single reads do: a key before any
    // header, a header without a name, a section without keys, a repeated section and a last line
    // without line end.
    putFile(m_path, "top=0\r\n[A]\r\nRow1 = 'q' \r\n;c=1\r\nline\r\nrow1=second\r\n[]\r\nx=1\r\n"
                    "[ B ]\r\n[a]\r\nlater=1\r\n[C]\r\nz=\"2\"");
    const auto all = GetPrivateProfileAllKeyValues(m_path);
    QStringList names;
    const auto lines = GetPrivateProfileAllKeyValues(m_path, Values::OfEachLine);
    QCOMPARE(lines.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &name = all[i].first;
        names << name;
        // Each section in the list must equal the read by its name, in both ways of giving the
        // values of repeated keys.
        QCOMPARE(all[i].second, GetPrivateProfileKeyValues(name, m_path));
        QCOMPARE(lines[i].second, GetPrivateProfileKeyValues(name, m_path, Values::OfEachLine));
    }
    // The nameless section and its key are left out, B is listed although it is empty, and [a] is
    // hidden by the A before it.
    QCOMPARE(names, (QStringList{"A", "B", "C"}));
    QCOMPARE(all[0].second.size(), 2);
    QVERIFY(GetPrivateProfileAllKeyValues(m_dir.filePath(QStringLiteral("missing.ini"))).isEmpty());
}

void tst_privateprofile::keysRemovedInOneWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("after");
    // Only the first section of a name is worked on: Junk in the second [a] and old in the second
    // [B] stay, as does Junk in C, which is not asked for. Both spellings in the first A go.
    const QByteArray file = "[A]\r\nx=1\r\nJunk=1\r\n;Junk=c\r\njunk=2\r\nkeep\r\ny=2\r\n[B]\r\nold=3\r\n"
                            "[C]\r\nJunk=4\r\n[a]\r\nJunk=5\r\n[B]\r\nold=6";
    QTest::newRow("several sections") << file
                                      << QByteArray("[A]\r\nx=1\r\n;Junk=c\r\nkeep\r\ny=2\r\n[B]\r\n"
                                                    "[C]\r\nJunk=4\r\n[a]\r\nJunk=5\r\n[B]\r\nold=6");
    // The line taken away was the open one; the line before it keeps its own line end, so the file
    // now ends with one.
    QTest::newRow("last line without line end") << QByteArray("[A]\r\nx=1\r\nold=2") << QByteArray("[A]\r\nx=1\r\n");
    QTest::newRow("nothing to remove") << QByteArray("[A]\r\nx=1\r\n") << QByteArray("[A]\r\nx=1\r\n");
}

// One write gives the bytes of removing each name until none is left.
void tst_privateprofile::keysRemovedInOneWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, after);
    // Names come in other case and with blanks around them, and one section does not exist. That
    // one is passed over without making the call fail.
    const QList<std::pair<QString, QStringList>> removed{{QStringLiteral("a"), {QStringLiteral("junk"), QStringLiteral("OLD")}},
                                                         {QStringLiteral(" B "), {QStringLiteral("old")}},
                                                         {QStringLiteral("Missing"), {QStringLiteral("x")}}};
    const QString perKey = m_dir.filePath(QStringLiteral("perkey.ini"));
    putFile(m_path, file);
    putFile(perKey, file);
    for (const auto &[section, keys] : removed)
        for (const QString &key : keys)
            while (!GetPrivateProfileString(section, key, QStringLiteral("\x01"), 64, perKey).startsWith(u'\x01'))
                QVERIFY(WritePrivateProfileString(section, key, std::nullopt, perKey));
    QVERIFY(RemovePrivateProfileKeys(removed, m_path));
    QCOMPARE(fileBytes(m_path), after);
    QCOMPARE(fileBytes(m_path), fileBytes(perKey));
}

void tst_privateprofile::unchangedFileIsNotRewritten_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QByteArray>("after"); // empty: as it was
    QTest::newRow("same value") << 0 << QByteArray();
    QTest::newRow("same value, name in other case") << 1 << QByteArray();
    // The value is the same but the line "L = 2" is written as "L=2", so this is a real change of
    // bytes and the file is rewritten. ReplacePrivateProfileKeysInPlace differs: it keeps a line
    // that already reads as its value.
    QTest::newRow("same value, line spelled otherwise") << 2 << QByteArray("[A]\r\nK=1\r\nL=2\r\n[B]\r\nx=3\r\n");
    QTest::newRow("removing a missing key") << 3 << QByteArray();
    QTest::newRow("same section keys") << 4 << QByteArray();
    QTest::newRow("renamed to its own name") << 5 << QByteArray();
    QTest::newRow("no keys to remove") << 6 << QByteArray();
}

// Bytes that would not change leave the file as it was: no rename, no write.
void tst_privateprofile::unchangedFileIsNotRewritten()
{
    QFETCH(int, call);
    QFETCH(QByteArray, after);
    const QByteArray before = "[A]\r\nK=1\r\nL = 2\r\n[B]\r\nx=3\r\n";
    putOldFile(m_path, before);
    const Stamp stamp = stampOf(m_path);
    // Set up after the file is in place, so that putting it there is not counted.
    RewriteCounter rewrites(m_path);
    QVERIFY(rewrites.isValid());
    bool ok = false;
    switch (call) {
    case 0: ok = WritePrivateProfileString("A", "K", QString("1"), m_path); break;
    case 1: ok = WritePrivateProfileString(" a ", "k", QString("1"), m_path); break;
    case 2: ok = WritePrivateProfileString("A", "L", QString("2"), m_path); break;
    case 3: ok = WritePrivateProfileString("B", "y", std::nullopt, m_path); break;
    case 4: ok = ReplacePrivateProfileSectionKeys("B", {{"x", "3"}}, m_path); break;
    case 5: ok = RenamePrivateProfileSection("B", "B", m_path); break;
    case 6: ok = RemovePrivateProfileKeys({{"A", {"none"}}}, m_path); break;
    }
    QVERIFY(ok);
    QCOMPARE(fileBytes(m_path), after.isEmpty() ? before : after);
    // The count shows a rewrite with equal bytes, which the comparison of contents cannot. The
    // stamp below checks the same from the file itself.
    QCOMPARE(rewrites.count(), after.isEmpty() ? 0 : 1);
    QCOMPARE(stampOf(m_path) == stamp, after.isEmpty());
}

void tst_privateprofile::transactionWritesOnceWhatTheCallsWouldWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<Call>>("calls");
    // The third call names section A as "a" after B was added, so z must go into the section that
    // exists so far only in the transaction.
    QTest::newRow("a new file of two sections")
        << kMissing << QList<Call>{{'w', "A", "x", "1"}, {'w', "B", "y", "2"}, {'w', "a", "z", "3"}};
    // The last call has no section and is refused. Its false is part of the expected results, and
    // it must not keep the other changes from being committed.
    QTest::newRow("replaced, added, removed, renamed")
        << QByteArray("; top\r\n[A]\r\nx = 1\r\ny=2\r\n\r\n[B]\r\nk=1\r\n[C]\r\nq=1")
        << QList<Call>{{'w', "A", "X", "9"}, {'d', "A", "y", ""}, {'w', "A", "new", "n"}, {'s', "B", "", ""},
                       {'r', "C", "D", ""}, {'w', "D", "q", "2"}, {'w', "", "k", "refused"}};
    for (const bool le : {true, false})
        QTest::addRow("UTF-16%s, replaced, added, removed, renamed", le ? "LE" : "BE")
            << utf16(u"; \u0141\r\n[\u00C4]\r\nx = 1\r\ny=2\r\n\r\n[B]\r\nk=1\r\n[C]\r\nq=1"_s, le)
            << QList<Call>{{'w', "\u00E4", "X", "\u20AC"}, {'d', "\u00C4", "y", ""}, {'w', "B", "n", "n"},
                           {'r', "C", "\u0141", ""}, {'w', "\u0142", "q", "2"}};
    QTest::newRow("a removal from a missing file") << kMissing << QList<Call>{{'d', "A", "k", ""}};
    // A value is changed and set back, and a key is added and removed. The calls all change
    // something, yet the final bytes equal the first, so no write may follow.
    QTest::newRow("changed and changed back")
        << QByteArray("[A]\r\nk=1\r\n") << QList<Call>{{'w', "A", "k", "2"}, {'w', "A", "n", ""}, {'d', "A", "n", ""},
                                                      {'w', "A", "k", "1"}};
}

// The calls give what they give one by one; the file is untouched until
// the end and then written once, or not at all when nothing changed.
void tst_privateprofile::transactionWritesOnceWhatTheCallsWouldWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<Call>, calls);
    const QString oneByOne = m_dir.filePath(QStringLiteral("onebyone.ini"));
    if (before != kMissing) {
        putFile(oneByOne, before);
        putOldFile(m_path, before);
    }
    // The same calls go straight to a second file first. Both their results and the bytes they
    // leave are the measure for the transaction.
    QList<bool> expected;
    for (const Call &c : calls)
        expected << run(c, oneByOne);
    const Stamp stamp = stampOf(m_path);
    RewriteCounter rewrites(m_path);
    ProfileTransaction transaction(m_path);
    QList<bool> results;
    for (const Call &c : calls)
        results << run(c, m_path);
    QCOMPARE(results, expected);
    // Holds for a row without a file as well: fileBytes() gives kMissing for a path where there is
    // none, so the transaction has not created it yet.
    QCOMPARE(fileBytes(m_path), before);
    QCOMPARE(rewrites.count(), 0);
    QVERIFY(transaction.commit());
    QCOMPARE(fileBytes(m_path), fileBytes(oneByOne));
    if (before.startsWith("\xFF\xFE") || before.startsWith("\xFE\xFF"))
        QCOMPARE(fileBytes(m_path).left(2), before.left(2)); // still UTF-16 with its mark
    // A removal from a missing file leaves an empty one; that differs from kMissing, so the row
    // expects one write.
    const bool changed = fileBytes(oneByOne) != before;
    QCOMPARE(rewrites.count(), changed ? 1 : 0);
    QCOMPARE(stampOf(m_path) == stamp, !changed);
}

void tst_privateprofile::transactionReadsItsOwnChanges()
{
    putFile(m_path, "[A]\r\nk=1\r\n");
    {
        // Another spelling of the path is the same file.
        ProfileTransaction transaction(m_dir.path() + QStringLiteral("/./Appsettings.ini"));
        // The quotes are written as given and taken off by the read: the call stores k='2' and the
        // lookup further down gives 2.
        QVERIFY(WritePrivateProfileString("A", "k", QString("'2'"), m_path));
        QVERIFY(WritePrivateProfileString("B", "j", QString("3"), m_path));
        QCOMPARE(GetPrivateProfileString("a", "K", "", 255, m_path), QString("2"));
        QCOMPARE(GetPrivateProfileSectionNames(255, m_path), nuls("A|B|"));
        QCOMPARE(GetPrivateProfileSection("B", 255, m_path), nuls("j=3|"));
        // Reads through the functions see the pending changes, while the bytes on disk are still
        // the old ones.
        QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk=1\r\n"));
    }
    // commit() was not called: the end of the transaction's scope is what wrote the file.
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk='2'\r\n[B]\r\nj=3\r\n"));
    // After the end, calls go to the file again.
    QVERIFY(WritePrivateProfileString("A", "k", QString("4"), m_path));
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk=4\r\n[B]\r\nj=3\r\n"));
}

void tst_privateprofile::innerTransactionJoinsTheOuter()
{
    // The counter starts before there is a file, so creating it counts as the one write expected
    // at the end.
    RewriteCounter rewrites(m_path);
    ProfileTransaction outer(m_path);
    {
        ProfileTransaction inner(m_path);
        QVERIFY(WritePrivateProfileString("A", "k", QString("1"), m_path));
        // Succeeds without writing. The inner transaction's changes are left to the outer one, as
        // the missing file shows right after.
        QVERIFY(inner.commit());
    }
    QCOMPARE(fileBytes(m_path), kMissing);
    QVERIFY(WritePrivateProfileString("A", "j", QString("2"), m_path));
    QVERIFY(outer.commit());
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
    QCOMPARE(rewrites.count(), 1);
}

void tst_privateprofile::transactionKeepsAReadOnlyFile()
{
    const QByteArray old = "[A]\r\nk=1\r\n";
    putFile(m_path, old);
    const auto writable = QFile::permissions(m_path);
    QFile::setPermissions(m_path, writable & ~(QFile::WriteOwner | QFile::WriteUser));
    const bool ignored = QFileInfo(m_path).isWritable();
    bool ok = true;
    bool committed = true;
    // Declared outside the block, like the two results, because the transaction has to be over
    // before the permissions are given back and the checks begin.
    savefile::Failure failure;
    {
        ProfileTransaction transaction(m_path);
        ok = WritePrivateProfileString("A", "k", QString("2"), m_path);
        // A refused change must not show up in later reads. Only where permissions are ignored
        // does the write succeed, and the read then gives the new value.
        QCOMPARE(GetPrivateProfileString("A", "k", "", 255, m_path), QString(ignored ? "2" : "1"));
        committed = transaction.commit(failure);
    }
    // Done after the transaction's scope has closed. While it lived, a pending change could
    // otherwise still have reached the file once it was writable again.
    QFile::setPermissions(m_path, writable);
    if (ignored)
        QSKIP("running with rights that ignore permissions");
    QVERIFY(!ok);
    // The transaction's end tells the refusal too, for the caller's message.
    QVERIFY(!committed);
    QCOMPARE(failure.code, EACCES);
    QCOMPARE(fileBytes(m_path), old);
}

void tst_privateprofile::transactionNamesWhyItWroteNothing_data()
{
    QTest::addColumn<QByteArray>("before");
    // Only the beginning of the message is compared, so the words that follow are free.
    QTest::addColumn<QString>("reason");
    QTest::newRow("UTF-16LE, an odd byte")
        << utf16(u"[A]\r\nk=1\r\n"_s, true) + 'x' << "it holds bytes that are no UTF-16 text";
    QTest::newRow("UTF-16BE without a mark, half a pair")
        << utf16(u"; x\r\n[A]\r\nk=1\r\n"_s.replace(u'x', QChar(0xDC00)), false).mid(2)
        << "it holds bytes that are no UTF-16 text";
    // The NULs change sides half way: neither side holds three in four.
    const QByteArray slipped = utf16(u"; a note here\r\n[A]\r\nk=1\r\n"_s, true).mid(2);
    QTest::newRow("UTF-16LE without a mark, a NUL lost half way")
        << QByteArray(slipped).remove(slipped.indexOf(QByteArray("h\0", 2)) + 1, 1)
        << "it holds bytes that are no UTF-16 text";
    QTest::newRow("UTF-16BE without a mark, a byte gained half way")
        << QByteArray(utf16(u"; a note here\r\n[A]\r\nk=1\r\n"_s, false).mid(2)).insert(16, 'x')
        << "it holds bytes that are no UTF-16 text";
}

// A change the transaction could not write gives the true reason with its
// failure, for the message that names the file; a change outside one gives
// the same words, and so does the file asked before any change. The file
// keeps its bytes, and what it holds past the damage reads whole.
void tst_privateprofile::transactionNamesWhyItWroteNothing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, reason);
    putFile(m_path, before);
    // Damage stops only writing; the value can still be read.
    QCOMPARE(GetPrivateProfileString("A", "k", "", 255, m_path), QString("1"));
    savefile::Failure failure;
    {
        ProfileTransaction transaction(m_path);
        // The result is not looked at here, since what counts is that commit() tells of the
        // refusal.
        WritePrivateProfileString("B", "j", QString("2"), m_path);
        QVERIFY(!transaction.commit(failure));
    }
    QVERIFY2(failure.reason.startsWith(reason), qPrintable(failure.reason));
    QCOMPARE(savefile::errorNumber(failure), 75);
    QVERIFY(!WritePrivateProfileString("B", "j", QString("2"), m_path));
    // Has to come right after the write outside the transaction, whose failure it reports. The
    // wording must be the one that the commit gave.
    QCOMPARE(privateprofile::LastWriteFailure().reason, failure.reason);
    QCOMPARE(privateprofile::WriteRefusal(m_path), failure.reason);
    QCOMPARE(fileBytes(m_path), before);
}

void tst_privateprofile::transactionOverAnotherWritersChange_data()
{
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QByteArray>("other"); // the file as another writer leaves it before the commit
    QTest::addColumn<char>("answer");      // '-': no asker; 'y', 'n': the asker's answer
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("asked");
    // Every row reads this file first.
    const QByteArray a1b1 = "[S]\r\nA=1\r\nB=1\r\n";
    const QByteArray a9b1 = "[S]\r\nA=9\r\nB=1\r\n";
    // Shared by the rows in which A is set to the value it already has and only B really changes,
    // from 1 to 2.
    const QList<Call> a1b2{{'w', "S", "A", "1"}, {'w', "S", "B", "2"}};
    QTest::newRow("a key set as read is not set again") << a1b2 << a9b1 << '-' << "[S]\r\nA=9\r\nB=2\r\n"_ba
                                                        << QStringList();
    QTest::newRow("a key changed and changed back is not set again")
        << QList<Call>{{'w', "S", "A", "2"}, {'w', "S", "A", "1"}, {'w', "S", "B", "2"}} << a9b1 << '-'
        << "[S]\r\nA=9\r\nB=2\r\n"_ba << QStringList();
    // A has become 9 meanwhile. Without an asker the removal gives way and the newer value stays,
    // whereas a value set in the same situation wins, as a later row shows.
    QTest::newRow("a removal of a key the other writer changed keeps its value")
        << QList<Call>{{'d', "S", "A", ""}, {'w', "S", "B", "2"}} << a9b1 << '-' << "[S]\r\nA=9\r\nB=2\r\n"_ba
        << QStringList();
    QTest::newRow("a removal of a key the other writer left is made")
        << QList<Call>{{'d', "S", "A", ""}} << "[S]\r\nA=1\r\nB=5\r\n"_ba << '-' << "[S]\r\nB=5\r\n"_ba
        << QStringList();
    // The asker would be there, but both sides arrived at 9, so there is nothing to decide. The
    // call's lower-case "a" is the same key as the file's A.
    QTest::newRow("a key both set to one value") << QList<Call>{{'w', "S", "a", "9"}}
                                                 << "[S]\r\nA=9\r\nB=1\r\nC=3\r\n"_ba << 'y'
                                                 << "[S]\r\nA=9\r\nB=1\r\nC=3\r\n"_ba << QStringList();
    QTest::newRow("a key both set, no asker: this transaction's value")
        << QList<Call>{{'w', "S", "A", "2"}} << a9b1 << '-' << "[S]\r\nA=2\r\nB=1\r\n"_ba << QStringList();
    // Both keys are changed by the transaction, but only A was changed by the other writer too, so
    // B is not asked about.
    QTest::newRow("a key both set, Yes") << QList<Call>{{'w', "S", "A", "2"}, {'w', "S", "B", "2"}} << a9b1 << 'y'
                                         << "[S]\r\nA=2\r\nB=2\r\n"_ba << QStringList{"A"};
    // No drops the transaction as a whole: B=2 was not in dispute, and it is not written either.
    QTest::newRow("a key both set, No") << QList<Call>{{'w', "S", "A", "2"}, {'w', "S", "B", "2"}} << a9b1 << 'n'
                                        << a9b1 << QStringList{"A"};
    QTest::newRow("a removal of a key both changed, No") << QList<Call>{{'d', "S", "A", ""}} << a9b1 << 'n' << a9b1
                                                         << QStringList{"A"};
    // Whether another writer changed something is told by contents. The file was written again
    // with the same bytes, so there is no question.
    QTest::newRow("the same bytes written again asks nothing")
        << QList<Call>{{'w', "S", "A", "2"}} << a1b1 << 'n' << "[S]\r\nA=2\r\nB=1\r\n"_ba << QStringList();
    QTest::newRow("another key changed asks nothing")
        << QList<Call>{{'w', "S", "A", "2"}} << "[S]\r\nA=1\r\nB=1\r\n[T]\r\nC=3\r\n"_ba << 'n'
        << "[S]\r\nA=2\r\nB=1\r\n[T]\r\nC=3\r\n"_ba << QStringList();
}

// Replayed over another writer's change, a transaction makes only the
// changes it really made, keeps the other writer's changes to keys it left,
// and asks (where it can) about a key both changed; No writes nothing.
void tst_privateprofile::transactionOverAnotherWritersChange()
{
    QFETCH(QList<Call>, calls);
    QFETCH(QByteArray, other);
    QFETCH(char, answer);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, asked);
    // The file as the transaction first reads it. The calls have to run before the other writer's
    // bytes are put, or there would be no earlier state to compare with.
    putFile(m_path, "[S]\r\nA=1\r\nB=1\r\n");
    QStringList keysAsked;
    savefile::Failure failure;
    ProfileTransaction transaction(m_path);
    // Without an asker set, the commit settles a clash by itself.
    if (answer != '-') {
        transaction.setAsker([&](const QList<ProfileTransaction::KeyChange> &clashes) {
            // No lock is held while the question waits.
            if (QFileInfo::exists(m_dir.filePath(QStringLiteral(".Appsettings.ini.lock"))))
                return false;
            for (const ProfileTransaction::KeyChange &c : clashes)
                keysAsked << c.key;
            return answer == 'y';
        });
    }
    // Each of these must succeed; the clash arises only afterwards and may show only at the
    // commit.
    for (const Call &c : calls)
        QVERIFY(run(c, m_path));
    putFile(m_path, other);
    // An asker that would say No matters only where it was asked. Rows with 'n' and no keys asked
    // expect a normal commit.
    QCOMPARE(transaction.commit(failure), answer != 'n' || asked.isEmpty());
    // Tells a No apart from a write that failed, as commit() gives false for both.
    QCOMPARE(transaction.declined(), answer == 'n' && !asked.isEmpty());
    QCOMPARE(keysAsked, asked);
    QCOMPARE(fileBytes(m_path), after);
}

// Yes takes the other writer's value as seen: the commit asks again only
// when the same key changed again while the question waited.
void tst_privateprofile::transactionAsksAgainOnlyAboutAKeyChangedAgain()
{
    putFile(m_path, "[S]\r\nA=1\r\nB=1\r\n");
    // What the other writer puts while each question waits. A goes from 9 to 10 during the first,
    // which calls for a second; during that one only B changes, which calls for none.
    const QList<QByteArray> duringQuestions{"[S]\r\nA=10\r\nB=1\r\n", "[S]\r\nA=10\r\nB=7\r\n"};
    int questions = 0;
    ProfileTransaction transaction(m_path);
    transaction.setAsker([&](const QList<ProfileTransaction::KeyChange> &clashes) {
        // A question about another key, or a third question, is answered No, which makes the
        // commit fail and the test with it.
        if (clashes.size() != 1 || clashes[0].key != u"A" || questions >= duringQuestions.size())
            return false;
        putFile(m_path, duringQuestions[questions++]);
        return true;
    });
    QVERIFY(WritePrivateProfileString("S", "A", QString("2"), m_path));
    putFile(m_path, "[S]\r\nA=9\r\nB=1\r\n");
    QVERIFY(transaction.commit());
    QCOMPARE(questions, 2);
    // Yes, given twice, brings this transaction's A=2, and the B=7 that arrived during the last
    // question is kept.
    QCOMPARE(fileBytes(m_path), "[S]\r\nA=2\r\nB=7\r\n"_ba);
}

void tst_privateprofile::unmarkedUtf16OfEveryScriptChangedInPlace_data()
{
    QTest::addColumn<QString>("before"); // %1: the line end
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("le");
    for (const auto &[script, sample] : kScriptSamples)
        for (const int length : {4, 60})
            for (const bool le : {true, false}) {
                const QString note = scriptText(sample, length);
                // "%1" is passed as its own replacement: this form of arg() fills both places in
                // one pass, so the note goes in for %2 and %1 is left to be filled with the line
                // end later.
                QTest::addRow("%s, %d, %s", script, length, le ? "LE" : "BE")
                    << u"[Notes]%1Note=%2%1Rate=12.50%1"_s.arg(u"%1"_s, note) << note << le;
                // Here the script's text opens the file, with no ASCII header before it to show on
                // which side the NULs stand.
                QTest::addRow("%s, %d, %s, the value first in the file", script, length, le ? "LE" : "BE")
                    << u"%2%1[Notes]%1Note=%2%1Rate=12.50%1"_s.arg(u"%1"_s, note) << note << le;
            }
}

// A settings file in UTF-16 without a mark, of any script and length, LF
// or CR LF: its values read as written, and a value changed moves only its
// own bytes, in the file's byte order.
void tst_privateprofile::unmarkedUtf16OfEveryScriptChangedInPlace()
{
    QFETCH(QString, before);
    QFETCH(QString, note);
    QFETCH(bool, le);
    for (const QString end : {u"\n"_s, u"\r\n"_s}) {
        // replace() fills in the line end at all places at once, on a copy, so that the second
        // round still finds the markers.
        const QString text = QString(before).replace(u"%1"_s, end);
        putFile(m_path, utf16(text, le).mid(2));
        // Trimmed because a sample cut to a length may begin or end with a blank, which a read
        // does not give back.
        QCOMPARE(GetPrivateProfileString("Notes", "Note", "", 255, m_path), note.trimmed());
        QVERIFY(WritePrivateProfileString("Notes", "Rate", QString("13.75"), m_path));
        // The expected file is built from the text and not from what was read, so a wrong guess of
        // encoding or byte order cannot cancel itself out.
        QCOMPARE(fileBytes(m_path), utf16(QString(text).replace(u"12.50"_s, u"13.75"_s), le).mid(2));
    }
}

void tst_privateprofile::badUtf8BytesKeptWhereTheyStood_data()
{
    QTest::addColumn<QByteArray>("before");
    // A value "<Section/Key>" is the value read from there first, and
    // "<Section/Key|from|to>" that value with from replaced by to.
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QByteArray>("after");
    const QByteArray mark = "\xEF\xBB\xBF";
    // The replacement character U+FFFD in UTF-8, which is what the file gets where a bad byte
    // cannot be kept.
    const QByteArray sign = "\xEF\xBF\xBD";
    // The literal is split after \xF6 because the "b" that follows is a hex digit and would be
    // taken into the escape.
    const QByteArray recent = mark + "[Recent]\r\nFile1=/home/a/j\xF6" "b.bid\r\nFile2=/home/a/two.bid\r\n";
    QTest::newRow("no change") << recent << QList<Call>{} << recent;
    QTest::newRow("another line changed")
        << recent << QList<Call>{{'w', "Recent", "File2", "/home/a/three.bid"}}
        << mark + "[Recent]\r\nFile1=/home/a/j\xF6" "b.bid\r\nFile2=/home/a/three.bid\r\n";
    const QByteArray prices = mark + "[Metal]\r\nRow1=Gutter \x96 5\"~%3.10~%each\r\nRow2=Nails~%9~%box\r\n";
    QTest::newRow("the value written back as read")
        << prices << QList<Call>{{'w', "Metal", "Row1", "<Metal/Row1>"}} << prices;
    // The value reads with the sign in place of 0x96. The price is changed in it and the text
    // around the sign is not, so the sign still stands where it was read and turns back into 0x96.
    QTest::newRow("the value's price typed over")
        << prices << QList<Call>{{'w', "Metal", "Row1", "<Metal/Row1|3.10|3.25>"}}
        << QByteArray(prices).replace("3.10", "3.25");
    // Where the sign no longer stands as it was read, it is the sign.
    QTest::newRow("the value typed over around its sign")
        << prices << QList<Call>{{'w', "Metal", "Row1", "<Metal/Row1|Gutter \uFFFD 5\"|5\" \uFFFD gutter>"}}
        << QByteArray(prices).replace("Gutter \x96 5\"", "5\" " + sign + " gutter");
    // A value the file holds, written unchanged under another key of it
    // (the list's entries moving down), is that value's bytes.
    QTest::newRow("the value moved to another key")
        << recent
        << QList<Call>{{'w', "Recent", "File2", "<Recent/File1>"}, {'w', "Recent", "File1", "/home/a/new.bid"}}
        << mark + "[Recent]\r\nFile1=/home/a/new.bid\r\nFile2=/home/a/j\xF6" "b.bid\r\n";
    // 0xC3 opens a letter of two bytes, but the line ends there. The unchanged copy gets the same
    // lone byte.
    QTest::newRow("a half letter copied to a new key")
        << mark + "[A]\r\nk=ab\xC3\r\n" << QList<Call>{{'w', "A", "j", "<A/k>"}}
        << mark + "[A]\r\nk=ab\xC3\r\nj=ab\xC3\r\n";
    // The copy was changed from "ab" to "AB" and goes to a key that never held the byte, so it
    // matches no value of the file and the sign itself is written.
    QTest::newRow("a value changed, copied to another key")
        << mark + "[A]\r\nk=ab\xC3\r\nj=1\r\n" << QList<Call>{{'w', "A", "j", "<A/k|ab|AB>"}}
        << mark + "[A]\r\nk=ab\xC3\r\nj=AB" + sign + "\r\n";
    // Two bytes that were no letter apart never become one together.
    QTest::newRow("the letter between two bad bytes deleted")
        << mark + "[A]\r\nk=\xC3x\xA9\r\n" << QList<Call>{{'w', "A", "k", "<A/k|x|>"}}
        << mark + "[A]\r\nk=" + sign + sign + "\r\n";
}

// A UTF-8 file with its mark and a byte no UTF-8 character has: each line
// holding one is named, the byte reads as the sign U+FFFD, and the file
// keeps the byte where it stood: in a value written back as read, or
// changed elsewhere, or moved whole to another key. Anywhere else it is the
// sign.
void tst_privateprofile::badUtf8BytesKeptWhereTheyStood()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<Call>, calls);
    QFETCH(QByteArray, after);
    putFile(m_path, before);
    // Holds for all rows, as each file has its bad bytes on a single line, even where there are
    // two.
    QCOMPARE(privateprofile::LinesWithBytesNoText(m_path).size(), 1);
    // Taken by value, because the "<...>" form is replaced below by the text read. Reading just
    // before each call lets the second call overwrite a key that the first one has already copied.
    for (Call c : calls) {
        if (c.value.startsWith(u'<')) {
            // "<Metal/Row1|3.10|3.25>" loses its first and last character and splits into
            // Metal/Row1, 3.10 and 3.25. The first part is then divided at the slash into section
            // and key.
            const QStringList parts = c.value.mid(1).chopped(1).split(u'|');
            c.value = GetPrivateProfileString(parts[0].section(u'/', 0, 0), parts[0].section(u'/', 1), "", 255,
                                              m_path);
            // What any writer gets (the job, a PDF, mail, the clipboard):
            // the sign, never half a pair standing for the byte.
            QVERIFY(c.value.contains(QChar::ReplacementCharacter));
            QVERIFY(std::none_of(c.value.begin(), c.value.end(), [](QChar ch) { return ch.isSurrogate(); }));
            // Empty parts are kept by the split: "<A/k|x|>" has three, the last one empty, and so
            // deletes the x. "<A/k>" has one and leaves the value as read.
            if (parts.size() == 3)
                c.value.replace(parts[1], parts[2]);
        }
        QVERIFY(run(c, m_path));
    }
    QCOMPARE(fileBytes(m_path), after);
}

void tst_privateprofile::badUtf8ByteCopiedToAnotherFileIsTheSign_data()
{
    // The value is the same in all rows; the encoding of the file that receives it decides what
    // becomes of the sign. UTF-8 and UTF-16 can hold it, the code page cannot.
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF[A]\r\n")
                                         << QByteArray("\xEF\xBB\xBF[A]\r\nk=j\xEF\xBF\xBD" "b\r\n");
    QTest::newRow("the code page") << QByteArray("[A]\r\n") << QByteArray("[A]\r\nk=j?b\r\n");
    QTest::newRow("UTF-16LE") << utf16(u"[A]\r\n"_s, true) << utf16(u"[A]\r\nk=j\uFFFDb\r\n"_s, true);
}

// A value holding a byte that is no UTF-8, written into another file: that
// file gets the sign (or the code page's "?"), never a byte no file held.
void tst_privateprofile::badUtf8ByteCopiedToAnotherFileIsTheSign()
{
    QFETCH(QByteArray, other);
    QFETCH(QByteArray, after);
    putFile(m_path, "\xEF\xBB\xBF[A]\r\nk=j\xF6" "b\r\n");
    const QString otherPath = m_dir.filePath(QStringLiteral("Other.ini"));
    putFile(otherPath, other);
    // The value passes between the files as plain text. The second file never held the bad byte,
    // so it cannot be restored there.
    QVERIFY(WritePrivateProfileString("A", "k", GetPrivateProfileString("A", "k", "", 255, m_path), otherPath));
    QCOMPARE(fileBytes(otherPath), after);
}

void tst_privateprofile::everyScriptReadAndChangedInUtf16_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("le");
    QTest::addColumn<bool>("marked");
    // Several samples hold characters whose low byte is zero, such as U+2500, U+0400, U+3000 and
    // U+4E00, and the low half of U+1F600. Their NULs stand on the side opposite to those of ASCII
    // text, which makes the byte order harder to tell without a mark.
    const std::pair<const char *, QString> scripts[] = {
        {"box drawing", u"\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500 K-style \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"_s},
        {"Cyrillic", u"\u0400\u0400\u0400 \u041A\u0440\u043E\u0432\u043B\u044F"_s},
        {"CJK with ideographic spaces", u"\u5C4B\u6839\u3000\u4E00\u4E8C\u3000\u4E00"_s},
        {"Greek", u"\u03A3\u03C4\u03AD\u03B3\u03B7 \u0391"_s},
        {"Arabic", u"\u0633\u0642\u0641 \u0627\u0644\u0628\u064A\u062A"_s},
        {"emoji", u"\U0001F600 \U0001F3E0\U0001F600"_s},
    };
    for (const auto &[script, sample] : scripts)
        for (const bool le : {true, false})
            for (const bool marked : {true, false})
                QTest::addRow("%s, UTF-16%s%s", script, le ? "LE" : "BE", marked ? "" : " without a mark")
                    << sample << le << marked;
}

// A settings file an editor saved in UTF-16 with text of any script: read
// clean, and a change to another key, and the text copied to a new key,
// give the file plus those changes, byte for byte.
void tst_privateprofile::everyScriptReadAndChangedInUtf16()
{
    QFETCH(QString, sample);
    QFETCH(bool, le);
    QFETCH(bool, marked);
    // Builds the bytes expected at each stage in the row's own byte order, with or without the
    // mark, so that a mark gained or lost shows as a difference.
    const auto file = [&](const QString &text) { return utf16(text, le).mid(marked ? 0 : 2); };
    const QString text = u"[Notes]\r\nNote=%1\r\nRate=12.50\r\n"_s.arg(sample);
    putFile(m_path, file(text));
    // No refusal and no damaged line may be reported before any change, or sound text would be
    // taken for broken.
    QCOMPARE(WriteRefusal(m_path), QString());
    QVERIFY(LinesWithBytesNoText(m_path).isEmpty());
    const QString read = GetPrivateProfileString("Notes", "Note", "", 255, m_path);
    QCOMPARE(read, sample);
    QVERIFY(WritePrivateProfileString("Notes", "Note", read, m_path));
    // Writing the value back as read leaves the file exactly as it was.
    QCOMPARE(fileBytes(m_path), file(text));
    QVERIFY(WritePrivateProfileString("Notes", "Rate", "13.00", m_path));
    QVERIFY(WritePrivateProfileString("Notes", "Copy", read, m_path));
    // Two separate writes give one expected file: the rate changed in its place and the copy added
    // after the last key.
    QCOMPARE(fileBytes(m_path), file(u"[Notes]\r\nNote=%1\r\nRate=13.00\r\nCopy=%1\r\n"_s.arg(sample)));
}

// A settings file that is a link to a file in a missing folder is named as
// what it is, not as a missing file; nothing is written through it.
void tst_privateprofile::linkToNothingIsNamed()
{
    const QString target = m_dir.filePath(QStringLiteral("gone/Appsettings.ini"));
    // The link is made although its target is missing. From here on m_path is there as a link, yet
    // opening it finds nothing.
    QVERIFY(QFile::link(target, m_path));
    QCOMPARE(privateprofile::UnreadableReason(m_path),
             QStringLiteral("it is a link to nothing (%1 is not there)").arg(target));
    QVERIFY(!WritePrivateProfileString("A", "k", QString("1"), m_path));
    // The link must survive the refused write: a new file renamed over it would have taken its
    // place. The missing folder must not be made either.
    QVERIFY(QFileInfo(m_path).isSymLink());
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("gone"))));
}

void tst_privateprofile::failedCommitKeepsTheOldFile()
{
    const QByteArray old = "[A]\r\nk=1\r\n";
    putFile(m_path, old);
    ProfileTransaction transaction(m_path);
    // Succeeds because the change is only held in the transaction. The limit is set afterwards, so
    // that the commit is the step that fails.
    QVERIFY(WritePrivateProfileString("A", "k", QString(200, u'x'), m_path));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    savefile::Failure failure;
    const bool ok = transaction.commit(failure);
    // As in the test of a single write, the limit and the handler are put back before any check
    // can leave the function.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!ok);
    // The reason goes with the failure, for the message that names the file.
    QCOMPARE(failure.code, EFBIG);
    // The text belongs to the same error as the code, so the caller can show it without looking it
    // up.
    QCOMPARE(failure.reason, qt_error_string(EFBIG));
    QCOMPARE(fileBytes(m_path), old);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Appsettings.ini"});
}

void tst_privateprofile::damagedLinesReadInOnePass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("lastLine"); // the number the last damaged line is given
    // Large enough that counting from the start for each line would be plain to see, while all the
    // files built from it stay below the 16 MiB above which nothing is read.
    constexpr int kLines = 400'000;
    QTest::newRow("lines without \"=\"")
        << QByteArray("[S]\r\n") + QByteArray("no equals sign here\r\n").repeated(kLines) << qsizetype(kLines + 1);
    QTest::newRow("lines before the first section")
        << QByteArray("stray line\n").repeated(kLines) + "[S]\r\nk=v\r\n" << qsizetype(kLines);
    QTest::newRow("lone CRs and LFs")
        << QByteArray("[S]\r") + QByteArray("a\rb\n\r\n").repeated(kLines / 2) << qsizetype(3 * kLines / 2);
    // The long value is sound; the damaged line is the third, and its number is found only after
    // passing over 8 MiB.
    QTest::newRow("a line of megabytes")
        << QByteArray("[S]\r\nk=") + QByteArray(8 << 20, 'v') + "\r\nno equals\r\n" << qsizetype(3);
    QTest::newRow("bytes no text in every line")
        << QByteArray("\xEF\xBB\xBF[S]\r\n") + QByteArray("k=\xFF\xFE\r\n").repeated(kLines) << qsizetype(kLines + 1);
    QTest::newRow("a section again and again")
        << QByteArray("[S]\r\nbad\r\n").repeated(kLines / 2) << qsizetype(2);
}

// A settings file damaged on every line, or on one line of megabytes: its
// damaged lines are found and numbered in one pass, each number counted
// on from the line before, never from the file's start.
void tst_privateprofile::damagedLinesReadInOnePass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, lastLine);
    putFile(m_path, bytes);
    // Measures processor time, and the guard below takes it only after all four readings, so the
    // time spent putting the file is left out.
    ProcessorTimer timer;
    timer.start();
    const QList<privateprofile::SectionLine> before = privateprofile::GetPrivateProfileLinesBeforeSections(m_path);
    const auto all = privateprofile::GetPrivateProfileAllSectionLines(m_path);
    const QList<privateprofile::SectionLine> inS = privateprofile::GetPrivateProfileSectionLines(QStringLiteral("S"), m_path);
    const QList<privateprofile::SectionLine> noText = privateprofile::LinesWithBytesNoText(m_path);
    // Far more than a reader linear in its input takes on a loaded
    // machine; one that counts lines from the start for each takes hours.
    PROCESSOR_GUARD("four readings of the damaged file", timer.elapsed(), sanitizedRoom(10'000));
    // Picks the list that the row is about. The order matters: in the row with lines before the
    // first section, S also has a sound line k=v, whose number would be one too high.
    const QList<privateprofile::SectionLine> &damaged = !noText.isEmpty() ? noText
                                        : !before.isEmpty() ? before
                                                            : inS;
    QVERIFY(!damaged.isEmpty());
    QCOMPARE(damaged.last().number, lastLine);
    QVERIFY(!all.isEmpty());
}

// Runs the tests without a graphical session. The moc output has to be included below because the
// class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_privateprofile)
#include "tst_privateprofile.moc"
