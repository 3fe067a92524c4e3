// The quick-bid list, the price lists and the worksheet as hand editing and
// broken copies leave them, each run through the program's own start: the
// file is as it was after the start, its damage is named once with the
// file, one ordinary change saved gives the file plus that change, and a
// fresh run shows the change.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/modText.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/runtime/clock.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/Bench.h"
#include "support/ScriptSamples.h"
#include "support/ActiveWindow.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/UnloadDetailCost.h"

#include "platform/runtime/codepage.h"
#include "support/KeyedBoxes.h"
#include "support/MemoryUse.h"
#include "support/ProcessorTimer.h"
#include "support/SpecialFiles.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray shippedFile(const QString &name)
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == name)
            return basNewFileName::ResourceBytes(file.resourceId);
    return QByteArray();
}

QByteArray replacedOnce(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    return at < 0 ? QByteArray("(not found: " + from + ")") : bytes.replace(at, from.size(), to);
}

const QString kNoMark = QStringLiteral(" without a mark");

// text as an editor saves it: "UTF-8", "UTF-16LE" or "UTF-16BE", with the
// byte order mark when marked; "UTF-16LE without a mark" leaves it off.
QByteArray inEncoding(const QString &text, const QString &encoding, bool marked = true)
{
    if (encoding.endsWith(kNoMark))
        return inEncoding(text, encoding.chopped(kNoMark.size()), false);
    QStringEncoder encoder(encoding == QLatin1String("UTF-8")      ? QStringConverter::Utf8
                           : encoding == QLatin1String("UTF-16LE") ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE,
                           marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QStringList prompts(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.prompt;
    return out;
}

QStringList column(FlexGrid *g, int col, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// The text as an editor saves it in an encoding ("UTF-8", "UTF-16LE",
// "UTF-16BE"), its byte-order mark first, or "UTF-16LE without a mark";
// "" is the code page. UTF-16 is written unit by unit, half a pair too.
QByteArray encoded(const QString &text, const QString &encoding)
{
    if (encoding.isEmpty())
        return codepage::fromUnicode(text);
    if (encoding == QLatin1String("UTF-8"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (encoding.endsWith(kNoMark))
        return encoded(text, encoding.chopped(kNoMark.size())).mid(2);
    const bool little = encoding == QLatin1String("UTF-16LE");
    QByteArray out(little ? "\xFF\xFE" : "\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        out += little ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return out;
}

// Letters a Unicode file keeps that the code page has no byte for.
QString letters()
{
    return QStringLiteral("\u0141\u00f3d\u017a \u20ac");
}

// The code-page file with from replaced by letters, in an encoding.
QByteArray withLetters(const QByteArray &bytes, const QByteArray &from, const QString &encoding,
                       const QString &text = letters())
{
    return encoded(codepage::toUnicode(bytes).replace(QString::fromLatin1(from), text), encoding);
}

const char *const kUtf16Encodings[] = {"UTF-16LE", "UTF-16BE", "UTF-16LE without a mark", "UTF-16BE without a mark"};

// The one box expected: it names the file and holds every part told.
QString checkTold(const QStringList &asked, const QString &file, const QStringList &told)
{
    if (told.isEmpty())
        return asked.isEmpty() ? QString() : QStringLiteral("unexpected box: ") + asked.join(" / ");
    if (asked.size() != 1)
        return QStringLiteral("%1 boxes: ").arg(asked.size()) + asked.join(" / ");
    if (!asked[0].contains(QDir::toNativeSeparators(file)))
        return QStringLiteral("the file is not named: ") + asked[0];
    for (const QString &part : told)
        if (!asked[0].contains(part))
            return QStringLiteral("\"%1\" not told: ").arg(part) + asked[0];
    return QString();
}

} // namespace

class tst_DamagedPriceFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quickBidList_data();
    void quickBidList();
    void slipInRowOneKeepsTheOtherRows_data();
    void slipInRowOneKeepsTheOtherRows();
    void separatorThatLostItsNulIsMendedAndNamed_data();
    void separatorThatLostItsNulIsMendedAndNamed();
    void byteOrderNotToldIsAskedBeforeASave();
    void priceListRows_data();
    void priceListRows();
    void priceListWithoutRows_data();
    void priceListWithoutRows();
    void priceListNotWrittenBackGivesItsReason_data();
    void priceListNotWrittenBackGivesItsReason();
    void worksheetFile_data();
    void worksheetFile();
    void worksheetPastItsLimit();
    void worksheetWithBytesThatAreNoText_data();
    void worksheetWithBytesThatAreNoText();
    void worksheetWithHalfAPair_data();
    void worksheetWithHalfAPair();
    void worksheetStrayByteSavedAsAsked_data();
    void worksheetStrayByteSavedAsAsked();
    void worksheetByteOrderNotToldIsAskedBeforeASave();
    void costList_data();
    void costList();
    void strayByteBeforeATabKeepsTheCells_data();
    void strayByteBeforeATabKeepsTheCells();
    void rowTypedPastTheCutAsksFirst_data();
    void rowTypedPastTheCutAsksFirst();
    void costListBoxThenF6OpensTheWindow();
    void fileOf4GiB_data();
    void fileOf4GiB();
    void saveIntoWhatIsNoFileNamesIt_data();
    void saveIntoWhatIsNoFileNamesIt();
    void longLineIsNamedByItsPlace_data();
    void longLineIsNamedByItsPlace();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Folders::FakeFolders> m_folders;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString data() const { return m_dir->path() + QStringLiteral("/prog/AppFolder"); }
    QString file(const QString &name) const { return data() + QLatin1Char('/') + name; }
    TEGDESK *startRun();
    frmDetailCost *openDetailCost(TEGDESK *desk);
    frmDetailCost *startWithPriceList(const QByteArray &input);
    frmNewPricePerSq *openWorksheet(TEGDESK *desk);
    frmNewPricePerSq *openWorksheetNamingNoText(const QByteArray &input, const ScriptedMessageBoxes &boxes);
    QByteArray worksheetSaved(const QByteArray &input);
};

void tst_DamagedPriceFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(data());
    m_folders = std::make_unique<Folders::FakeFolders>(m_dir->path() + QStringLiteral("/prog"),
                                                       m_dir->path() + QStringLiteral("/docs"), m_dir->path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);
    putFile(file(QStringLiteral("Appsettings.ini")), "[Options]\r\nAutoCheckForUpdates=False\r\n");
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
}

void tst_DamagedPriceFiles::cleanup()
{
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
    components::setFolder(QString());
    m_clock.reset();
    m_folders.reset();
    m_dir.reset();
}

// The program started as from its icon, whatever ran before ended.
TEGDESK *tst_DamagedPriceFiles::startRun()
{
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    startFreshRun();
    gMyPath.clear();
    gDataRoot.clear();
    TEGDESK::setModalRunner([](QDialog *) {});
    if (!Main())
        return nullptr;
    QCoreApplication::processEvents();
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    return desk && showActive(desk) ? desk : nullptr;
}

frmDetailCost *tst_DamagedPriceFiles::openDetailCost(TEGDESK *desk)
{
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    return w && showActive(w) ? w : nullptr;
}

// A fresh run on PriceList.ini holding input, the detail costing opened
// from the estimate.
frmDetailCost *tst_DamagedPriceFiles::startWithPriceList(const QByteArray &input)
{
    putFile(file(QStringLiteral("PriceList.ini")), input);
    TEGDESK *desk = startRun();
    return desk ? openDetailCost(desk) : nullptr;
}

namespace {

// Row 1's price typed over, the list saved by its button.
void typeRowOnePriceAndSave(frmDetailCost *w)
{
    scrollAndClickCell(w->LeftGrid, 1, 2, true);
    QVERIFY(w->txtLeftGrid->isVisible());
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "4.50");
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
}

} // namespace

frmNewPricePerSq *tst_DamagedPriceFiles::openWorksheet(TEGDESK *desk)
{
    desk->cmdToolBar[13]->click();
    auto *w = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    if (w)
        QApplication::setActiveWindow(w);
    return w && w->isVisible() ? w : nullptr;
}

void tst_DamagedPriceFiles::quickBidList_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("told");     // parts of the one box; none: no box
    QTest::addColumn<QStringList>("shown");    // descriptions of rows 1 to 8
    QTest::addColumn<QByteArray>("saved");     // after row 1's price is typed over and saved
    const QByteArray shipped = shippedFile(QStringLiteral("QuickGrid.dat"));
    const QStringList names{"dormer vent", "chimney flashing", "Replace all with yours", "????????",
                            "OSB Sheet 5/16", "#30lb felt 2-sq roll", "Bundle medium shake", ""};
    const auto changed = [](const QByteArray &bytes) { return replacedOnce(bytes, "vent\t26.00", "vent\t27.50"); };

    QTest::newRow("as shipped") << shipped << QStringList() << names << changed(shipped);

    const QByteArray longRow = replacedOnce(shipped, "chimney flashing", "chimney flashing" + QByteArray(102400, 'x'));
    QStringList longNames = names;
    longNames[1] = QStringLiteral("chimney flashing") + QString(32767 - 16, QLatin1Char('x'));
    QTest::newRow("100 KB description in row 2")
        << longRow << QStringList{"row 2 longer than a cell holds", "keeps it whole until you change that cell"} << longNames
        << changed(longRow);

    const QByteArray noTab = replacedOnce(shipped, "yours\t333", "yours 333");
    QStringList noTabNames = names;
    noTabNames[2] = QStringLiteral("Replace all with yours 33333333");
    QTest::newRow("row 3 without its TAB") << noTab << QStringList{"row 3 without a TAB"} << noTabNames
                                           << changed(noTab);

    QByteArray lf = replacedOnce(replacedOnce(shipped, "yours\t", "yours"), "5/16\t", "5/16");
    lf.replace('\r', '\n');
    QStringList lfNames = names;
    lfNames[2] = QStringLiteral("Replace all with yours33333333");
    lfNames[4] = QStringLiteral("OSB Sheet 5/169.78");
    QTest::newRow("rows 3 and 5 without their TAB, LF row ends")
        << lf << QStringList{"rows 3 and 5 without a TAB"} << lfNames << changed(lf);

    // Past what the list takes: the rows before the cut row are shown, and
    // a save writes the cut row and every row after it back as they are.
    const qsizetype rowThree = shipped.indexOf("Replace all");
    QByteArray huge = shipped;
    huge.insert(rowThree, QByteArray(1100 * 1024, 'y'));
    QTest::newRow("larger than the list takes")
        << huge << QStringList{"row 3 and the rows after it are not read", "writes them back as they are, after row 2"}
        << names.mid(0, 2) + QStringList(6, QString()) << changed(huge);
    QStringList longerNames = names;
    longerNames[1] = QStringLiteral("chimney flashing") + QString(32767 - 16, QLatin1Char('x'));
    const QByteArray row64 = replacedOnce(shipped, "chimney flashing", "chimney flashing" + QByteArray(64 * 1024, 'x'));
    QTest::newRow("row 2 of 64 KB") << row64 << QStringList{"row 2 longer than a cell holds"} << longerNames
                                    << changed(row64);
    for (int mib : {1, 3}) {
        const QByteArray row = replacedOnce(shipped, "chimney flashing",
                                            "chimney flashing" + QByteArray(mib * 1024 * 1024, 'x'));
        QTest::addRow("row 2 of %d MiB", mib)
            << row << QStringList{"row 2 and the rows after it are not read", "writes them back as they are, after row 1"}
            << names.mid(0, 1) + QStringList(7, QString()) << changed(row);
    }
    // Saved by an editor in Unicode: read as it is, written back so.
    QStringList letterNames = names;
    letterNames[2] = letters();
    for (const char *encoding : {"UTF-16LE", "UTF-16BE", "UTF-8"})
        QTest::addRow("%s with its byte-order mark", encoding)
            << withLetters(shipped, "Replace all with yours", QLatin1String(encoding)) << QStringList() << letterNames
            << withLetters(changed(shipped), "Replace all with yours", QLatin1String(encoding));
    // Saved without a mark: told by its NULs, and written back so.
    for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"})
        QTest::addRow("%s", encoding)
            << withLetters(shipped, "Replace all with yours", QLatin1String(encoding)) << QStringList() << letterNames
            << withLetters(changed(shipped), "Replace all with yours", QLatin1String(encoding));
    // One row of any script beside its price, no row end, no mark: told by
    // the TAB's unit, and the typed price written in the file's order.
    for (const auto &[script, sample] : kScriptSamples)
        for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"}) {
            const QString row = scriptText(sample, 8);
            QTest::addRow("one row of %s, no row end, %s", script, encoding)
                << encoded(row + QStringLiteral("\t26.00"), QLatin1String(encoding)) << QStringList()
                << QStringList{row} + QStringList(7, QString())
                << encoded(row + QStringLiteral("\t27.50"), QLatin1String(encoding));
        }
}

// Ctrl+Q's list: the start reads it, row 1's price is typed over and saved
// with the panel's Save, and a fresh run shows what was saved.
void tst_DamagedPriceFiles::quickBidList()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, told);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, saved);
    const QString path = file(QStringLiteral("QuickGrid.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, told);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(desk->PicQuickBid->isVisible());
    FlexGrid *g = desk->GridQuick;
    QCOMPARE(column(g, 1, 1, 8), shown);

    // Row 2 opened in the editor and left: it stays as the file holds it.
    clickCell(g, 2, 1);
    QVERIFY(desk->txtQuickBid->isVisible());
    clickCell(g, 1, 2);
    QVERIFY(desk->txtQuickBid->isVisible());
    desk->txtQuickBid->selectAll();
    QTest::keyClicks(desk->txtQuickBid, QStringLiteral("27.50"));
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Return);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(path).size(), saved.size());
    QCOMPARE(fileBytes(path), saved);
    // Saved again as it shows now: nothing more changes.
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    desk = startRun();
    QVERIFY(desk);
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(desk->GridQuick->TextMatrix(1, 2), QStringLiteral("27.50"));
    QCOMPARE(column(desk->GridQuick, 1, 1, 2), shown.mid(0, 2));
}

void tst_DamagedPriceFiles::slipInRowOneKeepsTheOtherRows_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("lost"); // else gained
    for (const auto &[script, sample] : kScriptSamples)
        for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"})
            for (const bool lost : {true, false})
                QTest::addRow("%s, %s, a byte %s", script, encoding, lost ? "lost" : "gained")
                    << sample << QString::fromLatin1(encoding) << lost;
}

// The quick list in UTF-16 without a mark, of any script, with a byte lost
// or gained in row 1's description: rows 2 and 3 show as written; row 1 is
// named; Yes to Save's question writes what row 1 shows, its sign in the
// file's own byte order, and the price typed in its own cell.
void tst_DamagedPriceFiles::slipInRowOneKeepsTheOtherRows()
{
    QFETCH(QString, sample);
    QFETCH(QString, encoding);
    QFETCH(bool, lost);
    const QString row = scriptText(sample, 12);
    const QString rest = row + QStringLiteral("\t27.00\r") + row + QStringLiteral("\t28.00\r");
    QByteArray input = encoded(row + QStringLiteral("\t26.00\r") + rest, encoding);
    if (lost)
        input.remove(9, 1);
    else
        input.insert(9, '\x7F');
    const QString path = file(QStringLiteral("QuickGrid.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, {"no UTF-16 text"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
    FlexGrid *g = desk->GridQuick;
    QCOMPARE(column(g, 1, 2, 3), (QStringList{row, row}));
    QCOMPARE(column(g, 2, 1, 3), (QStringList{"26.00", "27.00", "28.00"}));
    const QString rowOne = g->TextMatrix(1, 1);
    QVERIFY2(rowOne.contains(QChar::ReplacementCharacter), qPrintable(rowOne));

    clickCell(g, 1, 2);
    desk->txtQuickBid->selectAll();
    QTest::keyClicks(desk->txtQuickBid, QStringLiteral("31.50"));
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Return);
    boxes.push(MsgBoxResult::Yes);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    const QByteArray saved = encoded(rowOne + QStringLiteral("\t31.50\r") + rest, encoding);
    QCOMPARE(fileBytes(path), saved);
    QVERIFY(saved.contains(encoding.startsWith(QLatin1String("UTF-16LE")) ? "\xFD\xFF" : "\xFF\xFD"));

    desk = startRun();
    QVERIFY(desk);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(column(desk->GridQuick, 1, 1, 3), (QStringList{rowOne, row, row}));
    QCOMPARE(desk->GridQuick->TextMatrix(1, 2), QStringLiteral("31.50"));
}

void tst_DamagedPriceFiles::separatorThatLostItsNulIsMendedAndNamed_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("end");
    for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"})
        for (const char *end : {"\r\n", "\r"})
            QTest::addRow("%s, %s", encoding, end[1] ? "CR LF" : "CR")
                << QString::fromLatin1(encoding) << QString::fromLatin1(end);
}

// The labour list in UTF-16 without a mark with the NUL just before the
// Japanese row 2 lost: the row end is mended at that byte, no row merged
// away, and the box says so; Yes to Save's question writes it whole.
void tst_DamagedPriceFiles::separatorThatLostItsNulIsMendedAndNamed()
{
    QFETCH(QString, encoding);
    QFETCH(QString, end);
    const QString japanese = QStringLiteral("\u5C4B\u6839\u306E\u4F5C\u696D");
    const QString text = QStringLiteral("Labor\t25.00") + end + japanese + QStringLiteral("\t30.00") + end
                         + QStringLiteral("Cleanup\t45.00") + end;
    const qsizetype nul = 2 * (text.indexOf(japanese) - 1) + (encoding.startsWith(QLatin1String("UTF-16LE")) ? 1 : 0);
    QByteArray input = encoded(text, encoding);
    QCOMPARE(input[nul], '\0');
    input.remove(nul, 1);
    const QString path = file(QStringLiteral("LaborData.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmDetailCost *w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, {"A TAB or row end that lost a byte was mended"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(column(w->LaborGrid, 2, 1, 3), (QStringList{"Labor", japanese, "Cleanup"}));
    QCOMPARE(column(w->LaborGrid, 3, 1, 3), (QStringList{"25.00", "30.00", "45.00"}));

    scrollAndClickCell(w->LaborGrid, 1, 2, false);
    w->txtLabor->selectAll();
    QTest::keyClicks(w->txtLabor, QStringLiteral("Tear-off"));
    QTest::keyClick(w->txtLabor, Qt::Key_Return);
    QTest::mouseClick(w->cmdViewLabor, Qt::LeftButton);
    boxes.push(MsgBoxResult::Yes);
    QTest::mouseClick(w->cmdaborSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains(QStringLiteral("was mended")), qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), encoded(QString(text).replace(QStringLiteral("Labor\t"), QStringLiteral("Tear-off\t")),
                                      encoding));
}

// A quick list whose bytes read alike in both byte orders (a TAB and
// U+0900 either way): named at the start; a save asks first, No leaves
// the file byte for byte, Yes writes it in the order it shows in.
void tst_DamagedPriceFiles::byteOrderNotToldIsAskedBeforeASave()
{
    const QByteArray input("\t\0\0\t", 4);
    const QString path = file(QStringLiteral("QuickGrid.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    const QString fault = checkTold(prompts(boxes), path, {"its bytes do not tell their byte order"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
    FlexGrid *g = desk->GridQuick;
    const QString shown = g->TextMatrix(1, 1) + u'\t' + g->TextMatrix(1, 2);
    QVERIFY2(shown == QStringLiteral("\t\u0900") || shown == QStringLiteral("\u0900\t"), qPrintable(shown));
    const bool le = shown == QStringLiteral("\t\u0900");

    clickCell(g, 1, 2);
    desk->txtQuickBid->selectAll();
    QTest::keyClicks(desk->txtQuickBid, QStringLiteral("27.50"));
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Return);
    boxes.push(MsgBoxResult::No);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains(QStringLiteral("do not tell their byte order")),
             qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), input);
    boxes.push(MsgBoxResult::Yes);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 3);
    const QString written = (le ? QString() : QStringLiteral("\u0900")) + QStringLiteral("\t27.50");
    QCOMPARE(fileBytes(path), encoded(written, le ? "UTF-16LE without a mark" : "UTF-16BE without a mark"));
}

void tst_DamagedPriceFiles::priceListRows_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("list");       // shown first
    QTest::addColumn<QStringList>("rowTwo"); // material, price, description
    QTest::addColumn<QByteArray>("from");    // row 1's price as the file holds it
    QTest::addColumn<QByteArray>("to");      // and as saved
    const QByteArray shipped = shippedFile(QStringLiteral("PriceList.ini"));
    const QByteArray pipe = "1-1/2 Pipe vent~%3.87~%";
    const QByteArray pipeChanged = "1-1/2 Pipe vent~%4.50~%";
    const QStringList two{"2-1/2 Pipe vent", "4.67", "comp base"};
    QTest::newRow("as shipped") << shipped << QStringList() << "Pipe flashings-vents" << two << pipe
                                << pipeChanged;
    QTest::newRow("a field missing")
        << replacedOnce(shipped, "vent~%4.67~%comp", "vent~%comp")
        << QStringList{"Row2 of \"Pipe flashings-vents\" (2 of its 3 fields)", "kept in the file as it is"}
        << "Pipe flashings-vents" << QStringList{"2-1/2 Pipe vent", "comp base", ""} << pipe << pipeChanged;
    QTest::newRow("TABs for the separator")
        << replacedOnce(shipped, "vent~%4.67~%comp", "vent\t4.67\tcomp")
        << QStringList{"Row2 of \"Pipe flashings-vents\" (TABs where \"~%\" belongs)"} << "Pipe flashings-vents"
        << two << pipe << pipeChanged;
    // The lost list stays in the file; the next list is shown.
    QTest::newRow("first list name without its [")
        << replacedOnce(shipped, "[Pipe flashings-vents]", "Pipe flashings-vents]")
        << QStringList{"\"Pipe flashings-vents]\" before the first list", "the 9 lines after it are not read"}
        << "Felts" << QStringList{"#30lb Felt", "17.25", "2-square roll"} << QByteArray("Felt~%17.27~%")
        << QByteArray("Felt~%4.50~%");
    // UTF-8 with its mark and a byte no UTF-8 character has: named once, and
    // kept as the file holds it through the save, in that row or another.
    const QByteArray utf8 = "\xEF\xBB\xBF" + shipped;
    QTest::newRow("UTF-8 with its mark, a bad byte in row 1, its price")
        << replacedOnce(utf8, "1-1/2 Pipe vent~%3.87", "1-1/2 Pipe v\xE9nt~%3.87")
        << QStringList{"holds bytes that are no UTF-8 text: \"Row1=1-1/2 Pipe v\uFFFDnt~%3.87~%comp base\""}
        << "Pipe flashings-vents" << two << QByteArray("v\xE9nt~%3.87~%") << QByteArray("v\xE9nt~%4.50~%");
    QTest::newRow("UTF-8 with its mark, a bad byte in row 2, row 1's price")
        << replacedOnce(utf8, "2-1/2 Pipe vent~%4.67", "2-1/2 Pipe v\xE9nt~%4.67")
        << QStringList{"no UTF-8 text", "the file is kept as it is, those bytes also in a line"} << "Pipe flashings-vents"
        << QStringList{"2-1/2 Pipe v\uFFFDnt", "4.67", "comp base"} << pipe << pipeChanged;
    // Saved by an editor in another encoding, with a description the code
    // page lacks: read as it is, and saved with its mark in its encoding.
    const QString marked = QString::fromLatin1(replacedOnce(shipped, "vent~%4.67~%comp base", "vent~%4.67~%comp XX"))
                               .replace(QStringLiteral("comp XX"), QStringLiteral("comp \u0141\u20AC"));
    for (const QString encoding : {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-16LE without a mark",
                                   "UTF-16BE without a mark"})
        QTest::addRow("%s%s", qPrintable(encoding), encoding.endsWith(kNoMark) ? "" : " with its mark")
            << inEncoding(marked, encoding) << QStringList() << "Pipe flashings-vents"
            << QStringList{"2-1/2 Pipe vent", "4.67", "comp \u0141\u20AC"}
            << inEncoding(QString::fromLatin1(pipe), encoding, false)
            << inEncoding(QString::fromLatin1(pipeChanged), encoding, false);
    // Text of any script read clean from UTF-16: no box, and the save
    // changes the one price.
    for (const auto &[script, sample] : kScriptSamples)
        for (const QString encoding : kUtf16Encodings)
            QTest::addRow("%s, %s", script, qPrintable(encoding))
                << inEncoding(QString(marked).replace(QStringLiteral("\u0141\u20AC"), sample), encoding)
                << QStringList() << "Pipe flashings-vents" << QStringList{"2-1/2 Pipe vent", "4.67", "comp " + sample}
                << inEncoding(QString::fromLatin1(pipe), encoding, false)
                << inEncoding(QString::fromLatin1(pipeChanged), encoding, false);
}

// The detail costing opened from the estimate: the list remembered is shown,
// row 1's price is typed over and the list saved.
void tst_DamagedPriceFiles::priceListRows()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, told);
    QFETCH(QString, list);
    QFETCH(QStringList, rowTwo);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    const QString path = file(QStringLiteral("PriceList.ini"));
    ScriptedMessageBoxes boxes;
    frmDetailCost *w = startWithPriceList(input);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, told);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->CboTemplates->Text(), list);
    QCOMPARE(column(w->LeftGrid, 1, 2, 2) + column(w->LeftGrid, 2, 2, 2) + column(w->LeftGrid, 3, 2, 2), rowTwo);

    typeRowOnePriceAndSave(w);
    const QByteArray saved = replacedOnce(input, from, to);
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    TEGDESK *desk = startRun();
    QVERIFY(desk);
    w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("4.50"));
    QCOMPARE(fileBytes(path), saved);
}

void tst_DamagedPriceFiles::priceListNotWrittenBackGivesItsReason_data()
{
    QTest::addColumn<QByteArray>("input");
    const QString shipped = QString::fromLatin1(shippedFile(QStringLiteral("PriceList.ini")));
    QTest::newRow("UTF-16LE, an odd byte at its end") << inEncoding(shipped, "UTF-16LE") + 'x';
    QTest::newRow("UTF-16BE without a mark, half a pair")
        << encoded(QString(shipped).replace(QStringLiteral("comp base"), QStringLiteral("comp base") + QChar(0xD800)),
                   "UTF-16BE without a mark");
    const QByteArray whole = inEncoding(shipped, "UTF-16LE without a mark");
    QTest::newRow("UTF-16LE without a mark, a NUL lost half way")
        << QByteArray(whole).remove(whole.size() / 2 + 1 - (whole.size() / 2) % 2, 1);
}

// A price list in UTF-16 that cannot be written back byte for byte: named
// once as it is read; row 1's price typed over and saved gives the true
// reason in the words of every settings file, and the file keeps its bytes.
void tst_DamagedPriceFiles::priceListNotWrittenBackGivesItsReason()
{
    QFETCH(QByteArray, input);
    const QString path = file(QStringLiteral("PriceList.ini"));
    ScriptedMessageBoxes boxes;
    frmDetailCost *w = startWithPriceList(input);
    QVERIFY(w);
    const QString fault = checkTold(prompts(boxes), path, {"cannot be changed: it holds bytes that are no UTF-16 text"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Pipe flashings-vents"));
    typeRowOnePriceAndSave(w);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Price List not saved"));
    const QString said = boxes.asked()[1].prompt;
    QVERIFY2(said.startsWith(QDir::toNativeSeparators(path) + " could not be written: it holds bytes that are no "
                                                               "UTF-16 text (an odd byte, or half a surrogate pair)")
                 && !said.contains("Check that"),
             qPrintable(said));
    QCOMPARE(fileBytes(path), input);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("4.50"));
}

void tst_DamagedPriceFiles::priceListWithoutRows_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QByteArray>("saved"); // after a material is typed in and saved
    QTest::newRow("empty") << QByteArray() << "holds no price list"
                           << QByteArray("[Roofing]\r\nRow1=Ridge cap~%45~%\r\n");
    QTest::newRow("cut to its first line") << QByteArray("[Pipe flashings-vents]\r\n") << "holds no row in any"
                                           << QByteArray("[Pipe flashings-vents]\r\nRow1=Ridge cap~%45~%\r\n");
}

// A price list file with no row to show is named; Save without a list to
// save into asks for a name; the list saved under it is the file's only
// change, and closing leaves the remembered list as it was.
void tst_DamagedPriceFiles::priceListWithoutRows()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, told);
    QFETCH(QByteArray, saved);
    const QString path = file(QStringLiteral("PriceList.ini"));
    const QString settings = file(QStringLiteral("Appsettings.ini"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmDetailCost *w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, {told});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    if (input.isEmpty()) {
        // Nothing to save into and no name: Save asks for one, and closing
        // keeps the list remembered as it was.
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 2);
        // The box is named by what the user sees beside it.
        QVERIFY2(boxes.asked()[1].prompt.contains("Type a name for it in the box left of Save, above Material Price List"),
                 qPrintable(boxes.asked()[1].prompt));
        w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.asked().size(), 2);
        QVERIFY(!Forms::find(QStringLiteral("frmDetailCost")));
        QVERIFY2(!fileBytes(settings).contains("PriceListIndex"), fileBytes(settings).constData());
        QCOMPARE(fileBytes(path), input);
        w = openDetailCost(desk);
        QVERIFY(w);
        w->CboTemplates->setFocus();
        QTest::keyClicks(w->CboTemplates, "Roofing");
    }
    scrollAndClickCell(w->LeftGrid, 1, 1, true);
    QVERIFY(w->txtLeftGrid->isVisible());
    QTest::keyClicks(w->txtLeftGrid, "Ridge cap");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtLeftGrid, "45");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(path), saved);

    desk = startRun();
    QVERIFY(desk);
    w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 1), QStringLiteral("Ridge cap"));
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("45"));
    QCOMPARE(fileBytes(path), saved);
}

// The worksheet opened from the toolbar, one price typed and saved with
// Ctrl+S: the file it saves.
// A fresh run on a UTF-16 PPSNumbers.dat holding input, bytes that are no
// text among them, the worksheet opened: the file named once as it is read.
frmNewPricePerSq *tst_DamagedPriceFiles::openWorksheetNamingNoText(const QByteArray &input,
                                                                   const ScriptedMessageBoxes &boxes)
{
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    TEGDESK *desk = startRun();
    frmNewPricePerSq *w = desk ? openWorksheet(desk) : nullptr;
    const QString fault = checkTold(prompts(boxes), path, {"no UTF-16 text", "saving the worksheet asks first"});
    if (!fault.isEmpty())
        qWarning("%s", qPrintable(fault));
    return fault.isEmpty() ? w : nullptr;
}

namespace {

// A figure typed into the total-price grid's row 9, as a user types it.
void typeTotalPrice(frmNewPricePerSq *w, const char *figure)
{
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    QTest::keyClicks(w->txtTotPrice, figure);
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
}

} // namespace

QByteArray tst_DamagedPriceFiles::worksheetSaved(const QByteArray &input)
{
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    TEGDESK *desk = startRun();
    frmNewPricePerSq *w = desk ? openWorksheet(desk) : nullptr;
    if (!w)
        return QByteArray("(no worksheet)");
    typeTotalPrice(w, "18");
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    return fileBytes(path);
}

void tst_DamagedPriceFiles::worksheetFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("started"); // the file once the worksheet read it
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("encoding");   // the save's, as encoded() names it
    QTest::addColumn<QString>("label");      // in place of "Over 3 Layers", as long
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const QString over3 = QStringLiteral("Over 3 Layers");
    QTest::newRow("as shipped") << shipped << shipped << QStringList() << QString() << over3;
    QTest::newRow("0 bytes") << QByteArray() << shipped
                             << QStringList{"it was empty", "The shipped prices are written to it and shown"}
                             << QString() << over3;
    QTest::newRow("a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF")
                                             << QStringList{"anything missing as shipped"} << "UTF-8" << over3;
    for (const char *encoding : {"UTF-16LE", "UTF-16BE", "UTF-8"}) {
        const QByteArray input = encoded(codepage::toUnicode(shipped), QLatin1String(encoding));
        QTest::addRow("%s with its byte-order mark", encoding)
            << input << input << QStringList() << QString::fromLatin1(encoding) << over3;
    }
    for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"}) {
        const QByteArray input = encoded(codepage::toUnicode(shipped), QLatin1String(encoding));
        QTest::addRow("%s", encoding) << input << input << QStringList() << QString::fromLatin1(encoding) << over3;
    }
    // A heading of any script, as long as the one it stands for so that the
    // grid's length field stays.
    for (const auto &[script, sample] : kScriptSamples)
        for (const QString encoding : kUtf16Encodings) {
            const QString label = (sample + QString(over3.size(), u'-')).left(over3.size());
            const QByteArray input = encoded(codepage::toUnicode(shipped).replace(over3, label), encoding);
            QTest::addRow("%s, %s", script, qPrintable(encoding))
                << input << input << QStringList() << encoding << label;
        }
}

// The worksheet opened from the estimate's toolbar reads its file.
void tst_DamagedPriceFiles::worksheetFile()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, started);
    QFETCH(QStringList, told);
    QFETCH(QString, encoding);
    QFETCH(QString, label);
    const QByteArray reference = worksheetSaved(shippedFile(QStringLiteral("PPSNumbers.dat")));
    QVERIFY(reference.contains("\t18\t"));
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmNewPricePerSq *w = openWorksheet(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), started);
    const QString fault = checkTold(prompts(boxes), path, told);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->GridLabor->TextMatrix(1, 1), QStringLiteral("Labor Price Per Square"));
    QCOMPARE(w->GridTotalPrice->Rows(), 11);
    QCOMPARE(w->GridRoofRemoval->TextMatrix(1, 5), label);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    const QByteArray saved =
        encoded(codepage::toUnicode(reference).replace(QStringLiteral("Over 3 Layers"), label), encoding);
    QCOMPARE(worksheetSaved(input), saved);
    desk = startRun();
    QVERIFY(desk);
    QCOMPARE(fileBytes(path), saved);
}

// A worksheet file past what the worksheet reads (the user's prices and a
// megabyte of what no grid holds): the shipped prices are shown, and Save
// asks before it writes them over the file; No leaves the file as it is.
void tst_DamagedPriceFiles::worksheetPastItsLimit()
{
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const QByteArray reference = worksheetSaved(shipped);
    // The user's own price where the shipped file has 14.50.
    const QByteArray input = replacedOnce(shipped, "\t14.50\t", "\t15.25\t") + QByteArray(1100 * 1024, ' ');
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::No, MsgBoxResult::Yes});
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmNewPricePerSq *w = openWorksheet(desk);
    QVERIFY(w);
    const QString fault = checkTold(prompts(boxes), path, {"larger than 1 MiB", "shipped prices"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains("Save the worksheet anyway?")
                 && boxes.asked()[1].prompt.contains(QDir::toNativeSeparators(path)),
             qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), input);
    QVERIFY(w->mTotalPriceDirty);
    // Asked again, Yes writes the worksheet as shown.
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(fileBytes(path), reference);
}

void tst_DamagedPriceFiles::worksheetWithBytesThatAreNoText_data()
{
    QTest::addColumn<QByteArray>("damaged"); // in place of the "s" of "Over 3 Layers"
    QTest::newRow("a byte no character starts with") << QByteArray("\xFF");
    QTest::newRow("a character cut short") << QByteArray("\xC3");
}

// A UTF-8 worksheet file, its byte-order mark first, with bytes that stand
// for no character: the load names it (a real box, answered by a key), and
// Save asks before it writes the sign those bytes show as; No leaves the
// file byte for byte, Yes writes the worksheet as shown.
void tst_DamagedPriceFiles::worksheetWithBytesThatAreNoText()
{
    QFETCH(QByteArray, damaged);
    const QString encoding = QStringLiteral("UTF-8");
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const QByteArray input =
        replacedOnce(encoded(codepage::toUnicode(shipped), encoding), "Over 3 Layers", "Over 3 Layer" + damaged);
    const QString shown = QStringLiteral("Over 3 Layer\uFFFD");
    const QByteArray saved = encoded(
        codepage::toUnicode(worksheetSaved(shipped)).replace(QStringLiteral("Over 3 Layers"), shown), encoding);
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    frmNewPricePerSq *w = nullptr;
    {
        KeyedBoxes boxes({Qt::Key_Return, Qt::Key_Return});
        TEGDESK *desk = startRun();
        QVERIFY(desk);
        w = openWorksheet(desk);
        QVERIFY(w);
        const QString fault = checkTold(boxes.prompts(), path,
                                        {"no UTF-8 text", "saving the worksheet asks first"});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(fileBytes(path), input);
    QCOMPARE(w->GridRoofRemoval->TextMatrix(1, 5), shown);
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    {
        KeyedBoxes boxes({Qt::Key_Return}); // No is the default
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes.prompts().size(), 1);
        QVERIFY2(boxes.prompts()[0].contains(QDir::toNativeSeparators(path))
                     && boxes.prompts()[0].contains(QStringLiteral("\uFFFD"))
                     && boxes.prompts()[0].contains(QLatin1String("Save the worksheet anyway?")),
                 qPrintable(boxes.prompts()[0]));
    }
    QCOMPARE(fileBytes(path), input);
    QVERIFY(w->mTotalPriceDirty);
    {
        KeyedBoxes boxes({Qt::Key_Y});
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes.prompts().size(), 1);
    }
    QCOMPARE(fileBytes(path), saved);
    QVERIFY(!w->mTotalPriceDirty);
    // Written whole, the file reads without a word.
    KeyedBoxes none({});
    QVERIFY(startRun());
    QVERIFY(openWorksheet(Forms::get<TEGDESK>()));
    QCOMPARE(none.prompts(), QStringList());
    QCOMPARE(fileBytes(path), saved);
}

void tst_DamagedPriceFiles::worksheetWithHalfAPair_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("half"); // in place of the "s" of "Over 3 Layers"
    QTest::newRow("UTF-16LE, a first half alone") << "UTF-16LE" << 0xD83D;
    QTest::newRow("UTF-16BE without a mark, a second half alone") << "UTF-16BE without a mark" << 0xDE00;
}

// A UTF-16 worksheet file with the user's own price, and half a surrogate
// pair in a heading: the load names it once as bytes that are no text, and
// no box tells of an error inside the program; the figures are those the
// same file shows whole; keys typed give what is typed; Save asks first,
// and No leaves the file byte for byte.
void tst_DamagedPriceFiles::worksheetWithHalfAPair()
{
    QFETCH(QString, encoding);
    QFETCH(int, half);
    const QString own = codepage::toUnicode(
        replacedOnce(shippedFile(QStringLiteral("PPSNumbers.dat")), "Field Materials\t95.00", "Field Materials\t96.00"));
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    const auto figures = [](frmNewPricePerSq *w) {
        QStringList out;
        for (FlexGrid *g : {w->GridMaterial, w->GridTotalPrice})
            for (int r = 0; r < g->Rows(); ++r) {
                QStringList cells;
                for (int c = 1; c < g->Cols(); ++c)
                    cells << g->TextMatrix(r, c);
                out << cells.join(u'|');
            }
        return out;
    };
    putFile(path, encoded(own, encoding));
    QStringList whole;
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = startRun();
        QVERIFY(desk);
        frmNewPricePerSq *w = openWorksheet(desk);
        QVERIFY(w);
        QCOMPARE(prompts(boxes), QStringList());
        whole = figures(w);
        QVERIFY2(whole.join(u' ').contains(QStringLiteral("Field Materials|96.00")), qPrintable(whole.join(u' ')));
    }
    const QByteArray input = encoded(QString(own).replace(QStringLiteral("Over 3 Layers"),
                                                          QStringLiteral("Over 3 Layer") + QChar(half)),
                                     encoding);
    ScriptedMessageBoxes boxes;
    frmNewPricePerSq *w = openWorksheetNamingNoText(input, boxes);
    QVERIFY(w);
    QCOMPARE(w->GridRoofRemoval->TextMatrix(1, 5), QStringLiteral("Over 3 Layer\uFFFD"));
    QCOMPARE(figures(w), whole);
    typeTotalPrice(w, "11");
    QCOMPARE(w->GridTotalPrice->TextMatrix(9, 2), QStringLiteral("11"));
    QCOMPARE(boxes.asked().size(), 1);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    boxes.push(MsgBoxResult::No);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains(QLatin1String("Save the worksheet anyway?")),
             qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), input);
    // Each box is about the file: none tells of an error inside the program.
    for (const QString &prompt : prompts(boxes))
        QVERIFY2(prompt.contains(QDir::toNativeSeparators(path)) && !prompt.contains(QLatin1String("Sub Add")),
                 qPrintable(prompt));
}

void tst_DamagedPriceFiles::worksheetStrayByteSavedAsAsked_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("atEnd"); // an odd last byte; else a byte gained before the "s" of "Over 3 Layers"
    QTest::newRow("UTF-16LE, an odd last byte") << "UTF-16LE" << true;
    QTest::newRow("UTF-16BE without a mark, an odd last byte") << "UTF-16BE without a mark" << true;
    QTest::newRow("UTF-16LE without a mark, a byte gained in a heading") << "UTF-16LE without a mark" << false;
    QTest::newRow("UTF-16BE, a byte gained in a heading") << "UTF-16BE" << false;
}

// A UTF-16 worksheet file with a byte that has no partner: named once, and
// Yes to Save's question writes what the question said: the sign where a
// grid shows it, and an odd byte after the last grid's text left out, as
// the question says.
void tst_DamagedPriceFiles::worksheetStrayByteSavedAsAsked()
{
    QFETCH(QString, encoding);
    QFETCH(bool, atEnd);
    const QString text = codepage::toUnicode(shippedFile(QStringLiteral("PPSNumbers.dat")));
    QString saved = codepage::toUnicode(worksheetSaved(shippedFile(QStringLiteral("PPSNumbers.dat"))));
    QByteArray input = encoded(text, encoding);
    if (atEnd) {
        input += 'x';
    } else {
        const qsizetype mark = encoding.endsWith(kNoMark) ? 0 : 2;
        input.insert(mark + 2 * (text.indexOf(QStringLiteral("Over 3 Layers")) + 12), 'x');
        // The heading's grid grows by the sign: its length field by one.
        const qsizetype at = saved.indexOf(QStringLiteral("Over 3 Layers"));
        const qsizetype field = saved.lastIndexOf(QStringLiteral("||DATASTART"), at) - 6;
        saved.replace(field, 6, QStringLiteral("%1").arg(saved.mid(field, 6).toInt() + 1, 6, 10, QLatin1Char('0')));
        saved.replace(at, 13, QStringLiteral("Over 3 Layer\uFFFDs"));
    }
    ScriptedMessageBoxes boxes;
    frmNewPricePerSq *w = openWorksheetNamingNoText(input, boxes);
    QVERIFY(w);
    QCOMPARE(w->GridRoofRemoval->TextMatrix(1, 5),
             atEnd ? QStringLiteral("Over 3 Layers") : QStringLiteral("Over 3 Layer\uFFFDs"));
    typeTotalPrice(w, "18");
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    boxes.push(MsgBoxResult::Yes);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 2);
    const QString said = boxes.asked()[1].prompt;
    QVERIFY2(said.contains(atEnd ? QStringLiteral("no UTF-16 text; saving leaves out the one no grid shows.")
                                 : QStringLiteral("no UTF-16 text; saving writes each the worksheet shows as the "
                                                  "sign \uFFFD.")),
             qPrintable(said));
    QCOMPARE(fileBytes(file(QStringLiteral("PPSNumbers.dat"))), encoded(saved, encoding));
}

// A worksheet file whose bytes read alike in both byte orders (a TAB and
// U+0900 either way): named at the start; a save asks first, No leaves the
// file byte for byte, Yes writes what the same text marked in that order
// saves, without the mark.
void tst_DamagedPriceFiles::worksheetByteOrderNotToldIsAskedBeforeASave()
{
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    // The worksheet opened on input, a price typed, and saved once per answer.
    const auto saved = [&](const QByteArray &input, const QList<MsgBoxResult> &answers, QStringList *asked) {
        putFile(path, input);
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = startRun();
        frmNewPricePerSq *w = desk ? openWorksheet(desk) : nullptr;
        if (!w)
            return QList<QByteArray>{QByteArray("(no worksheet)")};
        typeTotalPrice(w, "18");
        QList<QByteArray> out;
        for (MsgBoxResult answer : answers) {
            boxes.push(answer);
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
            out << fileBytes(path);
        }
        *asked = prompts(boxes);
        return out;
    };
    const QByteArray input("\t\0\0\t", 4);
    QStringList asked;
    const QList<QByteArray> written = saved(input, {MsgBoxResult::No, MsgBoxResult::Yes}, &asked);
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0], input);
    QCOMPARE(asked.size(), 3);
    const QString fault = checkTold(asked.mid(0, 1), path, {"its bytes do not tell their byte order"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (int i : {1, 2})
        QVERIFY2(asked[i].contains(QStringLiteral("do not tell their byte order: saving writes the worksheet in the "
                                                  "order it shows in (UTF-16 little-endian without a byte-order "
                                                  "mark).")),
                 qPrintable(asked[i]));

    QStringList markedAsked;
    const QByteArray le = saved("\xFF\xFE" + input, {MsgBoxResult::Yes}, &markedAsked).value(0).mid(2);
    const QByteArray be = saved("\xFE\xFF" + input, {MsgBoxResult::Yes}, &markedAsked).value(0).mid(2);
    QVERIFY(le != be);
    QVERIFY2(written[1] == le || written[1] == be, written[1].left(64).toHex(' ').constData());
}

void tst_DamagedPriceFiles::costList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("told");  // parts of the one box; none: no box
    QTest::addColumn<QStringList>("shown"); // descriptions of rows 1 to 3
    QTest::addColumn<QByteArray>("saved");  // after row 1's description is typed over and saved
    for (const char *name : {"LaborData.dat", "MiscOther.dat"}) {
        const bool labour = QLatin1String(name) == QLatin1String("LaborData.dat");
        const QByteArray shipped = shippedFile(QLatin1String(name));
        const QByteArray first = labour ? "Install roofing\t" : "roof removal\t";
        const QByteArray second = labour ? "Install OSB per sheet" : "Permit";
        const QStringList names = labour ? QStringList{"Install roofing", "Install OSB per sheet", "Cleanup"}
                                         : QStringList{"roof removal", "Permit", "gutters"};
        const auto changed = [&](const QByteArray &bytes) { return replacedOnce(bytes, first, "Tear-off\t"); };
        const QByteArray row64 = replacedOnce(shipped, second, second + QByteArray(64 * 1024, 'x'));
        QStringList longNames = names;
        longNames[1] = QString::fromLatin1(second) + QString(32767 - second.size(), QLatin1Char('x'));
        QTest::addRow("%s, row 2 of 64 KB", name) << name << row64 << QStringList{"row 2 longer than a cell holds"}
                                                  << longNames << changed(row64);
        for (int mib : {1, 3}) {
            const QByteArray row = replacedOnce(shipped, second, second + QByteArray(mib * 1024 * 1024, 'x'));
            QTest::addRow("%s, row 2 of %d MiB", name, mib)
                << name << row
                << QStringList{"row 2 and the rows after it are not read", "writes them back as they are, after row 1"}
                << QStringList{names[0], QString(), QString()} << changed(row);
        }
        QStringList letterNames = names;
        letterNames[1] = letters();
        for (const char *encoding : {"UTF-16LE", "UTF-16BE", "UTF-8"})
            QTest::addRow("%s, %s with its byte-order mark", name, encoding)
                << name << withLetters(shipped, second, QLatin1String(encoding)) << QStringList() << letterNames
                << withLetters(changed(shipped), second, QLatin1String(encoding));
        for (const char *encoding : {"UTF-16LE without a mark", "UTF-16BE without a mark"})
            QTest::addRow("%s, %s", name, encoding)
                << name << withLetters(shipped, second, QLatin1String(encoding)) << QStringList() << letterNames
                << withLetters(changed(shipped), second, QLatin1String(encoding));
        if (labour)
            continue;
        for (const auto &[script, sample] : kScriptSamples)
            for (const QString encoding : kUtf16Encodings) {
                QStringList shown = names;
                shown[1] = sample;
                QTest::addRow("%s, %s, %s", name, script, qPrintable(encoding))
                    << name << withLetters(shipped, second, encoding, sample) << QStringList() << shown
                    << withLetters(changed(shipped), second, encoding, sample);
            }
    }
}

// The detail costing opened from the estimate shows the labour or
// Misc/Other list; row 1's description is typed over and the list saved
// from its panel; a fresh run shows what was saved.
void tst_DamagedPriceFiles::costList()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, told);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, saved);
    const bool labour = name == QLatin1String("LaborData.dat");
    const QString path = file(name);
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmDetailCost *w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, told);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    FlexGrid *g = labour ? w->LaborGrid : w->GridSubContract;
    TextBox *editor = labour ? w->txtLabor : w->txtSubcontract;
    QCOMPARE(column(g, 2, 1, 3), shown);

    scrollAndClickCell(g, 1, 2, false);
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Tear-off"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(labour ? w->cmdViewLabor : w->cmdMisc, Qt::LeftButton);
    QTest::mouseClick(labour ? w->cmdaborSave : w->cmdMiscSave, Qt::LeftButton);
    QCOMPARE(fileBytes(path).size(), saved.size());
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    desk = startRun();
    QVERIFY(desk);
    w = openDetailCost(desk);
    QVERIFY(w);
    g = labour ? w->LaborGrid : w->GridSubContract;
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Tear-off"));
    QCOMPARE(column(g, 2, 2, 3), shown.mid(1));
    QCOMPARE(fileBytes(path), saved);
}

void tst_DamagedPriceFiles::strayByteBeforeATabKeepsTheCells_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("offset"); // of the byte gained, from the TAB's first byte
    QTest::newRow("UTF-16BE without a mark, between the TAB's bytes") << "UTF-16BE without a mark" << 1;
    QTest::newRow("UTF-16BE without a mark, before the TAB") << "UTF-16BE without a mark" << 0;
    QTest::newRow("UTF-16LE without a mark, between the TAB's bytes") << "UTF-16LE without a mark" << 1;
}

// Misc/Other in UTF-16 with a byte 0x05 gained by row 2's TAB: named, the
// sign shown at the end of the description and the rate in its own cell;
// Yes to Save's question writes the sign and keeps the TAB. Before, the
// byte became U+0005 and the TAB the sign, joining the rate to the
// description.
void tst_DamagedPriceFiles::strayByteBeforeATabKeepsTheCells()
{
    QFETCH(QString, encoding);
    QFETCH(int, offset);
    const QString text = codepage::toUnicode(shippedFile(QStringLiteral("MiscOther.dat")));
    QByteArray input = encoded(text, encoding);
    input.insert(2 * (text.indexOf(QStringLiteral("Permit\t")) + 6) + offset, '\x05');
    const QString path = file(QStringLiteral("MiscOther.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmDetailCost *w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, {"no UTF-16 text"});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    FlexGrid *g = w->GridSubContract;
    QCOMPARE(column(g, 2, 1, 3), (QStringList{"roof removal", "Permit\uFFFD", "gutters"}));
    QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("185.00"));

    scrollAndClickCell(g, 1, 2, false);
    QVERIFY(w->txtSubcontract->isVisible());
    w->txtSubcontract->selectAll();
    QTest::keyClicks(w->txtSubcontract, QStringLiteral("Tear-off"));
    QTest::keyClick(w->txtSubcontract, Qt::Key_Return);
    QTest::mouseClick(w->cmdMisc, Qt::LeftButton);
    boxes.push(MsgBoxResult::Yes);
    QTest::mouseClick(w->cmdMiscSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY2(boxes.asked()[1].prompt.contains(QStringLiteral("saving writes each as the sign")),
             qPrintable(boxes.asked()[1].prompt));
    QCOMPARE(fileBytes(path), encoded(QString(text)
                                          .replace(QStringLiteral("roof removal\t"), QStringLiteral("Tear-off\t"))
                                          .replace(QStringLiteral("Permit\t"), QStringLiteral("Permit\uFFFD\t")),
                                      encoding));
}

void tst_DamagedPriceFiles::rowTypedPastTheCutAsksFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a row typed past the rows read") << QStringLiteral("typed");
    QTest::newRow("the file changed since it was read") << QStringLiteral("changed");
}

// The quick-bid list of a file past its limit, with what a save cannot
// keep: Save says what would be lost and asks (a real box, answered by
// the keys); No leaves the file byte for byte, Yes writes the list shown.
void tst_DamagedPriceFiles::rowTypedPastTheCutAsksFirst()
{
    QFETCH(QString, how);
    const QByteArray shipped = shippedFile(QStringLiteral("QuickGrid.dat"));
    const QByteArray input = replacedOnce(shipped, "chimney flashing", "chimney flashing" + QByteArray(2 * 1024 * 1024, 'x'));
    const QString path = file(QStringLiteral("QuickGrid.dat"));
    putFile(path, input);
    QByteArray before = input;
    {
        ScriptedMessageBoxes boxes;
        TEGDESK *desk = startRun();
        QVERIFY(desk);
        QCOMPARE(boxes.asked().size(), 1);
    }
    TEGDESK *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
    FlexGrid *g = desk->GridQuick;
    clickCell(g, how == QLatin1String("typed") ? 3 : 1, 1);
    QVERIFY(desk->txtQuickBid->isVisible());
    desk->txtQuickBid->selectAll();
    QTest::keyClicks(desk->txtQuickBid, QStringLiteral("Drip edge"));
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Return);
    if (how == QLatin1String("changed")) {
        before = input + "\rAdded elsewhere\t1.00";
        putFile(path, before);
    }
    {
        KeyedBoxes boxes({Qt::Key_Return}); // No is the default
        QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
        QCOMPARE(boxes.prompts().size(), 1);
        QVERIFY2(boxes.prompts()[0].contains(QDir::toNativeSeparators(path))
                     && boxes.prompts()[0].contains(QLatin1String("Save the list anyway?")),
                 qPrintable(boxes.prompts()[0]));
        QCOMPARE(fileBytes(path), before);
    }
    {
        KeyedBoxes boxes({Qt::Key_Y});
        QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
        QCOMPARE(boxes.prompts().size(), 1);
    }
    // The rows read and the one typed; the grid's empty rows after it are
    // no rows of the file. Over the other writer's change, the rows not read
    // stay as the file held them at the write.
    const QByteArray written = how == QLatin1String("typed") ? QByteArray("dormer vent\t26.00\r\t\rDrip edge\t")
                                                             : "Drip edge\t26.00" + before.mid(before.indexOf('\r'));
    QCOMPARE(fileBytes(path), written);
}

// A labour list past its limit, detail pricing remembered from the last
// run, the detail costing opened by F6: the box that names the file is a
// real one, answered by a key; the window opens the first time, and F6
// again brings it up.
void tst_DamagedPriceFiles::costListBoxThenF6OpensTheWindow()
{
    const QByteArray input = replacedOnce(shippedFile(QStringLiteral("LaborData.dat")), "Install OSB per sheet",
                                          "Install OSB per sheet" + QByteArray(3 * 1024 * 1024, 'x'));
    const QString path = file(QStringLiteral("LaborData.dat"));
    putFile(path, input);
    // Detail pricing as the last run left it.
    putFile(file(QStringLiteral("Appsettings.ini")),
            "[Options]\r\nAutoCheckForUpdates=False\r\n[CostingMode]\r\nDetailCostingMode=1\r\n");
    KeyedBoxes boxes({Qt::Key_Return});
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    QCOMPARE(boxes.prompts().size(), 0);
    QTest::keyClick(desk, Qt::Key_F6);
    QCOMPARE(boxes.prompts().size(), 1);
    QVERIFY2(boxes.prompts()[0].contains(QLatin1String("row 2 and the rows after it are not read")),
             qPrintable(boxes.prompts()[0]));
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->LaborGrid->TextMatrix(1, 2), QStringLiteral("Install roofing"));
    w->hide();
    QTest::keyClick(desk, Qt::Key_F6);
    QVERIFY(w->isVisible());
    QCOMPARE(boxes.prompts().size(), 1);
    QCOMPARE(fileBytes(path), input);
}

void tst_DamagedPriceFiles::fileOf4GiB_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"QuickGrid.dat", "LaborData.dat", "MiscOther.dat", "PPSNumbers.dat"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A 4 GiB file (sparse) in place of a list or the worksheet: the window that
// reads it opens within seconds, holding no more than the file's limit, and
// names the file once; the file is as it was.
void tst_DamagedPriceFiles::fileOf4GiB()
{
    QFETCH(QString, name);
    const QString path = file(name);
    putFile(path, shippedFile(name));
    {
        QFile f(path);
        QVERIFY(f.resize(qint64(4) * 1024 * 1024 * 1024));
    }
    const QDateTime written = QFileInfo(path).lastModified();
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::OK});
    const long before = startMemoryMeasure();
    ProcessorTimer clock;
    clock.start();
    {
        const StepDeadline step("Opening the window on a 4 GiB file", 20000);
        TEGDESK *desk = startRun();
        QVERIFY(desk);
        if (name == QLatin1String("PPSNumbers.dat"))
            QVERIFY(openWorksheet(desk));
        else if (name != QLatin1String("QuickGrid.dat"))
            QVERIFY(openDetailCost(desk));
    }
    PROCESSOR_GUARD("opening the window on a 4 GiB file", clock.elapsed(), sanitizedRoom(8000));
    QVERIFY2(peakMemoryKiB() - before < sanitizedRoom(200 * 1024), qPrintable(QString::number(peakMemoryKiB() - before)));
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QDir::toNativeSeparators(path)), qPrintable(asked[0]));
    QCOMPARE(QFileInfo(path).size(), qint64(4) * 1024 * 1024 * 1024);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void tst_DamagedPriceFiles::saveIntoWhatIsNoFileNamesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const char *name : {"PriceList.ini", "JCGrid.ini", "PPSNumbers.dat"})
        for (const char *kind : {"pipe", "link into /proc"})
            QTest::addRow("%s, %s", name, kind) << QString::fromLatin1(name) << QString::fromLatin1(kind);
}

// A data file that is a pipe or a link into /proc, and its window's Save
// clicked: the box names the file as what it is and offers nothing that
// must fail. Before, the price list and roof types asked for a name to
// save under, and the worksheet asked "Save the worksheet anyway?", and
// each save then failed.
void tst_DamagedPriceFiles::saveIntoWhatIsNoFileNamesIt()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QString path = file(name);
    QVERIFY(SpecialFiles::makeAt(kind, path));
    const auto before = SpecialFiles::node(path);
    ScriptedMessageBoxes boxes;
    const StepDeadline deadline("a save into what is no file", 60000);
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    if (name == QLatin1String("PriceList.ini")) {
        frmDetailCost *w = openDetailCost(desk);
        QVERIFY(w);
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    } else if (name == QLatin1String("JCGrid.ini")) {
        QTest::mouseMove(desk->cmdSaveGrid);
        QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    } else {
        frmNewPricePerSq *w = openWorksheet(desk);
        QVERIFY(w);
        typeTotalPrice(w, "18");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S,
                        Qt::ControlModifier);
    }
    QVERIFY(!boxes.asked().isEmpty());
    const QString said = boxes.asked().last().prompt;
    const RegularFile::Kind is = kind == QLatin1String("pipe") ? RegularFile::Kind::Pipe : RegularFile::Kind::Generated;
    QVERIFY2(said.contains(path) && said.contains(RegularFile::why(is)), qPrintable(said));
    for (const QString &prompt : prompts(boxes))
        QVERIFY2(!prompt.contains(QLatin1String("Type a name")) && !prompt.contains(QLatin1String("anyway")),
                 qPrintable(prompt));
    QCOMPARE(SpecialFiles::node(path), before);
}

TEGWELL_TEST_MAIN(tst_DamagedPriceFiles)
#include "tst_DamagedPriceFiles.moc"

void tst_DamagedPriceFiles::longLineIsNamedByItsPlace_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("named"); // in the one box, "" for none
    const QByteArray shipped = shippedFile(QStringLiteral("PriceList.ini"));
    const QByteArray mib(1024 * 1024, 'x');
    const auto atRowThree = [&](const QByteArray &line) { return replacedOnce(shipped, "Row3=", line + "\r\nRow3="); };
    QTest::newRow("a line without =") << atRowThree(mib) << "line 4 (1,048,576 characters, beginning \"xxxx";
    QTest::newRow("a key of another name")
        << atRowThree("Note=" + mib) << "line 4 (1,048,581 characters, beginning \"Note=xxxx";
    QTest::newRow("a list name without its [")
        << atRowThree(mib + "]") << "line 4 (1,048,577 characters, beginning \"xxxx";
    QTest::newRow("a row of one field") << atRowThree("Row30=" + mib) << "Row30 of \"Pipe flashings-vents\" (1 of";
    QTest::newRow("a row key of a megabyte")
        << atRowThree("Row" + QByteArray(1024 * 1024, '0') + "30=a~%1") << "the row of line 4 of \"Pipe";
    QTest::newRow("a row of three fields") << atRowThree("Row30=a~%1~%" + mib) << "";
    QTest::newRow("before the first list, LF ends")
        << "\n\n" + mib + "\n" + shipped << "line 3 (1,048,576 characters, beginning \"xxxx";
}

// A line of a megabyte in PriceList.ini: Detail Pricing opens as quickly as
// a user waits for a window, and a box names the line by its place and
// length, in a text a screen shows.
void tst_DamagedPriceFiles::longLineIsNamedByItsPlace()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, named);
    ScriptedMessageBoxes boxes;
    ProcessorTimer t;
    t.start();
    frmDetailCost *w = startWithPriceList(input);
    QVERIFY(w);
    w->grab();
    PROCESSOR_GUARD("Detail Pricing opened on a line of a megabyte", t.elapsed(), sanitizedRoom(10'000));
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), named.isEmpty() ? 0 : 1);
    if (!named.isEmpty()) {
        QVERIFY2(asked[0].contains(named), qPrintable(asked[0].left(2000)));
        QVERIFY2(asked[0].size() < 1000, qPrintable(asked[0].left(2000)));
    }
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Pipe flashings-vents"));
    QCOMPARE(w->LeftGrid->TextMatrix(1, 1), QStringLiteral("1-1/2 Pipe vent"));
    QCOMPARE(fileBytes(file(QStringLiteral("PriceList.ini"))), input);
}
