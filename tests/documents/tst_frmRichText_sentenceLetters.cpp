// The sentence library is 8-bit text: the sentence box refuses a letter it
// has no byte for, typed or pasted, so no "?" is saved and none reaches a
// customer's document from the list.
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "platform/files/EncodedFile.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/WriterFolder.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "ui/ScriptedPrompts.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The writer shown in its sentence list's edit mode, "Valley lined." typed
// over the sentence box as a user types it.
bool typeNewSentence(frmRichText *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    if (!w->mEditMode)
        return false;
    QLineEdit *line = w->Combo1->lineEdit();
    w->Combo1->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    typeLetters(line, QStringLiteral("Valley lined."));
    return true;
}

} // namespace

class tst_frmRichText_sentenceLetters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sentenceRefusesTheLetter();
    void listReadNotSureAsksNamingItsKind_data();
    void listReadNotSureAsksNamingItsKind();
    void listChangedElsewhereAsksFirst_data();
    void listChangedElsewhereAsksFirst();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_frmRichText_sentenceLetters::init()
{
    QVERIFY(m_dir.reset());
    useWriterFolder(m_dir.path());
    UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
}

void tst_frmRichText_sentenceLetters::cleanup()
{
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    ScriptedPrompts prompts;
    gDocWindowMayClose = true;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_frmRichText_sentenceLetters::sentenceRefusesTheLetter()
{
    auto *w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    QVERIFY(w->mEditMode);
    QLineEdit *line = w->Combo1->lineEdit();
    w->Combo1->setFocus();
    QCoreApplication::processEvents();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QToolTip::hideText();
    typeLetters(line, QStringLiteral("Install new \u0141ukasz gutters"));
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u0141")));
    QCOMPARE(w->Combo1->Text(), QStringLiteral("Install new ukasz gutters"));
    QToolTip::hideText();
    pasteInto(line, QStringLiteral(" \u2126"));
    QCOMPARE(w->Combo1->Text(), QStringLiteral("Install new ukasz gutters"));
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u2126")));
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(w->lblMsg->Caption(), QStringLiteral("Sentences updated "));
    const QByteArray saved = fileBytes(m_dir.filePath(QStringLiteral("Sentences.dat")));
    QVERIFY(saved.contains("\r\nInstall new ukasz gutters\r\n"));
    QVERIFY(!saved.contains('?'));
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_frmRichText_sentenceLetters::listReadNotSureAsksNamingItsKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    using Kind = TextEncoding::Kind;
    QTest::newRow("code page with a NUL") << QByteArray("Felt laid.\r\nRidge\0 capped.\r\n", 28) << int(Kind::CodePage);
    // LF rows and an LF byte alone after them: either byte order reads it.
    QTest::newRow("UTF-16 without a mark, its order untold")
        << EncodedFile::bytesOf(QStringLiteral("Felt laid.\nRidge capped.\n"), Kind::Utf16LENoMark) + '\n'
        << int(Kind::Utf16LENoMark);
}

// A sentence saved into a list its bytes did not decide is asked about
// first, the question naming the kind Yes writes; No leaves every byte.
void tst_frmRichText_sentenceLetters::listReadNotSureAsksNamingItsKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    const QString path = m_dir.filePath(QStringLiteral("Sentences.dat"));
    putFile(path, bytes);
    frmRichText *w = nullptr;
    {
        ScriptedMessageBoxes told; // the doubt, told once as the list is read
        w = Forms::get<frmRichText>();
        QVERIFY(typeNewSentence(w));
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains(EncodedFile::writtenName(TextEncoding::Kind(kind))), qPrintable(prompt));
    QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2);
    QCOMPARE(fileBytes(path), bytes);
}

void tst_frmRichText_sentenceLetters::listChangedElsewhereAsksFirst_data()
{
    QTest::addColumn<bool>("utf16"); // re-saved in UTF-16LE with its mark, else a line added in its kind
    QTest::addColumn<bool>("yes");
    QTest::newRow("a line added, No") << false << false;
    QTest::newRow("a line added, Yes") << false << true;
    QTest::newRow("re-saved in UTF-16LE, No") << true << false;
    QTest::newRow("re-saved in UTF-16LE, Yes") << true << true;
}

// Another program changes the list between the window's read and its Save:
// the Save asks first, naming the file, No by default. No leaves the other
// program's bytes and the sentence typed; Yes writes the window's list in
// the kind the file has now.
void tst_frmRichText_sentenceLetters::listChangedElsewhereAsksFirst()
{
    QFETCH(bool, utf16);
    QFETCH(bool, yes);
    using Kind = TextEncoding::Kind;
    const QString path = m_dir.filePath(QStringLiteral("Sentences.dat"));
    const QString read = codepage::toUnicode(fileBytes(path));
    auto *w = Forms::get<frmRichText>();
    QVERIFY(typeNewSentence(w));

    const QString added = read + QStringLiteral("Added elsewhere.\r\n");
    const QByteArray theirs = EncodedFile::bytesOf(added, utf16 ? Kind::Utf16LE : Kind::CodePage);
    putFile(path, theirs);
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    const Kind kind = utf16 ? Kind::Utf16LE : Kind::CodePage;
    for (const QString &part : {QDir::toNativeSeparators(path), QStringLiteral("has changed since"),
                                EncodedFile::writtenName(kind)})
        QVERIFY2(prompt.contains(part), qPrintable(prompt));
    QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2);
    if (!yes) {
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(w->Combo1->Text(), QStringLiteral("Valley lined."));
        return;
    }
    const EncodedFile::Read written = EncodedFile::fromBytes(fileBytes(path));
    QCOMPARE(int(written.kind), int(kind));
    QVERIFY(written.clean);
    QStringList lines = written.text.split(QStringLiteral("\r\n"));
    QStringList expected = read.split(QStringLiteral("\r\n")) << QStringLiteral("Valley lined.");
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
}

TEGWELL_TEST_MAIN(tst_frmRichText_sentenceLetters)
#include "tst_frmRichText_sentenceLetters.moc"
