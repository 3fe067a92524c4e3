/*
 * Runs a spell-check form on a rich-text box, relays the form's signals to its own listeners and
 * decides when added words are written to the dictionary. The box, the dictionary path and the
 * pending words are globals, so a second instance works on the same ones, while each instance
 * creates its own form. A text box must be set before SpellCheck, which loads the word list itself
 * if that has not been done.
 */
#include "editor/clsSpell.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "editor/frmSpellCheck.h"
#include "editor/modSpellMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/runtime/AppError.h"

namespace {
// 5000 above the base of object-defined errors.
constexpr int kInvalidTextBox = -2147216504;
} // namespace

clsSpell::clsSpell(QObject *parent) : QObject(parent), m_form(new frmSpellCheck)
{
    connect(m_form, &frmSpellCheck::BeforeAdd, this, &clsSpell::frmSpellCheck_BeforeAdd);
    connect(m_form, &frmSpellCheck::BeforeChange, this, &clsSpell::frmSpellCheck_BeforeChange);
    connect(m_form, &frmSpellCheck::BeforeSave, this, &clsSpell::frmSpellCheck_BeforeSave);
    connect(m_form, &frmSpellCheck::CompleteSpellCheck, this, &clsSpell::frmSpellCheck_CompleteSpellCheck);
    // Words the other editor's checker added and has not written yet would
    // be dropped from the pending list: write them first.
    if (!gAddedWords.isEmpty() && !gDictionaryPath.isEmpty())
        AppendAddedWords(gDictionaryPath);
    setDictionary(DataFile(QStringLiteral("Dictionary.txt")));
    gSpellShowOnTop = true;
}

clsSpell::~clsSpell()
{
    // Deleting a visible widget sends no close event, so the form is closed first.
    if (m_form->isVisible())
        m_form->close();
    delete m_form;
}

void clsSpell::setShowOnTop(bool v)
{
    gSpellShowOnTop = v;
    m_form->SetPosition();
}

bool clsSpell::ShowOnTop() const
{
    return gSpellShowOnTop;
}

void clsSpell::setDictionary(const QString &path)
{
    // SaveIfChanged writes to gDictionaryPath, so it must run before the path is replaced. The
    // path changes even when a listener cancels the save.
    if (path != gDictionaryPath && !gDictionaryPath.isEmpty())
        SaveIfChanged();
    gDictionaryPath = path;
}

QString clsSpell::Dictionary() const
{
    return gDictionaryPath;
}

void clsSpell::setAllowAdd(bool v)
{
    m_form->cmdAdd->setEnabled(v);
}

bool clsSpell::AllowAdd() const
{
    return m_form->cmdAdd->isEnabled();
}

void clsSpell::setSpellCaption(const QString &caption)
{
    m_form->setWindowTitle(caption);
}

QString clsSpell::SpellCaption() const
{
    return m_form->windowTitle();
}

void clsSpell::setTextBox(RichTextBox *box)
{
    if (!box)
        throw AppError(kInvalidTextBox, QStringLiteral("Invalid TextBox object."));
    gSpellTextBox = box;
}

RichTextBox *clsSpell::TextBox() const
{
    return gSpellTextBox;
}

void clsSpell::frmSpellCheck_BeforeAdd(bool &Cancel)
{
    // Cancel is a reference: a directly connected listener's answer is back with the form when
    // emit returns.
    emit BeforeAdd(Cancel);
}

void clsSpell::frmSpellCheck_BeforeChange(bool &Cancel)
{
    emit BeforeChange(Cancel);
}

void clsSpell::frmSpellCheck_BeforeSave()
{
    SaveIfChanged();
}

void clsSpell::frmSpellCheck_CompleteSpellCheck()
{
    emit CompleteSpellCheck();
}

void clsSpell::SpellCheck(bool bFromStart)
{
    if (!gSpellTextBox)
        throw AppError(kInvalidTextBox, QStringLiteral("Invalid TextBox object."));
    if (!m_loaded) {
        LoadWordList(gDictionaryPath);
        m_loaded = true;
    }
    if (bFromStart) {
        // Starts at position 2 when the text begins with a break, else at 0; without bFromStart
        // the selection stays as it is.
        gSpellTextBox->setSelStart(gSpellTextStartsWithBreak ? 2 : 0);
        gSpellTextBox->setSelLength(0);
    }
    m_form->SpellCheck(gSpellTextBox);
}

void clsSpell::AddCustomItem(const QString &sItem)
{
    m_form->AddItem(modSpellMain::lowerCased(sItem), false);
}

void clsSpell::LoadDictionary()
{
    LoadWordList(gDictionaryPath);
}

void clsSpell::SaveDictionary()
{
    // Writes without asking: neither bDictChanged nor BeforeSave is consulted here, unlike in
    // SaveIfChanged.
    AppendAddedWords(gDictionaryPath);
}

void clsSpell::SaveIfChanged()
{
    if (!m_form->bDictChanged)
        return;
    // Starts as false, so with no listener connected the words are saved.
    bool cancel = false;
    emit BeforeSave(cancel);
    if (!cancel)
        AppendAddedWords(gDictionaryPath);
}
