// The quick-bid, labour and Misc/Other lists and the price-per-square
// worksheet, each changed by another writer (a second copy of the program,
// an editor left open) between the window's load and its Save: the Save
// asks first, naming the file; No leaves the other writer's bytes and the
// window's rows; Yes writes the window's rows in the kind the file has now.
#include "costing/WorksheetFixture.h"
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/EncodedFile.h"
#include "platform/runtime/codepage.h"
#include "support/ActiveWindow.h"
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
const QString kAdded = QStringLiteral("changed in its kind");       // a row added; the worksheet: a figure
const QString kUtf16 = QStringLiteral("re-saved in UTF-16LE");      // with its mark, and changed
const QString kSame = QStringLiteral("saved again, the same bytes"); // nothing to lose
const QString kNoLetter = QStringLiteral("re-saved in the code page"); // which lacks a letter the window shows
const QString kRemoved = QStringLiteral("removed");                  // written anew, unasked

const QString kCyrillic = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F");

QByteArray shippedFile(const QString &name)
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == name)
            return basNewFileName::ResourceBytes(file.resourceId);
    return QByteArray();
}

QStringList rowsOf(const QString &change, const QString &price)
{
    return {QStringLiteral("roof removal\t12.00"), QStringLiteral("Permit\t") + price,
            (change == kNoLetter ? kCyrillic : QStringLiteral("gutters")) + QStringLiteral("\t4.00")};
}

// The bytes the other writer leaves, from the text the window read.
QByteArray otherWriter(const QString &change, const QString &text, Kind kindRead)
{
    if (change == kSame)
        return EncodedFile::bytesOf(text, kindRead);
    if (change == kNoLetter)
        return codepage::fromUnicode(QString(text).replace(kCyrillic, QStringLiteral("Roof")));
    const QString changed = text + QStringLiteral("\rAdded elsewhere\t1.00");
    return EncodedFile::bytesOf(changed, change == kUtf16 ? Kind::Utf16LE : Kind::CodePage);
}

// The kind Yes writes in: the file's now, or the one read where that lacks a letter.
Kind writtenKind(const QString &change, Kind kindRead)
{
    return change == kUtf16 ? Kind::Utf16LE : kindRead;
}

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

QString checkAsked(const ScriptedMessageBoxes &boxes, const QString &path, const QString &change, Kind kind)
{
    if (change == kSame || change == kRemoved)
        return boxes.asked().isEmpty() ? QString() : QStringLiteral("asked: ") + boxes.asked()[0].prompt;
    if (boxes.asked().size() != 1)
        return QStringLiteral("%1 boxes").arg(boxes.asked().size());
    const AskedBox &box = boxes.asked()[0];
    QStringList parts{QDir::toNativeSeparators(path), QStringLiteral("has changed since"),
                      QStringLiteral("No leaves the file as it is"), EncodedFile::writtenName(kind)};
    if (change == kNoLetter)
        parts << QStringLiteral("cannot hold every letter") << kCyrillic.left(1);
    for (const QString &part : parts)
        if (!box.prompt.contains(part))
            return QStringLiteral("\"%1\" not in: %2").arg(part, box.prompt);
    if (!(box.style & MsgBoxStyle::vbDefaultButton2) || !(box.style & MsgBoxStyle::vbYesNo))
        return QStringLiteral("not Yes/No with No by default: %1").arg(box.style);
    return QString();
}

} // namespace

class tst_ListsChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void listSavedOverAnotherWritersChange_data();
    void listSavedOverAnotherWritersChange();
    void worksheetSavedOverAnotherWritersChange_data();
    void worksheetSavedOverAnotherWritersChange();
};

void tst_ListsChangedElsewhere::listSavedOverAnotherWritersChange_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("yes");
    for (const QString &file : {kQuick, kLabour, kMisc})
        for (const QString &change : {kAdded, kUtf16})
            for (const bool yes : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(file, change, yes ? "Yes" : "No")))
                    << file << change << yes;
    QTest::newRow("QuickGrid.dat, saved again with the same bytes") << kQuick << kSame << true;
    QTest::newRow("MiscOther.dat, saved again with the same bytes") << kMisc << kSame << true;
    QTest::newRow("LaborData.dat, removed") << kLabour << kRemoved << true;
    QTest::newRow("QuickGrid.dat, UTF-8 re-saved in the code page, Yes") << kQuick << kNoLetter << true;
    QTest::newRow("LaborData.dat, UTF-8 re-saved in the code page, No") << kLabour << kNoLetter << false;
}

void tst_ListsChangedElsewhere::listSavedOverAnotherWritersChange()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(bool, yes);
    DeskFixture f;
    UnloadFirst unload;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    for (const QString &name : {kLabour, kMisc})
        f.write(name, shippedFile(name));
    const Kind kindRead = change == kNoLetter ? Kind::Utf8 : Kind::CodePage;
    const QString read = rowsOf(change, QStringLiteral("185.00")).join(u'\r');
    f.write(file, EncodedFile::bytesOf(read, kindRead));
    OpenList list;
    QVERIFY(list.open(file));
    QCOMPARE(list.g->TextMatrix(3, list.descCol), rowsOf(change, {})[2].section(u'\t', 0, 0));
    list.typePrice(2, QStringLiteral("27.50"));

    const QByteArray theirs = otherWriter(change, read, kindRead);
    if (change == kRemoved)
        QVERIFY(QFile::remove(f.path(file)));
    else
        f.write(file, theirs);
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    list.save();
    const Kind kind = writtenKind(change, kindRead);
    const QString fault = checkAsked(boxes, f.path(file), change, kind);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The window's rows stay on screen either way; the other writer's row
    // is not among them.
    QCOMPARE(list.g->TextMatrix(2, list.descCol + 1), QStringLiteral("27.50"));
    QCOMPARE(list.g->TextMatrix(4, list.descCol), QString());
    if (!yes) {
        QCOMPARE(f.bytes(file), theirs);
        return;
    }
    const QByteArray written = EncodedFile::bytesOf(rowsOf(change, QStringLiteral("27.50")).join(u'\r'), kind);
    QCOMPARE(f.bytes(file), written);
    // Its cells now take what the file's kind holds.
    QCOMPARE(list.editor->CodePageOnly(), kind == Kind::CodePage);
    // Saved, the window holds the file as written: a second Save asks nothing.
    list.save();
    QCOMPARE(boxes.asked().size(), change == kSame || change == kRemoved ? 0 : 1);
    QCOMPARE(f.bytes(file), written);
}

void tst_ListsChangedElsewhere::worksheetSavedOverAnotherWritersChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("yes");
    for (const QString &change : {kAdded, kUtf16})
        for (const bool yes : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(change, yes ? "Yes" : "No"))) << change << yes;
    QTest::newRow("saved again with the same bytes") << kSame << true;
}

void tst_ListsChangedElsewhere::worksheetSavedOverAnotherWritersChange()
{
    QFETCH(QString, change);
    QFETCH(bool, yes);
    const QByteArray shipped = WorksheetFixture::shipped();
    // What the worksheet writes of that edit when nobody else wrote the file.
    QByteArray plain;
    {
        WorksheetFixture f;
        f.write(kSheet, shipped);
        frmNewPricePerSq *w = f.loadShown();
        typeSquares(w, QStringLiteral("18"));
        QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
        QCOMPARE(f.boxes.asked().size(), 0);
        plain = f.bytes(kSheet);
        QVERIFY(plain != shipped);
    }
    WorksheetFixture f;
    f.write(kSheet, shipped);
    frmNewPricePerSq *w = f.loadShown();
    typeSquares(w, QStringLiteral("18"));
    const QByteArray theirs = change == kSame  ? shipped
                              : change == kUtf16 ? EncodedFile::bytesOf(codepage::toUnicode(otherFigure(shipped)), Kind::Utf16LE)
                                                 : otherFigure(shipped);
    QVERIFY(theirs != shipped || change == kSame);
    f.write(kSheet, theirs);
    f.boxes.push(yes ? MsgBoxResult::Yes : MsgBoxResult::No);
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    const Kind kind = writtenKind(change, Kind::CodePage);
    const QString fault = checkAsked(f.boxes, f.path(kSheet), change, kind);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(w->GridTotalPrice->TextMatrix(9, 2), QStringLiteral("18"));
    if (!yes) {
        QCOMPARE(f.bytes(kSheet), theirs);
        return;
    }
    const QByteArray written = EncodedFile::bytesOf(codepage::toUnicode(plain), kind);
    QCOMPARE(f.bytes(kSheet), written);
    QCOMPARE(w->txtTotPrice->CodePageOnly(), kind == Kind::CodePage);
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    QCOMPARE(f.boxes.asked().size(), change == kSame ? 0 : 1);
    QCOMPARE(f.bytes(kSheet), written);
}

TEGWELL_TEST_MAIN(tst_ListsChangedElsewhere)
#include "tst_ListsChangedElsewhere.moc"
