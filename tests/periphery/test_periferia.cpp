// About box, version notes and the web test window.
#include "periphery/USobre.h"
#include "periphery/UVersao.h"
#include "periphery/UWebTeste.h"
#include "platform/widgets/Messages.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Returns the file's bytes, or a marker that no expectation here contains when the file cannot be
// opened, so a missing file fails the comparison instead of matching an empty expected text.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// A web server of one page per request, on a free local port.
class Servidor : public QObject {
public:
    // Listening on LocalHost with no port given lets the system pick a free one; url() reads it
    // back with serverPort().
    QTcpServer tcp;
    // Keyed by the path in the request line, e.g. "/texto"; the value is written back verbatim,
    // status line and headers included.
    QHash<QByteArray, QByteArray> respostas;  // path -> whole HTTP response
    Servidor() {
        tcp.listen(QHostAddress::LocalHost);
        // Each accepted connection gets its own readyRead handler; the socket is the context
        // object, so the handler goes away with the socket.
        QObject::connect(&tcp, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = tcp.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray pedido = s->readAll();
                // A request line reads "GET /path HTTP/1.x", so the second space-separated piece
                // is the path; value(1) gives an empty array when there is none, which then falls
                // to the 404.
                const QByteArray caminho = pedido.split(' ').value(1);
                // Any path not registered gets a 404 with an empty body; the "/sumiu" request
                // below relies on this.
                s->write(respostas.value(caminho, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                // Closing after the write ends the body, which matters for the registered
                // responses because they carry no Content-Length.
                s->disconnectFromHost();
            });
        });
    }
    QString url(const char* caminho) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(tcp.serverPort()).arg(QLatin1String(caminho));
    }
};

} // namespace

// Each block builds a new form on the same folder, so each FormShow reads the file that the
// previous block left.
TEST(Versao, ShowsEditsAndSavesTheNotesOfTheProgramFolder) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + QStringLiteral("/");
    // Captures message boxes instead of showing them; answers supplies the replies to questions
    // and entries records each message with its kind and text.
    widgets::MessageRecorder rec;
    {
        TFVersao f(pasta);
        EXPECT_EQ(f.arquivo(), pasta + QStringLiteral("Versao.TXT"));
        f.FormShow();
        // Versao.TXT does not exist yet in the new temporary folder.
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());  // no file yet
        f.Memo1->setPlainText(QStringLiteral("4.04 - correções de relatórios\n"));
        // BGravaClick returns whether the file was written.
        ASSERT_TRUE(f.BGravaClick());
        // The file is compared as UTF-8 bytes, so the accented characters also check the encoding
        // that was written.
        EXPECT_EQ(conteudo(f.arquivo()), QStringLiteral("4.04 - correções de relatórios\n").toUtf8());
    }
    {
        TFVersao f(pasta);
        f.FormShow();
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("4.04 - correções de relatórios\n"));
        // leaving with changes asks; No keeps the file as it was, Yes saves
        f.Memo1->appendPlainText(QStringLiteral("linha nova"));
        // false answers No to the question asked on leaving with changes.
        rec.answers = {false};
        f.BSaiClick();
        EXPECT_EQ(conteudo(f.arquivo()), QStringLiteral("4.04 - correções de relatórios\n").toUtf8());
        // The question is the only message, so leaving without saving raises no error.
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].kind, QStringLiteral("question"));
    }
    {
        TFVersao f(pasta);
        f.FormShow();
        f.Memo1->appendPlainText(QStringLiteral("linha nova"));
        // true answers Yes, so leaving writes the memo, appended line included.
        rec.answers = {true};
        f.BSaiClick();
        EXPECT_TRUE(conteudo(f.arquivo()).endsWith("linha nova"));
    }
    // Cleared so that the count below includes only this form's message.
    rec.clear();
    // The folder does not exist, so the write must fail.
    TFVersao semPasta(dir.path() + QStringLiteral("/nao/existe/"));
    semPasta.FormShow();
    semPasta.Memo1->setPlainText(QStringLiteral("x"));
    EXPECT_FALSE(semPasta.BGravaClick());
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    // The error text names the file that could not be written.
    EXPECT_TRUE(rec.entries[0].text.contains(semPasta.arquivo()));
}

TEST(Sobre, ShowsProductVersionCompanyAndOpensTheNotesOfItsFolder) {
    // The arguments are the version, the owner, the serial line and the program folder whose
    // Versao.TXT the notes button opens.
    TFSobre f(QStringLiteral("4.04 - 16/01/2019"), QStringLiteral("Padaria Pão D'Ouro Ltda"),
              QStringLiteral("VERSÃO: 4.04 - 16/01/2019"), QStringLiteral("/srv/quelto/"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sobre o Sistema"));
    // The product label does not come from any constructor argument.
    EXPECT_EQ(f.LProduto->text(), QStringLiteral("Velorin"));
    EXPECT_TRUE(f.LVersao->text().contains(QStringLiteral("4.04 - 16/01/2019")));
    EXPECT_TRUE(f.LDono->text().contains(QStringLiteral("Padaria Pão D'Ouro Ltda")));
    EXPECT_EQ(f.LSerie->text(), QStringLiteral("VERSÃO: 4.04 - 16/01/2019"));
    QString aberto;
    // The handler replaces the modal run of each dialog: it records which file a TFVersao would
    // open and returns Rejected without showing it.
    widgets::setModalHandler([&](QDialog& d) {
        if (auto* v = dynamic_cast<TFVersao*>(&d)) aberto = v->arquivo();
        return int(QDialog::Rejected);
    });
    f.BVersaoClick();
    // Cleared so that later dialogs run normally.
    widgets::setModalHandler({});
    // The notes file is the folder given to TFSobre plus Versao.TXT.
    EXPECT_EQ(aberto, QStringLiteral("/srv/quelto/Versao.TXT"));
}

TEST(WebTeste, AddressesTyped) {
    QTemporaryDir dir;
    const QString arq = dir.path() + QStringLiteral("/p.html");
    // An empty file is created so that this case is an existing local path.
    QFile(arq).open(QIODevice::WriteOnly);
    EXPECT_EQ(TFWebTeste::interpretaEndereco(arq), QUrl::fromLocalFile(arq));
    // Surrounding spaces are dropped and a path with an inner space still becomes a file URL.
    EXPECT_EQ(TFWebTeste::interpretaEndereco(QStringLiteral("  /tmp/a b.html ")),
              QUrl::fromLocalFile(QStringLiteral("/tmp/a b.html")));
    EXPECT_EQ(TFWebTeste::interpretaEndereco(QStringLiteral("exemplo.com.br/x")),
              QUrl(QStringLiteral("http://exemplo.com.br/x")));
    EXPECT_EQ(TFWebTeste::interpretaEndereco(QStringLiteral("https://exemplo.com.br")),
              QUrl(QStringLiteral("https://exemplo.com.br")));
    // A blank address gives an invalid URL.
    EXPECT_FALSE(TFWebTeste::interpretaEndereco(QStringLiteral("   ")).isValid());
}

TEST(WebTeste, ShowsALocalFileAndSaysWhenItIsMissing) {
    QTemporaryDir dir;
    const QString arq = dir.path() + QStringLiteral("/pagina.html");
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><body><h1>Olá, extrato</h1><a href=\"outra.html\">outra</a></body></html>").toUtf8());
    f.close();
    TFWebTeste w;
    // paginaCarregada carries a success flag as its first argument; a local file loads at once, so
    // the count is checked without waiting.
    QSignalSpy carregou(&w, &TFWebTeste::paginaCarregada);
    w.GEndereco->setText(arq);
    w.BIrClick();
    ASSERT_EQ(carregou.size(), 1);
    EXPECT_TRUE(carregou[0][0].toBool());
    EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Olá, extrato")));

    // a link to a file that is not there
    emit w.WebBrowser1->anchorClicked(QUrl(QStringLiteral("outra.html")));
    // The relative link resolves against the folder of the current page, and the load reports
    // failure.
    ASSERT_EQ(carregou.size(), 2);
    EXPECT_FALSE(carregou[1][0].toBool());
    // endereco() holds the resolved address even though the load failed.
    EXPECT_EQ(w.endereco(), QUrl::fromLocalFile(dir.path() + QStringLiteral("/outra.html")));
    EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Arquivo não encontrado")));
}

TEST(WebTeste, FetchesPagesOverHttp) {
    Servidor srv;
    // If no port could be opened, the test stops here.
    ASSERT_TRUE(srv.tcp.isListening());
    srv.respostas["/"] =
        "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
        "<html><body><p>Página de teste</p><a href=\"/texto\">texto</a></body></html>";
    srv.respostas["/texto"] =
        "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\n<b>n\xE3o \xE9 HTML</b>";
    TFWebTeste w;
    QSignalSpy carregou(&w, &TFWebTeste::paginaCarregada);

    w.GEndereco->setText(srv.url("/"));
    w.BIrClick();
    // HTTP loads arrive later, so the test waits up to ten seconds for the signal.
    ASSERT_TRUE(carregou.wait(10000));
    EXPECT_TRUE(carregou.last()[0].toBool());
    EXPECT_TRUE(w.WebBrowser1->toPlainText().contains(QStringLiteral("Página de teste")));

    emit w.WebBrowser1->anchorClicked(QUrl(QStringLiteral("/texto")));  // relative to the page
    ASSERT_TRUE(carregou.wait(10000));
    EXPECT_TRUE(carregou.last()[0].toBool());
    // Plain text is shown literally, tags included, decoded with the charset from the header.
    EXPECT_EQ(w.WebBrowser1->toPlainText(), QStringLiteral("<b>não é HTML</b>"));

    // navega loads a URL directly, without going through the address field.
    w.navega(QUrl(srv.url("/sumiu")));
    ASSERT_TRUE(carregou.wait(10000));
    EXPECT_FALSE(carregou.last()[0].toBool());
    // A failed load is reported in the status label.
    EXPECT_TRUE(w.LSituacao->text().startsWith(QStringLiteral("Não foi possível abrir ")));
}
