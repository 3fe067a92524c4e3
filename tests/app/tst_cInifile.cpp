/*
 * Pins down how cInifile reads, writes, deletes and lists the entries of an ini file, and how it
 * keeps a window's position in them. An object carries a path, section, key and default, and
 * value() and setValue() act on whatever these hold at that moment, so the tests set them before
 * each access. Most results are compared as the exact bytes of the file, line ends and order
 * included. Sizes in the file are twips while the windows are measured in pixels.
 */
#include "app/cInifile.h"
#include "support/AppMain.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

namespace {

constexpr int tw = 15; // twips per pixel

} // namespace

class tst_cInifile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readsDefaultsAndCuts();
    void writesGoldenFileKeyByKey();
    void writeRemovesNulsAndLineBreaks();
    void refusedWriteShowsOnlyInReturnCode();
    void deletesKeysAndSections();
    void enumerates();
    void clngDefault_data();
    void clngDefault();
    void saveFormPosition();
    void loadFormPosition_data();
    void loadFormPosition();

private:
    cInifile makeIni(const QString &section = QStringLiteral("A")) const;
    TempFolder m_dir;
    QString m_path;
};

void tst_cInifile::init()
{
    // The file itself is not created here, so a test starts without one unless it writes it.
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("Appsettings.ini"));
}

// Key and default stay unset, so each test chooses them. The path comes from init and differs from
// what a plain cInifile has, which is empty.
cInifile tst_cInifile::makeIni(const QString &section) const
{
    cInifile ini;
    ini.setPath(m_path);
    ini.setSection(section);
    return ini;
}

void tst_cInifile::readsDefaultsAndCuts()
{
    cInifile fresh;
    QCOMPARE(fresh.LastReturnCode(), 0);
    // A return code of 0 counts as no success, so an object that has written nothing yet reports
    // false.
    QVERIFY(!fresh.success());
    QCOMPARE(fresh.Path(), QString());

    cInifile ini = makeIni();
    ini.setKey(QStringLiteral("k"));
    QCOMPARE(ini.value(), QString()); // missing file, Default never set
    // The limit of 254 characters holds for a default as well as for a stored value: of 300
    // characters the last 46 are lost.
    ini.setDefault(QString(300, u'd'));
    QCOMPARE(ini.value(), QString(254, u'd'));

    putFile(m_path, "[A]\r\nk=\r\nlong=" + QByteArray(300, 'x') + "\r\n");
    ini.setDefault(QStringLiteral("dflt"));
    QCOMPARE(ini.value(), QString()); // present but empty is not missing
    // The file has "long" in small letters; keys are found whatever their case.
    ini.setKey(QStringLiteral("LONG"));
    QCOMPARE(ini.value(), QString(254, u'x'));
    ini.setKey(QStringLiteral("none"));
    QCOMPARE(ini.value(), QStringLiteral("dflt"));
    QCOMPARE(ini.LastReturnCode(), 0); // reads leave it alone
}

void tst_cInifile::writesGoldenFileKeyByKey()
{
    cInifile ini = makeIni(QStringLiteral("Options"));
    ini.setKey(QStringLiteral("ToolB"));
    ini.setValue(QStringLiteral("True"));
    QVERIFY(ini.success());
    ini.setKey(QStringLiteral("RulerB"));
    ini.setValue(QStringLiteral("False"));
    ini.setSection(QStringLiteral("Print Options"));
    ini.setKey(QStringLiteral("PrintTop"));
    ini.setValue(QStringLiteral("1440"));
    // Section and key differ from the stored ones only in case, so the value is replaced in place
    // and the first spelling, "ToolB", stays in the file.
    ini.setSection(QStringLiteral("options"));
    ini.setKey(QStringLiteral("toolb"));
    ini.setValue(QStringLiteral("False"));
    // A new key goes to the end of its own section, ahead of [Print Options], and not to the end
    // of the file.
    ini.setKey(QStringLiteral("FormatB"));
    // The accented letter is stored as the single byte E9, not as the two bytes of UTF-8, and must
    // come back unchanged.
    ini.setValue(QString::fromUtf8("caf\u00e9"));
    QCOMPARE(fileBytes(m_path), QByteArray("[Options]\r\nToolB=False\r\nRulerB=False\r\nFormatB=caf\xe9\r\n"
                                           "[Print Options]\r\nPrintTop=1440\r\n"));
    QCOMPARE(ini.value(), QString::fromUtf8("caf\u00e9"));
}

void tst_cInifile::writeRemovesNulsAndLineBreaks()
{
    cInifile ini = makeIni();
    ini.setKey(QStringLiteral("k"));
    // The length is passed because fromUtf16 would otherwise stop at the first nul. Nuls are
    // dropped and the text after them is kept, giving "abcd".
    ini.setValue(QString::fromUtf16(u"ab\0cd\0", 6));
    ini.setKey(QStringLiteral("n"));
    ini.setValue(QString::fromUtf16(u"\0\0", 2));
    // Carriage return and line feed each become one blank, in keys as in values, so "x\r\ny" is
    // stored with two blanks between the letters. Otherwise the rest of the text would start lines
    // of its own.
    ini.setKey(QStringLiteral("x\r\ny"));
    ini.setValue(QStringLiteral("1\r\n[Evil]\r\nz=2"));
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk=abcd\r\nn=\r\nx  y=1  [Evil]  z=2\r\n"));
    // Reads back through the class to show that the bracketed text did not become a section: the
    // default is returned.
    ini.setSection(QStringLiteral("Evil"));
    ini.setKey(QStringLiteral("z"));
    ini.setDefault(QStringLiteral("none"));
    QCOMPARE(ini.value(), QStringLiteral("none"));
}

void tst_cInifile::refusedWriteShowsOnlyInReturnCode()
{
    ScriptedMessageBoxes boxes;
    cInifile ini;
    // The folder does not exist, so the write cannot succeed. The caller learns this only by
    // asking for the return code, as no box appears and nothing is thrown.
    ini.setPath(m_dir.filePath(QStringLiteral("no such folder/Appsettings.ini")));
    ini.setSection(QStringLiteral("A"));
    ini.setKey(QStringLiteral("k"));
    ini.setValue(QStringLiteral("1"));
    QCOMPARE(ini.LastReturnCode(), 0);
    QVERIFY(!ini.success());
    QVERIFY(boxes.asked().isEmpty());
}

void tst_cInifile::deletesKeysAndSections()
{
    const QByteArray start = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n";
    putFile(m_path, start);
    cInifile ini = makeIni();
    ini.setKey(QStringLiteral("X"));
    ini.DeleteKey();
    QVERIFY(ini.success());
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n"));
    // Removes the header together with the keys still under it, and leaves the neighbouring
    // sections byte for byte as they were.
    ini.DeleteSection();
    QCOMPARE(fileBytes(m_path), QByteArray("[B]\r\nz=3\r\n[C]\r\nw=4\r\n"));
    ini.setSection(QStringLiteral("c"));
    // Assigning a section text deletes the current section and stores nothing of the text; "c"
    // finds [C] despite the case.
    ini.setIniSection(QStringLiteral("not stored"));
    QVERIFY(ini.success());
    QCOMPARE(fileBytes(m_path), QByteArray("[B]\r\nz=3\r\n"));
}

void tst_cInifile::enumerates()
{
    // Holds a section with an empty name and a key with an empty name, which are treated
    // differently: the key is listed, the section is not.
    putFile(m_path, "[S]\r\nb=1\r\na=2\r\n[]\r\n[E]\r\n=v\r\nq=1\r\n");
    cInifile ini = makeIni(QStringLiteral("S"));
    // Wrong starting values show that both outputs are replaced and not added to.
    QStringList names{QStringLiteral("stale")};
    int count = -1;
    ini.EnumerateCurrentSection(names, count);
    QCOMPARE(count, 2);
    QCOMPARE(names, (QStringList{"b", "a"}));
    // Names come in file order with a nul after each one, the last included: two names of one
    // letter make four characters.
    QCOMPARE(ini.IniSection(), QString::fromUtf16(u"b\0a\0", 4));

    ini.setSection(QStringLiteral("E")); // an empty key name is kept
    ini.EnumerateCurrentSection(names, count);
    QCOMPARE(names, (QStringList{"", "q"}));

    ini.setSection(QStringLiteral("missing"));
    ini.EnumerateCurrentSection(names, count);
    QCOMPARE(count, 0);
    QVERIFY(names.isEmpty());

    ini.EnumerateAllSections(names, count); // the empty name is skipped
    QCOMPARE(count, 2);
    QCOMPARE(names, (QStringList{"S", "E"}));
}

void tst_cInifile::clngDefault_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dflt");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << "12" << 5 << 12;
    QTest::newRow("blanks around") << " 7 " << 5 << 7;
    QTest::newRow("word") << "abc" << 5 << 5;
    QTest::newRow("empty") << "" << 5 << 5;
    QTest::newRow("FAIL") << "FAIL" << -3 << -3;
    QTest::newRow("beyond 32 bits") << "99999999999" << 5 << 5;
    // Rounding half to even gives 2147483648, one more than an int holds, so the default is
    // returned just as for text that is no number.
    QTest::newRow("rounds past the top") << "2147483647.5" << 5 << 5;
    // Written as a subtraction because 2147483648 does not fit an int, and its negation would have
    // a wider type than the column.
    QTest::newRow("lowest") << "-2147483648" << 5 << -2147483647 - 1;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding upwards would
    // give 3 and 4.
    QTest::newRow("half to even down") << "2.5" << 0 << 2;
    QTest::newRow("half to even up") << "3.5" << 0 << 4;
    QTest::newRow("negative half") << "-2.5" << 0 << -2;
    QTest::newRow("hex") << "&H1F" << 0 << 31;
}

void tst_cInifile::clngDefault()
{
    QFETCH(QString, text);
    QFETCH(int, dflt);
    QFETCH(int, expected);
    QCOMPARE(cInifile().CLngDefault(text, dflt), expected);
}

void tst_cInifile::saveFormPosition()
{
    QWidget w;
    w.setGeometry(10, 20, 300, 200);
    cInifile ini = makeIni(QStringLiteral("frmPitchDetails"));
    ini.setKey(QStringLiteral("keep"));

    // A minimised window is not saved at all: not even the file comes into being.
    w.setWindowState(Qt::WindowMinimized);
    ini.SaveFormPosition(&w);
    QCOMPARE(fileBytes(m_path), kMissing);

    w.setWindowState(Qt::WindowNoState);
    ini.SaveFormPosition(&w);
    // Pixels times 15: left 10 becomes 150, top 20 becomes 300, and the size of 300 by 200 becomes
    // 4500 by 3000.
    const QByteArray normal = "[frmPitchDetails]\r\nMaximised=0\r\nLeft=150\r\nTop=300\r\nWidth=4500\r\nHeight=3000\r\n";
    QCOMPARE(fileBytes(m_path), normal);

    w.setWindowState(Qt::WindowMaximized);
    ini.SaveFormPosition(&w);
    // Only the flag changes. The four numbers keep the normal place, so the maximised size never
    // replaces it.
    QByteArray maximised = normal;
    maximised.replace("Maximised=0", "Maximised=1");
    QCOMPARE(fileBytes(m_path), maximised);
    // The method goes through several keys of its own and must give the caller's key back.
    QCOMPARE(ini.Key(), QStringLiteral("keep"));
}

void tst_cInifile::loadFormPosition_data()
{
    // Offscreen windows have no frame but the work area still bounds them; a
    // frame given to them takes its part of the work area.
    const QRect a = Screen::toPixels(Screen::workAreaTwips());
    const QByteArray aw = QByteArray::number(a.width() * tw);
    const QByteArray ah = QByteArray::number(a.height() * tw);
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<int>("minW");
    QTest::addColumn<int>("minH");
    QTest::addColumn<QRect>("expected"); // pixels
    QTest::addColumn<bool>("maximised");

    // The window starts at (1, 1) pixels, 50 by 40 pixels.
    QTest::newRow("nothing stored: minimum") << QByteArray() << QMargins() << 1500 << 900
        << QRect(1, 1, 100, 60) << false;
    QTest::newRow("stored place") << QByteArray("Left=1500\r\nTop=3000\r\nWidth=4500\r\nHeight=3000\r\n")
        << QMargins() << 0 << 0 << QRect(100, 200, 300, 200) << false;
    QTest::newRow("above and left of the work area") << QByteArray("Left=-5000\r\nTop=-1\r\n") << QMargins() << 0 << 0
        << QRect(a.topLeft(), QSize(50, 40)) << false;
    // The width of 3000 twips is 200 pixels and would reach past the edge. QRect::right() is the
    // last pixel inside, so the left side lands at right + 1 - 200.
    QTest::newRow("right edge pulled inside") << QByteArray("Left=" + QByteArray::number(a.right() * tw - 1000) + "\r\nWidth=3000\r\n")
        << QMargins() << 0 << 0 << QRect(a.right() + 1 - 200, 1, 200, 40) << false;
    // The added "0" makes each stored size ten times that of the work area.
    QTest::newRow("larger than the work area") << QByteArray("Width=" + aw + "0\r\nHeight=" + ah + "0\r\n")
        << QMargins() << 0 << 0 << a << false;
    // The frame takes 4 + 4 pixels of the width and 28 + 4 of the height, so the window inside it
    // gets that much less.
    QTest::newRow("larger than the work area with its frame") << QByteArray("Width=" + aw + "\r\nHeight=" + ah + "\r\n")
        << QMargins(4, 28, 4, 4) << 0 << 0 << QRect(a.topLeft(), a.size().shrunkBy(QMargins(4, 28, 4, 4))) << false;
    // The minimum width is one pixel more than the work area offers. The stored left side is then
    // ignored, but the flag still counts.
    QTest::newRow("work area too small: not moved, still maximised")
        << QByteArray("Left=3000\r\nMaximised=1\r\n") << QMargins() << (a.width() + 1) * tw << 0 << QRect(1, 1, 50, 40) << true;
    // The frame adds 32 pixels to a minimum of the work area's height less 31, which is one pixel
    // too many.
    QTest::newRow("too small with the frame") << QByteArray("Left=3000\r\n") << QMargins(4, 28, 4, 4) << 0
        << (a.height() - 31) * tw << QRect(1, 1, 50, 40) << false;
    QTest::newRow("bad numbers keep current") << QByteArray("Left=abc\r\nTop=\r\nMaximised=x\r\n") << QMargins() << 0 << 0
        << QRect(1, 1, 50, 40) << false;
}

void tst_cInifile::loadFormPosition()
{
    QFETCH(QByteArray, stored);
    QFETCH(QMargins, frame);
    QFETCH(int, minW);
    QFETCH(int, minH);
    QFETCH(QRect, expected);
    QFETCH(bool, maximised);
    // Has to be in place before the position is loaded, because the frame's margins enter into the
    // limits.
    WindowFrame::FakeFrame fake(frame);
    putFile(m_path, "[Pos]\r\n" + stored);
    QWidget w;
    w.setGeometry(1, 1, 50, 40);
    cInifile ini = makeIni(QStringLiteral("Pos"));
    ini.setKey(QStringLiteral("k"));
    ini.setDefault(QStringLiteral("d"));
    ini.LoadFormPosition(&w, minW, minH);
    QCOMPARE(w.isMaximized(), maximised);
    QCOMPARE(w.geometry(), expected);
    // Loading reads several keys with defaults of its own, so both settings must be restored for
    // the caller.
    QCOMPARE(ini.Key(), QStringLiteral("k"));
    QCOMPARE(ini.Default(), QStringLiteral("d"));
    QCOMPARE(fileBytes(m_path), "[Pos]\r\n" + stored); // loading writes nothing
}

TEGWELL_TEST_MAIN(tst_cInifile)
#include "tst_cInifile.moc"
