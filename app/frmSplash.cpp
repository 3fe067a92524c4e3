#include "app/frmSplash.h"

#include "app/App.h"
#include "app/ProgramPicture.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "ui/basGradientNew.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

// The program's logo: a roof over the letter T.
QPixmap frmSplash::Logo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPainterPath roof;
    roof.moveTo(w * 0.05, h * 0.55);
    roof.lineTo(w * 0.5, h * 0.05);
    roof.lineTo(w * 0.95, h * 0.55);
    p.setPen(QPen(QColor(160, 40, 30), h * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(roof);
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setPixelSize(int(h * 0.45));
    p.setFont(f);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRectF(0, h * 0.45, w, h * 0.55), Qt::AlignCenter, QStringLiteral("T"));
    return pm;
}

namespace {

Label *label(QWidget *parent, const char *name, const QFont &font, int left, int top)
{
    auto *l = new Label(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(twipsToPixels(left), twipsToPixels(top));
    return l;
}

QFont fontOf(const char *family, qreal points, bool bold = false, bool italic = false)
{
    QFont f{QLatin1String(family)};
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(twipsToPixels(6450), twipsToPixels(3375));
    setBackColor(this, Qt::white);
    bool flip = true;
    mGradientAhead = basGradientNew::paintAhead(size(), Qt::white, flip);
    setAttribute(Qt::WA_OpaquePaintEvent);
    centerOnScreen(this);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFrameShape(QFrame::Box);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Image2, 0, 0, 6405, 3345);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 300, 300, 1575, 810);
    // The logo is stored with the window, as drawn for the usual screen:
    // drawing it would load a face the start has no other use for.
    const QPixmap stored = QPixmap::fromImage(ProgramPicture::read(QStringLiteral("bitmap/SplashLogo")));
    Image1->setPixmap(stored.size() == Image1->size() && devicePixelRatioF() == 1.0 ? stored
                                                                                   : Logo(Image1->size()));

    Label1 = label(this, "Label1", fontOf("Times New Roman", 24, true), 1800, 1350);
    Label2 = label(this, "Label2", fontOf("Times New Roman", 15.75, true, true), 1830, 1890);
    Label4 = label(this, "Label4", fontOf("Arial", 12), 1950, 750);
    Label3 = label(this, "Label3", fontOf("Arial", 9.75), 1590, 3000);
    for (Label *l : {Label1, Label2}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
        l->setPalette(lp);
    }
    Form_Load();
}

void frmSplash::Form_Load()
{
    int line = 0;
    try {
        line = 30;
        Label1->setCaption(App::Title());
        line = 40;
        Label2->setCaption(QStringLiteral("Version: %1.%2").arg(App::Major).arg(App::Minor));
        line = 50;
        Label4->setCaption(QString(QChar(174)));
        line = 60;
        const int year = Clock::today().year();
        Label3->setCaption(YearLine(year));
        // The title, version and sign are stored with the window, as drawn
        // for the usual screen: their two faces serve the start nothing else.
        // So is the year line for the years ahead, whose face is another.
        const QImage titles = ProgramPicture::read(QStringLiteral("bitmap/SplashTitles"));
        if (twipsToPixels(1440) == 96 && devicePixelRatioF() == 1.0 && !titles.isNull()) {
            for (Label *l : {Label1, Label2, Label4})
                l->hide();
            // The first year's whole line, then for each year only the part
            // where the years' lines differ, side by side.
            const QImage years = ProgramPicture::read(QStringLiteral("bitmap/SplashYears"));
            const int lineWidth = years.text(QStringLiteral("LineWidth")).toInt();
            const int yearAt = years.text(QStringLiteral("YearAt")).toInt();
            const int yearWidth = (years.width() - lineWidth) / kStoredYears;
            const int stored = year - kFirstStoredYear;
            if (lineWidth > 0 && yearWidth > 0 && lineWidth + yearWidth * kStoredYears == years.width()
                && stored >= 0 && stored < kStoredYears) {
                Label3->hide();
                const QPoint at = Label3->pos() - Image2->pos() - Image2->contentsRect().topLeft();
                const int row = years.height();
                QImage shown(titles.size().expandedTo(QSize(at.x() + lineWidth, at.y() + row)),
                             QImage::Format_ARGB32_Premultiplied);
                shown.fill(Qt::transparent);
                QPainter p(&shown);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, titles);
                p.drawImage(at, years, QRect(0, 0, lineWidth, row));
                p.drawImage(at + QPoint(yearAt, 0), years, QRect(lineWidth + stored * yearWidth, 0, yearWidth, row));
                p.end();
                Image2->setPixmap(QPixmap::fromImage(std::move(shown)));   // kept, not copied
            } else {
                Image2->setPixmap(QPixmap::fromImage(titles));
                Label3->adjustSize();
            }
        } else {
            for (Label *l : {Label1, Label2, Label3, Label4})
                l->adjustSize();
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmSplash"), QStringLiteral("Sub Form_Load"), line,
                    e.number(), e.description());
    }
}

// The gradient is drawn as it is, untransformed: a plain copy into the window,
// which a tiled background would instead split over paint threads. Where it
// covers the window the white below it is not painted first.
void frmSplash::paintEvent(QPaintEvent *)
{
    if (mGradientAhead.valid())
        mGradient = mGradientAhead.get();
    QPainter p(this);
    if (mGradient.isNull() || mGradient.size() != size())
        p.fillRect(rect(), palette().window());
    if (!mGradient.isNull())
        p.drawImage(0, 0, mGradient);
}

QImage frmSplash::TitlesPicture()
{
    QImage out(Image2->contentsRect().size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QPoint origin = Image2->pos() + Image2->contentsRect().topLeft();
    QRect drawn;
    for (Label *l : {Label1, Label2, Label4}) {
        l->adjustSize();
        l->render(&out, l->pos() - origin, QRegion(), QWidget::DrawChildren);
        drawn |= l->geometry().translated(-origin);
    }
    // Nothing is drawn right of or below the labels: a smaller picture reads faster.
    return out.copy(QRect(QPoint(0, 0), drawn.bottomRight()));
}

QString frmSplash::YearLine(int year)
{
    return QString(QChar(169)) + QLatin1Char(' ') + QString::number(year) + QLatin1Char(' ') + App::RightsStatement();
}

QImage frmSplash::YearLinesPicture()
{
    const QString shown = Label3->Caption();
    QList<QImage> rows;
    QSize size;
    for (int k = 0; k < kStoredYears; ++k) {
        Label3->setCaption(YearLine(kFirstStoredYear + k));
        Label3->adjustSize();
        QImage row(Label3->size(), QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::transparent);
        Label3->render(&row, QPoint(), QRegion(), QWidget::DrawChildren);
        rows << row;
        size = size.expandedTo(row.size());
    }
    Label3->setCaption(shown);
    Label3->adjustSize();
    // The columns where any year's line differs from the first's.
    int from = size.width(), to = 0;
    for (QImage &row : rows) {
        if (row.size() != size) {
            QImage padded(size, QImage::Format_ARGB32_Premultiplied);
            padded.fill(Qt::transparent);
            QPainter(&padded).drawImage(0, 0, row);
            row = padded;
        }
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (row.pixel(x, y) != rows[0].pixel(x, y)) {
                    from = std::min(from, x);
                    to = std::max(to, x + 1);
                }
    }
    if (to <= from)
        from = 0, to = 1;
    const int yearWidth = to - from;
    QImage out(size.width() + yearWidth * kStoredYears, size.height(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, rows[0]);
    for (int k = 0; k < kStoredYears; ++k)
        p.drawImage(size.width() + k * yearWidth, 0, rows[k], from, 0, yearWidth, size.height());
    p.end();
    out.setText(QStringLiteral("LineWidth"), QString::number(size.width()));
    out.setText(QStringLiteral("YearAt"), QString::number(from));
    return out;
}

void frmSplash::showPainted()
{
    show();
    // The window system shows a window some time after show(); a paint before
    // that is lost. Wait for it, but never long.
    QElapsedTimer waited;
    waited.start();
    QTimer tick;   // wakes the wait below when no event comes
    tick.start(50);
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
