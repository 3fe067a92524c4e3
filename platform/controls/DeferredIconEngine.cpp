#include "platform/controls/DeferredIconEngine.h"

#include <QPainter>

DeferredIconEngine::DeferredIconEngine(Maker maker) : m_maker(std::move(maker)) {}

QIcon &DeferredIconEngine::icon()
{
    if (!m_icon) {
        m_icon = m_maker ? m_maker() : QIcon();
        m_maker = nullptr;
    }
    return *m_icon;
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The rectangle is already the icon's own size, placed.
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // Asked in device pixels, as by a screen of ratio 1.
    return icon().pixmap(size, 1.0, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (!(scale > 1.0))
        return pixmap(size, mode, state);
    // The size comes in device pixels; the icon takes the size the caller
    // asked for, which that rounding gives back for any ratio above 1.
    return icon().pixmap(size / scale, scale, mode, state);
}

void DeferredIconEngine::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    icon().addPixmap(pixmap, mode, state);
}

void DeferredIconEngine::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    icon().addFile(fileName, size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QString DeferredIconEngine::iconName()
{
    return icon().name();
}

bool DeferredIconEngine::isNull()
{
    return icon().isNull();
}

QIconEngine *DeferredIconEngine::clone() const
{
    auto *copy = new DeferredIconEngine(m_maker);
    copy->m_icon = m_icon;
    return copy;
}
