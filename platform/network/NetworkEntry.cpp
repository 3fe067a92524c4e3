// The entry points the core finds by name when it loads this library,
// defined against their one declaration (a change of a type does not
// compile).
#include "platform/network/NetworkState.h"
#include "platform/network/NetworkTransfer.h"
#include "platform/network/SslMailSocket.h"
#include "platform/system/NetworkModule.h"

#include <QSslSocket>
#include <QtGlobal>

extern "C" {

Q_DECL_EXPORT MailSocket *tegwell_net_mail_socket()
{
    return new SslMailSocket;
}

Q_DECL_EXPORT bool tegwell_net_ssl_available()
{
    return QSslSocket::supportsSsl();
}

Q_DECL_EXPORT HttpTransfer *tegwell_net_transfer(QObject *parent)
{
    return new NetworkTransfer(parent);
}

Q_DECL_EXPORT bool tegwell_net_connected()
{
    return Net::connectedNow();
}

} // extern "C"
