// A price list saved by one costing window after another writer (the other
// costing window, a second copy of the program, an editor left open, a
// restore) changed PriceList.ini since the window read it: the save writes
// only what the window changed and keeps the other writer's rows beside it;
// where both changed the same row it asks first, naming the file, No by
// default.
#include "support/AppMain.h"

#include "app/globals.h"
#include "costing/PerSqRightGrid.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/volumes.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AskedBoxes.h"
#include "support/AppFolder.h"
#include "support/BackupFolders.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/UnloadDetailCost.h"
#include "ui/ScriptedPrompts.h"

#include "platform/files/privateprofile.h"

#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray kRow1 = "Row1=#15lb Felt~%3.87~%roll\r\n";
const QByteArray kRow2 = "Row2=#30lb Felt~%17.25~%2-square roll\r\n";
const QByteArray kRow3 = "Row3=Synthetic underlay~%95.00~%10-square roll\r\n";
// Row 2 as this window saves it: its price typed over.
const QByteArray kRow2Mine = "Row2=#30lb Felt~%19.50~%2-square roll\r\n";

QByteArray listFile(const QByteArray &felts)
{
    return "[All Materials]\r\n[Felts]\r\n" + felts + "[Metals]\r\nRow1=Drip edge~%6.10~%piece\r\n";
}

// Whether another program could take the file's lock now.
bool lockFree(const QString &file)
{
    const QFileInfo info(file);
    const QByteArray lock = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".lock");
    const int fd = ::open(lock.constData(), O_RDWR);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QByteArray withLf(const QByteArray &bytes)
{
    return QByteArray(bytes).replace("\r\n", "\n");
}

// What the other writer does.
enum class Other {
    Editor,       // writes the file's bytes
    WindowRow1,   // the detail costing: row 1's price
    WindowRow2,   // row 2's price
    WindowRename3, // row 3's material
    WindowRename2, // row 2's material
    WindowRemove3, // row 3 removed
};

template <typename Window>
void typeCell(Window *w, int row, int col, const QString &text)
{
    scrollAndClickCell(w->LeftGrid, row, col, true);
    QVERIFY(w->txtLeftGrid->isVisible());
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, text);
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
}

QString faultOfQuestion(const ScriptedMessageBoxes &boxes, const QString &path, const QString &row)
{
    if (boxes.asked().size() != 1)
        return QStringLiteral("%1 boxes").arg(boxes.asked().size());
    return faultOfChangedFileBox(boxes.asked()[0],
                                 {QStringLiteral("The file \"%1\" has changed since").arg(QDir::toNativeSeparators(path)),
                                  QStringLiteral("the price list \"Felts\""), QStringLiteral("the row \"%1\"").arg(row),
                                  QStringLiteral("No leaves the file as it is")});
}

} // namespace

Q_DECLARE_METATYPE(Other)

class tst_PriceListChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsMerged_data();
    void rowsMerged();
    void savedBesideAnotherWritersChange_data();
    void savedBesideAnotherWritersChange();
    void renamedListKeepsAnotherWritersRows_data();
    void renamedListKeepsAnotherWritersRows();
    void changeLandingWhileTheSaveAsksIsKept_data();
    void changeLandingWhileTheSaveAsksIsKept();
    void closeAfterNoKeepsTheWindowAndItsRows();
    void restoredPriceStaysWhenAnOpenListIsSaved();
    void anotherCopysSaveBetweenReadAndWriteIsKept();
    void saveBeforeTheQuestionIsNotAskedAgain_data();
    void saveBeforeTheQuestionIsNotAskedAgain();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString path() const { return gMyPath + "/PriceList.ini"; }
};

void tst_PriceListChangedElsewhere::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=1\r\n");
    startInDetailPricing();
    PerSqCostingState::instance() = {};
    PerSqRightGrid::gPerSqImportedLines.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void tst_PriceListChangedElsewhere::cleanup()
{
    gPriceListChanged = false;
    PerSqCostingState::instance() = {};
    unloadDetailCostAnsweringNo(4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// The rows each side kept, changed, added and removed, lined up with the
// rows read.
void tst_PriceListChangedElsewhere::rowsMerged_data()
{
    using Rows = QList<QStringList>;
    QTest::addColumn<Rows>("base");
    QTest::addColumn<Rows>("mine");
    QTest::addColumn<Rows>("theirs");
    QTest::addColumn<Rows>("merged");
    QTest::addColumn<QStringList>("clashes");
    const QStringList a{"a", "1", "x"}, b{"b", "2", "y"}, c{"c", "3", "z"}, d{"d", "4", "w"};
    const QStringList b5{"b", "5", "y"}, b6{"b", "6", "y"}, bRenamed{"B", "2", "y"}, c7{"c", "7", "z"};
    QTest::newRow("theirs changed one, mine another") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, b, c7}
                                                       << Rows{a, b5, c7} << QStringList();
    QTest::newRow("neighbours changed") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, b, {"c", "3", "q"}}
                                        << Rows{a, b5, {"c", "3", "q"}} << QStringList();
    QTest::newRow("both added at the end") << Rows{a, b} << Rows{a, b, c} << Rows{a, b, d} << Rows{a, b, d, c}
                                           << QStringList();
    QTest::newRow("both added the same") << Rows{a, b} << Rows{a, b, c} << Rows{a, b, c} << Rows{a, b, c}
                                         << QStringList();
    QTest::newRow("mine removed, theirs added before it") << Rows{a, b, c} << Rows{a, c} << Rows{a, d, b, c}
                                                          << Rows{a, d, c} << QStringList();
    QTest::newRow("theirs removed, mine changed another") << Rows{a, b, c} << Rows{a, b5, c} << Rows{b, c}
                                                          << Rows{b5, c} << QStringList();
    QTest::newRow("the same row, differently") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, b6, c}
                                               << Rows{a, b5, c} << QStringList{"the row \"b\""};
    QTest::newRow("the same row, alike") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, b5, c} << Rows{a, b5, c}
                                         << QStringList();
    QTest::newRow("renamed there, priced here") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, bRenamed, c}
                                                << Rows{a, {"B", "5", "y"}, c} << QStringList{"the row \"b\""};
    QTest::newRow("removed there, changed here") << Rows{a, b, c} << Rows{a, b5, c} << Rows{a, c} << Rows{a, b5, c}
                                                 << QStringList{"the row \"b\""};
    QTest::newRow("changed there, removed here") << Rows{a, b, c} << Rows{a, c} << Rows{a, b6, c} << Rows{a, c}
                                                 << QStringList{"the row \"b\""};
}

void tst_PriceListChangedElsewhere::rowsMerged()
{
    using Rows = QList<QStringList>;
    QFETCH(Rows, base);
    QFETCH(Rows, mine);
    QFETCH(Rows, theirs);
    QFETCH(Rows, merged);
    QFETCH(QStringList, clashes);
    const PriceListSections::Merged out = PriceListSections::MergeRows(base, mine, theirs);
    QCOMPARE(out.rows, merged);
    QCOMPARE(out.clashes, clashes);
}

void tst_PriceListChangedElsewhere::savedBesideAnotherWritersChange_data()
{
    QTest::addColumn<QByteArray>("read");   // the file as both windows read it
    QTest::addColumn<Other>("other");
    QTest::addColumn<QByteArray>("theirs"); // as the other writer left it
    QTest::addColumn<QString>("clash");     // the row asked about; empty: nothing asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("saved"); // after Yes, or with nothing asked
    const QByteArray read = listFile(kRow1 + kRow2 + kRow3);
    const QByteArray row10 = "Row10=Ice shield~%62.50~%roll\r\n";
    QTest::newRow("a row added by an editor") << read << Other::Editor << listFile(kRow1 + kRow2 + kRow3 + row10)
                                              << QString() << true << listFile(kRow1 + kRow2Mine + kRow3 + row10);
    const QByteArray row1 = "Row1=#15lb Felt~%3.99~%roll\r\n";
    QTest::newRow("another row changed") << read << Other::WindowRow1 << listFile(row1 + kRow2 + kRow3) << QString()
                                         << true << listFile(row1 + kRow2Mine + kRow3);
    const QByteArray row3 = "Row3=Synthetic felt~%95.00~%10-square roll\r\n";
    QTest::newRow("another row renamed") << read << Other::WindowRename3 << listFile(kRow1 + kRow2 + row3)
                                         << QString() << true << listFile(kRow1 + kRow2Mine + row3);
    QTest::newRow("another row removed") << read << Other::WindowRemove3 << listFile(kRow1 + kRow2) << QString()
                                         << true << listFile(kRow1 + kRow2Mine);
    QTest::newRow("re-saved with CR LF") << withLf(read) << Other::Editor << read << QString() << true
                                         << listFile(kRow1 + kRow2Mine + kRow3);
    // Written in the file's kind as it is now.
    const auto utf16 = [](const QByteArray &bytes) {
        return EncodedFile::bytesOf(QString::fromLatin1(bytes), EncodedFile::Kind::Utf16LE);
    };
    QTest::newRow("re-saved in UTF-16") << read << Other::Editor << utf16(read) << QString() << true
                                        << utf16(listFile(kRow1 + kRow2Mine + kRow3));
    const QByteArray row2 = "Row2=#30lb Felt~%18.00~%2-square roll\r\n";
    const QByteArray renamed = "Row2=#30lb Felt paper~%17.25~%2-square roll\r\n";
    QTest::newRow("re-saved in UTF-16, the same row changed, Yes")
        << read << Other::Editor << utf16(listFile(kRow1 + row2 + kRow3)) << QStringLiteral("#30lb Felt") << true
        << utf16(listFile(kRow1 + kRow2Mine + kRow3));
    for (const bool yes : {true, false}) {
        const char *answer = yes ? "Yes" : "No";
        QTest::newRow(qPrintable(QStringLiteral("the same row changed, %1").arg(answer)))
            << read << Other::WindowRow2 << listFile(kRow1 + row2 + kRow3) << QStringLiteral("#30lb Felt") << yes
            << listFile(kRow1 + kRow2Mine + kRow3);
        // Yes keeps the other writer's name: only the price was changed here.
        QTest::newRow(qPrintable(QStringLiteral("the same row renamed, %1").arg(answer)))
            << read << Other::WindowRename2 << listFile(kRow1 + renamed + kRow3) << QStringLiteral("#30lb Felt")
            << yes << listFile(kRow1 + "Row2=#30lb Felt paper~%19.50~%2-square roll\r\n" + kRow3);
        // Written in the file's line ends as they are now.
        QTest::newRow(qPrintable(QStringLiteral("re-saved with CR LF, the same row changed, %1").arg(answer)))
            << withLf(read) << Other::Editor << listFile(kRow1 + row2 + kRow3) << QStringLiteral("#30lb Felt")
            << yes << listFile(kRow1 + kRow2Mine + kRow3);
    }
}

// Two costing windows over one PriceList.ini, both showing "Felts": the
// detail costing (or an editor) saves first, then the per-square costing
// saves its own change, row 2's price.
void tst_PriceListChangedElsewhere::savedBesideAnotherWritersChange()
{
    QFETCH(QByteArray, read);
    QFETCH(Other, other);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, clash);
    QFETCH(bool, yes);
    QFETCH(QByteArray, saved);
    putFile(path(), read);
    auto *mine = Forms::get<frmPricePerSqCosting>();
    mine->show();
    QCOMPARE(mine->CboTemplates->Text(), QStringLiteral("Felts"));
    auto *detail = Forms::get<frmDetailCost>();
    detail->show();
    QCOMPARE(detail->CboTemplates->Text(), QStringLiteral("Felts"));
    QCOMPARE(detail->LeftGrid->TextMatrix(2, 2), QStringLiteral("17.25"));

    switch (other) {
    case Other::Editor:
        putFile(path(), theirs);
        break;
    case Other::WindowRow1:
        typeCell(detail, 1, 2, QStringLiteral("3.99"));
        break;
    case Other::WindowRow2:
        typeCell(detail, 2, 2, QStringLiteral("18.00"));
        break;
    case Other::WindowRename3:
        typeCell(detail, 3, 1, QStringLiteral("Synthetic felt"));
        break;
    case Other::WindowRename2:
        typeCell(detail, 2, 1, QStringLiteral("#30lb Felt paper"));
        break;
    case Other::WindowRemove3: {
        scrollAndClickCell(detail->LeftGrid, 3, 1, true);
        ScriptedMessageBoxes removal({MsgBoxResult::Yes});
        QTest::keyClick(detail->txtLeftGrid, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(removal.asked().size(), 1);
        break;
    }
    }
    if (other != Other::Editor) {
        ScriptedMessageBoxes none;
        QTest::mouseClick(detail->cmdSaveGrid, Qt::LeftButton);
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
        QCOMPARE(fileBytes(path()), theirs);
    }

    typeCell(mine, 2, 2, QStringLiteral("19.50"));
    QVERIFY(mine->mPriceListChanged);
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(mine->cmdSaveGrid, Qt::LeftButton);
    if (clash.isEmpty()) {
        QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    } else {
        const QString fault = faultOfQuestion(boxes, path(), clash);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The window keeps its rows either way.
    QCOMPARE(mine->LeftGrid->TextMatrix(2, 2), QStringLiteral("19.50"));
    QCOMPARE(mine->LeftGrid->TextMatrix(3, 1), QStringLiteral("Synthetic underlay"));
    const bool written = clash.isEmpty() || yes;
    QCOMPARE(mine->mPriceListChanged, !written);
    QCOMPARE(fileBytes(path()), written ? saved : theirs);
    if (!written)
        return;
    // Saved, the window holds what it wrote: a second save asks nothing and
    // writes nothing more.
    QTest::mouseClick(mine->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), clash.isEmpty() ? 0 : 1);
    QCOMPARE(fileBytes(path()), saved);
}

void tst_PriceListChangedElsewhere::renamedListKeepsAnotherWritersRows_data()
{
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("saved"); // after No where asked
    const QByteArray row1 = "Row1=#15lb Felt~%3.99~%roll\r\n";
    const QByteArray theirs = listFile(row1 + kRow2 + kRow3);
    QTest::newRow("another row changed") << theirs << false
                                         << QByteArray(theirs).replace("[Felts]", "[Underlay]").replace(kRow2, kRow2Mine);
    const QByteArray same = listFile(kRow1 + "Row2=#30lb Felt~%18.00~%2-square roll\r\n" + kRow3);
    QTest::newRow("the same row changed, No") << same << true << same;
}

// Renamed as it is saved: the rows of the list as the file holds it now
// go under the new name with the window's change, in one save after the
// rename's question; a No there renames nothing.
void tst_PriceListChangedElsewhere::renamedListKeepsAnotherWritersRows()
{
    QFETCH(QByteArray, theirs);
    QFETCH(bool, asked);
    QFETCH(QByteArray, saved);
    putFile(path(), listFile(kRow1 + kRow2 + kRow3));
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    putFile(path(), theirs);
    w->CboTemplates->setText(QStringLiteral("Underlay"));
    ScriptedPrompts rename({QStringLiteral("Yes")});
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(rename.asked().size(), 1);
    QCOMPARE(boxes.asked().size(), asked ? 1 : 0);
    QCOMPARE(fileBytes(path()), saved);
    QCOMPARE(w->CboTemplates->List(1), QString(asked ? "Felts" : "Underlay"));
    QCOMPARE(w->mPriceListChanged, asked);
}

void tst_PriceListChangedElsewhere::changeLandingWhileTheSaveAsksIsKept_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("before"); // written before the Save, empty for none
    QTest::addColumn<QString>("name");      // typed into the list's box
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray row1 = "Row1=#15lb Felt~%3.99~%roll\r\n";
    const QByteArray row2 = "Row2=#30lb Felt~%18.00~%2-square roll\r\n";
    // With one list beside "All Materials" the rename is asked in a box.
    const QByteArray one = "[All Materials]\r\n[Felts]\r\n" + kRow1 + kRow2 + kRow3;
    QTest::newRow("the rename's question") << one << QByteArray() << "Underlay" << 1
                                           << "[All Materials]\r\n[Underlay]\r\n" + row1 + kRow2Mine + kRow3;
    // Asked again: the file is not the one the Yes was given over.
    QTest::newRow("the changed file's question") << listFile(kRow1 + kRow2 + kRow3) << listFile(kRow1 + row2 + kRow3)
                                                 << "Felts" << 2 << listFile(row1 + kRow2Mine + kRow3);
}

// Another writer saves row 1 while a question of the Save is open: the
// save writes over the file as it is once the answers are in, and keeps
// that row.
void tst_PriceListChangedElsewhere::changeLandingWhileTheSaveAsksIsKept()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(int, boxes);
    QFETCH(QByteArray, saved);
    putFile(path(), read);
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    if (!before.isEmpty())
        putFile(path(), before);
    if (name != w->CboTemplates->Text())
        w->CboTemplates->setText(name);
    const QByteArray landing = QByteArray(before.isEmpty() ? read : before).replace("~%3.87~%", "~%3.99~%");
    QTimer::singleShot(0, w, [this, landing] { putFile(path(), landing); });
    KeyedBoxes keys({Qt::Key_Y, Qt::Key_Y, Qt::Key_Y});
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(keys.seen().size(), boxes);
    QCOMPARE(fileBytes(path()), saved);
    QVERIFY(!w->mPriceListChanged);
}

// Closing asks about the edited list; Yes, then No to writing over the
// other writer's change of the same row: the window stays with its rows.
void tst_PriceListChangedElsewhere::closeAfterNoKeepsTheWindowAndItsRows()
{
    putFile(path(), listFile(kRow1 + kRow2 + kRow3));
    auto *w = Forms::get<frmDetailCost>();
    w->show();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    const QByteArray theirs = listFile(kRow1 + "Row2=#30lb Felt~%18.00~%2-square roll\r\n" + kRow3);
    putFile(path(), theirs);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::No});
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to your Price List ? "));
    QVERIFY(boxes.asked()[1].prompt.contains(QStringLiteral("has changed since the price list \"Felts\" was read")));
    QVERIFY(Forms::find("frmDetailCost"));
    QVERIFY(w->isVisible());
    QCOMPARE(w->LeftGrid->TextMatrix(2, 2), QStringLiteral("19.50"));
    QVERIFY(gPriceListChanged);
    QCOMPARE(fileBytes(path()), theirs);
}

// A restore from the flash drive, run from the detail costing's Options
// while its price list is open, brings back an older price; a change of
// another row saved from the open list keeps the restored price.
void tst_PriceListChangedElsewhere::restoredPriceStaysWhenAnOpenListIsSaved()
{
    putFile(path(), listFile(kRow1 + kRow2 + kRow3));
    QFile local(path());
    QVERIFY(local.open(QIODevice::ReadWrite));
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    gFlashMissingShown = gFlashFullShown = gOptionsBackupRunning = gRestoreInProgress = false;
    frmOptions::state() = {};
    auto *w = Forms::get<frmDetailCost>();
    QVERIFY(showActive(w));
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("3.87"));

    TempFolder stick;
    QVERIFY(stick.reset());
    const Volume v = flashDriveAt(stick.path() + "/E");
    const QByteArray restored = listFile("Row1=#15lb Felt~%3.50~%roll\r\n" + kRow2 + kRow3);
    putFile(v.root + "/FileBackups/PriceList.ini", restored);
    Volumes::FakeVolumes fake({v});
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(w, "xxmnuTools", "xxmnuOptions"));
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    QTest::mouseClick(options->findChild<ClikpadButton *>("cmdTab5"), Qt::LeftButton);
    QTest::mouseClick(options->findChild<CheckBox *>("chkOverwriteIfChangeRestoreData"), Qt::LeftButton);
    QTest::mouseClick(options->findChild<ClikpadButton *>("cmdRestoreDataFiles"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(options->findChild<ClikpadButton *>("cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(fileBytes(path()), restored);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("3.87")); // the open list still shows its read

    const qsizetype asked = boxes.asked().size();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), asked);
    QCOMPARE(fileBytes(path()), listFile("Row1=#15lb Felt~%3.50~%roll\r\n" + kRow2Mine + kRow3));
    QVERIFY(!gPriceListChanged);
}

// Another copy saves row 1 at the moment this window's Save has read the
// file for its compare: it finds the file locked and saves once this Save
// is written, by its own key, so both rows stay and nothing is asked. (A
// Save that let go of the file there would write row 1 back over it.)
void tst_PriceListChangedElsewhere::anotherCopysSaveBetweenReadAndWriteIsKept()
{
    putFile(path(), listFile(kRow1 + kRow2 + kRow3));
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    const QByteArray row1 = "Row1=#15lb Felt~%3.99~%roll\r\n";
    bool landed = false, waited = false;
    EncodedFile::setReadSeam([&](const QString &read) {
        if (landed || waited || QFileInfo(read).canonicalFilePath() != QFileInfo(path()).canonicalFilePath())
            return;
        if (lockFree(path())) {
            putFile(path(), listFile(row1 + kRow2 + kRow3));
            landed = true;
        } else {
            waited = true;
        }
    });
    ScriptedMessageBoxes none;
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    EncodedFile::setReadSeam({});
    QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    QVERIFY(waited || landed);
    if (waited)
        QVERIFY(privateprofile::WritePrivateProfileString(QStringLiteral("Felts"), QStringLiteral("Row1"),
                                                          QStringLiteral("#15lb Felt~%3.99~%roll"), path()));
    QCOMPARE(fileBytes(path()), listFile(row1 + kRow2Mine + kRow3));
    QVERIFY(waited);
    QVERIFY(!w->mPriceListChanged);
}

void tst_PriceListChangedElsewhere::saveBeforeTheQuestionIsNotAskedAgain_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// Another writer changed the row this window changed, and saves another
// row at the moment this Save has read the file: the one question is about
// the file as it stands when it shows, so Yes writes without a second one.
void tst_PriceListChangedElsewhere::saveBeforeTheQuestionIsNotAskedAgain()
{
    QFETCH(bool, yes);
    putFile(path(), listFile(kRow1 + kRow2 + kRow3));
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    typeCell(w, 2, 2, QStringLiteral("19.50"));
    const QByteArray row1 = "Row1=#15lb Felt~%3.99~%roll\r\n";
    const QByteArray row2 = "Row2=#30lb Felt~%18.00~%2-square roll\r\n";
    putFile(path(), listFile(kRow1 + row2 + kRow3));
    const QByteArray landed = listFile(row1 + row2 + kRow3);
    bool once = false;
    EncodedFile::setReadSeam([&](const QString &read) {
        if (!once && QFileInfo(read).canonicalFilePath() == QFileInfo(path()).canonicalFilePath()) {
            once = true;
            putFile(path(), landed);
        }
    });
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::No});
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    EncodedFile::setReadSeam({});
    QVERIFY(once);
    const QString fault = faultOfQuestion(boxes, path(), QStringLiteral("#30lb Felt"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(fileBytes(path()), yes ? listFile(row1 + kRow2Mine + kRow3) : landed);
    QCOMPARE(w->mPriceListChanged, !yes);
    QCOMPARE(w->LeftGrid->TextMatrix(2, 2), QStringLiteral("19.50"));
    w->mPriceListChanged = false;
}

TEGWELL_TEST_MAIN(tst_PriceListChangedElsewhere)
#include "tst_PriceListChangedElsewhere.moc"
