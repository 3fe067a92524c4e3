#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <optional>

// An icon whose pictures are made only when it is first drawn, sized, asked
// for a pixmap or asked whether it has any. A standard icon made from
// picture files reads and decodes them when it is made, and reading the
// first one loads every picture-format plugin Qt has: an icon that may
// never show (the menu bar's extension arrow) costs all of that at start.
// Once made, the icon answers exactly as the one it stands for.
class DeferredIconEngine : public QIconEngine {
public:
    using Maker = std::function<QIcon()>;

    explicit DeferredIconEngine(Maker maker);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QIconEngine *clone() const override;

private:
    QIcon &icon();

    Maker m_maker;
    std::optional<QIcon> m_icon;
};
