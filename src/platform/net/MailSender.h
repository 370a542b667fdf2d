#pragma once
#include "platform/net/MailAddress.h"
#include <QList>
#include <QString>

// Sending one e-mail through an SMTP server (libcurl underneath): one connection per
// message, TLS always, the server's certificate verified, AUTH LOGIN. Nothing here
// shows anything: send() returns what happened, in words for the operator.
namespace net {

enum class TlsMode {
    ByPort,    // STARTTLS on the submission port 587, TLS from the first byte on any other
    Implicit,  // TLS from the first byte (smtps)
    StartTls,  // plain greeting, then STARTTLS, required: never continues in clear
};

struct MailSettings {
    QString host;
    int port = 0;
    QString user;       // empty: no authentication
    QString password;
    QString senderName;
    QString senderAddress;
    TlsMode tls = TlsMode::ByPort;
};

// Every wait is bounded: a server that accepts the connection and then stays silent
// ends the attempt instead of hanging the program.
struct MailTimeouts {
    int connectSeconds = 25;  // connection, TLS, greeting and login together
    int replySeconds = 25;    // each reply of the server after the login (the goodbye too)
    int stallSeconds = 25;    // sending the message without any progress
};

struct MailMessage {
    QList<MailAddress> to;
    QString subject;
    QString body;                          // plain text
    QString bodyCharset = QStringLiteral("utf-8");  // the body falls back to utf-8 when this one cannot hold it
    QString attachmentPath;                // empty: no attachment
};

enum class MailStatus {
    Sent,
    Invalid,              // the settings or the message cannot be sent: no connection made
    ConnectionFailed,     // server not found, not reachable, silent, or TLS not established
    CertificateRejected,  // the server's certificate is not trusted
    LoginFailed,          // user or password refused
    Refused,              // the server refused the message after the login
    Interrupted,          // the connection failed while the message was being sent
};

struct MailResult {
    MailStatus status = MailStatus::Invalid;
    QString text;         // what went wrong, in Portuguese (empty when sent)
    QString serverReply;  // the server's last reply, as it sent it (may be empty)
    int curlCode = 0;

    bool ok() const { return status == MailStatus::Sent; }
    // the connection or the login failed: the message never reached the server
    bool failedBeforeSending() const {
        return status == MailStatus::ConnectionFailed || status == MailStatus::CertificateRejected ||
               status == MailStatus::LoginFailed;
    }
};

// Whether these settings upgrade a plain connection with STARTTLS.
bool usesStartTls(const MailSettings& s);
// smtps://host:port or smtp://host:port (STARTTLS); empty when the host is not a
// host name or an IP address.
QString serverUrl(const MailSettings& s);

class MailSender {
public:
    explicit MailSender(MailSettings settings, MailTimeouts timeouts = {});
    // Connects, logs in, sends, disconnects. The server's certificate is checked
    // against the system's certificate store, or against the file named by the
    // environment variable SSL_CERT_FILE when that is set.
    MailResult send(const MailMessage& message) const;

    const MailSettings& settings() const { return settings_; }

private:
    MailSettings settings_;
    MailTimeouts timeouts_;
};

} // namespace net
