#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

// The system's trusted certificates, read once: the store takes a good part
// of a second to parse, and a server trusted besides it is asked again at
// every request and every send.
inline const QList<QSslCertificate> &SystemCaCertificates()
{
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    return system;
}

// The TLS settings of one connection: the server's certificate always
// checked, against the system's and the PEM certificates given. Naming
// certificates ends the on-demand loading of the system's own, so the
// system's are named only along with others.
inline QSslConfiguration CheckedTls(const QList<QByteArray> &extraCaPem)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> extra;
    for (const QByteArray &pem : extraCaPem)
        extra += QSslCertificate::fromData(pem, QSsl::Pem);
    if (!extra.isEmpty())
        tls.setCaCertificates(SystemCaCertificates() + extra);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}
