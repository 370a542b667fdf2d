/*
 * Fetches and displays one address at a time. Typed text becomes a URL, and navega either hands a
 * local file to the text browser or issues a GET through the dialog's network manager; recebido
 * renders the reply. Only the latest request is followed in pendente_, and atual_ holds the shown
 * address that clicked links are resolved against. Results are reported through paginaCarregada:
 * true after a page is shown, false through mostraErro.
 */
#include "periphery/UWebTeste.h"
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

TFWebTeste::TFWebTeste(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FWebTeste"));
    setWindowTitle(QStringLiteral("WebTeste"));
    resize(800, 600);

    auto* LEndereco = new QLabel(QStringLiteral("&Endereço"), this);
    GEndereco = new QLineEdit(this);
    GEndereco->setObjectName(QStringLiteral("GEndereco"));
    LEndereco->setBuddy(GEndereco);
    BIr = new QPushButton(QStringLiteral("&Ir"), this);
    BIr->setObjectName(QStringLiteral("BIr"));
    BIr->setDefault(true);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The browser does not follow links itself; anchorClicked routes them through navega, so
    // remote links are fetched over the network too.
    WebBrowser1->setOpenLinks(false);
    LSituacao = new QLabel(this);
    LSituacao->setObjectName(QStringLiteral("LSituacao"));

    auto* linha = new QHBoxLayout;
    linha->addWidget(LEndereco);
    linha->addWidget(GEndereco, 1);
    linha->addWidget(BIr);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(linha);
    tudo->addWidget(WebBrowser1, 1);
    tudo->addWidget(LSituacao);

    rede_ = new QNetworkAccessManager(this);
    connect(BIr, &QPushButton::clicked, this, &TFWebTeste::BIrClick);
    connect(GEndereco, &QLineEdit::returnPressed, this, &TFWebTeste::BIrClick);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { navega(atual_.isValid() ? atual_.resolved(link) : link); });
    connect(rede_, &QNetworkAccessManager::finished, this, &TFWebTeste::recebido);
}

QUrl TFWebTeste::interpretaEndereco(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return QUrl();
    // Text beginning with / or ~, or naming a path that exists relative to the working directory,
    // is a local file; ~ is replaced by the home folder, so "~/notas.txt" becomes the home path
    // followed by /notas.txt, and cleanPath drops doubled separators and dot segments.
    if (t.startsWith(QLatin1Char('/')) || t.startsWith(QLatin1Char('~')) || QFileInfo::exists(t))
        return QUrl::fromLocalFile(QDir::cleanPath(t.startsWith(QLatin1Char('~')) ? QDir::homePath() + t.mid(1) : t));
    // Anything else goes to fromUserInput, which supplies a scheme when none is given and returns
    // an invalid URL for unusable text.
    QUrl u = QUrl::fromUserInput(t);
    return u;
}

void TFWebTeste::BIrClick() {
    const QUrl url = interpretaEndereco(GEndereco->text());
    if (!url.isValid()) {
        mostraErro(QStringLiteral("Endereço inválido: ") + GEndereco->text());
        return;
    }
    navega(url);
}

void TFWebTeste::mostraErro(const QString& texto) {
    LSituacao->setText(texto);
    WebBrowser1->setPlainText(texto);
    emit paginaCarregada(false);
}

void TFWebTeste::navega(const QUrl& url) {
    if (pendente_) {
        pendente_->abort();
        pendente_ = nullptr;
    }
    atual_ = url;
    GEndereco->setText(url.isLocalFile() ? url.toLocalFile() : url.toString());
    if (url.isLocalFile()) {
        const QString caminho = url.toLocalFile();
        if (!QFileInfo(caminho).isFile()) {
            mostraErro(QStringLiteral("Arquivo não encontrado: ") + caminho);
            return;
        }
        WebBrowser1->clear();
        WebBrowser1->setSource(url);
        LSituacao->setText(caminho);
        emit paginaCarregada(true);
        return;
    }
    // Schemes other than file, http and https are refused here and never reach the network
    // manager.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        mostraErro(QStringLiteral("Endereço não suportado: ") + url.toString());
        return;
    }
    LSituacao->setText(QStringLiteral("Carregando ") + url.toString() + QStringLiteral(" ..."));
    QNetworkRequest pedido(url);
    // Redirects are followed unless they go from https to http; a transfer that moves no data for
    // 30 s is aborted.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setTransferTimeout(30000);
    pendente_ = rede_->get(pedido);
}

void TFWebTeste::recebido(QNetworkReply* reply) {
    // Deletion is deferred because the reply is still read below.
    reply->deleteLater();
    if (reply != pendente_) return;  // a page left before it arrived
    pendente_ = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        mostraErro(QStringLiteral("Não foi possível abrir ") + reply->url().toString() + QStringLiteral(": ") +
                   reply->errorString());
        return;
    }
    atual_ = reply->url();  // after redirects
    GEndereco->setText(atual_.toString());
    const QByteArray corpo = reply->readAll();
    const QString tipo = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    // With no Content-Type header, the type is guessed from the bytes themselves.
    const QString mime = tipo.isEmpty() ? QMimeDatabase().mimeTypeForData(corpo).name() : tipo;

    WebBrowser1->clear();
    WebBrowser1->document()->setBaseUrl(atual_);
    if (mime.startsWith(QLatin1String("image/"))) {
        QImage img;
        if (img.loadFromData(corpo)) {
            // The decoded picture is registered as a resource under the page's own address, which
            // the generated img tag then names.
            WebBrowser1->document()->addResource(QTextDocument::ImageResource, atual_, img);
            WebBrowser1->setHtml(QStringLiteral("<img src=\"%1\">").arg(atual_.toString().toHtmlEscaped()));
        }
    } else {
        // the charset the server names, else UTF-8
        QString texto;
        const qsizetype i = tipo.indexOf(QLatin1String("charset="));
        // For "text/html; charset=iso-8859-1" the text after charset= is cut at the next ; giving
        // "iso-8859-1"; an unknown name leaves the decoder invalid and UTF-8 is used.
        QStringDecoder dec(i >= 0 ? tipo.mid(i + 8).section(QLatin1Char(';'), 0, 0).trimmed().toLatin1().constData()
                                  : "UTF-8");
        texto = dec.isValid() ? QString(dec.decode(corpo)) : QString::fromUtf8(corpo);
        // Any type containing html, such as application/xhtml+xml, is rendered as rich text;
        // everything else is shown as plain text.
        if (mime.contains(QLatin1String("html"))) WebBrowser1->setHtml(texto);
        else WebBrowser1->setPlainText(texto);
    }
    LSituacao->setText(QStringLiteral("%1 - %2 bytes").arg(atual_.toString()).arg(corpo.size()));
    emit paginaCarregada(true);
}
