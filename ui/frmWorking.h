#pragma once

#include <QWidget>

class ClikpadButton;
class Label;

// "Processing Please Wait..." while a long step runs.
class frmWorking : public QWidget {
    Q_OBJECT
public:
    explicit frmWorking(QWidget *parent = nullptr);
    ~frmWorking() override;

    // Set by the caller before the window is loaded.
    static inline QString mMsg;
    static inline bool mDoNotOpenMessage = false;

    ClikpadButton *cmdInfo;
    Label *lblWorking;

private:
    void Form_Unload();
};
