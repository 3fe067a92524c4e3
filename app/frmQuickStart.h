#pragma once

#include <QDialog>

class ClikpadButton;
class Label;
class RichTextBox;

// The quick-start guide: rtfTemp.rtf of the data folder, sized to the screen.
class frmQuickStart : public QDialog {
    Q_OBJECT
public:
    explicit frmQuickStart(QWidget *parent = nullptr);

    // The loaded window, or null when it refused the screen and unloaded.
    static frmQuickStart *Load();
    bool refusedScreen() const { return m_refused; }

    void FormSize();

    RichTextBox *QuickRTF;
    ClikpadButton *cmdExit;
    Label *Label1;

    void cmdExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_refused = false;
    void Form_Load();
    // Shows the guide at path; false when it is more than a box takes.
    bool loadGuide(const QString &path);
    void sizeGuide();
    bool handleKey(QKeyEvent *event, bool released);
};
