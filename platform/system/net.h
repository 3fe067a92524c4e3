#pragma once

#include <QString>

// The connection check: a short, bounded attempt to reach a well-known
// host. Windows keep painting while it waits.
namespace Net {

struct ProbeTarget {
    QString host = QStringLiteral("example.com");
    quint16 port = 80;
    int timeoutMs = 1500;
};

ProbeTarget probeTarget();
void setProbeTarget(const ProbeTarget &target);

// True when a connection to the probe target could be made.
bool probeConnection();

// Answers every probe for as long as it lives and counts the calls.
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
