#pragma once

#include <QDialog>
#include <QList>
#include <array>

class CheckBox;
class ClikpadButton;
class Label;
class QLabel;

// The question box with up to three buttons and an optional check box that
// lets the caller remember an answer.
class frmMessButtons : public QDialog {
    Q_OBJECT
public:
    explicit frmMessButtons(QWidget *parent = nullptr);

    // Shows the box modally; answers the index of the button that closed it,
    // 0 for the close box and Esc (no choice).
    static int NewMessage(const QString &message, const QString &frmCaption, int IconToDisplay,
                          int IsDefault, const QString &CheckCaption, int DoNotShowCheckbox,
                          int NuButtons, const QString &sDefaultValue);
    // Kept from one use to the next: the caller's remembered default.
    static inline QString mReturnValue;

    void ShowButtons(int count);
    void SetDisplayIcon(int index);
    void ChangeButtonCaptions(const QString &ButZero, const QString &ButOne);
    void AlwaysOnTop(int frmID, int &OnTop);
    // Left edges in twips of buttons 0, 1 and 2 for a count of buttons.
    static std::array<double, 3> buttonLefts(int count);

    Label *lblmsg;
    QList<ClikpadButton *> cmd1;
    CheckBox *ckDefault;
    Label *lblCheckBox;
    QList<QLabel *> icons;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    static inline int s_answer = 0;
    static inline QString s_defaultValue;
    void cmd1_Click(int index);
};
