#pragma once

#include <QDialog>

class ClikpadButton;
class Label;
class ListBox;
class RichTextBox;
class TextBox;

// " Spell Check": the floating dialog that walks a box's text word by word
// and stops at words the word list does not accept and at sentences that
// begin with a small letter.
class frmSpellCheck : public QDialog {
    Q_OBJECT
public:
    explicit frmSpellCheck(QWidget *parent = nullptr);

    Label *Label2;
    TextBox *txtWord;
    Label *Label3;
    TextBox *txtChangeTo;
    Label *Label1;
    ListBox *lstSuggestions;
    ClikpadButton *cmdChange;
    ClikpadButton *cmdIgnore;
    ClikpadButton *cmdAdd;
    ClikpadButton *cmdClose;

    bool bDictChanged = false;

    // Starts a check of box from its caret.
    void SpellCheck(RichTextBox *box);
    // Goes on after the word stopped at.
    void Ignore();
    // The 1-based position of the last character before the next divider
    // at or after lStartPos; the text's length + 1 when none follows.
    long getNextWordDivider(const QString &strText, long lStartPos);
    bool IsCorrectWord(const QString &sWord);
    bool AddItem(const QString &strWord, bool bShowMessage);
    bool ListAlternates(const QString &sWord);
    void SetPosition();
    void FormStartSettings();
    void placeBeside(const QWidget *box);
    void FormUnloadSettings();

signals:
    void BeforeChange(bool &Cancel);
    void BeforeAdd(bool &Cancel);
    void BeforeSave();
    void CompleteSpellCheck();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RichTextBox *m_box = nullptr;
    long m_passEnd = -1;
    long m_wrapEnd = -1;
    bool m_sentence = false;
    bool m_lastDividerWasPeriod = false;
    long m_lastDividerPos = 0;
    bool m_updating = false;

    long nextDivider(const QString &text, long startPos, bool textHasBreak);
    void updateSentenceState(const QString &text, long i, bool textHasBreak);
    bool FindNextMisspelling(long &start, long &end);
    bool stopAt(long start, long n, const QString &span, const QString &word);
    void CompleteCheck();
    void cmdChange_Click();
    void cmdAdd_Click();
    void lstSuggestions_Click();
    void txtChangeTo_Change();
    void txtWord_Change();
};
