#pragma once

#include <QDialog>
#include <QList>

class ClikpadButton;
class Label;
class QFrame;
class QTextEdit;
class frmHeadFoot;

// "  Text to Image": the designer's dialog for a piece of text that goes
// into the template as a picture of itself.
class frmFormatText : public QDialog {
    Q_OBJECT
public:
    explicit frmFormatText(frmHeadFoot *designer, QWidget *parent = nullptr);

    QFrame *Picture1;
    // Indexed as the window numbers them: 9, 10, 11, 15, 16 and 20.
    QList<ClikpadButton *> cmdToolBar;
    Label *Label2;
    ClikpadButton *cmdInsert;
    QTextEdit *txtFormatText;

    // The text as a text box gives it: lines ended by CR LF.
    QString Text() const;
    QColor TextColor() const;
    void cmdToolBar_Click(int Index);
    void cmdInsert_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmHeadFoot *m_designer;
    int m_lastKey = 0;
    void OpenColorDialog();
    void chooseFont();
};
