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
#include "support/ActiveWindow.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/UnloadDetailCost.h"

#include <QDir>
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

// text as an editor saves it: "UTF-8", "UTF-16LE" or "UTF-16BE", with the
// byte order mark when marked.
QByteArray inEncoding(const QString &text, const QString &encoding, bool marked = true)
{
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
    void priceListRows_data();
    void priceListRows();
    void priceListWithoutRows_data();
    void priceListWithoutRows();
    void worksheetFile_data();
    void worksheetFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Folders::FakeFolders> m_folders;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString data() const { return m_dir->path() + QStringLiteral("/prog/AppFolder"); }
    QString file(const QString &name) const { return data() + QLatin1Char('/') + name; }
    TEGDESK *startRun();
    frmDetailCost *openDetailCost(TEGDESK *desk);
    frmNewPricePerSq *openWorksheet(TEGDESK *desk);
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
        << longRow << QStringList{"row 2 longer than a cell holds", "keeps each such row as it is"} << longNames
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

    // Past what the list takes: the rows before the cut row stay whole.
    const qsizetype rowThree = shipped.indexOf("Replace all");
    QByteArray huge = shipped;
    huge.insert(rowThree, QByteArray(1100 * 1024, 'y'));
    QStringList hugeNames = names.mid(0, 2);
    hugeNames << QString(32767, QLatin1Char('y'));
    hugeNames << QStringList(5, QString());
    QTest::newRow("larger than the list takes")
        << huge << QStringList{"row 3 is cut", "keeps rows 1 to 2 and the first part of row 3"} << hugeNames
        << changed(huge.left(1024 * 1024)) + QByteArray("\r\t").repeated(13);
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
    // Saved by an editor in another encoding, with a description the code
    // page lacks: read as it is, and saved with its mark in its encoding.
    const QString marked = QString::fromLatin1(replacedOnce(shipped, "vent~%4.67~%comp base", "vent~%4.67~%comp XX"))
                               .replace(QStringLiteral("comp XX"), QStringLiteral("comp \u0141\u20AC"));
    for (const QString encoding : {"UTF-8", "UTF-16LE", "UTF-16BE"})
        QTest::addRow("%s with its mark", qPrintable(encoding))
            << inEncoding(marked, encoding) << QStringList() << "Pipe flashings-vents"
            << QStringList{"2-1/2 Pipe vent", "4.67", "comp \u0141\u20AC"}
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
    putFile(path, input);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = startRun();
    QVERIFY(desk);
    frmDetailCost *w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(fileBytes(path), input);
    const QString fault = checkTold(prompts(boxes), path, told);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->CboTemplates->Text(), list);
    QCOMPARE(column(w->LeftGrid, 1, 2, 2) + column(w->LeftGrid, 2, 2, 2) + column(w->LeftGrid, 3, 2, 2), rowTwo);

    scrollAndClickCell(w->LeftGrid, 1, 2, true);
    QVERIFY(w->txtLeftGrid->isVisible());
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "4.50");
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    const QByteArray saved = replacedOnce(input, from, to);
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    desk = startRun();
    QVERIFY(desk);
    w = openDetailCost(desk);
    QVERIFY(w);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("4.50"));
    QCOMPARE(fileBytes(path), saved);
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
QByteArray tst_DamagedPriceFiles::worksheetSaved(const QByteArray &input)
{
    const QString path = file(QStringLiteral("PPSNumbers.dat"));
    putFile(path, input);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    TEGDESK *desk = startRun();
    frmNewPricePerSq *w = desk ? openWorksheet(desk) : nullptr;
    if (!w)
        return QByteArray("(no worksheet)");
    clickCell(w->GridTotalPrice, 9, 2);
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    return fileBytes(path);
}

void tst_DamagedPriceFiles::worksheetFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("started"); // the file once the worksheet read it
    QTest::addColumn<QStringList>("told");
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    QTest::newRow("as shipped") << shipped << shipped << QStringList();
    QTest::newRow("0 bytes") << QByteArray() << shipped
                             << QStringList{"it was empty", "The shipped prices are written to it and shown"};
    QTest::newRow("a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF")
                                             << QStringList{"anything missing as shipped"};
}

// The worksheet opened from the estimate's toolbar reads its file.
void tst_DamagedPriceFiles::worksheetFile()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, started);
    QFETCH(QStringList, told);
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
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);

    QCOMPARE(worksheetSaved(input), reference);
    desk = startRun();
    QVERIFY(desk);
    QCOMPARE(fileBytes(path), reference);
}

TEGWELL_TEST_MAIN(tst_DamagedPriceFiles)
#include "tst_DamagedPriceFiles.moc"
