/*
 * Exercises clsRecentIni on small ini files: entries and sections are read, written, cleared and
 * deleted, and names are listed through signals. The object remembers a file name and a section,
 * and a call that passes either one changes it for the calls that follow. Entry texts can lose a
 * comment after a semicolon, depending on StripComments, which is on at the start. The last tests
 * turn texts into truth values and numbers and need no file.
 */
#include "app/clsRecentIni.h"
#include "support/TempFiles.h"

#include <QtTest>

class tst_clsRecentIni : public QObject {
    Q_OBJECT
private slots:
    void init();
    void writesRecentListGolden();
    void entryReadComments();
    void entryReadGrowsForLongValues();
    void argumentsBecomeDefaults();
    void sectionRead();
    void enumerationStopsWhenCancelled();
    void enumeratesLongLists();
    void toBoolean_data();
    void toBoolean();
    void numbers_data();
    void numbers();

private:
    TempFolder m_dir;
    QString m_path;
};

void tst_clsRecentIni::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("Recent.ini"));
}

void tst_clsRecentIni::writesRecentListGolden()
{
    {
        // The inner block ends the object's life before the file is compared, so its final flush
        // is covered too.
        clsRecentIni ini;
        QVERIFY(ini.StripComments());
        ini.setFileName(m_path);
        ini.setSection(QStringLiteral("Recent"));
        ini.EntryWrite(QStringLiteral("File1"), QStringLiteral("/jobs/Smith roof.job"));
        ini.EntryWrite(QStringLiteral("File2"), QStringLiteral("/jobs/Jones.job"));
        ini.EntryWrite(QStringLiteral("File3"), QStringLiteral("/jobs/Old.job"));
        // Clearing keeps the key with nothing after the equals sign, while deleting removes the
        // whole line. Both find the key in any case.
        QVERIFY(ini.EntryClear(QStringLiteral("file2")));
        QVERIFY(ini.EntryDelete(QStringLiteral("FILE3")));
        QCOMPARE(ini.EntryRead(QStringLiteral("File1")), QStringLiteral("/jobs/Smith roof.job"));
    } // released: flushes, which changes nothing
    QCOMPARE(fileBytes(m_path), QByteArray("[Recent]\r\nFile1=/jobs/Smith roof.job\r\nFile2=\r\n"));

    clsRecentIni ini;
    // The file name comes as an argument, as this new object has none. Removing the only section
    // leaves an empty file behind, not a missing one.
    QVERIFY(ini.SectionDelete(QStringLiteral("Recent"), m_path));
    QCOMPARE(fileBytes(m_path), QByteArray());
}

void tst_clsRecentIni::entryReadComments()
{
    putFile(m_path, "[S]\r\ntwo=first;second\r\nlead=;all comment\r\n");
    clsRecentIni ini;
    ini.setFileName(m_path);
    ini.setSection(QStringLiteral("S"));
    // A default is treated like a stored value: with stripping it is cut at the semicolon and
    // trimmed to "abc", without stripping it is only trimmed.
    const QString def = QStringLiteral(" abc ;word");
    QCOMPARE(ini.EntryRead(QStringLiteral("missing"), def), QStringLiteral("abc"));
    QCOMPARE(ini.EntryRead(QStringLiteral("two")), QStringLiteral("first"));
    // The key exists, so the result is the empty text left after stripping and not the default.
    QCOMPARE(ini.EntryRead(QStringLiteral("lead"), QStringLiteral("d")), QString());
    ini.setStripComments(false);
    QCOMPARE(ini.EntryRead(QStringLiteral("missing"), def), QStringLiteral("abc ;word"));
    QCOMPARE(ini.EntryRead(QStringLiteral("two")), QStringLiteral("first;second"));
}

void tst_clsRecentIni::entryReadGrowsForLongValues()
{
    // Far beyond both buffer sizes, so the read has to be repeated with more room until the value
    // fits. The other two lengths check that a value which just fills a buffer comes back whole.
    const QByteArray v5000(5000, 'v');
    const QByteArray v2047(2047, 'w'); // fills the first buffer exactly
    const QByteArray v4095(4095, 'y'); // and the second
    putFile(m_path, "[S]\r\nlong=" + v5000 + "\r\nedge=" + v2047 + "\r\nedge2=" + v4095 + "\r\n");
    clsRecentIni ini;
    // Section and file given here are remembered, which the two shorter calls below rely on.
    QCOMPARE(ini.EntryRead(QStringLiteral("long"), QString(), QStringLiteral("S"), m_path),
             QString::fromLatin1(v5000));
    QCOMPARE(ini.EntryRead(QStringLiteral("edge")), QString::fromLatin1(v2047));
    QCOMPARE(ini.EntryRead(QStringLiteral("edge2")), QString::fromLatin1(v4095));
}

void tst_clsRecentIni::argumentsBecomeDefaults()
{
    putFile(m_path, "[A]\r\nk=a\r\n[B]\r\nk=b\r\n");
    clsRecentIni ini;
    ini.setFileName(m_path);
    ini.setSection(QStringLiteral("A"));
    // The argument replaces section A for good: the next read, which names no section, still finds
    // the value in B.
    QCOMPARE(ini.EntryRead(QStringLiteral("k"), QString(), QStringLiteral("B")), QStringLiteral("b"));
    QCOMPARE(ini.Section(), QStringLiteral("B"));
    QCOMPARE(ini.EntryRead(QStringLiteral("k")), QStringLiteral("b"));
    const QString other = m_dir.filePath(QStringLiteral("other.ini"));
    // An empty section argument keeps the current one, so the entry lands under [B] in the other
    // file.
    ini.EntryWrite(QStringLiteral("x"), QStringLiteral("1"), QString(), other);
    QCOMPARE(ini.FileName(), other);
    QCOMPARE(fileBytes(other), QByteArray("[B]\r\nx=1\r\n"));
}

void tst_clsRecentIni::sectionRead()
{
    putFile(m_path, "[Two]\r\nFile1 = /a.job \r\nFile2=/b.job\r\n[Empty]\r\n");
    clsRecentIni ini;
    ini.setFileName(m_path);
    // A section that is missing and one without entries give the same answer, an invalid QVariant,
    // so a caller cannot tell them apart by it.
    QVERIFY(!ini.SectionRead(false, QStringLiteral("Missing")).isValid());
    QVERIFY(!ini.SectionRead(true, QStringLiteral("Empty")).isValid());
    // The first argument chooses between names alone (false) and whole entries (true).
    QCOMPARE(ini.SectionRead(false, QStringLiteral("two")).toStringList(),
             (QStringList{"File1", "File2"}));
    // Blanks around the name and the value are dropped, so "File1 = /a.job " becomes
    // "File1=/a.job". The section is the one from the call before.
    QCOMPARE(ini.SectionRead(true).toStringList(), (QStringList{"File1=/a.job", "File2=/b.job"}));
    // A line without an equals sign is passed on as it stands.
    putFile(m_path, "[Lines]\r\nname1=a\r\nname3\r\n");
    QCOMPARE(ini.SectionRead(true, QStringLiteral("Lines")).toStringList(), (QStringList{"name1=a", "name3"}));
}

void tst_clsRecentIni::enumerationStopsWhenCancelled()
{
    putFile(m_path, "[S]\r\na=1\r\nb=2\r\nc=3\r\n[T]\r\n[U]\r\n");
    clsRecentIni ini;
    ini.setFileName(m_path);
    QStringList seen;
    // The last parameter is a reference that the object looks at after each signal. This works
    // because sender and receiver share a thread, so the lambda runs before the emit returns.
    connect(&ini, &clsRecentIni::EnumIniSectionEntry, this,
            [&](const QString &entry, const QString &section, const QString &file, bool &cancel) {
                seen << entry + u'@' + section;
                QCOMPARE(file, m_path);
                // Becomes true at the second entry, so "c" is never reported.
                cancel = seen.size() == 2;
            });
    ini.EnumSectionEntries(QStringLiteral("S"));
    QCOMPARE(seen, (QStringList{"a@S", "b@S"}));

    QStringList sections;
    connect(&ini, &clsRecentIni::EnumIniSection, this,
            [&](const QString &name, const QString &, bool &) { sections << name; });
    // The handler leaves the flag alone, so the listing runs to the end; [T] and [U] count
    // although they have no entries.
    ini.EnumSections();
    QCOMPARE(sections, (QStringList{"S", "T", "U"}));
}

void tst_clsRecentIni::enumeratesLongLists()
{
    QByteArray file;
    QStringList expected;
    for (int i = 0; i < 300; ++i) { // about 3300 characters of names
        // Padding to three digits makes each name ten characters long. With a separator that is 11
        // times 300, or 3300, more than the 2047 characters that fill the first buffer for an
        // entry.
        const QString name = QStringLiteral("Section%1").arg(i, 3, 10, QChar(u'0'));
        expected << name;
        file += "[" + name.toLatin1() + "]\r\n";
    }
    putFile(m_path, file);
    clsRecentIni ini;
    QStringList sections;
    connect(&ini, &clsRecentIni::EnumIniSection, this,
            [&](const QString &name, const QString &, bool &) { sections << name; });
    ini.EnumSections(m_path);
    QCOMPARE(sections, expected);
}

void tst_clsRecentIni::toBoolean_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // Case and outer blanks do not matter, and of the numbers only 1 and -1 are in this list.
    for (const char *t : {"yes", " YeS ", "y", "True", "t", "on", "1", "-1"})
        QTest::newRow(t) << QString::fromLatin1(t) << true;
    // Whatever is not a known word for yes is false, so "2" and "maybe" belong here.
    for (const char *t : {"no", "n", "false", "f", "off", "0", "2", "", "maybe"})
        QTest::newRow(*t ? t : "empty") << QString::fromLatin1(t) << false;
}

void tst_clsRecentIni::toBoolean()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(clsRecentIni().ToBoolean(text), expected);
}

void tst_clsRecentIni::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<int>("asLong");
    // Reading stops at the first character that cannot belong to the number; ToLong then rounds
    // what was read, halves to the even neighbour.
    QTest::newRow("number then letters") << "12.5abc" << 12.5 << 12;
    QTest::newRow("word") << "word" << 0.0 << 0;
    QTest::newRow("half to even down") << "2.5" << 2.5 << 2;
    QTest::newRow("half to even up") << "3.5" << 3.5 << 4;
    // Blanks between digits are skipped and do not end the number.
    QTest::newRow("blanks inside") << " 1 2 3 " << 123.0 << 123;
    QTest::newRow("sign and exponent") << "-1.5E2x" << -150.0 << -150;
    QTest::newRow("exponent without digits") << "7e" << 7.0 << 7;
    // Fits a double but not 32 bits, so only ToLong falls back to 0.
    QTest::newRow("ten thousand million") << "1E10" << 1e10 << 0;
    // Beyond the range of a double the result is 0, not infinity.
    QTest::newRow("too large") << "1E400" << 0.0 << 0;
    QTest::newRow("hex") << "&H1F" << 31.0 << 31;
    // Up to four hex digits are taken as a signed 16-bit number: 65535 - 65536 = -1.
    QTest::newRow("short hex is 16-bit") << "&HFFFF" << -1.0 << -1;
    // Octal: 1 times 8 plus 7 is 15.
    QTest::newRow("octal") << "&O17" << 15.0 << 15;
    QTest::newRow("point first") << ".5" << 0.5 << 0;
}

void tst_clsRecentIni::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, asDouble);
    QFETCH(int, asLong);
    clsRecentIni ini;
    QCOMPARE(ini.ToDouble(text), asDouble);
    QCOMPARE(ini.ToLong(text), asLong);
}

QTEST_GUILESS_MAIN(tst_clsRecentIni)
#include "tst_clsRecentIni.moc"
