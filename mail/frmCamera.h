#pragma once

#include "platform/controls/UnloadQuery.h"

#include <QPointer>
#include <QWidget>

class BalloonTip;
class ClikpadButton;
class Grabpane;
class frmMain;

// The floating capture button: a drag on the screen captures a region,
// which goes into the e-mail being written or onto the clipboard.
class frmCamera : public QWidget, public Forms::UnloadCode {
    Q_OBJECT
public:
    explicit frmCamera(QWidget *parent = nullptr);
    ~frmCamera() override;
    // Its place is written whenever it is unloaded, the end of the run
    // included; once, though the close box and the unload both come.
    void runUnloadCode() override;

    static constexpr int DesignWidth = 930;
    static constexpr int DesignHeight = 615;

    // The openers: each sets its own flag and clears the other's.
    void OpenFromEmail(frmMain *email);
    void OpenFromTegdesk(QWidget *opener = nullptr);

    bool OpenedFromEmail = false;
    bool mOpenedFromTegdesk = false;

    ClikpadButton *Clikpad1;
    ClikpadButton *Clikpad2;
    Grabpane *Grabpane1;

    // Captures made for the e-mail window in this run (32-bit).
    static qint32 &captureCount();
    // The file the next capture for the e-mail window goes to.
    static QString captureFile();

    void Clikpad1_Click();
    void Clikpad2_Click();
    void ClipboardCapture();
    void ClampToScreen();
    // The tip that said what became of the last picture; null before one.
    BalloonTip *notice() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Unload();
    void bringToTop();
    void besideOpener(QWidget *opener);
    void loadPosition();
    void confirmCapture(const QString &where);
    void Grabpane1_Error(const QString &Description);
    // A capture that came back empty: said when the grabber told why.
    void captureFailed(const QString &where);
    bool m_dragging = false;
    bool mUnloadCodeRan = false;
    QPointer<BalloonTip> mNotice;
    QString mCaptureError;
};
