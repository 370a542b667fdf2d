/*
 * Start-up helpers that need no window: they find the program folder, list and pick the
 * configuration file, and turn its bytes into lines whatever the encoding and line ends.
 * leConfiguracao then reads the server, database folder and optional account from the lines that
 * linhasDoTexto returns.
 */
#include "app/Configuracao.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace app {

namespace {
QString comBarraFinal(QString pasta) {
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta;
}
} // namespace

QString pastaDoPrograma(const QString& arquivoDoPrograma, const QString& queltoHome) {
    if (!queltoHome.isEmpty()) return comBarraFinal(QDir::cleanPath(QDir(queltoHome).absolutePath()));
    // Drops characters from the end until a "/" is left, so "C:/App/quelto.exe" becomes "C:/App/";
    // a name with no separator ends up empty.
    QString pasta = QDir::fromNativeSeparators(arquivoDoPrograma);
    while (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta.chop(1);
    // a program run from the build output folder uses the project's folder
    const qsizetype i = pasta.indexOf(QLatin1String("/Win32/Debug/"));
    // Keeps up to and including the "/" before Win32, so "C:/P/Win32/Debug/" becomes "C:/P/".
    if (i >= 0) pasta.truncate(i + 1);
    return pasta;
}

QString pastaDoHistorico(const QString& dirAplic) { return dirAplic + QStringLiteral("Historico/"); }

QStringList locaisDaConfiguracao(const QString& sistema, const QString& xdgConfigHome, const QString& home) {
    const QString arquivo = sistema + QStringLiteral(".ini");
#ifdef Q_OS_WIN
    Q_UNUSED(xdgConfigHome);
    Q_UNUSED(home);
    return {QStringLiteral("C:/Tornive/") + arquivo, QStringLiteral("C:/") + arquivo,
            QStringLiteral("C:/Windows/") + arquivo};
#else
    // a relative XDG_CONFIG_HOME is not valid and is ignored, as the desktops do
    const QString usuario = !xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome)
                                ? xdgConfigHome
                                : home + QStringLiteral("/.config");
    return {comBarraFinal(usuario) + QStringLiteral("tornive/") + arquivo,
            QStringLiteral("/etc/tornive/") + arquivo};
#endif
}

QStringList locaisDaConfiguracao(const QString& sistema) {
    return locaisDaConfiguracao(sistema, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

QString escolheConfiguracao(const QStringList& locais, const QString& reserva) {
    for (const QString& arquivo : locais)
        if (QFileInfo::exists(arquivo)) return arquivo;
    return reserva;
}

QStringList linhasDoTexto(const QByteArray& conteudo) {
    QByteArray bytes = conteudo;
    // A leading UTF-8 byte-order mark is dropped so it does not stick to the start of the first
    // line.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // written by hand on any system: UTF-8, or else the Windows code page
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    // Any invalid UTF-8 sequence means the whole file is decoded again as Windows-1252, or as
    // Latin-1 when that codec is not available.
    if (utf8.hasError()) {
        QStringDecoder cp1252("Windows-1252");
        texto = cp1252.isValid() ? QString(cp1252.decode(bytes)) : QString::fromLatin1(bytes);
    }
    if (texto.isEmpty()) return {};
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // split leaves an empty last piece after a final break; "a\nb\n" gives a, b and "", and that
    // last piece is removed.
    if (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r'))) linhas.removeLast();
    return linhas;
}

ConfiguracaoDoBanco leConfiguracao(const QStringList& linhas, const QString& nomeDoArquivo) {
    ConfiguracaoDoBanco c;
    if (linhas.size() < 3) {
        c.erro = QStringLiteral("O arquivo %1 está incompleto: tem %2 linha(s), e são necessárias três "
                                "(a linha 2 traz o servidor e a linha 3 a pasta do banco de dados).")
                     .arg(nomeDoArquivo)
                     .arg(linhas.size());
        return c;
    }
    c.servidor = linhas.at(1).mid(4).trimmed();
    c.pasta = linhas.at(2).mid(10).trimmed();
    // linhas.value gives an empty string past the end, so a file of three lines leaves usuario and
    // senha empty.
    const auto rotulada = [&](int i, const char* rotulo) {
        const QString l = linhas.value(i);
        return l.startsWith(QLatin1String(rotulo), Qt::CaseInsensitive) ? l.mid(4) : QString();
    };
    c.usuario = rotulada(3, "USR=").trimmed();
    // The password is not trimmed, so spaces around it count.
    c.senha = rotulada(4, "PWD=");
    c.ok = true;
    return c;
}

} // namespace app
