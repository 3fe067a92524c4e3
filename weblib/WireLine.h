#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Wirebox {

// One TCP connection as HttpExchange uses it. The network part of the
// library (libwirebox_net.so, beside the plugin) makes it, and is loaded
// when the first request is sent: making the library's objects maps no
// network code.
class WireLine {
public:
    // What the connection tells, as it happens.
    struct Events {
        std::function<void()> connected;
        std::function<void()> readyRead;
        std::function<void(bool remoteClosed)> error;   // remoteClosed: the server closed it
        std::function<void()> disconnected;
    };

    virtual ~WireLine() = default;

    virtual void connectToHost(const QString &host, quint16 port) = 0;
    virtual bool isConnected() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual QByteArray readAll() = 0;
    virtual void abort() = 0;
    // This end's address, as text.
    virtual QString localAddress() const = 0;

    // A new connection from the network part; nullptr, with the loader's
    // words in *error, when that part cannot be loaded (it is tried again
    // at the next call).
    static std::unique_ptr<WireLine> open(const Events &events, QString *error);
};

// The network part's file, beside the plugin, and its entry, found by name.
inline constexpr char kNetworkPart[] = "libwirebox_net.so";
inline constexpr char kOpenLineSymbol[] = "wirebox_net_open_line";

} // namespace Wirebox

// The entry, declared once: the network part defines it against this
// declaration and the plugin calls it through a pointer of its type.
extern "C" Wirebox::WireLine *wirebox_net_open_line(const Wirebox::WireLine::Events *events);

namespace Wirebox {
using OpenLineFunction = decltype(&wirebox_net_open_line);
} // namespace Wirebox
