#include "ui/basGradientNew.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/controls.h"
#include "ui/clsGradient.h"

#include <QColor>
#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <utility>

namespace basGradientNew {

namespace {
constexpr int kWhite = 0x00FFFFFF;

int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

template<typename Target>
void paint(Target &target, bool &flip)
{
    int line = 0;
    try {
        line = 10;
        int c1 = 0, c2 = 0;
        GradientColors(flip, c1, c2);
        line = 20;
        clsGradient &g = moduleGradient();
        g.setColor1(c1);
        g.setColor2(c2);
        line = 30;
        g.Draw(target);
        line = 40;
        flip = false;
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Sub GradObj"), QStringLiteral("basGradientNew"),
                    QStringLiteral("Sub GradObj"), line, e.number(), e.description());
    }
}
} // namespace

clsGradient &moduleGradient()
{
    static clsGradient gradient;
    return gradient;
}

void GradientColors(bool flip, int &color1, int &color2)
{
    const int back = fromQColor(gFormBackColor);
    if (gColorScheme == QLatin1String("NormalColor")) {
        color1 = back;
        color2 = kWhite;
    } else if (gColorScheme == QLatin1String("HomeStead")) {
        color1 = kWhite;
        color2 = back;
    } else if (gColorScheme == QLatin1String("Metallic")) {
        color1 = rgb(224, 223, 227);
        color2 = kWhite;
    } else {
        color1 = rgb(222, 222, 255);
        color2 = kWhite;
    }
    if (flip)
        std::swap(color1, color2);
}

void GradObj(QWidget *target, bool &flip) { paint(target, flip); }
void GradObj(QImage &target, bool &flip) { paint(target, flip); }

std::future<QImage> paintAhead(QSize size, const QColor &ground, bool &flip)
{
    // The colours are read here: the scheme and the system colours belong to
    // this thread. The worker paints a copy of the module's gradient.
    int c1 = 0, c2 = 0;
    GradientColors(flip, c1, c2);
    clsGradient &g = moduleGradient();
    g.setColor1(c1);
    g.setColor2(c2);
    flip = false;
    auto made = std::make_shared<std::promise<QImage>>();
    std::future<QImage> result = made->get_future();
    // The pool keeps its thread a while, so a second picture reuses it.
    QThreadPool::globalInstance()->start([gradient = g, size, rgb = ground.rgb(), made]() mutable {
        QImage image;
        try {
            image = QImage(size, QImage::Format_RGB32);
            image.fill(rgb);
            if (!gradient.Draw(image))
                image = QImage();
        } catch (...) {
            image = QImage();   // no memory: the plain ground shows, as for a picture too small
        }
        made->set_value(std::move(image));
    });
    return result;
}

} // namespace basGradientNew
