#pragma once

#include <QString>

// The connection check: is there a network connection? It is answered from
// the desktop's own network state (see NetworkState in the network library)
// and never by reaching a host outside. An action with a server of its own
// (mail, the update) lets its attempt decide and reports what that server
// answered.
namespace Net {

// True when the machine has a network connection, even one with no way out
// beyond the local network: the office's own mail server may be all a user
// needs. False when the network library cannot be loaded.
bool probeConnection();

// Why no network can be used in this run: the network library did not load,
// in the words a mail or a fetch gives then. Empty when it loaded (and
// while a fake answers the check).
QString supportMissingText();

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
