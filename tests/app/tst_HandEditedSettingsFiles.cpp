// Hand-edited and damaged settings files met by a start of the program as a
// user starts it: the start changes no byte and says once which file holds
// what it cannot use and what is kept; one change saved writes that change
// and what the program always writes, nothing else; a fresh run reads it
// back, and a second save leaves the file as the first did.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/Bench.h"
#include "support/AppMain.h"
#include "support/ComboPick.h"
#include "support/FreshRun.h"
#include "support/ProcessorTimer.h"
#include "support/ReadOnlyFile.h"
#include "support/TempFiles.h"
#include "support/Sanitized.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kSettings = "[CboTemplatesIndex]\r\nSelection=4\r\n";
const QByteArray kShown = "[35yr Certainteed with OSB]\r\n";

// The eight empty rows and four options a roof type is saved with from an
// empty grid, the ridge box holding ridge.
QByteArray emptyRoofType(const QByteArray &name, const QByteArray &ridge)
{
    QByteArray out = '[' + name + "]\r\n";
    for (int r = 1; r <= 8; ++r)
        out += "Row" + QByteArray::number(r) + "=~%~%\r\n";
    return out + "RPerSq=" + ridge + "\r\nStPerSq=0\r\nROnRake=0\r\nSOnRake=0\r\n";
}

// bytes with the first from after the shown roof type's name made to.
QByteArray inShown(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from, bytes.indexOf(kShown));
    return at < 0 ? QByteArray() : bytes.replace(at, from.size(), to);
}

QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    return bytes.contains(from) ? bytes.replace(from, to) : QByteArray();
}

// bytes (ASCII) as an editor saves them: "UTF-8", "UTF-16LE" or "UTF-16BE",
// with the byte order mark; "UTF-16LE without a mark" leaves it off.
QByteArray inEncoding(const QByteArray &bytes, QString encoding)
{
    const bool marked = !encoding.endsWith(QLatin1String(" without a mark"));
    encoding = encoding.section(u' ', 0, 0);
    QStringEncoder encoder(encoding == QLatin1String("UTF-8")      ? QStringConverter::Utf8
                           : encoding == QLatin1String("UTF-16LE") ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE,
                           marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(QString::fromLatin1(bytes));
}

QStringList naming(const ScriptedMessageBoxes &boxes, const QString &file)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        if (b.prompt.contains(file))
            out << b.prompt;
    return out;
}

QString shownBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding(" []=~%#/.\"\r\n"));
}

} // namespace

class tst_HandEditedSettingsFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roofTypeFile_data();
    void roofTypeFile();
    void settingsFile_data();
    void settingsFile();
    void readOnlyRoofTypeFileIsNamed_data();
    void readOnlyRoofTypeFileIsNamed();
    void fileNotRewrittenGivesItsReason_data();
    void fileNotRewrittenGivesItsReason();
    void recentFilesKeepABadUtf8Byte();
    void roofTypeFileDamageInAShortBox_data();
    void roofTypeFileDamageInAShortBox();
    void cutRoofTypeIsCompletedOnlyOnTheUsersWord();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Folders::FakeFolders> m_folders;
    QString program() const { return m_dir->path() + QStringLiteral("/prog"); }
    QString data() const { return program() + QStringLiteral("/AppFolder"); }
    QString roofTypes() const { return data() + QStringLiteral("/JCGrid.ini"); }
    QString settings() const { return data() + QStringLiteral("/Appsettings.ini"); }
    TEGDESK *start();
    void close(TEGDESK *desk, ScriptedMessageBoxes &boxes);
    QByteArray shippedRoofTypes();
};

void tst_HandEditedSettingsFiles::init()
{
    startFreshRun();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(data()));
    m_folders = std::make_unique<Folders::FakeFolders>(program(), m_dir->path() + QStringLiteral("/docs"),
                                                       m_dir->path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);
    gMyPath = data();
    gDataRoot = program();
    gAutoCheckForUpdates = false;
    putFile(settings(), kSettings);
}

void tst_HandEditedSettingsFiles::cleanup()
{
    unloadAllAnsweringNo();
    components::setFolder(QString());
    m_folders.reset();
    m_dir.reset();
}

// The program's start, as the user starts it.
TEGDESK *tst_HandEditedSettingsFiles::start()
{
    startFreshRun();
    if (!Main())
        return nullptr;
    auto *desk = static_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (desk)
        desk->activateWindow();
    return desk;
}

// Closed by its close box, every question answered No.
void tst_HandEditedSettingsFiles::close(TEGDESK *desk, ScriptedMessageBoxes &boxes)
{
    for (int i = 0; i < 4; ++i)
        boxes.push(MsgBoxResult::No);
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray tst_HandEditedSettingsFiles::shippedRoofTypes()
{
    QTemporaryDir dir;
    const QString keep = gMyPath;
    gMyPath = dir.path();
    basNewFileName::UnPackFileFromResource(QStringLiteral("JCGrid.ini"), 116);
    gMyPath = keep;
    return fileBytes(dir.path() + QStringLiteral("/JCGrid.ini"));
}

void tst_HandEditedSettingsFiles::roofTypeFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("ridge");   // the Bu Ridge Per Sq box at start
    QTest::addColumn<int>("starter");     // the Roll Starter On Rakes box at start
    QTest::addColumn<QString>("told");    // in the one box naming the file; empty: none
    QTest::addColumn<QString>("change");  // "ridge": 2 typed and saved; "name": a first roof type saved
    QTest::addColumn<QByteArray>("saved");
    const QByteArray file = shippedRoofTypes();
    QVERIFY(file.size() > 2000);
    const QByteArray lower = inShown(file, "RPerSq=0", "rpersq=0");
    QTest::newRow("option key in other letter case")
        << lower << 7 << "0" << 0 << "" << "ridge" << inShown(lower, "rpersq=0", "rpersq=2");
    const QByteArray lowerCheck = inShown(file, "SOnRake=0", "sonrake=1");
    QTest::newRow("check-box key in other letter case")
        << lowerCheck << 7 << "0" << 1 << "" << "ridge" << inShown(lowerCheck, "RPerSq=0", "RPerSq=2");
    // Saved by an editor with a byte order mark: read as it is, and the one
    // change written in its encoding with its mark, every other byte kept.
    for (const QString encoding : {"UTF-8", "UTF-16LE", "UTF-16BE"})
        QTest::addRow("%s with its mark", qPrintable(encoding))
            << inEncoding(file, encoding) << 7 << "0" << 0 << "" << "ridge"
            << inEncoding(inShown(file, "RPerSq=0", "RPerSq=2"), encoding);
    // Without a mark, told by its NULs: the change in UTF-16, still unmarked.
    for (const QString encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"})
        QTest::addRow("%s", qPrintable(encoding))
            << inEncoding(file, encoding) << 7 << "0" << 0 << "" << "ridge"
            << inEncoding(inShown(file, "RPerSq=0", "RPerSq=2"), encoding);
    const QString none = QStringLiteral("holds no roof type: it is empty");
    QTest::newRow("empty") << QByteArray() << 0 << "" << 0 << none << "name" << emptyRoofType("Garage", "0");
    QTest::newRow("byte order mark alone")
        << QByteArray("\xEF\xBB\xBF") << 0 << "" << 0 << none << "name"
        << "\xEF\xBB\xBF" + emptyRoofType("Garage", "0");
    const QByteArray cutAtLineEnd = file.left(file.indexOf("Row6=", file.indexOf("[Hot Mop with cap sheet]")));
    QTest::newRow("cut at a line end")
        << cutAtLineEnd << 7 << "0" << 0
        << "holds only 5 of the 12 lines of the roof type \"Hot Mop with cap sheet\", as if the file had been cut short"
        << "ridge" << inShown(cutAtLineEnd, "RPerSq=0", "RPerSq=2");
    const QString cut = QStringLiteral("holds nothing under the roof type \"Tile roof\"");
    QTest::newRow("cut to its first line")
        << QByteArray("[Tile roof]\r\n") << 1 << "" << 0 << cut << "ridge" << emptyRoofType("Tile roof", "2");
    QTest::newRow("cut inside its first line line end")
        << QByteArray("[Tile roof]") << 1 << "" << 0 << cut << "ridge" << emptyRoofType("Tile roof", "2");
}

void tst_HandEditedSettingsFiles::roofTypeFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, listed);
    QFETCH(QString, ridge);
    QFETCH(int, starter);
    QFETCH(QString, told);
    QFETCH(QString, change);
    QFETCH(QByteArray, saved);
    putFile(roofTypes(), file);
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = start();
        QVERIFY(desk);
        QCOMPARE(fileBytes(roofTypes()), file);
        QCOMPARE(fileBytes(settings()), kSettings);
        QCOMPARE(desk->CboTemplates->ListCount(), listed);
        QCOMPARE(desk->txtRidgePerSq->Text(), ridge);
        QCOMPARE(desk->ckStarterOnRakes->Value(), starter);
        const QStringList named = naming(boxes, roofTypes());
        QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            QCOMPARE(named.size(), 1);
            QVERIFY2(named[0].contains(told) && named[0].contains("kept as it is"), qPrintable(named[0]));
        }
        if (listed == 0) {
            // Save with no name and no roof type: nothing to delete, a name asked for.
            QTest::mouseMove(desk->cmdSaveGrid);
            QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
            QCOMPARE(boxes.asked().size(), 2);
            QVERIFY2(boxes.asked()[1].prompt.contains("no roof type to save or delete")
                         && boxes.asked()[1].prompt.contains("Type a name into Roof Types"),
                     qPrintable(boxes.asked()[1].prompt));
        }
        close(desk, boxes);
        QCOMPARE(fileBytes(roofTypes()), file);
        // No empty value where a number stands, and a choice with nothing
        // to choose from keeps the last one.
        const QByteArray written = fileBytes(settings());
        QVERIFY2(!written.contains("=\r\n"), qPrintable(shownBytes(written)));
        QCOMPARE(written.contains("Selection=4\r\n"), listed != 1);
        QCOMPARE(written.contains("Bundles=" + ridge.toLatin1() + "\r\n"), !ridge.isEmpty());
    }
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = start();
        QVERIFY(desk);
        if (change == QLatin1String("ridge")) {
            desk->txtRidgePerSq->selectAll();
            QTest::keyClicks(desk->txtRidgePerSq, QStringLiteral("2"));
        } else {
            QTest::keyClicks(desk->CboTemplates, QStringLiteral("Garage"));
        }
        QTest::mouseMove(desk->cmdSaveGrid);
        QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(fileBytes(roofTypes()), saved);
        QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(fileBytes(roofTypes()), saved);
        QCOMPARE(boxes.asked().size(), 0);
        close(desk, boxes);
    }
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    QCOMPARE(desk->CboTemplates->ListCount(), qMax(listed, 1));
    QCOMPARE(desk->txtRidgePerSq->Text(), change == QLatin1String("ridge") ? QStringLiteral("2") : QStringLiteral("0"));
    QCOMPARE(fileBytes(roofTypes()), saved);
    close(desk, boxes);
    QVERIFY2(!fileBytes(settings()).contains("=\r\n"), qPrintable(shownBytes(fileBytes(settings()))));
}

// A file cut inside its last roof type: that roof type picked, a box typed
// and Save clicked asks before the missing lines go in; No keeps every
// byte, Yes writes the roof type whole, and the next start names nothing.
void tst_HandEditedSettingsFiles::cutRoofTypeIsCompletedOnlyOnTheUsersWord()
{
    const QByteArray shipped = shippedRoofTypes();
    const QByteArray cut = shipped.left(shipped.indexOf("Row6=", shipped.indexOf("[Hot Mop with cap sheet]")));
    putFile(roofTypes(), cut);
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = start();
        QVERIFY(desk);
        QCOMPARE(naming(boxes, roofTypes()).size(), 1);
        pick(desk->CboTemplates, QStringLiteral("Hot Mop with cap sheet"));
        desk->txtRidgePerSq->selectAll();
        QTest::keyClicks(desk->txtRidgePerSq, QStringLiteral("2"));
        for (const MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
            const qsizetype before = boxes.asked().size();
            boxes.push(answer);
            QTest::mouseMove(desk->cmdSaveGrid);
            QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
            QCOMPARE(boxes.asked().size(), before + 1);
            const AskedBox &asked = boxes.asked().last();
            QVERIFY2(asked.prompt.contains(QLatin1String("\"Hot Mop with cap sheet\""))
                         && asked.prompt.contains(QLatin1String("holds only 5 of its 12 lines"))
                         && asked.prompt.endsWith(QLatin1String("Save the roof type anyway?")),
                     qPrintable(asked.prompt));
            QCOMPARE(asked.style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
            if (answer == MsgBoxResult::No)
                QCOMPARE(fileBytes(roofTypes()), cut);
        }
        const QByteArray saved = fileBytes(roofTypes());
        QVERIFY(saved.startsWith(cut));
        QVERIFY2(saved.endsWith("RPerSq=2\r\nStPerSq=0\r\nROnRake=0\r\nSOnRake=0\r\n"), qPrintable(shownBytes(saved)));
        close(desk, boxes);
    }
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    QCOMPARE(naming(boxes, roofTypes()), QStringList());
    close(desk, boxes);
}

void tst_HandEditedSettingsFiles::settingsFile_data()
{
    QTest::addColumn<QByteArray>("from"); // in the file as the program writes it
    QTest::addColumn<QByteArray>("to");   // the damage
    QTest::addColumn<int>("shown");       // the roof type shown at start
    QTest::addColumn<QString>("told");
    QTest::addColumn<QByteArray>("keyFrom"); // a setting of a damaged line written beside it
    QTest::addColumn<QByteArray>("keyTo");
    QTest::addColumn<QByteArray>("added"); // a section written at the end
    QTest::newRow("first section name lost its [")
        << QByteArray("[CboTemplatesIndex]\r\n") << QByteArray("CboTemplatesIndex]\r\n") << 2
        << "\"CboTemplatesIndex]\" before the first section" << QByteArray() << QByteArray()
        << QByteArray("[CboTemplatesIndex]\r\nSelection=1\r\n");
    QTest::newRow("section name lost its [")
        << QByteArray("[SaveBy]\r\n") << QByteArray("SaveBy]\r\n") << 4
        << "\"SaveBy]\" in [Roll starter on Rakes], a section name without its \"[\"" << QByteArray()
        << QByteArray() << QByteArray("[SaveBy]\r\nOptionSavedBy=1\r\n");
    QTest::newRow("line lost its =")
        << QByteArray("Selection=4\r\n") << QByteArray("Selection4\r\n") << 2
        << "\"Selection4\" in [CboTemplatesIndex], a line without \"=\""
        << QByteArray("[CboTemplatesIndex]\r\n") << QByteArray("[CboTemplatesIndex]\r\nSelection=1\r\n")
        << QByteArray();
    QTest::newRow("tab for =")
        << QByteArray("Selection=4\r\n") << QByteArray("Selection\t4\r\n") << 2
        << "\"Selection 4\" in [CboTemplatesIndex], a line without \"=\", with a tab in it"
        << QByteArray("[CboTemplatesIndex]\r\n") << QByteArray("[CboTemplatesIndex]\r\nSelection=1\r\n")
        << QByteArray();
    QTest::newRow("tab for = in a place")
        << QByteArray("[PicQuickBidTop]\r\nTop=") << QByteArray("[PicQuickBidTop]\r\nTop\t") << 4
        << "\"Top 495\" in [PicQuickBidTop], a line without \"=\", with a tab in it"
        << QByteArray("[PicQuickBidTop]\r\n") << QByteArray("[PicQuickBidTop]\r\nTop=495\r\n")
        << QByteArray();
}

// The settings as a close writes them, damaged: the start reads what it
// can, changes nothing and names the line; a roof type picked and the
// window closed write the choice and each setting of a damaged line once,
// the damaged line kept; a fresh run shows the choice and its close leaves
// the file as it is.
void tst_HandEditedSettingsFiles::settingsFile()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, shown);
    QFETCH(QString, told);
    QFETCH(QByteArray, keyFrom);
    QFETCH(QByteArray, keyTo);
    QFETCH(QByteArray, added);
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = start();
        QVERIFY(desk);
        close(desk, boxes);
    }
    const QByteArray clean = fileBytes(settings());
    QVERIFY2(clean.startsWith(kSettings) && clean.contains("[PicQuickBidTop]\r\nTop=495\r\n"),
             qPrintable(shownBytes(clean)));
    const QByteArray file = replaced(clean, from, to);
    QVERIFY(!file.isEmpty());
    putFile(settings(), file);
    QByteArray saved = file;
    saved.replace(kSettings, "[CboTemplatesIndex]\r\nSelection=1\r\n");
    if (!keyFrom.isEmpty())
        saved = replaced(saved, keyFrom, keyTo);
    saved += added;
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = start();
        QVERIFY(desk);
        QCOMPARE(fileBytes(settings()), file);
        QCOMPARE(desk->CboTemplates->ListIndex(), shown);
        const QStringList named = naming(boxes, settings());
        QCOMPARE(named.size(), 1);
        QVERIFY2(named[0].contains(told) && named[0].contains("kept in the file as they are")
                     && named[0].contains("take their defaults"),
                 qPrintable(named[0]));
        pick(desk->CboTemplates, QStringLiteral("Metal standing seam"));
        close(desk, boxes);
        QCOMPARE(fileBytes(settings()), saved);
        QCOMPARE(naming(boxes, settings()).size(), 1);
    }
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    QCOMPARE(desk->CboTemplates->ListIndex(), 1);
    close(desk, boxes);
    QCOMPARE(fileBytes(settings()), saved);
}

void tst_HandEditedSettingsFiles::readOnlyRoofTypeFileIsNamed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::newRow("saved") << "saved" << "\"35yr Certainteed with OSB\" was not saved; the grid keeps it";
    QTest::newRow("deleted") << "deleted" << "\"35yr Certainteed with OSB\" was not deleted";
}

// A roof type saved or deleted in a file that may not be written: the box
// names the file, the file keeps every byte, the list every roof type, and
// Roof Types shows the one kept.
void tst_HandEditedSettingsFiles::readOnlyRoofTypeFileIsNamed()
{
    QFETCH(QString, how);
    QFETCH(QString, told);
    putFile(roofTypes(), shippedRoofTypes());
    const QByteArray before = fileBytes(roofTypes());
    ReadOnlyFile readOnly(roofTypes());
    if (!readOnly.holds())
        QSKIP("nothing stops this user's writes");
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    int asked = 1;
    if (how == QLatin1String("saved")) {
        desk->txtRidgePerSq->selectAll();
        QTest::keyClicks(desk->txtRidgePerSq, QStringLiteral("2"));
    } else {
        desk->CboTemplates->lineEdit()->selectAll();
        QTest::keyClick(desk->CboTemplates->lineEdit(), Qt::Key_Delete);
        boxes.push(MsgBoxResult::Yes); // "Do you want to really delete ..."
        asked = 2;
    }
    QTest::mouseMove(desk->cmdSaveGrid);
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), asked);
    const QString prompt = boxes.asked().last().prompt;
    QVERIFY2(prompt.contains(roofTypes() + " could not be written") && prompt.contains(told), qPrintable(prompt));
    QCOMPARE(fileBytes(roofTypes()), before);
    QCOMPARE(desk->CboTemplates->ListCount(), 7);
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("35yr Certainteed with OSB"));
    close(desk, boxes);
}

void tst_HandEditedSettingsFiles::fileNotRewrittenGivesItsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Appsettings.ini, UTF-16LE, an odd byte at its end")
        << "Appsettings.ini" << inEncoding(kSettings, "UTF-16LE") + 'x';
    QByteArray half = inEncoding(kSettings + "; mine x\r\n", "UTF-16BE without a mark");
    half.replace(half.lastIndexOf(QByteArray("\0x", 2)), 2, "\xDC\x00");
    QTest::newRow("Appsettings.ini, UTF-16BE without a mark, half a pair") << "Appsettings.ini" << half;
    QTest::newRow("JCGrid.ini, UTF-16LE without a mark, an odd byte at its end")
        << "JCGrid.ini" << inEncoding(shippedRoofTypes(), "UTF-16LE without a mark") + '\n';
    // The NULs change sides half way: UTF-16 still, never written in 8 bits.
    const QByteArray slipped = inEncoding(kSettings + "[Options]\r\nAutoCheckForUpdates=False\r\n",
                                          "UTF-16LE without a mark");
    QTest::newRow("Appsettings.ini, UTF-16LE without a mark, a NUL lost half way")
        << "Appsettings.ini" << QByteArray(slipped).remove(slipped.indexOf(QByteArray("O\0", 2)) + 1, 1);
}

// A UTF-16 settings file that cannot be written back byte for byte: the
// start names it once, with what comes of it; the close (for the settings)
// or a roof type's Save names it with that reason, not a refused
// permission, and the file keeps every byte.
void tst_HandEditedSettingsFiles::fileNotRewrittenGivesItsReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    const QString path = data() + u'/' + name;
    putFile(path, file);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    QCOMPARE(naming(boxes, path).size(), 1);
    QVERIFY2(naming(boxes, path)[0].contains(" cannot be changed: it holds bytes that are no UTF-16 text")
                 && naming(boxes, path)[0].contains("nothing is written to it"),
             qPrintable(naming(boxes, path)[0]));
    if (name == QLatin1String("JCGrid.ini")) {
        QCOMPARE(desk->CboTemplates->ListCount(), 7);
        desk->txtRidgePerSq->selectAll();
        QTest::keyClicks(desk->txtRidgePerSq, QStringLiteral("2"));
        QTest::mouseMove(desk->cmdSaveGrid);
        QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    } else {
        close(desk, boxes);
    }
    const QStringList named = naming(boxes, path);
    QCOMPARE(named.size(), 2);
    QVERIFY2(named[1].contains(path + " could not be written: ") && named[1].contains("no UTF-16 text")
                 && !named[1].contains("Permission denied"),
             qPrintable(named[1]));
    QCOMPARE(fileBytes(path), file);
    if (name == QLatin1String("JCGrid.ini"))
        close(desk, boxes);
    QCOMPARE(naming(boxes, path).size(), 2);
    QCOMPARE(fileBytes(path), file);
}

// Recent.ini saved as UTF-8 with its mark, an entry holding a byte no
// UTF-8 character has: the start names that line once; a job saved moves
// the entry down, and it is written as the file held it, never as the sign.
void tst_HandEditedSettingsFiles::recentFilesKeepABadUtf8Byte()
{
    const QString recent = data() + QStringLiteral("/Recent.ini");
    const QByteArray entry = "/home/roofer/Jobs/M\xFCller.bid";
    putFile(recent, "\xEF\xBB\xBF[Recent]\r\nFile1=" + entry + "\r\nFile2=/home/roofer/Jobs/Two.bid\r\n");
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = start();
    QVERIFY(desk);
    const QStringList named = naming(boxes, recent);
    QCOMPARE(named.size(), 1);
    QVERIFY2(named[0].contains("holds bytes that are no UTF-8 text: \"File1=/home/roofer/Jobs/M\uFFFDller.bid\""),
             qPrintable(named[0]));
    desk->AddToRecentFileList(QStringLiteral("/home/roofer/Jobs/New.bid"));
    const QByteArray saved = fileBytes(recent);
    QVERIFY2(saved.startsWith("\xEF\xBB\xBF[Recent]\r\nFile1=/home/roofer/Jobs/New.bid\r\nFile2=" + entry
                              + "\r\nFile3=/home/roofer/Jobs/Two.bid\r\n")
                 && !saved.contains("\xEF\xBF\xBD"),
             qPrintable(shownBytes(saved)));
    close(desk, boxes);
    QCOMPARE(fileBytes(recent), saved);
    QCOMPARE(naming(boxes, recent).size(), 1);
}

int main(int argc, char **argv)
{
    // A bind mount makes a file read-only for root too.
    FullDisk::enterOwnMountNamespace(argc, argv);
    TegwellApplication app(argc, argv);
    tst_HandEditedSettingsFiles t;
    return QTest::qExec(&t, argc, argv);
}

void tst_HandEditedSettingsFiles::roofTypeFileDamageInAShortBox_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("told");
    QByteArray empty;
    for (int k = 1; k <= 3000; ++k)
        empty += "[Roof " + QByteArray::number(k) + "]\r\n";
    QTest::newRow("thousands of empty roof types")
        << empty << QStringLiteral("\"Roof 4\", \"Roof 5\" and 2,995 more, as if");
    const QByteArray longName(2 << 20, 'n');
    QTest::newRow("a roof type name of megabytes, then a line without \"=\"")
        << "[" + longName + "]\r\nno equals\r\n" << QStringLiteral("\"no equals\" in the roof type \"nnnn");
    QTest::newRow("thousands of lines without \"=\"")
        << "[Tile]\r\n" + QByteArray("no equals\r\n").repeated(100'000) << QStringLiteral("; and 99995 more");
}

// A roof-type file damaged in thousands of places, or holding a name of
// megabytes, is named at the start in one box that shows the first few
// damages and counts the rest.
void tst_HandEditedSettingsFiles::roofTypeFileDamageInAShortBox()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, told);
    putFile(roofTypes(), file);
    ScriptedMessageBoxes boxes;
    ProcessorTimer timer;
    timer.start();
    TEGDESK *desk = start();
    const qint64 ms = timer.elapsed();
    QVERIFY(desk);
    PROCESSOR_GUARD("the start with the damaged roof types", ms, sanitizedRoom(20'000));
    const QStringList named = naming(boxes, roofTypes());
    QCOMPARE(named.size(), 1);
    QVERIFY2(named[0].contains(told), qPrintable(named[0].left(2000)));
    QVERIFY2(named[0].size() < 2000, qPrintable(QStringLiteral("%1 characters").arg(named[0].size())));
    QCOMPARE(fileBytes(roofTypes()), file);
    close(desk, boxes);
}

#include "tst_HandEditedSettingsFiles.moc"
