#pragma once

#include <QString>

class QObject;
class MailSocket;
class HttpTransfer;

// The network's side of the program (Qt Network with its TLS, proxy and
// Kerberos libraries), built as the library "tegwell_net" that the core
// loads when the first mail is sent, the first address fetched or the
// connection first checked, so that the start maps none of it.
namespace NetworkModule {

inline constexpr const char *Name = "tegwell_net";

// What a mail, a fetch or a check tells when the library did not load.
inline QString unloadedText(const QString &loaderWords)
{
    return QStringLiteral("The network support could not be loaded (%1).").arg(loaderWords);
}

inline constexpr const char *MailSocketSymbol = "tegwell_net_mail_socket";
using MailSocketFunction = MailSocket *(*)();

inline constexpr const char *SslAvailableSymbol = "tegwell_net_ssl_available";
using SslAvailableFunction = bool (*)();

inline constexpr const char *TransferSymbol = "tegwell_net_transfer";
using TransferFunction = HttpTransfer *(*)(QObject *parent);

inline constexpr const char *ConnectedSymbol = "tegwell_net_connected";
using ConnectedFunction = bool (*)();

} // namespace NetworkModule
