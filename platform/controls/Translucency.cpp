/*
 * Decides whether translucent windows will show as such: a living fake answers first, a platform
 * without an X11 connection counts as composing, and otherwise the X server is asked. Nothing is
 * cached, so a compositing manager that starts or stops changes the next answer.
 */
#include "platform/controls/Translucency.h"

#include <QByteArray>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace Translucency {

namespace {

FakeTranslucency *g_fake = nullptr;

// The compositing manager of X screen n owns the selection _NET_WM_CM_Sn.
bool compositingManagerRunning(xcb_connection_t *connection)
{
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    // A dot counts only after the colon: ":0.1" gives screen 1, while ":0", "a.b:0" and an unset
    // DISPLAY give 0.
    const int screen = dot > colon ? display.mid(dot + 1).toInt() : 0;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 looks the atom up without creating it; a name nobody has interned yields
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool running = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

} // namespace

bool available()
{
    if (g_fake)
        return g_fake->m_available;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;   // other platforms compose every window
    return compositingManagerRunning(x11->connection());
}

// Fakes nest through m_previous, so they must be destroyed in reverse order of creation, or g_fake
// would be left pointing at a dead one.
FakeTranslucency::FakeTranslucency(bool available) : m_available(available), m_previous(g_fake)
{
    g_fake = this;
}

FakeTranslucency::~FakeTranslucency()
{
    g_fake = m_previous;
}

} // namespace Translucency
