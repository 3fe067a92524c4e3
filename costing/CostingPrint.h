#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class PictureBox;
class QMainWindow;

// Printing a costing window as it stands: its picture scaled to one page.
namespace CostingPrint {

// Prints the picture of the window's client area on the current printer
// under jobName, shown meanwhile in picPrint. False when no printer is there
// (said in a box) or the print failed (reported; a cancelled file choice is not).
bool PrintFormx(QWidget *window, PictureBox *picPrint, const QString &jobName);

// The client area grown, for the page's picture, to reach the given right and
// bottom edges (twips; 0 for none). The window keeps its size: a window
// manager holds a window inside the screen, the page is drawn from the
// client area alone.
void growPage(QMainWindow *window, int rightTwips, int bottomTwips);

// Every place, size, visibility and grid scroll bar of the window's controls, put back when
// the printout ends, however it ends. The print-only controls keep their page
// places while hidden.
class WindowPlaces {
public:
    explicit WindowPlaces(QWidget *window, const QList<QWidget *> &printOnly = {});
    ~WindowPlaces();
    WindowPlaces(const WindowPlaces &) = delete;
    WindowPlaces &operator=(const WindowPlaces &) = delete;

private:
    struct Place {
        QPointer<QWidget> widget;
        QRect geometry;
        bool hidden;
        bool printOnly;
        int scrollBars; // grids only
    };
    QPointer<QWidget> m_window;
    QRect m_geometry;
    QSize m_min, m_max;
    QList<Place> m_places;
};

} // namespace CostingPrint
