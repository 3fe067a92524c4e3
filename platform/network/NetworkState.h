#pragma once

#include <QHostAddress>
#include <QList>
#include <optional>

// The desktop's network state as the connection check reads it:
// QNetworkInformation where a backend is present, else the machine's
// network interfaces.
namespace Net {

// The answer of the desktop's network-state backend, or of the interfaces.
bool connectedNow();

// The answer of a network-state backend: a value when it knows there is a
// network. "Disconnected" is no answer: it means no way out as often as no
// network. Values are QNetworkInformation::Reachability's.
std::optional<bool> connectedFromReachability(int reachability);

// One network interface as the fallback sees it.
struct InterfaceState {
    bool up = false;
    bool running = false;
    bool loopback = false;
    QList<QHostAddress> addresses;
};
// True when an interface other than the loopback is up and running with an
// address that reaches beyond the link itself.
bool connectedFromInterfaces(const QList<InterfaceState> &interfaces);

} // namespace Net
