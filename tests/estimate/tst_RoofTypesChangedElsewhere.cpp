// A roof type saved from the estimate window after another writer (a second
// copy of the program, an editor left open) changed JCGrid.ini since the
// window read it: the save writes only what the window changed and keeps the
// other writer's change beside it; where both changed the same row it asks
// first, naming the file, No by default.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/files/EncodedFile.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AskedBoxes.h"
#include "support/GridClicks.h"
#include "support/ModalDriver.h"
#include "platform/files/privateprofile.h"
#include "ui/frmMessTemplate.h"

#include <QtTest>

namespace {

// Each row is a name, a divisor and a unit with "~%" between them. Slate has twelve keys, eight
// rows and four options, and comes first, so a search for a key that both roof types have finds
// Slate's. Tile roof is there to show that work on Slate leaves its neighbour in the file.
const QByteArray kRoofTypes = "[Slate]\r\n"
                              "Row1=Slate~%100~%squares\r\n"
                              "Row2=Ridge~%33~%bundle\r\n"
                              "Row3=Roll Starter~%36~%36ft per roll\r\n"
                              "Row4=#15lb Felt~%400~%4-square roll\r\n"
                              "Row5=~%~%\r\n"
                              "Row6=~%~%\r\n"
                              "Row7=~%~%\r\n"
                              "Row8=~%~%\r\n"
                              "RPerSq=0\r\n"
                              "StPerSq=0\r\n"
                              "ROnRake=0\r\n"
                              "SOnRake=0\r\n"
                              "[Tile roof]\r\n"
                              "Row1=Concrete field tile~%100~%square feet\r\n"
                              "RPerSq=1\r\n"
                              "StPerSq=0\r\n"
                              "ROnRake=0\r\n"
                              "SOnRake=0\r\n";

// Changes the first match alone, in a copy. Where the text is not found the bytes come back as
// they were, so a misspelt search text would quietly turn a changed file into an unchanged one.
QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    if (at >= 0)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// The copy is needed because QByteArray's replace works in place.
QByteArray withLf(const QByteArray &bytes)
{
    return QByteArray(bytes).replace("\r\n", "\n");
}

// Both texts stop after the divisor, so replacing one by the other leaves the row's unit,
// "4-square roll", alone. kFeltMine is what typing 500 over the 400 comes to in the file.
const QByteArray kFelt = "Row4=#15lb Felt~%400~%";
const QByteArray kFeltMine = "Row4=#15lb Felt~%500~%";

// The files are written before the window is asked for, so that it starts from them. Slate is
// looked up by name, so its place in the list does not matter, and selecting it puts the rows in
// the grid that the tests type into.
TEGDESK *openOn(DeskFixture &f, const QByteArray &file)
{
    f.write(QStringLiteral("JCGrid.ini"), file);
    f.write(QStringLiteral("Appsettings.ini"), "[CboTemplatesIndex]\r\nSelection=0\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    showActive(desk);
    const int at = desk->CboTemplates->findText(QStringLiteral("Slate"));
    desk->CboTemplates->setListIndex(at);
    return desk;
}

// Typed into the grid's editor of that column, as a user types it.
void typeInto(TEGDESK *desk, int row, int col, const QString &text)
{
    clickCell(desk->Grid, row, col);
    // Column 1 is the name and column 3 the divisor; whatever else is passed goes to the editor of
    // column 4.
    TextBox *editor = col == 1 ? desk->txtOne : col == 3 ? desk->txtColThree : desk->txtColFour;
    // Without the selection the typed text would join the old value instead of taking its place.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Gives an empty text when exactly one box was asked and it names the file, the roof type and the
// row, and otherwise says what is wrong, for use as the failure message. The path is put in the
// platform's own separators, as the question shows it.
QString faultOfQuestion(const ScriptedMessageBoxes &boxes, const QString &path, const QString &row)
{
    if (boxes.asked().size() != 1)
        return QStringLiteral("%1 boxes").arg(boxes.asked().size());
    return faultOfChangedFileBox(boxes.asked()[0],
                                 {QStringLiteral("The file \"%1\" has changed since").arg(QDir::toNativeSeparators(path)),
                                  QStringLiteral("the roof type \"Slate\""), QStringLiteral("the row \"%1\"").arg(row),
                                  QStringLiteral("No leaves the file as it is")});
}

} // namespace

// In each test the window is opened first and f.write then plays the other writer. The order
// matters: a change written before openOn would just be part of what the window read, and there
// would be nothing to merge or ask about.
class tst_RoofTypesChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void savedBesideAnotherWritersChange_data();
    void savedBesideAnotherWritersChange();
    void askedOnceAboutTheFileAsItStoodWhenAsked_data();
    void askedOnceAboutTheFileAsItStoodWhenAsked();
    void closeAfterNoKeepsTheWindowAndItsRows();
    void renamedKeepsAnotherWritersChange_data();
    void renamedKeepsAnotherWritersChange();
    void deletedAfterAnotherWritersChange_data();
    void deletedAfterAnotherWritersChange();
};

// The expected bytes are built from the other writer's file, not from the one the window read.
// With a row added, for example, the result must hold both their Row5=Gutter~%10~%piece and the
// 500 typed into Row4.
void tst_RoofTypesChangedElsewhere::savedBesideAnotherWritersChange_data()
{
    QTest::addColumn<QByteArray>("read");   // the file as the window read it
    QTest::addColumn<QByteArray>("theirs"); // as the other writer left it
    QTest::addColumn<QString>("clash");     // the row asked about; empty: nothing asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("saved"); // after Yes, or with nothing asked

    const QByteArray added = replaced(kRoofTypes, "Row5=~%~%", "Row5=Gutter~%10~%piece");
    QTest::newRow("a row added") << kRoofTypes << added << QString() << true << replaced(added, kFelt, kFeltMine);
    const QByteArray ridge = replaced(kRoofTypes, "Ridge~%33~%", "Ridge~%34~%");
    QTest::newRow("another row changed") << kRoofTypes << ridge << QString() << true
                                         << replaced(ridge, kFelt, kFeltMine);
    const QByteArray starter = replaced(kRoofTypes, "Row3=Roll Starter", "Row3=Starter strip");
    QTest::newRow("another row renamed") << kRoofTypes << starter << QString() << true
                                         << replaced(starter, kFelt, kFeltMine);
    // This is Slate's option, being the first match. The window changed no option, so theirs is
    // kept without a question.
    const QByteArray option = replaced(kRoofTypes, "RPerSq=0", "RPerSq=2");
    QTest::newRow("an option changed") << kRoofTypes << option << QString() << true
                                       << replaced(option, kFelt, kFeltMine);
    // Three values meet here: 400 as read, 450 from the other writer and 500 typed. A difference
    // on both sides of the same row is what brings up the question.
    const QByteArray same = replaced(kRoofTypes, kFelt, "Row4=#15lb Felt~%450~%");
    // The other writer touched the name and the window the divisor, yet this is still asked about,
    // because a clash goes by the whole row. The question calls the row "#15lb Felt", the name it
    // had when read.
    const QByteArray renamed = replaced(kRoofTypes, kFelt, "Row4=#30lb Felt~%400~%");
    for (const bool yes : {true, false}) {
        const char *answer = yes ? "Yes" : "No";
        QTest::newRow(qPrintable(QStringLiteral("the same row changed, %1").arg(answer)))
            << kRoofTypes << same << QStringLiteral("#15lb Felt") << yes << replaced(same, "~%450~%", "~%500~%");
        // Yes keeps the other writer's name: only the divisor was changed here.
        QTest::newRow(qPrintable(QStringLiteral("the same row renamed, %1").arg(answer)))
            << kRoofTypes << renamed << QStringLiteral("#15lb Felt") << yes
            << replaced(renamed, "#30lb Felt~%400~%", "#30lb Felt~%500~%");
        // Written in the file's line ends as they are now.
        QTest::newRow(qPrintable(QStringLiteral("re-saved with CR LF, the same row changed, %1").arg(answer)))
            << withLf(kRoofTypes) << same << QStringLiteral("#15lb Felt") << yes
            << replaced(same, "~%450~%", "~%500~%");
    }
    // Line ends that differ are not a changed row, so nothing is asked.
    QTest::newRow("re-saved with CR LF") << withLf(kRoofTypes) << kRoofTypes << QString() << true
                                         << replaced(kRoofTypes, kFelt, kFeltMine);
    // Written in the file's kind as it is now.
    const auto utf16 = [](const QByteArray &bytes) {
        // The texts are plain ASCII, so reading them as Latin-1 loses nothing on the way to
        // UTF-16.
        return EncodedFile::bytesOf(QString::fromLatin1(bytes), EncodedFile::Kind::Utf16LE);
    };
    QTest::newRow("re-saved in UTF-16") << kRoofTypes << utf16(kRoofTypes) << QString() << true
                                        << utf16(replaced(kRoofTypes, kFelt, kFeltMine));
    QTest::newRow("re-saved in UTF-16, the same row changed, Yes")
        << kRoofTypes << utf16(same) << QStringLiteral("#15lb Felt") << true
        << utf16(replaced(same, "~%450~%", "~%500~%"));
}

// Types 500 over Slate's 400, lets the other writer's file land, and saves. The file is compared
// byte for byte, so line ends, encoding and the rows of the other roof type are checked along with
// the merged row.
void tst_RoofTypesChangedElsewhere::savedBesideAnotherWritersChange()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, clash);
    QFETCH(bool, yes);
    QFETCH(QByteArray, saved);
    DeskFixture f;
    TEGDESK *desk = openOn(f, read);
    // Makes sure that the row came from the file, so that typing 500 is a real change.
    QCOMPARE(desk->Grid->TextMatrix(4, 3), QStringLiteral("400"));
    typeInto(desk, 4, 3, QStringLiteral("500"));
    f.write(QStringLiteral("JCGrid.ini"), theirs);

    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    if (clash.isEmpty()) {
        // value(0) gives a default box where the list is empty, so the message can be built even
        // when nothing was asked; an index would run past the end.
        QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    } else {
        const QString fault = faultOfQuestion(boxes, f.path(QStringLiteral("JCGrid.ini")), clash);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The grid keeps what it shows, either way.
    QCOMPARE(desk->Grid->TextMatrix(4, 3), QStringLiteral("500"));
    // After No the file must be exactly what the other writer left; the saved column is not used
    // then.
    const bool written = clash.isEmpty() || yes;
    QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), written ? saved : theirs);
    if (!written)
        return;
    // Saved, the window holds what it wrote: a second save asks nothing and
    // writes nothing more.
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    // The same script counts both saves, so one box in all means that the second save asked
    // nothing.
    QCOMPARE(boxes.asked().size(), clash.isEmpty() ? 0 : 1);
    QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), saved);
}

// The file already holds 450 for the felt row when Save is clicked, and a further save by the
// other writer lands during that Save. The answers column also sets how many questions are
// expected: one when the save lands after the read, two when it lands while the question shows.
void tst_RoofTypesChangedElsewhere::askedOnceAboutTheFileAsItStoodWhenAsked_data()
{
    QTest::addColumn<bool>("whileAsked"); // the second save lands while the question shows; else after the read
    QTest::addColumn<QByteArray>("later"); // the file as that save leaves it
    QTest::addColumn<QList<MsgBoxResult>>("answers");
    QTest::addColumn<QByteArray>("saved"); // empty: nothing written, the file stays as later left it

    const QByteArray same = replaced(kRoofTypes, kFelt, "Row4=#15lb Felt~%450~%");
    // Built on the file with 450, so it keeps the clash and adds a change to a row the window did
    // not touch.
    const QByteArray ridge = replaced(same, "Ridge~%33~%", "Ridge~%34~%");
    const QByteArray again = replaced(kRoofTypes, kFelt, "Row4=#15lb Felt~%460~%");
    const auto mine = [](const QByteArray &file, const QByteArray &theirs) {
        return replaced(file, theirs, "#15lb Felt~%500~%");
    };
    const QList<MsgBoxResult> yes{MsgBoxResult::Yes}, no{MsgBoxResult::No};
    // Yes must give both Ridge at 34, which landed after the first read, and the felt row at 500.
    // Writing from the bytes first read would lose the 34.
    QTest::newRow("another row, after the read, Yes") << false << ridge << yes << mine(ridge, "#15lb Felt~%450~%");
    QTest::newRow("another row, after the read, No") << false << ridge << no << QByteArray();
    QTest::newRow("the same row again, after the read, Yes") << false << again << yes << mine(again, "#15lb Felt~%460~%");
    // Yes was for the bytes the question showed over: new bytes are asked about again.
    QTest::newRow("another row, while asked, Yes twice")
        << true << ridge << QList<MsgBoxResult>{MsgBoxResult::Yes, MsgBoxResult::Yes} << mine(ridge, "#15lb Felt~%450~%");
    // The first Yes writes nothing, because the file changed under it; the No that follows leaves
    // the later file in place.
    QTest::newRow("another row, while asked, Yes then No")
        << true << ridge << QList<MsgBoxResult>{MsgBoxResult::Yes, MsgBoxResult::No} << QByteArray();
}

// The other writer changed the row this window changed, then saves again:
// at the moment this Save has read the file, or while its question shows.
// A save that landed before the question is part of what the user answered;
// only one landing while it shows is asked about again.
void tst_RoofTypesChangedElsewhere::askedOnceAboutTheFileAsItStoodWhenAsked()
{
    QFETCH(bool, whileAsked);
    QFETCH(QByteArray, later);
    QFETCH(QList<MsgBoxResult>, answers);
    QFETCH(QByteArray, saved);
    DeskFixture f;
    TEGDESK *desk = openOn(f, kRoofTypes);
    typeInto(desk, 4, 3, QStringLiteral("500"));
    f.write(QStringLiteral("JCGrid.ini"), replaced(kRoofTypes, kFelt, "Row4=#15lb Felt~%450~%"));
    const QString path = f.path(QStringLiteral("JCGrid.ini"));

    bool landed = false;
    // Lands once, however often the file is read or a question shows. Landing again at each turn
    // would put the other writer's bytes back over what Save had written.
    const auto land = [&] {
        if (!landed)
            f.write(QStringLiteral("JCGrid.ini"), later);
        landed = true;
    };
    if (!whileAsked)
        EncodedFile::setReadSeam([&](const QString &read) {
            // The hook is told of reads of other files too, so the path is checked, in canonical
            // form, since the same file may be spelt in two ways.
            if (QFileInfo(read).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
                land();
        });
    ScriptedMessageBoxes boxes(answers);
    if (whileAsked)
        boxes.setMeanwhile([&](const AskedBox &) { land(); });
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    // Taken out straight after the click and before the checks, which return early on failure: the
    // hook refers to locals of this function and must not outlive them.
    EncodedFile::setReadSeam({});
    // Without this a Save that never reached the hook could pass the No rows for the wrong reason.
    QVERIFY(landed);
    QStringList prompts;
    for (const AskedBox &box : boxes.asked())
        prompts << box.prompt;
    QVERIFY2(boxes.asked().size() == answers.size(), qPrintable(prompts.join(u'\n')));
    for (const AskedBox &box : boxes.asked()) {
        const QString fault = faultOfChangedFileBox(box, {QStringLiteral("the row \"#15lb Felt\"")});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // An empty saved column stands for nothing written, so the later file is expected instead.
    QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), saved.isEmpty() ? later : saved);
    QCOMPARE(desk->Grid->TextMatrix(4, 3), QStringLiteral("500"));
    // After No the typed 500 is still unsaved. Clearing the flag keeps a later close of the window
    // from asking about the roof type.
    desk->mJobCostGridDirty = false;
}

// Closing asks about the typed roof type; Yes, then No to writing over the
// other writer's change: the close is called off and the rows stay.
void tst_RoofTypesChangedElsewhere::closeAfterNoKeepsTheWindowAndItsRows()
{
    DeskFixture f;
    TEGDESK *desk = openOn(f, kRoofTypes);
    typeInto(desk, 4, 1, QStringLiteral("Synthetic"));
    QVERIFY(desk->mJobCostGridDirty);
    // The window changed the name in Row4 and the other writer its divisor, which is a clash of
    // the same row.
    const QByteArray theirs = replaced(kRoofTypes, kFelt, "Row4=#15lb Felt~%450~%");
    f.write(QStringLiteral("JCGrid.ini"), theirs);
    // The job typed into is not saved; the roof type is, until the file's question.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::Yes, MsgBoxResult::No});
    desk->close();
    // Runs any deletion that the close has put off, so that a window which did close is really
    // gone before the checks below look for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList asked;
    for (const AskedBox &box : boxes.asked())
        asked << box.title + u'|' + box.prompt;
    QVERIFY2(boxes.asked().size() == 3, qPrintable(asked.join(u'\n')));
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Save changes to Job Cost grid ? "));
    QVERIFY2(boxes.asked()[2].prompt.contains(QStringLiteral("has changed since the roof type \"Slate\" was read")),
             qPrintable(asked.join(u'\n')));
    // Comes before desk is used again, since the pointer would be of no use had the close gone
    // through.
    QVERIFY(Forms::find(QStringLiteral("TEGDESK")));
    QVERIFY(desk->isVisible());
    QCOMPARE(desk->Grid->TextMatrix(4, 1), QStringLiteral("Synthetic"));
    // The rows still count as unsaved, so the typed name can be saved later.
    QVERIFY(desk->mJobCostGridDirty);
    QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), theirs);
    desk->mJobCostGridDirty = false;
}

// Ridge, felt and perSq are what the roof type must hold under its new name. In the No case they
// stay empty, since the test returns before comparing them.
void tst_RoofTypesChangedElsewhere::renamedKeepsAnotherWritersChange_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QString>("clash"); // the row asked about; empty: nothing asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("ridge"); // the renamed roof type's Row2, Row4 and RPerSq
    QTest::addColumn<QString>("felt");
    QTest::addColumn<QString>("perSq");

    const QByteArray ridge = replaced(kRoofTypes, "Ridge~%33~%", "Ridge~%34~%");
    const QByteArray option = replaced(ridge, "RPerSq=0", "RPerSq=2");
    // Here the other writer changed both the name and the divisor. Yes puts the typed 500 over
    // their 450 but keeps their "#30lb Felt", since the window did not change the name.
    const QByteArray felt = replaced(kRoofTypes, kFelt, "Row4=#30lb Felt~%450~%");
    QTest::newRow("another divisor changed") << "Slate roof" << ridge << QString() << true << "Ridge~%34~%bundle"
                                             << "#15lb Felt~%500~%4-square roll" << "0";
    // SLATE differs from the old name by case alone and must still end as one roof type, not two.
    QTest::newRow("a divisor and an option changed, a name in another case")
        << "SLATE" << option << QString() << true << "Ridge~%34~%bundle" << "#15lb Felt~%500~%4-square roll" << "2";
    QTest::newRow("the same row changed, Yes") << "Slate roof" << felt << "#15lb Felt" << true << "Ridge~%33~%bundle"
                                               << "#30lb Felt~%500~%4-square roll" << "0";
    QTest::newRow("the same row changed, No") << "Slate roof" << felt << "#15lb Felt" << false << QString()
                                              << QString() << QString();
}

// Renamed here while another writer changed the roof type under its old
// name: the renamed roof type takes what only the other writer changed.
void tst_RoofTypesChangedElsewhere::renamedKeepsAnotherWritersChange()
{
    QFETCH(QString, newName);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, clash);
    QFETCH(bool, yes);
    QFETCH(QString, ridge);
    QFETCH(QString, felt);
    QFETCH(QString, perSq);
    DeskFixture f;
    TEGDESK *desk = openOn(f, kRoofTypes);
    typeInto(desk, 4, 3, QStringLiteral("500"));
    f.write(QStringLiteral("JCGrid.ini"), theirs);

    desk->CboTemplates->setFocus();
    desk->CboTemplates->lineEdit()->selectAll();
    QTest::keyClicks(desk->CboTemplates, newName);
    // Set up before the click because the form is modal: the click on Save does not return until
    // the form has closed, so its Rename button must be pressed from inside.
    whenModalOpens<frmMessTemplate>([](frmMessTemplate *w) {
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("cmdRename")), Qt::LeftButton);
    });
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    const QString path = f.path(QStringLiteral("JCGrid.ini"));
    if (clash.isEmpty()) {
        QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    } else {
        const QString fault = faultOfQuestion(boxes, path, clash);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(desk->Grid->TextMatrix(4, 3), QStringLiteral("500"));
    // After No the rename is dropped as well: the file keeps the old name with the other writer's
    // rows.
    if (!yes) {
        QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), theirs);
        desk->mJobCostGridDirty = false;
        return;
    }
    QStringList names;
    for (const auto &[name, keys] : privateprofile::GetPrivateProfileAllKeyValues(path))
        names << name;
    // The old name is gone and the renamed roof type stands after Tile roof, though Slate came
    // first.
    QCOMPARE(names, (QStringList{QStringLiteral("Tile roof"), newName}));
    const auto value = [&](const char *key) {
        return privateprofile::GetPrivateProfileString(newName, QLatin1String(key), QString(), 255, path);
    };
    QCOMPARE(value("Row1"), QStringLiteral("Slate~%100~%squares"));
    QCOMPARE(value("Row2"), ridge);
    QCOMPARE(value("Row4"), felt);
    QCOMPARE(value("RPerSq"), perSq);
    // Eight rows and four options: the merge neither loses a key nor writes one twice.
    QCOMPARE(privateprofile::GetPrivateProfileKeyValues(newName, path).size(), 12);
    QCOMPARE(desk->CboTemplates->Text(), newName);
}

// The asked column tells whether a second question follows the usual "really delete" one. It does
// when Slate itself differs from what was read, and not when the change is in another roof type.
void tst_RoofTypesChangedElsewhere::deletedAfterAnotherWritersChange_data()
{
    QTest::addColumn<QByteArray>("theirs"); // the file as the other writer left it
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    const QByteArray ridge = replaced(kRoofTypes, "Ridge~%33~%", "Ridge~%34~%");
    QTest::newRow("unchanged") << kRoofTypes << false << true;
    QTest::newRow("another roof type changed")
        << replaced(kRoofTypes, "Concrete field tile", "Clay field tile") << false << true;
    QTest::newRow("a divisor changed, Yes") << ridge << true << true;
    QTest::newRow("a divisor changed, No") << ridge << true << false;
    // Filling a row that was empty when read counts as a change too, so the delete would not
    // silently take the new Gutter row with it.
    QTest::newRow("a row added, No") << replaced(kRoofTypes, "Row5=~%~%", "Row5=Gutter~%10~%piece") << true << false;
}

// The roof type's name cleared and Save clicked, "really delete" answered
// Yes: a change another writer saved to it since the read is asked about.
void tst_RoofTypesChangedElsewhere::deletedAfterAnotherWritersChange()
{
    QFETCH(QByteArray, theirs);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    DeskFixture f;
    TEGDESK *desk = openOn(f, kRoofTypes);
    f.write(QStringLiteral("JCGrid.ini"), theirs);
    // An emptied name is what makes the Save a delete, so the whole text is selected and removed
    // with the Delete key.
    desk->CboTemplates->setFocus();
    desk->CboTemplates->lineEdit()->selectAll();
    QTest::keyClick(desk->CboTemplates->lineEdit(), Qt::Key_Delete);
    // The first Yes answers "really delete"; the second answer is for the changed file and goes
    // unused where that is not asked.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QStringList prompts;
    for (const AskedBox &box : boxes.asked())
        prompts << box.prompt;
    QVERIFY2(boxes.asked().size() == (asked ? 2 : 1), qPrintable(prompts.join(u'\n')));
    QCOMPARE(prompts[0], QStringLiteral("Do you want to really delete Slate ?"));
    if (asked) {
        const QString fault = faultOfChangedFileBox(
            boxes.asked()[1], {QStringLiteral("The roof type \"Slate\" has changed in the file \"%1\" since it was read")
                                   .arg(QDir::toNativeSeparators(f.path(QStringLiteral("JCGrid.ini")))),
                               QStringLiteral("Delete the roof type anyway? No leaves the file as it is.")});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    const QString path = f.path(QStringLiteral("JCGrid.ini"));
    const bool deleted = !asked || yes;
    // The window's list must agree with the file: Slate leaves it when the delete went through and
    // stays after a No.
    QCOMPARE(desk->CboTemplates->findText(QStringLiteral("Slate")) >= 0, !deleted);
    if (!deleted) {
        QCOMPARE(f.bytes(QStringLiteral("JCGrid.ini")), theirs);
        return;
    }
    QStringList names;
    for (const auto &[name, keys] : privateprofile::GetPrivateProfileAllKeyValues(path))
        names << name;
    // Slate goes as a whole, and Tile roof is the one roof type left.
    QCOMPARE(names, QStringList{QStringLiteral("Tile roof")});
}

TEGWELL_TEST_MAIN(tst_RoofTypesChangedElsewhere)
#include "tst_RoofTypesChangedElsewhere.moc"
