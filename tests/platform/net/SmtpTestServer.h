#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// Throwaway certificates made with openssl once per test process.
struct TestCertificates {
    QString cert, key;            // CN=localhost, also valid for 127.0.0.1
    QString otherCert, otherKey;  // valid only for outro.example
};
const TestCertificates& testCertificates();

// SSL_CERT_FILE names `file` (unset when empty) while the object lives, as a
// deployment would name its own CA bundle.
class ScopedCaFile {
public:
    explicit ScopedCaFile(const QString& file);
    ~ScopedCaFile();
    ScopedCaFile(const ScopedCaFile&) = delete;
    ScopedCaFile& operator=(const ScopedCaFile&) = delete;

private:
    QByteArray old_;
    bool had_;
};

// The SMTP server of smtp_server.py (aiosmtpd) on 127.0.0.1, stopped with the object.
class SmtpTestServer {
public:
    struct Options {
        QString mode = QStringLiteral("implicit");  // implicit | starttls | plain
        QString user = QStringLiteral("quelto");
        QString password = QStringLiteral("s3nh@ forte");
        QString authFail = QStringLiteral("reply");  // reply (535) | close
        QStringList refuse, stall;                   // recipients answered 550 / never answered
        bool otherName = false;                      // certificate for another host name
        int port = 0;                                // 0: a free one
    };
    explicit SmtpTestServer(const Options& o);
    ~SmtpTestServer();
    // false when the server did not come up; why() tells
    bool started() const { return port_ > 0; }
    QString why() const { return why_; }
    int port() const { return port_; }
    // what the server received, in order: envelope and the message as Python's parser reads it
    QList<QJsonObject> received() const;
    QByteArray rawMessage(int index) const;  // the bytes of message index (0-based)

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    QString why_;
};

} // namespace testsupport
