/*
 * Starts a Python SMTP test server as a child process and learns its port from the first line it
 * prints. Afterwards it reads back what the server stored in a temporary folder: one .json file
 * and one numbered .eml file per message. The server's TLS certificates are self-signed by openssl
 * once per process and shared by every server through function-local statics. ScopedCaFile points
 * SSL_CERT_FILE at a given file for the length of a scope and then restores whatever was there
 * before.
 */
#include "SmtpTestServer.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

namespace testsupport {

namespace {

// Makes a self-signed P-256 EC certificate with an unencrypted key (-nodes), valid for 2 days,
// with the given CN and subjectAltName. The key path is returned through key. Any failure, or
// taking longer than 30 s, aborts the run with openssl's merged output.
QString makeCertificate(const QString& dir, const QString& name, const QString& cn, const QString& san, QString* key) {
    const QString cert = dir + u'/' + name + QStringLiteral("-cert.pem");
    *key = dir + u'/' + name + QStringLiteral("-key.pem");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), *key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=") + cn, QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=") + san});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("openssl could not make a test certificate: %s", p.readAll().constData());
    return cert;
}

} // namespace

const TestCertificates& testCertificates() {
    static QTemporaryDir dir;
    static const TestCertificates certs = [] {
        TestCertificates c;
        c.cert = makeCertificate(dir.path(), QStringLiteral("local"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"), &c.key);
        c.otherCert = makeCertificate(dir.path(), QStringLiteral("other"), QStringLiteral("outro.example"),
                                      QStringLiteral("DNS:outro.example"), &c.otherKey);
        return c;
    }();
    return certs;
}

// Remembers whether the variable was set and its old value. An empty file unsets the variable
// instead of setting it empty.
ScopedCaFile::ScopedCaFile(const QString& file)
    : old_(qgetenv("SSL_CERT_FILE")), had_(qEnvironmentVariableIsSet("SSL_CERT_FILE")) {
    if (file.isEmpty()) qunsetenv("SSL_CERT_FILE");
    else qputenv("SSL_CERT_FILE", QFile::encodeName(file));
}

// Restores the previous value, or unsets the variable if it was not set before.
ScopedCaFile::~ScopedCaFile() {
    if (had_) qputenv("SSL_CERT_FILE", old_);
    else qunsetenv("SSL_CERT_FILE");
}

// otherName selects the outro.example certificate. Each refuse or stall entry becomes a repeated
// flag, and a port of 0 leaves the choice of port to the script.
SmtpTestServer::SmtpTestServer(const Options& o) {
    const TestCertificates& c = testCertificates();
    QStringList args{QStringLiteral(SMTP_SERVER_SCRIPT), QStringLiteral("--mode"), o.mode,
                     QStringLiteral("--cert"), o.otherName ? c.otherCert : c.cert,
                     QStringLiteral("--key"), o.otherName ? c.otherKey : c.key,
                     QStringLiteral("--user"), o.user, QStringLiteral("--password"), o.password,
                     QStringLiteral("--auth-fail"), o.authFail, QStringLiteral("--outdir"), dir_.path()};
    for (const QString& r : o.refuse) args << QStringLiteral("--refuse") << r;
    for (const QString& r : o.stall) args << QStringLiteral("--stall") << r;
    if (o.port) args << QStringLiteral("--port") << QString::number(o.port);
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start(QStringLiteral("/usr/bin/python3"), args);
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // Polls every 200 ms for at most 20 s, stopping at the first complete line or when the process
    // exits.
    while (t.elapsed() < 20000 && proc_.state() != QProcess::NotRunning && !out.contains('\n')) {
        proc_.waitForReadyRead(200);
        out += proc_.readAllStandardOutput();
    }
    // A first line of "PORT 2525" gives port 2525. Without a port, why_ keeps both the stdout read
    // so far and the stderr text.
    if (out.startsWith("PORT ")) port_ = out.mid(5).trimmed().toInt();
    if (!port_) why_ = QString::fromUtf8(out + proc_.readAllStandardError());
}

// Asks the script to end, and kills it if it is still running after 5 s.
SmtpTestServer::~SmtpTestServer() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.terminate();
    if (!proc_.waitForFinished(5000)) {
        proc_.kill();
        proc_.waitForFinished(2000);
    }
}

// Sorted by file name, so messages come in the order the server stored them. Files that cannot be
// opened are skipped.
QList<QJsonObject> SmtpTestServer::received() const {
    QList<QJsonObject> out;
    const QStringList files = QDir(dir_.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(dir_.filePath(f));
        if (file.open(QIODevice::ReadOnly)) out.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return out;
}

QByteArray SmtpTestServer::rawMessage(int index) const {
    // Files are numbered from 1 with three digits, so index 0 is "001.eml". A missing file gives
    // an empty array.
    QFile f(dir_.filePath(QStringLiteral("%1.eml").arg(index + 1, 3, 10, QLatin1Char('0'))));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
