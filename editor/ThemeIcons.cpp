#include "editor/ThemeIcons.h"

#include "platform/controls/ClikpadButton.h"

#include <QFile>
#include <QHash>

namespace ThemeIcons {

namespace {
// A desktop without a theme of its own (a bare window manager, the offscreen
// platform) still finds the icons of the theme Debian installs.
void useInstalledThemeAsFallback()
{
    static const bool done = [] {
        const QString fallback = QIcon::fallbackThemeName();
        if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(done);
}

QIcon found(const QStringList &names)
{
    for (const QString &name : names) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.pixmap(16, 16).isNull())
            return themed;
    }
    for (const QString &name : names) {
        const QString own = QStringLiteral(":/editor/%1.png").arg(name);
        if (QFile::exists(own))
            return QIcon(own);
    }
    return QIcon();
}
} // namespace

// Each icon is made once: one made anew for every window opened would leave
// its pictures in the shared picture cache under keys of its own. Never
// freed, as pictures may not outlive the application object.
QIcon icon(const QStringList &names)
{
    useInstalledThemeAsFallback();
    static auto *icons = new QHash<QString, QIcon>;
    const QString key = names.join(QLatin1Char('\n'));
    auto it = icons->constFind(key);
    if (it == icons->constEnd())
        it = icons->insert(key, found(names));
    return *it;
}

void setPicture(ClikpadButton *button, const QStringList &names, int size)
{
    const QIcon picture = icon(names);
    if (picture.isNull())
        return; // the caption stays: a word is better than a blank button
    button->setCaption(QString());
    button->setPicture(picture.pixmap(size, size));
}

} // namespace ThemeIcons
