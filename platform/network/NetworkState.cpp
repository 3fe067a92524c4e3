#include "platform/network/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace Net {

namespace {
// Loaded once, on the first check: NetworkManager where it runs, else any
// backend that tells reachability (GLib's, which watches the routes).
QNetworkInformation *networkInformation()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QNetworkInformation::loadDefaultBackend())
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    return QNetworkInformation::instance();
}

QList<InterfaceState> machineInterfaces()
{
    QList<InterfaceState> out;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        InterfaceState s;
        s.up = i.flags().testFlag(QNetworkInterface::IsUp);
        s.running = i.flags().testFlag(QNetworkInterface::IsRunning);
        s.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &e : i.addressEntries())
            s.addresses.append(e.ip());
        out.append(s);
    }
    return out;
}
} // namespace

std::optional<bool> connectedFromReachability(int reachability)
{
    switch (QNetworkInformation::Reachability(reachability)) {
    // A backend that watches the routes says so on a network with no way
    // out, where the office's own server may still answer: the interfaces decide.
    case QNetworkInformation::Reachability::Disconnected:
        break;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

bool connectedFromInterfaces(const QList<InterfaceState> &interfaces)
{
    return std::any_of(interfaces.cbegin(), interfaces.cend(), [](const InterfaceState &i) {
        return i.up && i.running && !i.loopback
               && std::any_of(i.addresses.cbegin(), i.addresses.cend(), [](const QHostAddress &a) {
                      return !a.isNull() && !a.isLoopback() && !a.isLinkLocal();
                  });
    });
}

bool connectedNow()
{
    if (QNetworkInformation *info = networkInformation()) {
        if (const std::optional<bool> known = connectedFromReachability(int(info->reachability())))
            return *known;
    }
    return connectedFromInterfaces(machineInterfaces());
}

} // namespace Net
