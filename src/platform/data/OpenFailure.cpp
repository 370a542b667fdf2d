#include "platform/data/OpenFailure.h"
#include <firebird/Interface.h>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace data {

namespace {

// The engine's error codes that tell the situations apart (ibase.h).
constexpr long kBadDbFormat = 335544323L;      // file is not a valid database
constexpr long kIoError = 335544344L;          // I/O error during "<operation>" for file
constexpr long kNoPriv = 335544352L;           // no permission for read-write access
constexpr long kConnectReject = 335544421L;    // connection rejected by remote interface
constexpr long kLogin = 335544472L;            // user name and password are not defined
constexpr long kHostUnknown = 335544706L;      // name not found in hosts or DNS
constexpr long kNetLookup = 335544704L;        // failed to locate host machine
constexpr long kNetworkError = 335544721L;     // unable to complete network request to host
constexpr long kNetConnect = 335544722L;       // failed to establish a connection
constexpr long kReadOnlyDb = 335544765L;       // attempted update on read-only database
constexpr long kAlreadyOpened = 335545107L;    // already opened with engine instance, incompatible

enum class Why {
    FileMissing,
    IsAFolder,
    NotADatabase,
    NoPermission,
    InUse,
    ReadOnly,
    HostNotFound,
    NoServer,
    SilentOrRefused,
    Login,
};

constexpr int kAnyOs = -1;  // whatever the operating system said, or nothing
constexpr int kNoOs = 0;    // the operating system's error number is absent

// First matching row wins. `detail` (when not 0) must also be among the codes;
// `operation` (when set) is the operation named by an I/O error.
struct Rule {
    long code;
    long detail;
    const char* operation;
    int osError;
    Why why;
};
constexpr Rule kRules[] = {
    {kIoError, kAlreadyOpened, nullptr, kAnyOs, Why::InUse},
    {kIoError, 0, "lock", kAnyOs, Why::InUse},               // the file is locked by another process
    {kIoError, 0, "open", ENOENT, Why::FileMissing},
    {kIoError, 0, "open", ENOTDIR, Why::FileMissing},        // a file where a folder of the path should be
    {kIoError, 0, "open", EACCES, Why::NoPermission},
    {kIoError, 0, "open", EPERM, Why::NoPermission},
    {kIoError, 0, "open", EROFS, Why::ReadOnly},
    {kIoError, 0, "read", EISDIR, Why::IsAFolder},
    {kIoError, 0, "read", kNoOs, Why::NotADatabase},         // shorter than a database's first page
    {kBadDbFormat, 0, nullptr, kAnyOs, Why::NotADatabase},
    {kNoPriv, 0, nullptr, kAnyOs, Why::ReadOnly},            // the file can be read, not written
    {kReadOnlyDb, 0, nullptr, kAnyOs, Why::ReadOnly},
    {kNetworkError, kNetLookup, nullptr, kAnyOs, Why::HostNotFound},
    {kNetworkError, kHostUnknown, nullptr, kAnyOs, Why::HostNotFound},
    {kNetworkError, kNetConnect, nullptr, kAnyOs, Why::NoServer},
    {kConnectReject, 0, nullptr, kAnyOs, Why::SilentOrRefused},
    {kLogin, 0, nullptr, kAnyOs, Why::Login},
};

// A server sends the operating system's error as its text: the C library's
// messages of a Linux server, the system's of a Windows one.
struct OsText {
    const char* text;
    int osError;
};
constexpr OsText kOsTexts[] = {
    {"No such file or directory", ENOENT},
    {"Not a directory", ENOTDIR},
    {"Permission denied", EACCES},
    {"Operation not permitted", EPERM},
    {"Is a directory", EISDIR},
    {"Read-only file system", EROFS},
    {"The system cannot find the file specified.", ENOENT},
    {"The system cannot find the path specified.", ENOENT},
    {"Access is denied.", EACCES},
};

int osErrorOfText(const QString& text) {
    const QString t = text.trimmed();
    for (const OsText& o : kOsTexts)
        if (t == QLatin1String(o.text)) return o.osError;
    return kNoOs;
}

struct Parsed {
    std::vector<long> codes;
    QString operation;  // of the first I/O error
    int osError = kNoOs;
    bool has(long code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

Parsed parse(const intptr_t* v) {
    Parsed p;
    int ioArguments = 0;  // an I/O error is followed by its operation and its file
    while (v && *v != isc_arg_end) {
        switch (v[0]) {
        case isc_arg_gds:
            p.codes.push_back(long(v[1]));
            ioArguments = long(v[1]) == kIoError ? 2 : 0;
            v += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted: {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(v[1]));
            if (ioArguments == 2 && p.operation.isEmpty()) p.operation = text;
            else if (ioArguments == 0 && p.osError == kNoOs) p.osError = osErrorOfText(text);
            if (ioArguments > 0) --ioArguments;
            v += 2;
            break;
        }
        case isc_arg_cstring:
            if (ioArguments > 0) --ioArguments;
            v += 3;
            break;
        case isc_arg_unix:
            if (p.osError == kNoOs) p.osError = int(v[1]);
            v += 2;
            break;
        default:
            ioArguments = 0;
            v += 2;
            break;
        }
    }
    return p;
}

bool matches(const Rule& r, const Parsed& p) {
    if (!p.has(r.code)) return false;
    if (r.detail && !p.has(r.detail)) return false;
    if (r.operation && p.operation != QLatin1String(r.operation)) return false;
    if (r.osError != kAnyOs && r.osError != p.osError) return false;
    return true;
}

QString seconds(int n) {
    return n == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(n);
}

QString text(Why why, const ConnectionParams& c, qint64 elapsedMs) {
    const QString server = c.server.trimmed();
    const bool remote = !server.isEmpty();
    switch (why) {
    case Why::FileMissing: {
        if (remote) return QStringLiteral("O arquivo do banco de dados (ou a pasta dele) não existe no servidor %1.").arg(server);
        const qsizetype barra = c.database.lastIndexOf(QLatin1Char('/'));
        const QString pasta = barra >= 0 ? c.database.left(barra + 1) : QString();
        if (!pasta.isEmpty() && !QFileInfo(pasta).isDir()) return QStringLiteral("A pasta %1 não existe.").arg(pasta);
        return QStringLiteral("O arquivo do banco de dados não existe.");
    }
    case Why::IsAFolder:
        return QStringLiteral("O caminho é de uma pasta, não de um arquivo de banco de dados.");
    case Why::NotADatabase:
        return QStringLiteral("O arquivo não é um banco de dados.");
    case Why::NoPermission:
        return remote ? QStringLiteral("O servidor %1 não tem permissão para abrir o arquivo do banco de dados.").arg(server)
                      : QStringLiteral("Sem permissão para abrir o arquivo do banco de dados (ou a pasta dele).");
    case Why::InUse:
        return QStringLiteral("O banco de dados está em uso por outro programa.");
    case Why::ReadOnly:
        return QStringLiteral("O banco de dados é somente leitura: não há permissão para gravar nele.");
    case Why::HostNotFound:
        return QStringLiteral("O servidor %1 não foi encontrado na rede.").arg(server);
    case Why::NoServer:
        return QStringLiteral("Nenhum servidor de banco de dados atende em %1.").arg(server);
    case Why::SilentOrRefused: {
        // the client library gives up with the same code whether the server never
        // answered or refused at once; the time it took tells them apart
        const int timeout = c.connectTimeoutSeconds > 0 ? c.connectTimeoutSeconds : 180;
        if (elapsedMs >= timeout * 1000LL - 500)
            return QStringLiteral("O servidor %1 não respondeu em %2.").arg(server, seconds(timeout));
        return QStringLiteral("O servidor %1 recusou a conexão.").arg(server);
    }
    case Why::Login:
        return QStringLiteral("O servidor %1 recusou o usuário e a senha do sistema.").arg(server);
    }
    return QString();
}

} // namespace

QString openFailureReason(const intptr_t* status, const ConnectionParams& params, qint64 elapsedMs) {
    const Parsed p = parse(status);
    for (const Rule& r : kRules)
        if (matches(r, p)) return text(r.why, params, elapsedMs);
    return QString();
}

} // namespace data
