#include "ui/basCenterForm.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace basCenterForm {

namespace {
QRect workArea()
{
    return Screen::toPixels(Screen::workAreaTwips());
}

void centreNow(QWidget *frm)
{
    int line = 10;
    try {
        line = 20;
        WindowFrame::centreIn(frm, workArea());
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, "basCenterForm", "Sub CenterForm(frm As Form) ", line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), "Sub CenterForm(frm As Form)", line);
    }
}

// Centred across the work area, at its top.
void atTopNow(QWidget *frm)
{
    const QRect area = workArea();
    WindowFrame::shrinkInto(frm, area);
    const QMargins frame = WindowFrame::margins(frm);
    const int outerWidth = frm->width() + frame.left() + frame.right();
    WindowFrame::placeInside(frm, QPoint(area.left() + (area.width() - outerWidth) / 2, area.top()), area);
}

void fullHeightNow(QWidget *frm)
{
    // The title bar and borders share the work area's height with the client area.
    const QRect area = workArea();
    const QMargins frame = WindowFrame::margins(frm);
    const int height = area.height() - frame.top() - frame.bottom();
    frm->setMinimumHeight(std::min(frm->minimumHeight(), height));
    frm->resize(frm->width(), height);
    atTopNow(frm);
}

void centreOnOwnerNow(QWidget *frm, const QWidget *owner)
{
    const QSize outer = frm->size().grownBy(WindowFrame::margins(frm));
    const QRect over(WindowFrame::topLeft(owner), owner->size().grownBy(WindowFrame::margins(owner)));
    QRect at(QPoint(0, 0), outer);
    at.moveCenter(over.center());
    WindowFrame::placeInside(frm, at.topLeft(), workArea());
}
} // namespace

namespace {

bool placedByHand(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return !(parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(w)) >= 0);
}

QList<QWidget *> childWidgets(const QWidget *parent)
{
    QList<QWidget *> kids;
    for (QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow())
            kids << c;
    return kids;
}

// A grid keeps its heading and a few rows.
int leastHeight(const QWidget *grid)
{
    return std::min(grid->height(), grid->fontMetrics().height() * 4);
}

// The rows of the window, between top and bottom, that no control other than
// the grid and the panels that hold it takes a part of, as [top, bottom) gaps.

QList<std::pair<int, int>> freeRows(QWidget *frm, QWidget *grid, const QList<QWidget *> &beside, int top, int bottom)
{
    QList<std::pair<int, int>> taken;
    // A grid beside the tallest gives up rows with it, below its own few.
    for (QWidget *b : beside) {
        if (!b || !b->isVisibleTo(frm))
            continue;
        const int y = b->mapTo(frm, QPoint(0, 0)).y();
        taken.append({y, y + leastHeight(b)});
        taken.append({y + b->height() - 2, y + b->height()});
    }
    auto isBeside = [&beside](const QWidget *w) {
        return std::any_of(beside.begin(), beside.end(), [w](const QWidget *b) { return b && (b == w || b->isAncestorOf(w)); });
    };
    for (QWidget *w : frm->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(frm) || w == grid || grid->isAncestorOf(w) || isBeside(w))
            continue;
        bool holdsControls = false;
        for (QWidget *c : childWidgets(w))
            holdsControls = holdsControls || c->isVisibleTo(frm);
        if (holdsControls)
            continue;
        const int y = w->mapTo(frm, QPoint(0, 0)).y();
        taken.append({y, y + w->height()});
    }
    std::sort(taken.begin(), taken.end());
    QList<std::pair<int, int>> gaps;
    int from = top;
    for (const auto &[a, b] : taken) {
        if (a > from && from < bottom)
            gaps.append({from, std::min(a, bottom)});
        from = std::max(from, b);
    }
    if (from < bottom)
        gaps.append({from, bottom});
    return gaps;
}

// Takes the rows [y, y + height) out of parent: what lies below moves up and
// what spans them gives them up.
void takeOutRows(QWidget *parent, int y, int height)
{
    for (QWidget *c : childWidgets(parent)) {
        const QRect g = c->geometry();
        const bool spans = g.top() < y && g.bottom() >= y;
        if (placedByHand(c)) {
            if (g.top() >= y)
                c->move(g.left(), g.top() - height);
            else if (spans)
                c->resize(g.width(), std::max(0, g.height() - height));
        }
        if (spans && !c->layout() && !qobject_cast<QAbstractScrollArea *>(c))
            takeOutRows(c, y - g.top(), height);
    }
}
} // namespace

int FitFormHeight(QWidget *frm, QWidget *tallest, const QList<QWidget *> &beside)
{
    // A window not shown yet has not laid out its client area (a main
    // window's central widget) over its height.
    if (frm->layout())
        frm->layout()->activate();
    const QRect area = workArea();
    const QMargins frame = WindowFrame::margins(frm);
    int excess = frm->height() + frame.top() + frame.bottom() - area.height();
    if (excess <= 0)
        return 0;
    const int gridTop = tallest->mapTo(frm, QPoint(0, 0)).y();
    const int least = leastHeight(tallest);
    // Rows no other control shares, from the lowest up, so that a cut never
    // moves a gap still to be cut; a line of each gap stays as a margin.
    QList<std::pair<int, int>> gaps = freeRows(frm, tallest, beside, gridTop + least, gridTop + tallest->height() - 2);
    int taken = 0;
    for (auto gap = gaps.rbegin(); gap != gaps.rend() && excess > 0; ++gap) {
        const int room = gap->second - gap->first - 1;
        if (room <= 0)
            continue;
        const int cut = std::min(room, excess);
        takeOutRows(frm, gap->second - cut, cut);
        excess -= cut;
        taken += cut;
    }
    if (taken == 0)
        return 0;
    frm->setMinimumHeight(std::min(frm->minimumHeight(), frm->height() - taken));
    frm->resize(frm->width(), frm->height() - taken);
    return taken;
}

void CenterOnOwner(QWidget *frm, const QWidget *owner)
{
    WindowFrame::placeNowAndWhenFramed(frm, [frm, owner = QPointer<const QWidget>(owner)] {
        if (owner)
            centreOnOwnerNow(frm, owner);
    });
}

QPoint FreePlaceIn(const QWidget *owner, QSize size)
{
    QList<QRect> taken;
    for (const QWidget *w : owner->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(owner))
            continue;
        bool holdsControls = false;
        for (QWidget *c : childWidgets(w))
            holdsControls = holdsControls || c->isVisibleTo(owner);
        if (!holdsControls)
            taken << QRect(w->mapTo(owner, QPoint(0, 0)), w->size());
    }
    const QRect inside = owner->rect();
    constexpr int step = 4;
    // From the top right corner leftwards, then row by row down.
    for (int y = inside.top() + step; y + size.height() <= inside.bottom(); y += step) {
        for (int x = inside.right() - size.width() - step; x >= inside.left(); x -= step) {
            const QRect spot(QPoint(x, y), size);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(spot); }))
                return owner->mapToGlobal(spot.topLeft());
        }
    }
    // No room inside: beside the window's right edge.
    return owner->mapToGlobal(QPoint(inside.right() + 1, inside.top()));
}

void FitInWorkArea(QWidget *frm)
{
    WindowFrame::shrinkInto(frm, workArea());
}

void KeepOnWorkArea(QWidget *frm)
{
    WindowFrame::keepInside(frm, workArea());
}

void CenterForm(QWidget *frm)
{
    WindowFrame::placeNowAndWhenFramed(frm, [frm] { centreNow(frm); });
}

void CenterForm(QWidget *frm, QWidget *tallest, Placed placed)
{
    WindowFrame::placeNowAndWhenFramed(frm, [frm, tallest = QPointer<QWidget>(tallest), placed] {
        if (tallest)
            FitFormHeight(frm, tallest);
        centreNow(frm);
        if (placed)
            placed();
    });
}

void CenterFormFullHeight(QWidget *frm)
{
    WindowFrame::placeNowAndWhenFramed(frm, [frm] { fullHeightNow(frm); });
}

void CenterFormAtTop(QWidget *frm)
{
    WindowFrame::placeNowAndWhenFramed(frm, [frm] { atTopNow(frm); });
}

void CenterFormAtTop(QWidget *frm, QWidget *tallest, Placed placed, const QList<QWidget *> &beside)
{
    QList<QPointer<QWidget>> besideKept(beside.begin(), beside.end());
    WindowFrame::placeNowAndWhenFramed(frm, [frm, tallest = QPointer<QWidget>(tallest), placed, besideKept] {
        if (tallest)
            FitFormHeight(frm, tallest, QList<QWidget *>(besideKept.begin(), besideKept.end()));
        atTopNow(frm);
        if (placed)
            placed();
    });
}

namespace {
// at is the frame's place, or the client area's while clientArea holds.
void placeAt(QWidget *frm, QPoint at, bool clientArea, QWidget *tallest)
{
    // A window moved since it was placed here (by the user, or by code that
    // puts it back where the user left it) is kept where it was moved to.
    struct Placing {
        QPoint wanted;
        bool clientArea;
        std::optional<QPoint> placed;
    };
    auto state = std::make_shared<Placing>(Placing{at, clientArea, std::nullopt});
    WindowFrame::placeNowAndWhenFramed(frm, [frm, state, tallest = QPointer<QWidget>(tallest)] {
        // The client area's place tells: Qt's pos() changes with what Qt
        // knows of the frame.
        if (state->placed && frm->geometry().topLeft() != *state->placed) {
            state->wanted = WindowFrame::topLeft(frm);
            state->clientArea = false;
        }
        if (tallest)
            FitFormHeight(frm, tallest);
        const QMargins frame = WindowFrame::margins(frm);
        const QPoint wanted = state->clientArea ? state->wanted - QPoint(frame.left(), frame.top()) : state->wanted;
        WindowFrame::placeInside(frm, wanted, workArea());
        state->placed = frm->geometry().topLeft();
    });
}
} // namespace

void PlaceForm(QWidget *frm, QPoint at, QWidget *tallest)
{
    placeAt(frm, at, false, tallest);
}

void PlaceClientArea(QWidget *frm, QPoint at)
{
    placeAt(frm, at, true, nullptr);
}

} // namespace basCenterForm
