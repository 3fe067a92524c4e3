// The ruler: indent and tab markers over the scale, following the selection.
#include "editor/EditorFrame.h"

#include "app/globals.h"
#include "platform/controls/controls.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

namespace {
// Runs one step and drops an AppError from it. The rest of that step is lost but the caller goes
// on, so independent updates belong in separate calls. Other exceptions pass through.
template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
// The property under which a marker keeps its exact position in twips, since a widget's own
// geometry holds whole pixels only.
const char *const kLeftTwips = "twipsLeft";

// A marker: a small dark shape on a clear ground, at its normal size.
QPixmap markerPicture(int widthTwips, int heightTwips, bool pointsDown)
{
    QPixmap pm(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(64, 64, 64));
    // The last pixel is at size minus one, so the outline stays inside the pixmap.
    const int w = pm.width() - 1, h = pm.height() - 1;
    const QPolygon shape = pointsDown ? QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, h)})
                                      : QPolygon({QPoint(w / 2, 0), QPoint(w, h), QPoint(0, h)});
    p.drawPolygon(shape);
    return pm;
}

// A scale: ticks every step pixels from the zero place, a longer tick every
// half unit and the unit's number at each whole unit.
QPixmap scalePicture(int width, int height, double unitPixels, int ticksPerUnit)
{
    QPixmap pm(width, height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    const int zero = 11;
    for (int k = 0;; ++k) {
        // Each place is worked out from k, not by adding up rounded steps, so rounding errors do
        // not grow along the scale. At 96 / 2.54 pixels a unit and 4 ticks, k = 1 to 4 fall at 20,
        // 30, 39 and 49.
        const int x = zero + static_cast<int>(k * unitPixels / ticksPerUnit + 0.5);
        if (x >= width)
            break;
        // A whole unit gets its number instead of a line, and the zero place gets neither.
        if (k % ticksPerUnit == 0) {
            if (k > 0)
                p.drawText(x - 3, height - 2, QString::number(k / ticksPerUnit));
        } else {
            // With 8 ticks a unit, k = 4 and 12 are the longer ones; with 4 ticks, k = 2 and 6.
            const int len = k % (ticksPerUnit / 2) == 0 ? height / 2 : height / 4;
            p.drawLine(x, 0, x, len);
        }
    }
    return pm;
}

QLabel *marker(QWidget *parent, const QString &name, int top, int width, int height, bool pointsDown)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(markerPicture(width, height, pointsDown));
    place(l, 0, top, width, height);
    return l;
}
} // namespace

// Prefers the stored twips, so reading a position and writing it back does not shift the marker by
// pixel rounding. A widget that was not placed through setMarkerLeft falls back to its geometry.
int EditorFrame::markerLeft(const QWidget *marker)
{
    const QVariant v = marker->property(kLeftTwips);
    return v.isValid() ? v.toInt() : Left(marker);
}

// Moves sideways only: top, width and height are read back and kept. Code that moves a marker has
// to come through here, or markerLeft goes on returning the old stored value.
void EditorFrame::setMarkerLeft(QWidget *marker, int twips)
{
    marker->setProperty(kLeftTwips, twips);
    place(marker, twips, Top(marker), Width(marker), Height(marker));
}

// Builds the ruler from the back forward: the scale, the margin shade on it, then the markers,
// which as later children lie above the shade. The markers are children of picRuler, so their
// positions count from its left edge.
void EditorFrame::buildRuler()
{
    picRuler = new QLabel(RulerBar);
    picRuler->setObjectName(QStringLiteral("picRuler"));
    picRuler->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(picRuler, 120, 90, 18000, 435);
    imgRuler.append(new QLabel(RulerBar));
    imgRuler.append(new QLabel(RulerBar));
    // One scale has 96 pixels a unit and the other 96 / 2.54, which makes inches in eighths and
    // centimetres in quarters. Both labels stay hidden and serve as stores for their pixmaps;
    // picRuler starts with the inches.
    imgRuler[0]->setPixmap(scalePicture(1005, 21, 96, 8));
    imgRuler[1]->setPixmap(scalePicture(1004, 17, 96 / 2.54, 4));
    for (int i = 0; i < imgRuler.size(); ++i) {
        imgRuler[i]->setObjectName(QStringLiteral("imgRuler(%1)").arg(i));
        imgRuler[i]->hide();
    }
    picRuler->setPixmap(imgRuler[0]->pixmap());

    imgMargin = new QLabel(picRuler);
    imgMargin->setObjectName(QStringLiteral("imgMargin"));
    imgMargin->setAutoFillBackground(true);
    QPalette shade = imgMargin->palette();
    shade.setColor(QPalette::Window, QColor(160, 160, 160));
    imgMargin->setPalette(shade);
    place(imgMargin, 0, 0, 14310, 225);
    imgHang = marker(picRuler, QStringLiteral("imgHang"), 0, 135, 120, true);
    imgLeft = marker(picRuler, QStringLiteral("imgLeft"), 150, 135, 210, false);
    imgRight = marker(picRuler, QStringLiteral("imgRight"), 150, 135, 210, false);
    // Entry 0 is the hidden pattern that loadTabMarker copies, so the markers of real tab stops
    // start at index 1.
    imgTab.append(marker(picRuler, QStringLiteral("imgTab(0)"), 90, 135, 135, false));
    imgTab[0]->hide();
    setMarkerLeft(imgHang, 90);
    setMarkerLeft(imgLeft, 90);
    // The filter brings the mouse events of these widgets to the frame. Tab markers get theirs
    // when they are loaded.
    for (QWidget *w : {static_cast<QWidget *>(picRuler), static_cast<QWidget *>(imgHang),
                       static_cast<QWidget *>(imgLeft), static_cast<QWidget *>(imgRight)})
        w->installEventFilter(this);
    PlaceMarginMarkers();
}

// With a printable width of 9000 the shade starts at 9150 and the right marker stands at 9090. The
// shade is fitted last because its width depends on its new left edge.
void EditorFrame::PlaceMarginMarkers()
{
    setMarkerLeft(imgMargin, gPrintableWidth + 150);
    setMarkerLeft(imgRight, gPrintableWidth + 90);
    fitMarginShade();
}

// Stretches the shade from its left edge to the right edge of the window: in a window 1000 pixels
// wide, a shade starting at 620 becomes 380 wide. If it starts beyond the edge, the width is 0.
void EditorFrame::fitMarginShade()
{
    if (!imgMargin)
        return;
    const int left = imgMargin->mapTo(this, QPoint(0, 0)).x();
    imgMargin->resize(std::max(0, width() - left), imgMargin->height());
}

void EditorFrame::UpdateRulerMarkers()
{
    if (!documentBox)
        return;
    const bool selected = documentBox->SelLength() > 0;
    for (QAction *a : editSelectionItems)
        a->setEnabled(selected);
    // The indent markers are moved only while the window is visible; the menu items above and the
    // tab markers below are handled either way.
    if (isVisible()) {
        skipping([&] {
            const std::optional<int> indent = documentBox->SelIndent();
            const std::optional<int> hanging = documentBox->SelHangingIndent();
            // Either value can be absent, and then both markers stay where they are, since each
            // position needs the two together.
            if (indent && hanging) {
                // The indent belongs to the first line and the hanging value is the other lines'
                // distance from it. An indent of 720 with 360 hanging puts imgLeft at 1170 and
                // imgHang at 810.
                setMarkerLeft(imgLeft, *indent + *hanging + 90);
                setMarkerLeft(imgHang, markerLeft(imgLeft) - *hanging);
            }
        });
        skipping([&] {
            if (const std::optional<int> right = documentBox->SelRightIndent())
                setMarkerLeft(imgRight, gPrintableWidth + 120 - *right);
        });
    }
    skipping([&] {
        const std::optional<int> count = documentBox->SelTabCount();
        // The second test covers the move from a paragraph with tab stops to one without: the
        // count is 0, but old markers still have to go.
        if ((count && *count > 0) || mTabMarkerCount > 0)
            ShowTabMarkers();
    });
}

// Makes a visible copy of the pattern and stores it under the given index, filling any gap with
// null, which is why the tab handlers test the entry. An occupied entry is overwritten without
// being deleted, so the old markers must be unloaded first.
QLabel *EditorFrame::loadTabMarker(int index, int left)
{
    auto *copy = new QLabel(picRuler);
    copy->setObjectName(QStringLiteral("imgTab(%1)").arg(index));
    copy->setPixmap(imgTab[0]->pixmap());
    place(copy, 0, Top(imgTab[0]), Width(imgTab[0]), Height(imgTab[0]));
    setMarkerLeft(copy, left);
    copy->installEventFilter(this);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    copy->show();
    while (imgTab.size() <= index)
        imgTab.append(nullptr);
    imgTab[index] = copy;
    return copy;
}

// Rebuilds the markers from the document instead of adjusting them. Stops at 720 and 1440 give
// markers 1 and 2 at 870 and 1590. If the selection has no single count, the ruler is left without
// tab markers.
void EditorFrame::ShowTabMarkers()
{
    UnloadTabMarkers();
    skipping([&] {
        const std::optional<int> count = documentBox->SelTabCount();
        if (!count)
            return;
        for (int k = 0; k < *count; ++k) {
            const std::optional<int> pos = documentBox->SelTabs(k);
            ++mTabMarkerCount;
            loadTabMarker(mTabMarkerCount, pos.value_or(0) + 150);
        }
    });
}

// Keeps the pattern at entry 0 and deletes the rest, null entries included, which delete accepts.
// Pointers to tab markers are invalid after this call.
void EditorFrame::UnloadTabMarkers()
{
    for (int k = 1; k < imgTab.size(); ++k)
        delete imgTab[k];
    imgTab.resize(1);
    mTabMarkerCount = 0;
}

// This marker is not dragged: a press on it opens the paragraph dialog.
void EditorFrame::imgHang_MouseDown(int, int, double, double)
{
    xxxmnuParagraph_Click();
}

// The pointer's x is measured inside the marker, which moves along with it, so the difference from
// the press point is added to the present position. Pressed at 60 with the marker at 810, a move
// to 105 puts it at 855; the same pointer then reads 60 again and nothing more is added.
void EditorFrame::dragMarker(QWidget *marker, double x, int least, int most)
{
    int left = markerLeft(marker) + static_cast<int>(x - mDragStartX);
    left = std::clamp(left, least, most);
    setMarkerLeft(marker, left);
}

void EditorFrame::imgLeft_MouseDown(int, int, double X, double)
{
    mDragging = true;
    mDragStartX = X;
}

void EditorFrame::imgLeft_MouseMove(int Button, int, double X, double)
{
    if (Button != vbLeftButton || !mDragging)
        return;
    dragMarker(imgLeft, X, 90, std::numeric_limits<int>::max());
    // The first line's marker travels level with this one during the drag. The hanging distance is
    // taken from the document on release.
    setMarkerLeft(imgHang, markerLeft(imgLeft));
}

void EditorFrame::imgLeft_MouseUp(int, int, double, double)
{
    mDragging = false;
    // The marker shows the other lines' edge: the first line keeps its
    // distance H from them, so a release without a move changes nothing.
    skipping([&] {
        const int hanging = documentBox->SelHangingIndent().value_or(0);
        // Reverses the sum in UpdateRulerMarkers: a marker at 1170 with 360 hanging gives 1170 -
        // 90 - 360 = 720.
        documentBox->setSelIndent(markerLeft(imgLeft) - 90 - hanging);
    });
}

void EditorFrame::imgRight_MouseDown(int, int, double X, double)
{
    mDragging = true;
    mDragStartX = X;
}

void EditorFrame::imgRight_MouseMove(int Button, int, double X, double)
{
    if (Button != vbLeftButton || !mDragging)
        return;
    // The marker can be pulled left without a limit, but not right past the start of the shaded
    // margin.
    dragMarker(imgRight, X, std::numeric_limits<int>::min(), markerLeft(imgMargin));
}

void EditorFrame::imgRight_MouseUp(int, int, double, double)
{
    mDragging = false;
    skipping([&] { documentBox->setSelRightIndent((gPrintableWidth + 190) - (markerLeft(imgRight) + 90)); });
}

void EditorFrame::imgTab_MouseDown(int Index, int Button, int, double X, double)
{
    if (Button == vbRightButton) {
        // After the press: closing the dialog rebuilds the markers, this one too.
        QTimer::singleShot(0, this, &EditorFrame::OpenTabsDialog);
        return;
    }
    // Turns away the pattern at 0 and empty entries, so no drag starts on them.
    if (Index < 1 || Index >= imgTab.size() || !imgTab[Index])
        return;
    mDragging = true;
    mDragStartX = X;
}

void EditorFrame::imgTab_MouseMove(int Index, int Button, int, double X, double)
{
    if (Button != vbLeftButton || !mDragging || Index < 1 || Index >= imgTab.size() || !imgTab[Index])
        return;
    // The lower limit of 150 is the place of a stop at 0, so a drag cannot make a negative stop.
    dragMarker(imgTab[Index], X, 150, std::numeric_limits<int>::max());
}

void EditorFrame::imgTab_MouseUp(int Index, int, int, double, double)
{
    mDragging = false;
    if (Index < 1 || Index >= imgTab.size() || !imgTab[Index])
        return;
    // Markers count from 1 and stops from 0: marker 2 released at 1590 sets stop 1 to 1440.
    skipping([&] { documentBox->setSelTabs(Index - 1, markerLeft(imgTab[Index]) - 150); });
}

// A click on the free scale adds a stop. With two stops present, a release at 870 raises the count
// to 3, sets stop 2 to 720 and loads marker 3 at 870.
void EditorFrame::picRuler_MouseUp(int Button, int, double X, double)
{
    if (Button != vbLeftButton || !documentBox)
        return;
    skipping([&] {
        std::optional<int> count = documentBox->SelTabCount();
        // A selection that mixes different tab stops has no common list to extend, so it is
        // cleared to none first.
        if (!count) {
            UnloadTabMarkers();
            documentBox->setSelTabCount(0);
            count = 0;
        }
        ++mTabMarkerCount;
        const int stop = static_cast<int>(X) - 150;
        // The count is raised before the position is set, because the new stop must exist to be
        // given a place.
        documentBox->setSelTabCount(*count + 1);
        documentBox->setSelTabs(*count, stop);
        loadTabMarker(mTabMarkerCount, stop + 150);
    });
}

// Mouse events of the ruler's pictures, in twips inside the picture.
bool EditorFrame::rulerMouseEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return false;
    auto *m = static_cast<QMouseEvent *>(event);
    // Qt names no single button for a move event, so the held buttons are read instead. Presses
    // and releases give 1 for left, 2 for right and 4 for anything else.
    const int button = t == QEvent::MouseMove ? (m->buttons() & Qt::LeftButton ? 1 : 0)
                                              : (m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4);
    const double x = pixelsToTwips(qRound(m->position().x()));
    const double y = pixelsToTwips(qRound(m->position().y()));
    const int shift = (m->modifiers() & Qt::ShiftModifier ? 1 : 0) | (m->modifiers() & Qt::ControlModifier ? 2 : 0);
    // Other widgets give -1 and the pattern gives 0, so only a result above 0 is a tab stop's
    // marker.
    const int tab = imgTab.indexOf(qobject_cast<QLabel *>(watched));
    if (watched == imgHang && t == QEvent::MouseButtonPress) {
        imgHang_MouseDown(button, shift, x, y);
    } else if (watched == imgLeft) {
        t == QEvent::MouseButtonPress ? imgLeft_MouseDown(button, shift, x, y)
        : t == QEvent::MouseMove      ? imgLeft_MouseMove(button, shift, x, y)
                                      : imgLeft_MouseUp(button, shift, x, y);
    } else if (watched == imgRight) {
        t == QEvent::MouseButtonPress ? imgRight_MouseDown(button, shift, x, y)
        : t == QEvent::MouseMove      ? imgRight_MouseMove(button, shift, x, y)
                                      : imgRight_MouseUp(button, shift, x, y);
    } else if (tab > 0) {
        t == QEvent::MouseButtonPress ? imgTab_MouseDown(tab, button, shift, x, y)
        : t == QEvent::MouseMove      ? imgTab_MouseMove(tab, button, shift, x, y)
                                      : imgTab_MouseUp(tab, button, shift, x, y);
    } else if (watched == picRuler && t == QEvent::MouseButtonRelease) {
        picRuler_MouseUp(button, shift, x, y);
    } else {
        // An event without a handler is not consumed and goes on to its widget, such as a press on
        // the scale, which acts on release only.
        return false;
    }
    return true;
}
