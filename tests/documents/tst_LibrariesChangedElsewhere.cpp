// The paragraph library and the templates file saved after another writer
// (a second copy of the program on the same folder) changed the file since
// the window read it: the save asks first, naming the file, No by default.
// No writes nothing and keeps the edit in the window, unsaved, so that its
// close asks again and is called off; Yes writes the window's library, and
// the next save asks nothing.
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/AskedBoxes.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "support/WriterFolder.h"

#include <QDir>
#include <QtTest>

namespace {

// The library as another copy of the program saves it: one more part.
QByteArray withTheirPart(const QByteArray &library, const QString &part)
{
    RichTextBox box;
    box.setTextRTFBytes(library);
    box.setSelStart(int(box.Text().size()));
    box.setSelText(QStringLiteral("\r\nTheir own words\r\nxxEnd of ") + part);
    return box.TextRTFBytes();
}

QString faultOfQuestion(const ScriptedMessageBoxes &boxes, const QString &path, const QString &what)
{
    if (boxes.asked().isEmpty())
        return QStringLiteral("nothing asked");
    return faultOfChangedFileBox(boxes.asked().last(),
                                 {QStringLiteral("The file \"%1\" has changed since").arg(QDir::toNativeSeparators(path)),
                                  QStringLiteral("Save %1 anyway?").arg(what),
                                  QStringLiteral("No leaves the file as it is")});
}

// A Save's boxes: nothing over a file unchanged, else the one question.
QString faultOfSaveAsked(const ScriptedMessageBoxes &boxes, bool changed, const QString &path, const QString &what)
{
    if (!changed)
        return boxes.asked().isEmpty() ? QString() : boxes.asked()[0].prompt;
    if (boxes.asked().size() != 1)
        return QStringLiteral("%1 boxes").arg(boxes.asked().size());
    return faultOfQuestion(boxes, path, what);
}

} // namespace

class tst_LibrariesChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void paragraphSavedOverAnotherWritersChange_data();
    void paragraphSavedOverAnotherWritersChange();
    void templateSavedOverAnotherWritersChange_data();
    void templateSavedOverAnotherWritersChange();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
};

void tst_LibrariesChangedElsewhere::init()
{
    QVERIFY(m_dir.reset());
    useWriterFolder(m_dir.path());
    gPastePending = false;
    UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
}

void tst_LibrariesChangedElsewhere::cleanup()
{
    gDocWindowMayClose = true;
    unloadAllAnsweringNo();
    m_clock.reset();
}

void tst_LibrariesChangedElsewhere::paragraphSavedOverAnotherWritersChange_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("yes");
    QTest::newRow("not changed elsewhere") << false << true;
    QTest::newRow("changed elsewhere, Yes") << true << true;
    QTest::newRow("changed elsewhere, No") << true << false;
}

// A paragraph picked, edited and saved with the panel's Save.
void tst_LibrariesChangedElsewhere::paragraphSavedOverAnotherWritersChange()
{
    QFETCH(bool, changed);
    QFETCH(bool, yes);
    const QString path = file("Paragraphs.rtf");
    auto *w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->cboProposal->setListIndex(w->cboProposal->findText(QStringLiteral("Torch Down")));
    QCOMPARE(w->mParagraphName, QStringLiteral("Torch Down"));
    w->myrtf1->setFocus();
    w->myrtf1->setSelStart(0);
    QTest::keyClicks(w->myrtf1, QStringLiteral("Mine "));
    QVERIFY(gParagraphsChanged);
    const QString typed = w->myrtf1->Text();
    const QString library = w->rtfHide->Text();
    const QByteArray theirs = withTheirPart(fileBytes(path), QStringLiteral("Their part"));
    if (changed)
        putFile(path, theirs);

    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    const QString asked = faultOfSaveAsked(boxes, changed, path, QStringLiteral("the paragraph library"));
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    if (!yes) {
        // The other writer's bytes stand; the paragraph stays in the editor,
        // unsaved, the library in memory as it was.
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(w->myrtf1->Text(), typed);
        QVERIFY(gParagraphsChanged);
        QCOMPARE(w->rtfHide->Text(), library);
        // The close asks about it, saves, is asked again, and is called off.
        ScriptedMessageBoxes closing({MsgBoxResult::Yes, MsgBoxResult::No});
        QVERIFY(!w->close());
        QCOMPARE(closing.asked().size(), 2);
        QCOMPARE(closing.asked()[0].prompt, QStringLiteral("Save as a new paragraph ?"));
        const QString fault = faultOfQuestion(closing, path, QStringLiteral("the paragraph library"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(w->isVisible());
        QCOMPARE(w->myrtf1->Text(), typed);
        QCOMPARE(fileBytes(path), theirs);
        return;
    }
    const QByteArray saved = fileBytes(path);
    QCOMPARE(saved, w->rtfHide->TextRTFBytes());
    QVERIFY(w->rtfHide->Text().contains(QStringLiteral("Mine ")));
    QVERIFY(!w->rtfHide->Text().contains(QStringLiteral("Their own words")));
    QVERIFY(!gParagraphsChanged);
    // Written, the window holds what it wrote: its next save asks nothing.
    QTest::keyClicks(w->myrtf1, QStringLiteral("again "));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), changed ? 1 : 0);
    QVERIFY(fileBytes(path) != saved);
    QCOMPARE(fileBytes(path), w->rtfHide->TextRTFBytes());
}

void tst_LibrariesChangedElsewhere::templateSavedOverAnotherWritersChange_data()
{
    paragraphSavedOverAnotherWritersChange_data();
}

// A section of the templates picked, edited and saved with Save.
void tst_LibrariesChangedElsewhere::templateSavedOverAnotherWritersChange()
{
    QFETCH(bool, changed);
    QFETCH(bool, yes);
    const QString path = file("Headings.rtf");
    putFile(path, "{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par}");
    auto *w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->cboHeader->setListIndex(1);
    w->rftHeaderFooter->setFocus();
    w->rftHeaderFooter->setSelStart(0);
    QTest::keyClicks(w->rftHeaderFooter, QStringLiteral("Mine "));
    QVERIFY(w->mTextChanged);
    const QString typed = w->rftHeaderFooter->Text();
    const QByteArray theirs = withTheirPart(fileBytes(path), QStringLiteral("C"));
    if (changed)
        putFile(path, theirs);

    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    const QString asked = faultOfSaveAsked(boxes, changed, path, QStringLiteral("the templates"));
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    if (!yes) {
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(w->rftHeaderFooter->Text(), typed);
        QVERIFY(w->mTextChanged);
        QCOMPARE(w->TextHidden->Text(), QStringLiteral("One\r\nxxEnd of A\r\nTwo\r\nxxEnd of B"));
        ScriptedMessageBoxes closing({MsgBoxResult::Yes, MsgBoxResult::No});
        QVERIFY(!w->close());
        QCOMPARE(closing.asked().size(), 2);
        QCOMPARE(closing.asked()[0].prompt, QStringLiteral("File has changed. Do you wish to save B?"));
        const QString fault = faultOfQuestion(closing, path, QStringLiteral("the templates"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(w->isVisible());
        QCOMPARE(w->rftHeaderFooter->Text(), typed);
        QCOMPARE(fileBytes(path), theirs);
        return;
    }
    const QByteArray saved = fileBytes(path);
    QCOMPARE(saved, w->TextHidden->TextRTFBytes());
    QCOMPARE(w->TextHidden->Text(), QStringLiteral("One\r\nxxEnd of A\r\nMine Two\r\nxxEnd of B"));
    QVERIFY(!w->mTextChanged);
    QTest::keyClicks(w->rftHeaderFooter, QStringLiteral("again "));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), changed ? 1 : 0);
    QCOMPARE(w->TextHidden->Text(), QStringLiteral("One\r\nxxEnd of A\r\nagain Mine Two\r\nxxEnd of B"));
    QCOMPARE(fileBytes(path), w->TextHidden->TextRTFBytes());
}

TEGWELL_TEST_MAIN(tst_LibrariesChangedElsewhere)
#include "tst_LibrariesChangedElsewhere.moc"
