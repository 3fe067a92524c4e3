// Damaged INI files through the estimate window. JCGrid.ini: the roof type
// shown at start is read as far as it can be, nothing is written by reading,
// what cannot be read is named once, and a save writes the user's change
// alone. Appsettings.ini and Recent.ini saved with a byte order mark.
#include "app/globals.h"
#include "support/ComboPick.h"
#include "support/AppMain.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QtTest>

namespace {

const QByteArray kSection = "[35yr Certainteed with OSB]\r\n";

// bytes with the first from after the shown roof type's header made to.
QByteArray inSection(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from, bytes.indexOf(kSection));
    return at < 0 ? QByteArray() : bytes.replace(at, from.size(), to);
}

// The two check-box keys of a roof type made to read: the one named holds
// value, the other "1".
QByteArray checkKeys(QByteArray bytes, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const qsizetype from = bytes.indexOf(section);
    const QByteArray other = key == "ROnRake" ? "SOnRake" : "ROnRake";
    const qsizetype at = bytes.indexOf(key + "=0\r\n", from);
    const qsizetype otherAt = bytes.indexOf(other + "=0\r\n", from);
    if (from < 0 || at < 0 || otherAt < 0)
        return QByteArray();
    bytes.replace(otherAt, other.size() + 2, other + "=1");
    return bytes.replace(bytes.indexOf(key + "=0\r\n", from), key.size() + 2, key + '=' + value);
}

} // namespace

class tst_DamagedIniFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keepsWhatItCannotRead_data();
    void keepsWhatItCannotRead();
    void byteOrderMarkHidesNoSection_data();
    void byteOrderMarkHidesNoSection();
    void unreadableFileIsNamedOnce_data();
    void unreadableFileIsNamedOnce();
    void checkBoxValueThatIsNoState_data();
    void checkBoxValueThatIsNoState();
    void damagedRoofTypeNameIsNamed_data();
    void damagedRoofTypeNameIsNamed();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString templateFile() const { return gMyPath + "/JCGrid.ini"; }
    TEGDESK *open();
};

void tst_DamagedIniFiles::init()
{
    startFreshRun();
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat", "PriceList.ini"}));
    // The roof type shown at start: the fifth of the list.
    putFile(gMyPath + "/Appsettings.ini", "[CboTemplatesIndex]\r\nSelection=4\r\n");
    gRoundUpMaterials = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void tst_DamagedIniFiles::cleanup()
{
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

TEGDESK *tst_DamagedIniFiles::open()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        qWarning("estimate window not active");
    return desk;
}

void tst_DamagedIniFiles::keepsWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("materials"); // column 1 of rows 1 to 8 as shown
    QTest::addColumn<QString>("told");          // in the one message; empty: none
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini"}));
    const QByteArray file = fileBytes(templateFile());
    QCOMPARE(file.size(), 2376);
    const QStringList shipped{"35yr Certainteed", "Ridge", "Roll Starter", "#15lb Felt", "valley metal",
                              "7/16 osb", "Eave metal 1\"x 2\"", "Rake metal 1\" x 2\""};
    QStringList noThree = shipped;
    noThree[2].clear();
    QStringList noTwo = shipped;
    noTwo[1].clear();
    QTest::newRow("row key misspelt") << inSection(file, "Row3=", "Rox3=") << noThree << "Rox3 of the roof type";
    QTest::newRow("row key past 8") << inSection(file, "Row3=", "Row9=") << noThree << "Row9 of the roof type";
    QTest::newRow("short row") << inSection(file, "Ridge~%33", "Ridge~533") << noTwo << "Row2 of the roof type";
    QTest::newRow("lost line end") << inSection(file, "bundle\r\nRow3=", "bundleRow3=") << noThree << "";
    QStringList longName = shipped;
    longName[0] = "35yr Certainteed Lan";
    QTest::newRow("long name") << inSection(file, "Row1=35yr Certainteed~", "Row1=35yr Certainteed Landmark~")
                               << longName << "";
    QStringList utf8 = shipped;
    utf8[0] = QStringLiteral("Underlayment for Fa\u00E7"); // UTF-8 without a mark, read as UTF-8
    QTest::newRow("utf-8 name") << inSection(file, "Row1=35yr Certainteed~", "Row1=Underlayment for Fa\xC3\xA7" "ade~")
                                << utf8 << "";
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + file << shipped << "";
}

// Opened, the shown roof type is read and the file stays as it is; row 1's
// divisor typed over and saved twice: the file is the damaged one with that
// divisor, and nothing else; a fresh run reads the same.
void tst_DamagedIniFiles::keepsWhatItCannotRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, materials);
    QFETCH(QString, told);
    putFile(templateFile(), file);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    QCOMPARE(fileBytes(templateFile()), file);
    QCOMPARE(desk->CboTemplates->ListCount(), 7);
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("35yr Certainteed with OSB"));
    QStringList shown;
    for (int r = 1; r <= 8; ++r)
        shown << desk->Grid->TextMatrix(r, 1);
    QCOMPARE(shown, materials);
    if (told.isEmpty()) {
        QCOMPARE(boxes.asked().size(), 0);
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.contains(templateFile()) && prompt.contains(told) && prompt.contains("kept in the file"),
                 qPrintable(prompt));
    }

    clickCell(desk->Grid, 1, 3);
    QVERIFY(desk->txtColThree->isVisible());
    desk->txtColThree->selectAll();
    QTest::keyClicks(desk->txtColThree, QStringLiteral("90"));
    QTest::keyClick(desk->txtColThree, Qt::Key_Return);
    QTest::mouseMove(desk->cmdSaveGrid);
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    const QByteArray expected = inSection(file, "~%100~%", "~%90~%");
    QCOMPARE(fileBytes(templateFile()), expected);
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(templateFile()), expected);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    startFreshRun();
    desk = open();
    QCOMPARE(desk->Grid->TextMatrix(1, 3), QStringLiteral("90"));
    QCOMPARE(fileBytes(templateFile()), expected);
}

void tst_DamagedIniFiles::byteOrderMarkHidesNoSection_data()
{
    QTest::addColumn<QString>("encoding");
    for (const char *encoding : {"UTF-8", "UTF-16LE", "UTF-16BE"})
        QTest::newRow(encoding) << encoding;
}

// Appsettings.ini and Recent.ini as an editor saves them with a byte order
// mark, a path the code page lacks among the recent files: the start reads
// them as they are and says nothing; a roof type picked, a job added to
// the recent files (entry by entry, as in any file not the list's own) and
// the window closed write those changes in the file's encoding with its
// mark, every other line as it was; a fresh run shows them.
void tst_DamagedIniFiles::byteOrderMarkHidesNoSection()
{
    QFETCH(QString, encoding);
    QStringEncoder encoder(encoding == QLatin1String("UTF-8")      ? QStringConverter::Utf8
                           : encoding == QLatin1String("UTF-16LE") ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    const auto encoded = [&](const QString &text) {
        encoder.resetState();
        return QByteArray(encoder.encode(text));
    };
    const QString settingsText = QStringLiteral("[CboTemplatesIndex]\r\nSelection=4\r\n[Note]\r\nBy=\u0141ukasz\r\n");
    putFile(gMyPath + "/Appsettings.ini", encoded(settingsText));
    const QStringList jobs{gMyPath + "/Jobs/Smith.bid", gMyPath + "/Jobs/\u0141\u00F3d\u017A.bid",
                           gMyPath + "/Jobs/Ortiz.bid"};
    const QString recentText =
        "[Recent]\r\nFile1=" + jobs[0] + "\r\nFile2=" + jobs[1] + "\r\nFile3=" + jobs[2] + "\r\n";
    putFile(gMyPath + "/Recent.ini", encoded(recentText));
    const QByteArray recentBefore = fileBytes(gMyPath + "/Recent.ini");
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("35yr Certainteed with OSB"));
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(desk->mnuRecentFiles[i]->isVisible());
        QCOMPARE(desk->mnuRecentFiles[i]->data().toString(), jobs[i - 1]);
    }
    QVERIFY(!desk->mnuRecentFiles[4]->isVisible());
    QCOMPARE(fileBytes(gMyPath + "/Recent.ini"), recentBefore);
    desk->CboTemplates->setListIndex(5);
    const QString added = gMyPath + "/Jobs/Nowak \u20AC.bid";
    desk->AddToRecentFileList(added);
    boxes.push(MsgBoxResult::No);
    boxes.push(MsgBoxResult::No);
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray written = fileBytes(gMyPath + "/Appsettings.ini");
    const QByteArray start = encoded("[CboTemplatesIndex]\r\nSelection=5\r\n[Note]\r\nBy=\u0141ukasz\r\n");
    QVERIFY2(written.startsWith(start), written.toPercentEncoding(" []=\r\n").constData());
    QStringDecoder decoder(qPrintable(encoding));
    QCOMPARE(QString(decoder.decode(written)).count(QStringLiteral("[CboTemplatesIndex]")), 1);
    const QByteArray recent = encoded("[Recent]\r\nFile1=" + added + "\r\nFile2=" + jobs[0] + "\r\nFile3=" + jobs[1]
                                      + "\r\nFile4=" + jobs[2] + "\r\nFile5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n");
    QCOMPARE(fileBytes(gMyPath + "/Recent.ini"), recent);
    for (const AskedBox &b : boxes.asked())
        QVERIFY2(!b.prompt.contains("Error"), qPrintable(b.prompt));
    QCOMPARE(boxes.asked().size(), 0);

    startFreshRun();
    desk = open();
    QCOMPARE(desk->CboTemplates->ListIndex(), 5);
    QCOMPARE(desk->mnuRecentFiles[1]->data().toString(), added);
    QCOMPARE(desk->mnuRecentFiles[3]->data().toString(), jobs[1]);
    boxes.push(MsgBoxResult::No);
    boxes.push(MsgBoxResult::No);
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(fileBytes(gMyPath + "/Appsettings.ini"), written);
    QCOMPARE(fileBytes(gMyPath + "/Recent.ini"), recent);
}

void tst_DamagedIniFiles::unreadableFileIsNamedOnce_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Appsettings.ini", "Recent.ini", "JCGrid.ini", "PriceList.ini"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A settings file larger than any settings file (a sparse one here): the
// estimate window opens and closes, the user is told once which file cannot
// be read, and it stays as it was. The per-square window (F6) reads the
// price lists.
void tst_DamagedIniFiles::unreadableFileIsNamedOnce()
{
    QFETCH(QString, name);
    const QString path = gMyPath + u'/' + name;
    const QByteArray head = "[Recent]\r\nFile1=" + gMyPath.toUtf8() + "/Jobs/Smith.bid\r\n";
    putFile(path, head);
    {
        QFile f(path);
        QVERIFY(f.resize(17 * 1024 * 1024));
    }
    const QDateTime written = QFileInfo(path).lastModified();
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No});
    TEGDESK *desk = open();
    Forms::get<frmPricePerSqCosting>()->show(); // F6
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList told;
    for (const AskedBox &b : boxes.asked())
        if (b.prompt.contains(name))
            told << b.prompt;
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(path) && told[0].contains("cannot be read") && told[0].contains("kept as it is"),
             qPrintable(told[0]));
    QCOMPARE(QFileInfo(path).size(), 17 * 1024 * 1024);
    QCOMPARE(QFileInfo(path).lastModified(), written);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(head.size()), head);
}

void tst_DamagedIniFiles::checkBoxValueThatIsNoState_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("how"); // how the roof type comes to be shown
    for (const char *key : {"ROnRake", "SOnRake"})
        for (const char *value : {"x", "7", "-1", ""})
            QTest::addRow("%s=%s, picked", key, value) << QByteArray(key) << QByteArray(value) << "picked";
    QTest::newRow("ROnRake=x, shown at start") << QByteArray("ROnRake") << QByteArray("x") << "shown at start";
    QTest::newRow("SOnRake=x, picked with a misspelt row key")
        << QByteArray("SOnRake") << QByteArray("x") << "picked with a misspelt row key";
}

// A check-box key of a roof type holding no state: its box is unchecked,
// the rest of the roof type loads, the user is told once, and the line
// stays in the file until that roof type is saved.
void tst_DamagedIniFiles::checkBoxValueThatIsNoState()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, how);
    const bool atStart = how == QLatin1String("shown at start");
    const QByteArray section = atStart ? kSection : QByteArray("[Tile roof]\r\n");
    QByteArray file = fileBytes(templateFile());
    if (!atStart) { // the roof type shown before the pick has both boxes ticked
        file = inSection(inSection(file, "ROnRake=0", "ROnRake=1"), "SOnRake=0", "SOnRake=1");
        // A ridge per square after the two keys: it loads all the same.
        file.replace(file.indexOf("RPerSq=0", file.indexOf(section)), 8, "RPerSq=1");
    }
    file = checkKeys(file, section, key, value);
    if (how.contains(QLatin1String("row key")))
        file.replace("[Tile roof]\r\nRow1=", "[Tile roof]\r\nRox1=");
    QVERIFY(!file.isEmpty());
    putFile(templateFile(), file);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    const QString name = atStart ? QStringLiteral("35yr Certainteed with OSB") : QStringLiteral("Tile roof");
    if (!atStart) {
        QCOMPARE(desk->ckRidgeOnRakes->Value(), 1);
        QCOMPARE(desk->ckStarterOnRakes->Value(), 1);
        pick(desk->CboTemplates, name);
    }

    const bool ridge = key == "ROnRake";
    QCOMPARE(desk->ckRidgeOnRakes->Value(), ridge ? 0 : 1);
    QCOMPARE(desk->ckStarterOnRakes->Value(), ridge ? 1 : 0);
    QCOMPARE(desk->txtRidgePerSq->Text(), atStart ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(desk->Grid->TextMatrix(2, 1), atStart ? QStringLiteral("Ridge") : QStringLiteral("Hip and ridge tile"));
    QCOMPARE(fileBytes(templateFile()), file);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    const QString named = QString::fromLatin1(key + '=' + value) + QStringLiteral(" of the roof type \"%1\"").arg(name);
    QVERIFY2(prompt.contains(templateFile()) && prompt.contains(named) && prompt.contains("unchecked")
                 && prompt.contains("kept in the file"),
             qPrintable(prompt));
    QCOMPARE(prompt.contains("Rox1 of the roof type \"Tile roof\""), how.contains(QLatin1String("row key")));

    QTest::mouseMove(desk->cmdSaveGrid);
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QByteArray saved = file;
    saved.replace(saved.indexOf(key + '=' + value + "\r\n", saved.indexOf(section)), key.size() + value.size() + 1,
                  key + "=0");
    QCOMPARE(fileBytes(templateFile()), saved);
    QCOMPARE(boxes.asked().size(), 1);
}

void tst_DamagedIniFiles::damagedRoofTypeNameIsNamed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("told");
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini"}));
    const QByteArray file = fileBytes(templateFile());
    QVERIFY(file.startsWith("[Tile roof]\r\n"));
    QByteArray nul = file;
    nul[0] = '\0';
    QTest::newRow("first byte a NUL") << nul << 6
                                      << QStringLiteral("\"\uFFFDTile roof]\" before the first roof type");
    QByteArray lost = file;
    lost.replace("\r\n[Heavy shake]", "\r\nHeavy shake]");
    QTest::newRow("a name that lost its [")
        << lost << 6 << QStringLiteral("\"Heavy shake]\" in the roof type \"Metal standing seam\"");
    QTest::newRow("a line before the first") << "Roof types\r\n" + file << 7
                                             << QStringLiteral("\"Roof types\" before the first roof type");
}

// A roof type whose name line is damaged is no longer listed: the user is
// told once which line of which file, and reading leaves the file as it is.
void tst_DamagedIniFiles::damagedRoofTypeNameIsNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(int, listed);
    QFETCH(QString, told);
    putFile(templateFile(), file);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    QCOMPARE(desk->CboTemplates->ListCount(), listed);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains(templateFile()) && prompt.contains(told) && prompt.contains("kept in the file"),
             qPrintable(prompt));
    QCOMPARE(fileBytes(templateFile()), file);
    QVERIFY(!desk->Grid->TextMatrix(1, 1).isEmpty());
}

TEGWELL_TEST_MAIN(tst_DamagedIniFiles)
#include "tst_DamagedIniFiles.moc"
