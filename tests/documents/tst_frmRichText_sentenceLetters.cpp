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
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("yes");
    for (const bool yes : {false, true}) {
        const char *answer = yes ? "Yes" : "No";
        for (const char *change : {"a line added", "the same line changed", "re-saved in UTF-16LE",
                                   "re-saved in UTF-8 with LF"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(change, answer))) << change << "before the Save" << yes;
        QTest::newRow(qPrintable(QStringLiteral("a line added right after the read, %1").arg(answer)))
            << "a line added" << "right after the read" << yes;
        QTest::newRow(qPrintable(QStringLiteral("re-saved in UTF-16LE while another question is open, %1").arg(answer)))
            << "re-saved in UTF-16LE" << "while another question is open" << yes;
    }
}

// Another program changes the list after the window read it: before the
// Save, right after the descriptor's read, or while another question of
// the Save is open. The Save asks right before it writes, naming the file,
// No by default. No leaves the other program's bytes and the sentence
// typed; Yes writes the window's list in the kind and line end the file
// has now.
void tst_frmRichText_sentenceLetters::listChangedElsewhereAsksFirst()
{
    QFETCH(QString, change);
    QFETCH(QString, when);
    QFETCH(bool, yes);
    using Kind = TextEncoding::Kind;
    const QString path = m_dir.filePath(QStringLiteral("Sentences.dat"));
    // Another question comes first where the list holds a byte that is no text.
    const bool damaged = when == QLatin1String("while another question is open");
    QString read = codepage::toUnicode(fileBytes(path));
    const Kind kindRead = damaged ? Kind::Utf8 : Kind::CodePage;
    if (damaged) {
        putFile(path, EncodedFile::bytesOf(read, kindRead) + "Bad \xFF byte.\r\n");
        read += QStringLiteral("Bad \uFFFD byte.\r\n");
    }
    const QString firstLine = read.section(QStringLiteral("\r\n"), 0, 0);
    const QString added = read + QStringLiteral("Added elsewhere.\r\n");
    const Kind kind = change.contains(QLatin1String("UTF-16LE")) ? Kind::Utf16LE
                      : change.contains(QLatin1String("UTF-8"))  ? Kind::Utf8
                                                                 : kindRead;
    const QString lineEnd = change.contains(QLatin1String("LF")) ? QStringLiteral("\n") : QStringLiteral("\r\n");
    const QByteArray theirs = EncodedFile::bytesOf(
        change == QLatin1String("the same line changed") ? QString(read).replace(firstLine, firstLine + QStringLiteral(" Twice."))
                                                         : QString(added).replace(QStringLiteral("\r\n"), lineEnd),
        kind);
    bool written = false;
    const auto otherProgram = [&] {
        if (!std::exchange(written, true))
            putFile(path, theirs);
    };
    frmRichText *w = nullptr;
    {
        ScriptedMessageBoxes told; // a damaged list is told of as it is read
        w = Forms::get<frmRichText>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Refresh reads the list the Save writes from.
        if (when == QLatin1String("right after the read")) {
            EncodedFile::setReadSeam([&](const QString &file) {
                if (QFileInfo(file).fileName() == QLatin1String("Sentences.dat"))
                    otherProgram();
            });
            QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
            QVERIFY(written);
        }
        QVERIFY(typeNewSentence(w));
    }
    EncodedFile::setReadSeam({});
    if (when == QLatin1String("before the Save"))
        otherProgram();
    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(damaged ? 1 : 0, MsgBoxResult::Yes)
                               << (yes ? MsgBoxResult::Yes : MsgBoxResult::No));
    boxes.setMeanwhile([&](const AskedBox &) { otherProgram(); });
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QVERIFY(written);
    QCOMPARE(boxes.asked().size(), damaged ? 2 : 1);
    if (damaged)
        QVERIFY2(boxes.asked()[0].prompt.contains("cannot be saved whole"), qPrintable(boxes.asked()[0].prompt));
    const AskedBox &box = boxes.asked().last();
    for (const QString &part : {QDir::toNativeSeparators(path), QStringLiteral("has changed since"),
                                EncodedFile::writtenName(kind)})
        QVERIFY2(box.prompt.contains(part), qPrintable(box.prompt));
    QVERIFY(box.style & MsgBoxStyle::vbDefaultButton2);
    if (!yes) {
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(w->Combo1->Text(), QStringLiteral("Valley lined."));
        return;
    }
    const EncodedFile::Read saved = EncodedFile::fromBytes(fileBytes(path));
    QCOMPARE(int(saved.kind), int(kind));
    QVERIFY(saved.clean);
    // Every line ends as the file's lines end now.
    QCOMPARE(saved.text.count(u'\n'), saved.text.count(lineEnd));
    QStringList lines = saved.text.split(lineEnd);
    QStringList expected = read.split(QStringLiteral("\r\n")) << QStringLiteral("Valley lined.");
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
}

TEGWELL_TEST_MAIN(tst_frmRichText_sentenceLetters)
#include "tst_frmRichText_sentenceLetters.moc"
