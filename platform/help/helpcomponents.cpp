/*
 * Tells which files hold the help viewer and its renderer, asking the application and the dynamic
 * loader unless a replacement is alive. Each replacement remembers the one before it and puts it
 * back when destroyed, so replacements must end in reverse order of creation.
 */
#include "platform/help/helpcomponents.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextBrowser>

#include <dlfcn.h>

namespace HelpComponents {

namespace {
ReplacedHelpComponents *replaced = nullptr;
}

ReplacedHelpComponents::ReplacedHelpComponents(const QString &viewer, const QString &renderer)
    : m_viewer(viewer), m_renderer(renderer), m_previous(replaced)
{
    replaced = this;
}

ReplacedHelpComponents::~ReplacedHelpComponents()
{
    replaced = m_previous;
}

QString viewerFile()
{
    if (replaced)
        return replaced->m_viewer;
    return QCoreApplication::applicationFilePath();
}

QString rendererFile()
{
    if (replaced)
        return replaced->m_renderer;
    // The library that holds the text browser's class, as the loader found it.
    Dl_info info{};
    // dladdr() returns 0 when no loaded file holds the address.
    if (dladdr(static_cast<const void *>(&QTextBrowser::staticMetaObject), &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

} // namespace HelpComponents
