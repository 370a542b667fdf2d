/*
 * Reports the host name, the current user name and a local IPv4 address of this computer.
 */
#include "platform/os/Workstation.h"
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace os {

QString hostName() { return QSysInfo::machineHostName(); }

QString userName() {
#ifdef Q_OS_UNIX
    // On Unix the account of the effective user comes first; the environment variables are the
    // fallback, tried in this order.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    for (const char* var : {"USER", "LOGNAME", "USERNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty()) return v;
    }
    return QString();
}

QString localIpAddress() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The first IPv4 address on the first interface that is up and not loopback wins; with none,
    // the loopback address is returned.
    for (const QNetworkInterface& itf : interfaces) {
        const auto flags = itf.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& e : itf.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace os
