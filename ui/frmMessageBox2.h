#pragma once

#include <QWidget>

class ClikpadButton;
class Label;
class QLabel;

// The processing notice the e-mail window shows while it sends, and at the
// end with every recipient's result and an OK button.
class frmMessageBox2 : public QWidget {
    Q_OBJECT
public:
    explicit frmMessageBox2(QWidget *parent = nullptr);

    static constexpr int DesignWidth = 7125;
    static constexpr int DesignHeight = 3270;

    void Reload(bool ShowOKButton);
    void FinalMessage();
    void MakeFormFitLabel();
    static void TranslucentForm(QWidget *window, int TranslucenceLevel);
    static void DoFade(QWidget *window, bool FadeIn);
    void AlwaysOnTop(int frmID, int &OnTop);

    QLabel *Image1;
    ClikpadButton *cmdGetCustomer;
    Label *lblMessage;
    ClikpadButton *cmdOk;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitLabel();
    void unloadLater();
};
