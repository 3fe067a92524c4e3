#pragma once

#include <QWidget>

class ClikpadButton;
class Label;
class QPlainTextEdit;

// The about box: title, version, rights notice and a copyable description
// of the program and the computer, with links to mail and visit the maker.
class frmCopyright : public QWidget {
    Q_OBJECT
public:
    explicit frmCopyright(QWidget *parent = nullptr);

    void EnvirmentInfo();
    void AlwaysOnTop(QWidget *window, bool flag);

    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;
    Label *Label6;
    Label *Label7;
    Label *Label8;
    QPlainTextEdit *txtInfo;
    ClikpadButton *Clikpad1;

    void Label3_Click();
    void Label4_Click();
    void Label6_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
};
