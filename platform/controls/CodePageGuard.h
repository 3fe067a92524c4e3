#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps a line edit whose text is stored in an 8-bit file to the characters
// of the code page: an edit that would bring in another (a key, a paste, a
// drop, an input method) is refused whole, and the tip at the box names the
// character, so nothing is stored other than what the user sees.
class CodePageGuard : public QValidator {
    Q_OBJECT
public:
    // tipAt is the control the tip is shown at (the line edit's own box).
    static void attach(QLineEdit *edit, QWidget *tipAt);
    static void detach(QLineEdit *edit);

    State validate(QString &input, int &pos) const override;

    static QString tip(const QString &character);
    static void showTip(QWidget *at, const QString &character);

private:
    CodePageGuard(QLineEdit *edit, QWidget *tipAt);
    void rejected();
    QPointer<QWidget> m_tipAt;
    QLineEdit *m_edit;
    // The character of the last edit refused, until its tip is shown.
    mutable QString m_refused;
};
