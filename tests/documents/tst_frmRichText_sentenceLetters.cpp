// The sentence library is 8-bit text: the sentence box refuses a letter it
// has no byte for, typed or pasted, so no "?" is saved and none reaches a
// customer's document from the list.
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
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

class tst_frmRichText_sentenceLetters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sentenceRefusesTheLetter();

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

TEGWELL_TEST_MAIN(tst_frmRichText_sentenceLetters)
#include "tst_frmRichText_sentenceLetters.moc"
