#pragma once

#include <QWidget>

class cInifile;
class ClikpadButton;
class PictureBox;

// A small floating window without a title bar beside the estimate window:
// dragged by its panel, placed where it was last left, pulled back towards
// the screen when its panel loses the focus, hidden by its red "X".
class DetailWindow : public QWidget {
    Q_OBJECT
public:
    ~DetailWindow() override;

    // Shows the window modeless, owned by the estimate window. Without a
    // saved place it first opens beside the owner, clear of its menu bar and
    // of the other detail windows.
    void Show(QWidget *owner);

    // Reads the saved place and keeps the window within the start bounds.
    void FormStartSettings();
    // Writes the window's place to its section.
    void FormUnloadSettings();
    // Keeps at least half the window on the screen horizontally and its
    // bottom above the screen's foot.
    void PullBack();

    // Resizes the window; one that opened at a place of its own choosing and
    // would now run off the screen or over another detail window is placed anew.
    void growTo(int widthPixels, int heightPixels);

    // Places in twips.
    int LeftTwips() const;
    int TopTwips() const;
    void setLeftTwips(int twips);
    void setTopTwips(int twips);
    int WidthTwips() const;
    int HeightTwips() const;

protected:
    DetailWindow(const QString &section, double loadHeightFactor, int bottomMargin);
    // Lets the left button drag the window from this widget.
    void dragFrom(QWidget *widget);
    bool eventFilter(QObject *watched, QEvent *event) override;

    PictureBox *m_panel = nullptr;

private:
    QString m_section;
    bool m_placeSaved = false;
    bool m_shown = false;
    bool m_autoPlaced = false;
    void placeBeside(QWidget *owner);
    QList<QRect> othersShown() const;
    double m_loadHeightFactor;
    int m_bottomMargin;
    bool m_settingsRead = false;
    QString settingsFile() const;
};
