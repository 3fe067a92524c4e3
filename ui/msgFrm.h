#pragma once

#include "platform/controls/controls.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRegion>

class CheckBox;
class ClikpadButton;
class Label;
class QLabel;
class QTimer;
class TextBox;

// The drawn message box, input box and timed box: one borderless window
// drawn as a speech balloon, each box on a frame of its own.
class msgFrm : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit msgFrm(QWidget *parent = nullptr);

    int msg_Box(const QString &mPrompt, int mFlags, const QString &mCaption, bool NoPointer,
                const QString &CheckboxTxt, const QString &Btn1, const QString &Btn2,
                const QString &Btn3, int mColor, double x, double y, int Intensity);
    QString input_box(const QString &mPrompt, int mFlags, const QString &mCaption,
                      const QString &DefaultText, bool NoPointer, const QString &CheckboxTxt,
                      int mColor, double x, double y, int Intensity);
    QString MsgAuto_box(const QString &mPrompt, int mFlags, const QString &mCaption, int nTime,
                        bool NoPointer, int mColor, double x, double y, int Intensity);

    void DrawBalloon(bool NoPointer, double x, double y, int Inty);
    int GetPointerStyle(double x, double y);
    // Each paints its part of the balloon and returns its region.
    QRegion n_GetMainRect();
    QRegion n_GetShadowRect(int Inty);
    QRegion n_SetPointer(int idx);
    void n_RefreshShadow(int Inty);
    // The screen's size in pixels.
    static QSize GetScreenPixels();
    void SetDisplayIcon(int MF, int ID);
    void SetStripImage(QLabel *target, int n, int size, const QColor &background);
    void SetupButtons(int MF, const QString &b1, const QString &b2, const QString &b3);
    void SetDefaultButton(int MF);

    // One button of a set: its caption and code; hidden when not shown.
    struct ButtonSlot {
        bool shown = false;
        QString caption;
        int code = 0;
    };
    // The three buttons of the set MF And 7, and the count of places they use.
    static QList<ButtonSlot> buttonSet(int MF, const QString &b1, const QString &b2,
                                       const QString &b3, int *places);
    // Left edges in twips of the first `places` buttons in a frame FW twips wide.
    static QList<double> buttonLefts(int places, double FW);
    // The twelve 24 x 24 images side by side, pure green where transparent.
    static QImage iconStrip();

    // The window's shape and the pointer's corner (0: none), as last drawn.
    QRegion shapeRegion() const { return m_shape; }
    int pointerCorner() const { return m_corner; }
    QImage balloonImage() const { return m_image; }
    // Without a compositing manager the window is opaque: the shadow is then
    // made from the screen beneath, as the box is drawn.
    bool isOpaque() const { return m_opaque; }

    QList<QWidget *> F1;
    Label *LblTitle;
    QLabel *P1;
    Label *lblmsg;
    CheckBox *Check1;
    QList<ClikpadButton *> cmd1;
    Label *iTitle;
    QLabel *iPic;
    Label *iMsg;
    TextBox *iTxt;
    CheckBox *Check2;
    QList<ClikpadButton *> iCmd;
    Label *aTitle;
    QLabel *aPic;
    Label *aMsg;
    Label *command1;
    QTimer *Timer1;

    int mResult = 0;
    int mDefaultButton = 0;
    QColor mFaceColor;
    int mTwipsX = TwipsPerPixel;
    int mTwipsY = TwipsPerPixel;
    QRegion mMainRgn;
    QRegion mPointerRgn;

    void Form_KeyUp(int &KeyCode, int Shift) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_image;
    QRegion m_shape;
    int m_corner = 0;
    int m_inty = 60;
    int m_heightTwips = 3375;
    bool m_escaped = false;
    bool m_closing = false;
    bool m_dragging = false;
    bool m_opaque = false;
    bool m_systemMove = false;
    QPoint m_dragOffset;
    QTimer *m_dragSettle;

    QWidget *makeFrame(int index);
    void startBox(int index, const QString &caption, const QString &prompt);
    void setHeightTwips(int twips);
    QImage blankImage() const;
    void finishDrag();
    int frameWidthTwips() const;
    void cmd1_Click(int index);
    void iCmd_Click(int index);
    void closeTimedBox();
    void setCloseLook(int look);
    void escape();
};

// Each call loads the window, shows the box and (but for the timed box)
// unloads it again. A ScriptedPrompts script answers instead when present.
int msg_Box(const QString &mPrompt, int mFlags, const QString &mCaption, bool NoPointer = true,
            const QString &CheckboxTxt = QString(), const QString &Btn1 = QString(),
            const QString &Btn2 = QString(), const QString &Btn3 = QString(), int mColor = 0,
            double x = 0, double y = 0, int Intensity = 60);
QString input_box(const QString &mPrompt, int mFlags, const QString &mCaption,
                  const QString &DefaultText = QString(), bool NoPointer = true,
                  const QString &CheckboxTxt = QString(), int mColor = 0, double x = 0,
                  double y = 0, int Intensity = 60);
QString MsgAuto_box(const QString &mPrompt, int mFlags, const QString &mCaption, int nTime,
                    bool NoPointer = true, int mColor = 0, double x = 0, double y = 0,
                    int Intensity = 60);
