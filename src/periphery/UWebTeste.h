#pragma once
#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextBrowser;

// A small page viewer for testing the workstation's access to the web: an address
// line and a text browser. It shows local files and pages fetched over http(s):
// HTML with the rich-text subset Qt renders, plain text and pictures; no scripts,
// no style sheets of the page, no pictures inside remote pages.
class TFWebTeste : public QDialog {
    Q_OBJECT
public:
    explicit TFWebTeste(QWidget* parent = nullptr);

    QLineEdit* GEndereco;
    QPushButton* BIr;
    QTextBrowser* WebBrowser1;
    QLabel* LSituacao;

    void BIrClick();            // goes to the address typed
    void navega(const QUrl& url);
    QUrl endereco() const { return atual_; }

    // turns what is typed into an address: a path of this computer, or a web
    // address (http:// is assumed when no scheme is given)
    static QUrl interpretaEndereco(const QString& texto);

signals:
    void paginaCarregada(bool ok);

private:
    void recebido(QNetworkReply* reply);
    void mostraErro(const QString& texto);
    QNetworkAccessManager* rede_;
    QNetworkReply* pendente_ = nullptr;
    QUrl atual_;
};
