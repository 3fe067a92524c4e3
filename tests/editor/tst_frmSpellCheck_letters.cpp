// The word list is 8-bit text: a word holding a letter it has no byte for
// is never added, so nothing is written to it as "?".
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/clsSpell.h"
#include "editor/frmSpellCheck.h"
#include "editor/modSpellMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QtTest>

namespace {
const QByteArray kList = "we\r\nroof\r\n";
} // namespace

class tst_frmSpellCheck_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wordTheListCannotHoldIsNotAdded();

private:
    TempFolder m_dir;
    std::unique_ptr<RichTextBox> m_box;
    std::unique_ptr<clsSpell> m_spell;
};

void tst_frmSpellCheck_letters::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAddedWords.clear();
    gDictionaryPath.clear();
    gWordListMissing = false;
    gSpellTextStartsWithBreak = false;
    putFile(m_dir.filePath("Dictionary.txt"), kList);
    m_box = std::make_unique<RichTextBox>();
    m_spell = std::make_unique<clsSpell>();
}

void tst_frmSpellCheck_letters::cleanup()
{
    m_spell.reset();
    m_box.reset();
}

void tst_frmSpellCheck_letters::wordTheListCannotHoldIsNotAdded()
{
    const qint64 lost = codepage::substitutions();
    m_box->setText(QStringLiteral("We \u0142ata roof"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QVERIFY(f->isVisible());
    // The check reads words of the code page's letters only: the word it
    // stops at, and adds, is what the list can hold.
    QCOMPARE(f->txtWord->Text(), QStringLiteral("ata"));
    QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    // "roof" is known: the check is complete and the list written.
    QVERIFY(!f->isVisible());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Spell check complete"));
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")), kList + "ata\r\n");
    // A word added by the checker's own call is refused whole.
    m_spell->AddCustomItem(QStringLiteral("\u0141ata"));
    m_spell->AddCustomItem(QStringLiteral("\U0001F600"));
    QVERIFY(gAddedWords.isEmpty());
    m_spell->SaveDictionary();
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")), kList + "ata\r\n");
    QCOMPARE(codepage::substitutions(), lost);
}

TEGWELL_TEST_MAIN(tst_frmSpellCheck_letters)
#include "tst_frmSpellCheck_letters.moc"
