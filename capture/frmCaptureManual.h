#pragma once

#include <QDialog>
#include <QImage>

// The frozen copy of the screen on which the user drags the region to
// capture. Esc or any other close cancels.
class frmCaptureManual : public QDialog {
    Q_OBJECT
public:
    explicit frmCaptureManual(const QImage &frozen, QWidget *owner = nullptr);
    ~frmCaptureManual() override;

    bool frmCRTValid() const { return m_valid; }
    int frmCRTCaptureX() const { return m_captureX; }
    int frmCRTCaptureY() const { return m_captureY; }
    int frmCRTCaptureWidth() const { return m_captureWidth; }
    int frmCRTCaptureHeight() const { return m_captureHeight; }

    // The one line that tells the user what to do, and where it stands.
    static QString instruction();
    QRect instructionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Corners in twips, as the mouse reports them.
    struct Corners {
        float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    void FinishSelection();
    static float toTwips(int pixels);
    static int toPixels(float twips);

    QImage m_frozen;
    Corners SelectionCorners;
    float LastX = 0;
    float LastY = 0;
    bool m_outline = false;
    bool m_valid = false;
    int m_captureX = 0;
    int m_captureY = 0;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
};
