// The quick-bid, labour and Misc/Other lists and the price-per-square
// worksheet, each changed by another writer (a second copy of the program,
// an editor left open) after the window's read: before its Save, right
// after the read itself, or while another question of the Save is open.
// The Save asks, naming the file, right before it writes; No leaves the
// other writer's bytes and the window's rows (an Exit or a close that asked
// is called off); Yes writes the window's rows in the kind and row end the
// file has now.
#include "costing/WorksheetFixture.h"
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "costing/GridDataSegment.h"
#include "platform/files/EncodedFile.h"
#include "platform/runtime/codepage.h"
#include "support/ActiveWindow.h"
#include "support/AskedBoxes.h"
#include "support/OpenList.h"
#include "support/UnloadDetailCost.h"

#include <QtTest>

using EncodedFile::Kind;

namespace {

const QString kQuick = QStringLiteral("QuickGrid.dat");
const QString kLabour = QStringLiteral("LaborData.dat");
const QString kMisc = QStringLiteral("MiscOther.dat");
const QString kSheet = QStringLiteral("PPSNumbers.dat");

// What the other writer did.
const QString kAdded = QStringLiteral("a row added");                 // the worksheet: to its felts
const QString kSameRow = QStringLiteral("the same row changed");      // the row the window changes
const QString kUtf16 = QStringLiteral("re-saved in UTF-16LE");        // with its mark, a row added
const QString kCrLf = QStringLiteral("re-saved with CR LF");          // the lists: in UTF-8, a row added
const QString kSame = QStringLiteral("saved again, the same bytes"); // nothing to lose
const QString kNoLetter = QStringLiteral("re-saved in the code page"); // which lacks a letter the window shows
const QString kRemoved = QStringLiteral("removed");                  // written anew, unasked

// When it did it.
const QString kBeforeSave = QStringLiteral("before the Save");
const QString kAfterRead = QStringLiteral("right after the read");
const QString kOtherQuestion = QStringLiteral("while another question is open");

const QString kCyrillic = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F");

QByteArray shippedFile(const QString &name)
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == name)
            return basNewFileName::ResourceBytes(file.resourceId);
    return QByteArray();
}

// The list's rows; damaged: row 3 holds a byte that is no text, shown as
// the sign U+FFFD.
QStringList rowsOf(const QString &change, const QString &price, bool damaged = false)
{
    return {QStringLiteral("roof removal\t12.00"), QStringLiteral("Permit\t") + price,
            (change == kNoLetter ? kCyrillic
             : damaged          ? QStringLiteral("gutters\uFFFD")
                                : QStringLiteral("gutters"))
                + QStringLiteral("\t4.00")};
}

// The row end the window's rows are written with after Yes.
QString rowEndAfter(const QString &change)
{
    return change == kCrLf ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

// The bytes the other writer leaves, from the text the window read.
QByteArray otherWriter(const QString &change, const QString &text, Kind kindRead)
{
    if (change == kSame)
        return EncodedFile::bytesOf(text, kindRead);
    if (change == kNoLetter)
        return codepage::fromUnicode(QString(text).replace(kCyrillic, QStringLiteral("Roof")));
    if (change == kSameRow)
        return EncodedFile::bytesOf(QString(text).replace(QStringLiteral("Permit\t185.00"), QStringLiteral("Permit\t190.00")),
                                    kindRead);
    const QString changed = text + QStringLiteral("\rAdded elsewhere\t1.00");
    if (change == kCrLf)
        return EncodedFile::bytesOf(QString(changed).replace(u'\r', QStringLiteral("\r\n")), Kind::Utf8);
    return EncodedFile::bytesOf(changed, change == kUtf16 ? Kind::Utf16LE : kindRead);
}

// The kind Yes writes in: the file's now, or the one read where that lacks a letter.
Kind writtenKind(const QString &change, Kind kindRead)
{
    return change == kUtf16 ? Kind::Utf16LE : change == kCrLf ? Kind::Utf8 : kindRead;
}

// Sets what the other writer does at `when`: right after the reader's
// descriptor read of the file at path, or while the first box of the Save
// is open. Done once; does nothing for a Save's own moment.
class OtherWriterAt {
public:
    OtherWriterAt(const QString &when, const QString &path, std::function<void()> write)
        : m_when(when), m_path(path), m_write(std::move(write))
    {
        if (m_when == kAfterRead)
            EncodedFile::setReadSeam([this](const QString &read) {
                if (QFileInfo(read).fileName() == QFileInfo(m_path).fileName())
                    once();
            });
    }
    ~OtherWriterAt() { EncodedFile::setReadSeam({}); }
    void duringFirstBox(ScriptedMessageBoxes &boxes)
    {
        if (m_when == kOtherQuestion)
            boxes.setMeanwhile([this, &boxes, first = boxes.asked().size() + 1](const AskedBox &) {
                if (boxes.asked().size() == first)
                    once();
            });
    }
    void beforeSave()
    {
        if (m_when == kBeforeSave)
            once();
    }
    bool done() const { return m_done; }

private:
    void once()
    {
        if (!std::exchange(m_done, true))
            m_write();
    }
    QString m_when, m_path;
    std::function<void()> m_write;
    bool m_done = false;
};

struct UnloadFirst {
    ~UnloadFirst()
    {
        unloadDetailCostAnsweringNo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};


// The worksheet's Copy-to-estimate squares typed into its first column.
void typeSquares(frmNewPricePerSq *w, const QString &squares)
{
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    w->txtTotPrice->selectAll();
    QTest::keyClicks(w->txtTotPrice, squares);
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
}

// The shipped worksheet with its first "65.00" made "66.00": the same
// lengths, another figure.
QByteArray otherFigure(const QByteArray &bytes)
{
    QByteArray out = bytes;
    const qsizetype at = out.indexOf("65.00");
    out.replace(at, 5, "66.00");
    return out;
}

// The changed-file question, asked once, after every other question.
QString checkAsked(const ScriptedMessageBoxes &boxes, const QString &path, const QString &change, Kind kind,
                   int before = 0)
{
    if (change == kSame || change == kRemoved)
        return boxes.asked().size() == before ? QString() : QStringLiteral("asked: ") + boxes.asked().last().prompt;
    if (boxes.asked().size() != before + 1)
        return QStringLiteral("%1 boxes").arg(boxes.asked().size());
    QStringList parts{QDir::toNativeSeparators(path), QStringLiteral("has changed since"),
                      QStringLiteral("No leaves the file as it is"), EncodedFile::writtenName(kind)};
    if (change == kNoLetter)
        parts << QStringLiteral("cannot hold every letter") << kCyrillic.left(1);
    return faultOfChangedFileBox(boxes.asked()[before], parts);
}

} // namespace

namespace {

// The worksheet as another writer leaves it, from the bytes the window read.
QByteArray otherWorksheet(const QString &change, const QByteArray &read)
{
    const EncodedFile::Read was = EncodedFile::fromBytes(read);
    if (change == kSame)
        return read;
    if (change == kSameRow)
        return otherFigure(read);
    QStringList texts = GridDataSegment::Split(was.text, 6);
    texts[5] += QStringLiteral("\rAdded elsewhere");
    if (change == kAdded)
        return EncodedFile::bytesOf(GridDataSegment::Join(texts), was.kind);
    if (change == kUtf16)
        return EncodedFile::bytesOf(GridDataSegment::Join(texts), Kind::Utf16LE);
    // An editor's CR LF, its lengths left as they were.
    return EncodedFile::bytesOf(QString(was.text).replace(u'\r', QStringLiteral("\r\n")), was.kind);
}

// What Yes writes: the worksheet as written with nobody else at the file,
// in the kind the file has now, each grid's rows ended as the file's now.
QByteArray worksheetAfterYes(const QString &change, const QByteArray &plain)
{
    const EncodedFile::Read was = EncodedFile::fromBytes(plain);
    QStringList texts = GridDataSegment::Split(was.text, 6);
    if (change == kCrLf)
        for (QString &text : texts)
            text.replace(u'\r', QStringLiteral("\r\n"));
    return EncodedFile::bytesOf(GridDataSegment::Join(texts), change == kUtf16 ? Kind::Utf16LE : was.kind);
}

// The shipped worksheet in UTF-8 with a byte after its last grid that is no
// text: a Save asks about it first ("cannot be saved whole").
QByteArray damagedWorksheet()
{
    return EncodedFile::bytesOf(codepage::toUnicode(WorksheetFixture::shipped()), Kind::Utf8) + "\xFF";
}

} // namespace

class tst_ListsChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void listSavedOverAnotherWritersChange_data();
    void listSavedOverAnotherWritersChange();
    void worksheetSavedOverAnotherWritersChange_data();
    void worksheetSavedOverAnotherWritersChange();
    void quickListExitAsksAndNoKeepsTheRows_data();
    void quickListExitAsksAndNoKeepsTheRows();
    void worksheetCloseAsksAndNoKeepsTheWindow_data();
    void worksheetCloseAsksAndNoKeepsTheWindow();
};

void tst_ListsChangedElsewhere::listSavedOverAnotherWritersChange_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("yes");
    for (const QString &file : {kQuick, kLabour, kMisc}) {
        for (const bool yes : {false, true}) {
            const char *answer = yes ? "Yes" : "No";
            for (const QString &change : {kAdded, kSameRow, kUtf16, kCrLf})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(file, change, answer)))
                    << file << change << kBeforeSave << yes;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3, %4").arg(file, kAdded, kAfterRead, answer)))
                << file << kAdded << kAfterRead << yes;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3, %4").arg(file, kUtf16, kOtherQuestion, answer)))
                << file << kUtf16 << kOtherQuestion << yes;
        }
    }
    QTest::newRow("QuickGrid.dat, saved again with the same bytes") << kQuick << kSame << kBeforeSave << true;
    QTest::newRow("MiscOther.dat, saved again with the same bytes") << kMisc << kSame << kBeforeSave << true;
    QTest::newRow("LaborData.dat, removed") << kLabour << kRemoved << kBeforeSave << true;
    QTest::newRow("QuickGrid.dat, UTF-8 re-saved in the code page, Yes") << kQuick << kNoLetter << kBeforeSave << true;
    QTest::newRow("LaborData.dat, UTF-8 re-saved in the code page, No") << kLabour << kNoLetter << kBeforeSave << false;
}

void tst_ListsChangedElsewhere::listSavedOverAnotherWritersChange()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(QString, when);
    QFETCH(bool, yes);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    for (const QString &name : {kLabour, kMisc})
        f.write(name, shippedFile(name));
    // Another question comes first where the list holds a byte that is no text.
    const bool damaged = when == kOtherQuestion;
    const Kind kindRead = change == kNoLetter || damaged ? Kind::Utf8 : Kind::CodePage;
    const QString read = rowsOf(change, QStringLiteral("185.00")).join(u'\r');
    QByteArray bytesRead = EncodedFile::bytesOf(read, kindRead);
    if (damaged)
        bytesRead.insert(bytesRead.indexOf("gutters") + 7, '\xFF');
    f.write(file, bytesRead);

    const QByteArray theirs = otherWriter(change, read, kindRead);
    OtherWriterAt other(when, f.path(file), [&] {
        if (change == kRemoved)
            QVERIFY(QFile::remove(f.path(file)));
        else
            f.write(file, theirs);
    });
    OpenList list;
    {
        ScriptedMessageBoxes told; // a damaged list is told of as it is read
        QVERIFY(list.open(file));
    }
    QCOMPARE(list.g->TextMatrix(3, list.descCol), rowsOf(change, {}, damaged)[2].section(u'\t', 0, 0));
    list.typePrice(2, QStringLiteral("27.50"));
    other.beforeSave();

    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(damaged ? 1 : 0, MsgBoxResult::Yes)
                               << (yes ? MsgBoxResult::Yes : MsgBoxResult::No));
    other.duringFirstBox(boxes);
    list.save();
    QVERIFY(other.done());
    if (damaged)
        QVERIFY2(boxes.asked().value(0).prompt.contains("cannot be saved whole"), qPrintable(boxes.asked().value(0).prompt));
    const Kind kind = writtenKind(change, kindRead);
    const QString fault = checkAsked(boxes, f.path(file), change, kind, damaged ? 1 : 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The window's rows stay on screen either way; the other writer's row
    // is not among them.
    QCOMPARE(list.g->TextMatrix(2, list.descCol + 1), QStringLiteral("27.50"));
    QCOMPARE(list.g->TextMatrix(4, list.descCol), QString());
    if (!yes) {
        QCOMPARE(f.bytes(file), theirs);
        return;
    }
    const QByteArray written =
        EncodedFile::bytesOf(rowsOf(change, QStringLiteral("27.50"), damaged).join(rowEndAfter(change)), kind);
    QCOMPARE(f.bytes(file), written);
    // Its cells now take what the file's kind holds.
    QCOMPARE(list.editor->CodePageOnly(), kind == Kind::CodePage);
    // Saved, the window holds the file as written: a second Save asks nothing.
    const qsizetype asked = boxes.asked().size();
    list.save();
    QCOMPARE(boxes.asked().size(), asked);
    QCOMPARE(f.bytes(file), written);
}

void tst_ListsChangedElsewhere::worksheetSavedOverAnotherWritersChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("yes");
    for (const bool yes : {false, true}) {
        const char *answer = yes ? "Yes" : "No";
        for (const QString &change : {kAdded, kSameRow, kUtf16, kCrLf})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(change, answer))) << change << kBeforeSave << yes;
        QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3").arg(kSameRow, kAfterRead, answer)))
            << kSameRow << kAfterRead << yes;
        QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3").arg(kUtf16, kOtherQuestion, answer)))
            << kUtf16 << kOtherQuestion << yes;
    }
    QTest::newRow("saved again with the same bytes") << kSame << kBeforeSave << true;
}

void tst_ListsChangedElsewhere::worksheetSavedOverAnotherWritersChange()
{
    QFETCH(QString, change);
    QFETCH(QString, when);
    QFETCH(bool, yes);
    // Another question comes first where the file holds a byte that is no text.
    const bool damaged = when == kOtherQuestion;
    const QByteArray read = damaged ? damagedWorksheet() : WorksheetFixture::shipped();
    // What the worksheet writes of that edit when nobody else wrote the file.
    QByteArray plain;
    {
        WorksheetFixture f;
        f.write(kSheet, read);
        frmNewPricePerSq *w = f.loadShown();
        typeSquares(w, QStringLiteral("18"));
        f.boxes.push(MsgBoxResult::Yes);
        QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
        QCOMPARE(f.boxes.asked().size(), damaged ? 2 : 0); // told of the damage, then asked
        plain = f.bytes(kSheet);
        QVERIFY(plain != read);
    }
    WorksheetFixture f;
    f.write(kSheet, read);
    const QByteArray theirs = otherWorksheet(change, read);
    QVERIFY(theirs != read || change == kSame);
    OtherWriterAt other(when, f.path(kSheet), [&] { f.write(kSheet, theirs); });
    frmNewPricePerSq *w = f.loadShown();
    typeSquares(w, QStringLiteral("18"));
    other.beforeSave();
    const qsizetype told = f.boxes.asked().size();
    if (damaged)
        f.boxes.push(MsgBoxResult::Yes);
    f.boxes.push(yes ? MsgBoxResult::Yes : MsgBoxResult::No);
    other.duringFirstBox(f.boxes);
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    QVERIFY(other.done());
    if (damaged)
        QVERIFY2(f.boxes.asked().value(told).prompt.contains("cannot be saved whole"),
                 qPrintable(f.boxes.asked().value(told).prompt));
    const Kind kind = change == kUtf16 ? Kind::Utf16LE : EncodedFile::fromBytes(read).kind;
    const QString fault = checkAsked(f.boxes, f.path(kSheet), change, kind, int(told) + (damaged ? 1 : 0));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->GridTotalPrice->TextMatrix(9, 2), QStringLiteral("18"));
    if (!yes) {
        QCOMPARE(f.bytes(kSheet), theirs);
        return;
    }
    const QByteArray written = worksheetAfterYes(change, plain);
    QCOMPARE(f.bytes(kSheet), written);
    QCOMPARE(w->txtTotPrice->CodePageOnly(), kind == Kind::CodePage);
    const qsizetype asked = f.boxes.asked().size();
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    QCOMPARE(f.boxes.asked().size(), asked);
    QCOMPARE(f.bytes(kSheet), written);
}

void tst_ListsChangedElsewhere::quickListExitAsksAndNoKeepsTheRows_data()
{
    QTest::addColumn<bool>("update"); // the update's check before it ends the run, else Exit
    QTest::addColumn<bool>("yes");
    QTest::newRow("Exit, No: called off") << false << false;
    QTest::newRow("Exit, Yes: written, and the run ends") << false << true;
    QTest::newRow("update, No: called off") << true << false;
    QTest::newRow("update, Yes: written, and the update goes on") << true << true;
}

// Exit (or the update, which ends the run) with the quick list changed here
// and elsewhere: Yes to "Save changes?", then the changed-file question. No
// keeps the window, the list open and its typed rows, and the other
// writer's bytes.
void tst_ListsChangedElsewhere::quickListExitAsksAndNoKeepsTheRows()
{
    QFETCH(bool, update);
    QFETCH(bool, yes);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    const QString read = rowsOf(kAdded, QStringLiteral("185.00")).join(u'\r');
    f.write(kQuick, EncodedFile::bytesOf(read, Kind::CodePage));
    OpenList list;
    QVERIFY(list.open(kQuick));
    list.typePrice(2, QStringLiteral("27.50"));
    QTest::mouseClick(list.desk->cmdHideQuickBid, Qt::LeftButton);
    const QByteArray theirs = otherWriter(kCrLf, read, Kind::CodePage);
    f.write(kQuick, theirs);

    // Only the quick list's question comes before the one about the file.
    list.desk->mIsDirty = false;
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    gDocWindowMayClose = false;
    gSaveCancelled = false;
    const bool goesOn = update ? list.desk->CheckForDirt() : list.desk->close();
    QVERIFY(boxes.asked().size() >= 2);
    QCOMPARE(boxes.asked()[0].title, update ? QStringLiteral("Save changes to Quick Bid Grid ? ")
                                            : QStringLiteral("Save changes to Quick Grid ?"));
    const AskedBox &changed = boxes.asked()[1];
    for (const QString &part : {QDir::toNativeSeparators(f.path(kQuick)), QStringLiteral("has changed since"),
                                EncodedFile::writtenName(Kind::Utf8)})
        QVERIFY2(changed.prompt.contains(part), qPrintable(changed.prompt));
    QVERIFY(changed.style & MsgBoxStyle::vbDefaultButton2);
    QCOMPARE(goesOn, yes);
    QCOMPARE(bool(gSaveCancelled), update && !yes);
    gSaveCancelled = false;
    if (yes) {
        QCOMPARE(f.bytes(kQuick),
                 EncodedFile::bytesOf(rowsOf(kAdded, QStringLiteral("27.50")).join(QStringLiteral("\r\n")), Kind::Utf8));
        gDocWindowMayClose = false;
        return;
    }
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(f.bytes(kQuick), theirs);
    QVERIFY(list.desk->isVisible());
    QVERIFY(list.desk->PicQuickBid->isVisible());
    QCOMPARE(list.g->TextMatrix(2, list.descCol + 1), QStringLiteral("27.50"));
    QVERIFY(list.desk->mQuickGridDirty);
    QVERIFY(!list.desk->mUnLoadPPS);
}

void tst_ListsChangedElsewhere::worksheetCloseAsksAndNoKeepsTheWindow_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No: the close is called off") << false;
    QTest::newRow("Yes: written, and the window goes") << true;
}

// The worksheet's close box with its prices changed here and the file
// elsewhere: Yes to "Save these changes ?", then the changed-file question.
// No keeps the window and its typed figure, and the other writer's bytes.
void tst_ListsChangedElsewhere::worksheetCloseAsksAndNoKeepsTheWindow()
{
    QFETCH(bool, yes);
    WorksheetFixture f;
    f.write(kSheet, WorksheetFixture::shipped());
    frmNewPricePerSq *w = f.loadShown();
    typeSquares(w, QStringLiteral("18"));
    const QByteArray theirs = otherFigure(WorksheetFixture::shipped());
    f.write(kSheet, theirs);
    f.boxes.push(MsgBoxResult::Yes);
    f.boxes.push(yes ? MsgBoxResult::Yes : MsgBoxResult::No);
    w->close();
    QCOMPARE(f.boxes.asked().size(), 2);
    QVERIFY(f.boxes.asked()[0].prompt.endsWith("Save these changes ?"));
    const QString fault = checkAsked(f.boxes, f.path(kSheet), kSameRow, Kind::CodePage, 1);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->isVisible(), !yes);
    if (yes) {
        QVERIFY(f.bytes(kSheet) != theirs);
        QVERIFY(!w->mTotalPriceDirty);
        return;
    }
    QCOMPARE(f.bytes(kSheet), theirs);
    QCOMPARE(w->GridTotalPrice->TextMatrix(9, 2), QStringLiteral("18"));
    QVERIFY(w->mTotalPriceDirty);
    // Closed again, the question comes again: nothing was dropped.
    f.boxes.push(MsgBoxResult::Cancel);
    w->close();
    QCOMPARE(f.boxes.asked().size(), 3);
    QVERIFY(f.boxes.asked()[2].prompt.endsWith("Save these changes ?"));
    QVERIFY(w->isVisible());
}

TEGWELL_TEST_MAIN(tst_ListsChangedElsewhere)
#include "tst_ListsChangedElsewhere.moc"
