/*
 * Prints a costing window as a picture of its client area. WindowPlaces records the layout when
 * constructed and puts it back when destroyed, growPage enlarges the client area, and PrintFormx
 * draws and prints what is there at that moment. The layout must therefore be recorded before
 * anything is grown or moved, or the changed places are what is restored.
 */
#include "costing/CostingPrint.h"

#include "app/basErrorHandler.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/printer/Printers.h"
#include "platform/printer/WindowImage.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

namespace CostingPrint {

WindowPlaces::WindowPlaces(QWidget *window, const QList<QWidget *> &printOnly)
    : m_window(window), m_geometry(window->geometry()), m_min(window->minimumSize()), m_max(window->maximumSize())
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        bool inPrintOnly = false;
        // A control inside a print-only container counts as print-only too.
        for (QWidget *p : printOnly)
            inPrintOnly = inPrintOnly || p == w || p->isAncestorOf(w);
        auto *grid = qobject_cast<FlexGrid *>(w);
        // isHidden tells a control's own state: one out of sight merely because its parent is
        // hidden is not recorded as hidden.
        m_places.append({w, w->geometry(), w->isHidden(), inPrintOnly, grid ? grid->ScrollBars() : 0});
    }
}

WindowPlaces::~WindowPlaces()
{
    if (!m_window)
        return;
    // The size limits go back first, since setGeometry is held to the limits in force.
    m_window->setMinimumSize(m_min);
    m_window->setMaximumSize(m_max);
    m_window->setGeometry(m_geometry);
    for (const Place &p : m_places) {
        if (!p.widget)
            continue;
        if (auto *grid = qobject_cast<FlexGrid *>(p.widget.data()))
            grid->setScrollBars(p.scrollBars);
        if (!p.printOnly)
            p.widget->setGeometry(p.geometry);
        p.widget->setHidden(p.hidden);
    }
}

void growPage(QMainWindow *window, int rightTwips, int bottomTwips)
{
    QWidget *client = window->centralWidget();
    // Never shrinks: an edge of 0 asks for just 120 twips, which an ordinary client area already
    // exceeds.
    client->resize(std::max(client->width(), twipsToPixels(rightTwips + 120)),
                   std::max(client->height(), twipsToPixels(bottomTwips + 120)));
}

bool PrintFormx(QWidget *window, PictureBox *picPrint, const QString &jobName)
{
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        return false;
    }
    Printer &printer = Printers::Current();
    // A printout shows the grids, not where the typing would go: no focus
    // box on the current cell.
    const QPointer<QWidget> focused = window->focusWidget();
    if (focused)
        focused->clearFocus();
    try {
        auto *main = qobject_cast<QMainWindow *>(window);
        // Of a main window only the central widget is drawn, which keeps the menu bar off the page
        // and lets a size set by growPage count.
        const QImage picture = main ? WindowImage::capture(main->centralWidget()) : WindowImage::CaptureForm(window);
        picPrint->setPicture(QPixmap::fromImage(picture));
        printer.setDocName(jobName);
        WindowImage::PrintPictureToFitPage(printer, picture);
        printer.EndDoc();
        picPrint->setPicture(QPixmap());
        if (focused)
            focused->setFocus();
        return true;
    } catch (const AppError &e) {
        picPrint->setPicture(QPixmap());
        if (focused)
            focused->setFocus();
        // Dropping the document can fail as well; that second error is passed over so that the
        // first one is reported.
        try {
            printer.KillDoc();
        } catch (const AppError &) {
        }
        if (!Printers::Cancelled(e))
            ShowErrorBox(QStringLiteral("Sub PrintFormx"), QString::number(e.number()), e.description());
        return false;
    }
}

} // namespace CostingPrint
