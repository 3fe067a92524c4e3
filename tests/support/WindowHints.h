#pragma once

// What an X window manager is told of a window's title bar, and what it
// then allows the user to do with the window.
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace WindowHints {

// The motif hints' function bits.
constexpr quint32 kMinimise = 8;
constexpr quint32 kMaximise = 16;
constexpr quint32 kClose = 32;
// Their decoration bits: the buttons the title bar is to show.
constexpr quint32 kMinimiseButton = 32;
constexpr quint32 kMaximiseButton = 64;

namespace detail {
inline xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return a;
}

inline QList<quint32> property(const QWidget *window, const char *name, xcb_atom_t type)
{
    QList<quint32> values;
    xcb_connection_t *c = connection();
    if (!c)
        return values;
    const xcb_atom_t a = atom(c, name);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), a, type == XCB_ATOM_ANY ? a : type, 0, 64),
        nullptr);
    if (!reply)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
        values << data[i];
    std::free(reply);
    return values;
}
} // namespace detail

// The functions the window tells the manager it has; none when it tells
// nothing of them, which the manager takes as every function.
inline std::optional<quint32> motifFunctions(const QWidget *window)
{
    const QList<quint32> hints = detail::property(window, "_MOTIF_WM_HINTS", XCB_ATOM_ANY);
    if (hints.size() < 2 || !(hints[0] & 1))
        return std::nullopt;
    return hints[1];
}

// The decorations the window asks for; none when it asks for none in
// particular, which the manager takes as all of them.
inline std::optional<quint32> motifDecorations(const QWidget *window)
{
    const QList<quint32> hints = detail::property(window, "_MOTIF_WM_HINTS", XCB_ATOM_ANY);
    if (hints.size() < 3 || !(hints[0] & 2))
        return std::nullopt;
    return hints[2];
}

// The manager's _NET_WM_ALLOWED_ACTIONS, without their common prefix.
inline QStringList allowedActions(const QWidget *window)
{
    QStringList names;
    xcb_connection_t *c = detail::connection();
    if (!c)
        return names;
    for (quint32 a : detail::property(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
        xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (!reply)
            continue;
        names << QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
                     .remove(QStringLiteral("_NET_WM_ACTION_"));
        std::free(reply);
    }
    return names;
}

// The manager's _NET_WM_STATE, without the common prefix: HIDDEN while it
// keeps the window minimised.
inline QStringList netState(const QWidget *window)
{
    QStringList names;
    xcb_connection_t *c = detail::connection();
    if (!c)
        return names;
    for (quint32 a : detail::property(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
        xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
        if (!reply)
            continue;
        names << QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
                     .remove(QStringLiteral("_NET_WM_STATE_"));
        std::free(reply);
    }
    return names;
}

} // namespace WindowHints
