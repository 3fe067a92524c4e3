#pragma once

#include <QWidget>

class ClikpadButton;
class Label;
class QLabel;
class QPlainTextEdit;

// The maker's licence agreement, for reading, with one OK button.
class frmLicenseAgreement : public QWidget {
    Q_OBJECT
public:
    explicit frmLicenseAgreement(QWidget *parent = nullptr);

    // Set by the Help menu; the window does not read it.
    bool mNotOnFormLoad = false;

    Label *Label1;
    QPlainTextEdit *Text1;
    ClikpadButton *cmdAccept;
    ClikpadButton *Clikpad1;
    QLabel *Image3;

    static QString AgreementText();

    void cmdAccept_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
};
