#pragma once

#include <QObject>
#include <QString>

#include "platform/richtext/RichTextBox.h"
#include <QPointer>
class frmSpellCheck;

// The spell-checker object an editor window holds: binds a box, loads the
// word list on its first check and drives its own dialog.
class clsSpell : public QObject {
    Q_OBJECT
public:
    explicit clsSpell(QObject *parent = nullptr);
    ~clsSpell() override;

    void setShowOnTop(bool v);
    bool ShowOnTop() const;
    void setWindowhWnd(long) {}
    frmSpellCheck *SpellCheckerForm() const { return m_form; }
    void setDictionary(const QString &path);
    QString Dictionary() const;
    void setAllowAdd(bool v);
    bool AllowAdd() const;
    void setSpellCaption(const QString &caption);
    QString SpellCaption() const;
    // A box without readable text raises -2147216504 and keeps the old one.
    void setTextBox(RichTextBox *box);
    RichTextBox *TextBox() const;

    void frmSpellCheck_BeforeAdd(bool &Cancel);
    void frmSpellCheck_BeforeChange(bool &Cancel);
    void frmSpellCheck_BeforeSave();
    void frmSpellCheck_CompleteSpellCheck();

    void SpellCheck(bool bFromStart);
    void AddCustomItem(const QString &sItem);
    void LoadDictionary();
    void SaveDictionary();

signals:
    void BeforeChange(bool &Cancel);
    void BeforeAdd(bool &Cancel);
    void BeforeSave(bool &Cancel);
    void CompleteSpellCheck();
    void BeforeIgnore(bool &Cancel);

private:
    frmSpellCheck *m_form;
    bool m_loaded = false;
    void SaveIfChanged();
};

inline QPointer<RichTextBox> gSpellTextBox;
inline bool gSpellShowOnTop = false;
inline bool gSpellTextStartsWithBreak = false;
