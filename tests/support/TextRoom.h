#pragma once

#include "platform/controls/FlexGrid.h"

#include <QAbstractButton>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStringList>

// Lists every control of a window that cuts its text: labels, boxes, buttons,
// grid cells and headings whose text needs more room than the control gives
// it, and grids whose last row lies outside the grid or under a sibling.
// Each entry reads "name: text (needs W x H, has W x H)".
namespace TextRoom {

inline QString entry(const QWidget *w, const QString &what, QSize need, QSize has)
{
    return QStringLiteral("%1: \"%2\" (needs %3x%4, has %5x%6)")
        .arg(w->objectName(), what).arg(need.width()).arg(need.height()).arg(has.width()).arg(has.height());
}

inline QString plain(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

inline void checkLabel(QLabel *l, QStringList &cut)
{
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText)
        return;
    const QString text = plain(l->text());
    const QFontMetrics fm = l->fontMetrics();
    // A caption of several lines needs the room of its widest line.
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
    const QSize need(widest, fm.height() * int(text.count(QLatin1Char('\n')) + 1));
    const QSize has = l->contentsRect().size() - QSize(2 * l->margin() + l->indent() * 0, 2 * l->margin());
    if (need.width() > has.width() || need.height() > has.height())
        cut << entry(l, text, need, has);
}

inline void checkLineEdit(QLineEdit *e, QStringList &cut)
{
    if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    const QRect inner = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e)
                            .marginsRemoved(e->textMargins());
    const QFontMetrics fm = e->fontMetrics();
    const QSize need(fm.horizontalAdvance(e->text()) + 4, fm.height());   // 2 px of cursor room each side
    if (need.width() > inner.width() || need.height() > inner.height())
        cut << entry(e, e->text(), need, inner.size());
}

inline void checkButton(QAbstractButton *b, QStringList &cut)
{
    if (b->text().isEmpty())
        return;
    const bool indicator = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    const QFontMetrics fm = b->fontMetrics();
    const QSize need = indicator ? b->sizeHint() : QSize(fm.horizontalAdvance(plain(b->text())) + 6, fm.height());
    if (need.width() > b->width() || need.height() > b->height())
        cut << entry(b, plain(b->text()), need, b->size());
}

// A drop-down list shows its entry in the field left of its arrow.
inline void checkCombo(QComboBox *b, QStringList &cut)
{
    if (b->currentText().isEmpty() || b->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(b);
    option.editable = false;
    option.currentText = b->currentText();
    const QRect field = b->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, b);
    const QFontMetrics fm = b->fontMetrics();
    // The style draws the entry one pixel in from each side of the field.
    const QSize need(fm.horizontalAdvance(b->currentText()) + 2, fm.height());
    if (need.width() > field.width() || need.height() > field.height())
        cut << entry(b, b->currentText(), need, field.size());
}

inline void checkGrid(FlexGrid *g, QStringList &cut)
{
    const QRect view = g->viewport()->geometry();
    int y = 0;
    for (int r = 0; r < g->Rows(); ++r) {
        const int h = g->RowHeight(r) / 15;
        if (h <= 0)
            continue;
        for (int c = 0; c < g->Cols(); ++c) {
            const int w = g->ColWidth(c) / 15;
            const QString text = g->TextMatrix(r, c);
            if (w > 0 && !text.isEmpty() && g->pictureAt(r, c).isNull()) {
                QFont f = g->Font();
                f.setBold(g->FontBold() || g->boldAt(r, c));
                const QFontMetrics fm(f);
                const QSize need = g->WordWrap()
                    ? fm.boundingRect(QRect(0, 0, std::max(1, w - 5), 100000), Qt::TextWordWrap, text).size()
                        + QSize(5, 0)
                    : QSize(fm.horizontalAdvance(text) + 5, fm.height());
                if (need.width() > w || need.height() > h)
                    cut << entry(g, QStringLiteral("(%1,%2) %3").arg(r).arg(c).arg(text), need, QSize(w, h));
            }
        }
        y += h;
    }
    if (y > view.height())
        cut << entry(g, QStringLiteral("last row"), QSize(view.width(), y), view.size());
    // The last row against what lies over it in the grid's own container.
    const QRect lastRow(g->mapTo(g->parentWidget(), view.topLeft() + QPoint(0, y - g->RowHeight(g->Rows() - 1) / 15)),
                        QSize(view.width(), g->RowHeight(g->Rows() - 1) / 15));
    for (QWidget *s : g->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (s == g || !s->isVisibleTo(g->parentWidget()) || s->isWindow())
            continue;
        const bool above = g->parentWidget()->children().indexOf(s) > g->parentWidget()->children().indexOf(g);
        if (above && s->geometry().intersects(lastRow))
            cut << entry(g, QStringLiteral("last row under ") + s->objectName(), lastRow.size(), s->geometry().size());
    }
}

// Every control of `window` that shows text and cuts it; none when all fit.
inline QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const auto shown = [window](QWidget *w) { return w->isVisibleTo(window); };
    for (QLabel *l : window->findChildren<QLabel *>())
        if (shown(l))
            checkLabel(l, cut);
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (shown(e) && !qobject_cast<QComboBox *>(e->parentWidget()))
            checkLineEdit(e, cut);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (shown(b))
            checkButton(b, cut);
    for (QComboBox *b : window->findChildren<QComboBox *>())
        if (shown(b))
            checkCombo(b, cut);
    for (FlexGrid *g : window->findChildren<FlexGrid *>())
        if (shown(g) && g->width() > 0 && g->height() > 0)
            checkGrid(g, cut);
    return cut;
}

} // namespace TextRoom
