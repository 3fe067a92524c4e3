#pragma once

#include <QImage>
#include <QWidget>

#include <future>

class Label;
class QLabel;

// The splash shown while the program starts: borderless, centred, white.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Shows the splash and returns once it is painted on the screen: the
    // start-up work that follows lets nothing paint.
    void showPainted();
    // The program's logo, also on the about box and the licence window.
    static QPixmap Logo(QSize size);
    // The title, the version and the registered sign as their labels draw
    // them, on a clear picture of Image2's inside.
    QImage TitlesPicture();
    // The year line as its label draws it for the first stored year, then
    // for each stored year the columns where the years' lines differ, side
    // by side, on a clear picture; its texts "LineWidth" and "YearAt" say
    // where the line ends and where those columns stand in it.
    QImage YearLinesPicture();
    // The years whose line is stored with the window.
    static constexpr int kFirstStoredYear = 2026;
    static constexpr int kStoredYears = 15;
    static QString YearLine(int year);

    QLabel *Image1;
    QLabel *Image2;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The background, painted on a worker while the window is built.
    std::future<QImage> mGradientAhead;
    QImage mGradient;
    void Form_Load();
};
