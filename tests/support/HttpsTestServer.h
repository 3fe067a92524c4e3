#pragma once

// An HTTPS peer on loopback with a throwaway certificate for 127.0.0.1 (made
// once per test run, the way the mail tests make theirs). Each path gets a
// scripted answer; every request is recorded.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include <utility>

class HttpsTestServer {
public:
    struct Answer {
        Answer(int status_ = 200, const QByteArray &body_ = QByteArray()) : status(status_), body(body_) {}
        int status;
        QByteArray body;
        bool contentLength = true;   // send a Content-Length header
        qint64 announcedLength = -1; // the header's value; -1: the body's size
        bool closeMidBody = false;   // send half the body, then close
        bool stallMidBody = false;   // send half the body, then nothing more
        bool holdMidBody = false;    // send half the body, the rest at releaseHeld()
        QByteArray location;         // a Location header (for redirects)
    };

    HttpsTestServer()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate());
        QFile keyFile(certDir().filePath(QStringLiteral("key.pem")));
        keyFile.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, [this] { accept(); });
    }

    static QSslCertificate certificate()
    {
        return QSslCertificate::fromPath(certDir().filePath(QStringLiteral("cert.pem"))).value(0);
    }
    // The same certificate as the program's settings hold it.
    static QByteArray certificatePem() { return certificate().toPem(); }

    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }
    void set(const QByteArray &path, const Answer &answer) { m_answers.insert(path, answer); }
    void clear() { m_answers.clear(); }

    QList<QByteArray> requests; // the request paths, in order

    // Sends the rest of every held body and closes.
    void releaseHeld()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &[sock, rest] : held) {
            if (sock)
                finish(sock, rest);
        }
    }

private:
    void accept()
    {
        while (auto *sock = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
            auto *buffer = new QByteArray;
            QObject::connect(sock, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(sock, &QSslSocket::readyRead, sock, [this, sock, buffer] {
                *buffer += sock->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
                buffer->clear();
                requests.append(path);
                answer(sock, path);
            });
            QObject::connect(sock, &QSslSocket::disconnected, sock, &QObject::deleteLater);
        }
    }

    void answer(QSslSocket *sock, const QByteArray &path)
    {
        const Answer a = m_answers.value(path, Answer{404, QByteArray("not here")});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nConnection: close\r\n";
        if (a.contentLength)
            head += "Content-Length: " + QByteArray::number(a.announcedLength >= 0 ? a.announcedLength
                                                                                  : a.body.size())
                    + "\r\n";
        if (!a.location.isEmpty())
            head += "Location: " + a.location + "\r\n";
        sock->write(head + "\r\n");
        if (a.stallMidBody || a.holdMidBody) {
            sock->write(a.body.left(a.body.size() / 2));
            if (a.holdMidBody)
                m_held.append({QPointer<QSslSocket>(sock), a.body.mid(a.body.size() / 2)});
            return;
        }
        if (a.closeMidBody) {
            // No flush here: it would report the bytes written before the
            // handler below is connected, and the socket would never close.
            sock->write(a.body.left(a.body.size() / 2));
            QPointer<QSslSocket> s(sock);
            QObject::connect(sock, &QSslSocket::encryptedBytesWritten, sock, [s] {
                if (s && s->encryptedBytesToWrite() == 0 && s->bytesToWrite() == 0)
                    s->abort();
            });
            return;
        }
        finish(sock, a.body);
    }

    static void finish(QSslSocket *sock, const QByteArray &bytes)
    {
        sock->write(bytes);
        QObject::connect(sock, &QSslSocket::encryptedBytesWritten, sock, [sock] {
            if (sock->encryptedBytesToWrite() == 0 && sock->bytesToWrite() == 0)
                sock->disconnectFromHost();
        });
    }

    static QDir certDir()
    {
        static QTemporaryDir dir;
        static const bool made = [] {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                           dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
            return openssl.waitForFinished(120000) && openssl.exitCode() == 0;
        }();
        Q_UNUSED(made);
        return QDir(dir.path());
    }

    QSslServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<QPair<QPointer<QSslSocket>, QByteArray>> m_held;
};
