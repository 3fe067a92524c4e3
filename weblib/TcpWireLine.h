#pragma once

#include "weblib/WireLine.h"

class QTcpSocket;

namespace Wirebox {

// The connection over a QTcpSocket: the network part of the library.
class TcpWireLine : public WireLine {
public:
    explicit TcpWireLine(const Events &events);
    ~TcpWireLine() override;
    TcpWireLine(const TcpWireLine &) = delete;
    TcpWireLine &operator=(const TcpWireLine &) = delete;

    void connectToHost(const QString &host, quint16 port) override;
    bool isConnected() const override;
    void write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void abort() override;
    QString localAddress() const override;

private:
    QTcpSocket *m_sock;
};

} // namespace Wirebox
