#pragma once

#include <QHostAddress>
#include <QList>
#include <optional>

// The connection check: is there a network connection? It is answered from
// the desktop's own network state (QNetworkInformation where a backend is
// present, else the machine's network interfaces) and never by reaching a
// host outside. An action with a server of its own (mail, the update) lets
// its attempt decide and reports what that server answered.
namespace Net {

// True when the machine has a network connection, even one with no way out
// beyond the local network: the office's own mail server may be all a user needs.
bool probeConnection();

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

// Answers every check for as long as it lives and counts the calls.
class FakeConnectionProbe {
public:
    explicit FakeConnectionProbe(bool online);
    ~FakeConnectionProbe();
    FakeConnectionProbe(const FakeConnectionProbe &) = delete;
    FakeConnectionProbe &operator=(const FakeConnectionProbe &) = delete;

    void setOnline(bool online) { m_online = online; }
    int calls() const { return m_calls; }

private:
    friend bool probeConnection();
    bool m_online;
    int m_calls = 0;
    FakeConnectionProbe *m_previous;
};

} // namespace Net
