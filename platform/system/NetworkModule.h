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
inline constexpr const char *SslAvailableSymbol = "tegwell_net_ssl_available";
inline constexpr const char *TransferSymbol = "tegwell_net_transfer";
inline constexpr const char *ConnectedSymbol = "tegwell_net_connected";

} // namespace NetworkModule

// The library's entry points, declared once: the library defines them
// against these declarations, the core calls them through pointers of
// their types and finds them by the names above.
extern "C" {
MailSocket *tegwell_net_mail_socket();
bool tegwell_net_ssl_available();
HttpTransfer *tegwell_net_transfer(QObject *parent);
bool tegwell_net_connected();
}

namespace NetworkModule {
using MailSocketFunction = decltype(&tegwell_net_mail_socket);
using SslAvailableFunction = decltype(&tegwell_net_ssl_available);
using TransferFunction = decltype(&tegwell_net_transfer);
using ConnectedFunction = decltype(&tegwell_net_connected);
} // namespace NetworkModule
