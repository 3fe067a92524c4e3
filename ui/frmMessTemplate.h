#pragma once

#include "platform/controls/controls.h"

#include <QDialog>
#include <optional>

class ClikpadButton;
class Label;

// Asks whether a renamed item is renamed, saved as a new item, or not saved.
class frmMessTemplate : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmMessTemplate(QWidget *parent = nullptr);

    // Set by the caller before every show; they outlive the window.
    static inline QString gOldName;
    static inline QString gNewName;
    static inline QString mCalledFrom;
    // "Yes", "No" or "Cancel" from the buttons; cleared when the window loads.
    static inline QString gResponse;

    // The caller's modal show: loads the window, waits for it to close.
    static void ShowModal();
    // "Yes", "No" or "Cancel"; no value when none of them was chosen.
    static std::optional<QString> Response();

    void LoadDisplayMessage();
    void LoadNewDisplayMessage();
    void LoadNewParagrphMessage();
    void Form_KeyDown(int &KeyCode, int Shift) override;

    Label *lblTItle;
    Label *Label1;
    Label *Label2;
    ClikpadButton *cmdNew;
    ClikpadButton *cmdRename;
    ClikpadButton *cmdCancel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(const QString &response);
    void showMessage(const QString &firstItem, const QString &secondItem);
    void fitMessage();
};
