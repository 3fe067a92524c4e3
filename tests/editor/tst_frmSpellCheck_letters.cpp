// Words of every script: the check stops at a word whole, whatever its
// letters, and Add puts it in the word list in the list's own encoding, where
// a fresh load finds it again. A list in the code page refuses, with a box
// that says why, a word holding a letter it has no byte for: nothing is
// written to it as "?".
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
#include "support/EncodedText.h"
#include "support/TempFiles.h"

#include <QtTest>

namespace {
const QString kList = QStringLiteral("we\r\nlaid\r\nroof\r\n");
// A word of two bytes a letter in UTF-8: what tells such a list without a
// mark from the code page.
const QString kAccented = QStringLiteral("d\u00E9j\u00E0\r\n");
constexpr int kCodePage = -1;
} // namespace

class tst_frmSpellCheck_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wordOfAnyScriptIsAddedWhole_data();
    void wordOfAnyScriptIsAddedWhole();
    void checkersOwnAddIsRefusedWhole();

private:
    TempFolder m_dir;
    std::unique_ptr<RichTextBox> m_box;
    std::unique_ptr<clsSpell> m_spell;
    QString list() const { return m_dir.filePath("Dictionary.txt"); }
};

void tst_frmSpellCheck_letters::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAddedWords.clear();
    gDictionaryPath.clear();
    gWordListMissing = false;
    gSpellTextStartsWithBreak = false;
    m_box = std::make_unique<RichTextBox>();
    m_spell = std::make_unique<clsSpell>();
}

void tst_frmSpellCheck_letters::cleanup()
{
    m_spell.reset();
    m_box.reset();
}

void tst_frmSpellCheck_letters::wordOfAnyScriptIsAddedWhole_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding, or the code page
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lacking"); // the letter the code page has no byte for
    QTest::addColumn<bool>("marked");     // a Unicode list saved with its byte-order mark
    const struct {
        const char *name;
        QString word;
        QString lacking;
    } words[] = {
        {"Cyrillic", QStringLiteral("\u043A\u0440\u043E\u0432\u043B\u044F"), QStringLiteral("\u043A")},
        {"accented Latin", QStringLiteral("ardoisi\u00E8re"), QString()},
        {"Greek", QStringLiteral("\u03C3\u03C4\u03AD\u03B3\u03B7"), QStringLiteral("\u03C3")},
        // An accent typed as a mark after its letter belongs to the word.
        {"accent as a mark", QStringLiteral("cafe\u0301s"), QStringLiteral("\u0301")},
        {"letter beyond 16 bits", QStringLiteral("\U00010428\U00010430"), QStringLiteral("\U00010428")},
    };
    const struct {
        const char *name;
        int encoding;
        bool marked;
    } lists[] = {{"code page", kCodePage, false},
                 {"UTF-16LE", int(QStringConverter::Utf16LE), true},
                 {"UTF-16BE", int(QStringConverter::Utf16BE), true},
                 {"UTF-8", int(QStringConverter::Utf8), true},
                 // As Linux editors and Notepad's "Unicode" without a mark save it.
                 {"UTF-8 without a mark", int(QStringConverter::Utf8), false},
                 {"UTF-16LE without a mark", int(QStringConverter::Utf16LE), false}};
    for (const auto &l : lists)
        for (const auto &w : words)
            QTest::addRow("%s, %s", w.name, l.name) << l.encoding << w.word << w.lacking << l.marked;
}

void tst_frmSpellCheck_letters::wordOfAnyScriptIsAddedWhole()
{
    QFETCH(int, encoding);
    QFETCH(QString, word);
    QFETCH(QString, lacking);
    QFETCH(bool, marked);
    const bool held = encoding != kCodePage || lacking.isEmpty();
    const QByteArray input = encodedIn(encoding, marked ? kList : kList + kAccented, marked);
    putFile(list(), input);
    const qint64 lost = codepage::substitutions();
    m_box->setText(QStringLiteral("We laid %1 roof").arg(word));
    {
        ScriptedMessageBoxes boxes;
        m_spell->setTextBox(m_box.get());
        m_spell->SpellCheck(true);
        frmSpellCheck *f = m_spell->SpellCheckerForm();
        QVERIFY(f->isVisible());
        QCOMPARE(f->txtWord->Text(), word);
        QCOMPARE(m_box->SelText(), word);
        QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
        // "roof" is known: the check is complete and the list written.
        QVERIFY(!f->isVisible());
        QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Spell check complete"));
        if (held) {
            QCOMPARE(boxes.asked().size(), 1);
        } else {
            QCOMPARE(boxes.asked().size(), 2);
            const QString refusal = boxes.asked()[0].prompt;
            QVERIFY2(refusal.startsWith(QStringLiteral("\"%1\" cannot be added to the word list").arg(word)),
                     qPrintable(refusal));
            QVERIFY2(refusal.contains(QStringLiteral("Windows-1252 text, which has no \"%1\"").arg(lacking)),
                     qPrintable(refusal));
        }
    }
    QCOMPARE(fileBytes(list()),
             held ? input + encodedIn(encoding, word + QStringLiteral("\r\n"), false) : input);
    QCOMPARE(codepage::substitutions(), lost);

    // A fresh load of the list finds the word again, or not at all.
    ScriptedMessageBoxes boxes;
    clsSpell fresh;
    fresh.setTextBox(m_box.get());
    fresh.SpellCheck(true);
    QCOMPARE(fresh.SpellCheckerForm()->IsCorrectWord(word), held);
    QCOMPARE(fresh.SpellCheckerForm()->isVisible(), !held);
}

// The checker's own call adds a word in small letters; the code page's list
// refuses one it cannot hold as Add does, and writes nothing.
void tst_frmSpellCheck_letters::checkersOwnAddIsRefusedWhole()
{
    putFile(list(), kList.toLatin1());
    const qint64 lost = codepage::substitutions();
    m_box->setText(QStringLiteral("We laid"));
    {
        ScriptedMessageBoxes complete;
        m_spell->setTextBox(m_box.get());
        m_spell->SpellCheck(true);
    }
    ScriptedMessageBoxes boxes;
    m_spell->AddCustomItem(QStringLiteral("\u0141ata"));
    m_spell->AddCustomItem(QStringLiteral("\U0001F600"));
    m_spell->AddCustomItem(QStringLiteral("\u00C9t\u00E9"));
    QCOMPARE(gAddedWords, QStringList{QStringLiteral("\u00E9t\u00E9")});
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("no \"\u0142\"")));
    QVERIFY(boxes.asked()[1].prompt.contains(QStringLiteral("no \"\U0001F600\"")));
    m_spell->SaveDictionary();
    QCOMPARE(fileBytes(list()), kList.toLatin1() + "\xE9t\xE9\r\n");
    QCOMPARE(codepage::substitutions(), lost);
}

TEGWELL_TEST_MAIN(tst_frmSpellCheck_letters)
#include "tst_frmSpellCheck_letters.moc"
