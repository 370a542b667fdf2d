#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;

// The bank statement pasted from the internet banking: edited freely, cleaned up with F7
// (or a double-click on the top panel) and kept in a text file per day, which opens in
// the plain-text editor when the window closes.
class TFCadExtSalva : public QDialog {
    Q_OBJECT
public:
    // pasta: the statements folder (ends with its separator); made when missing
    explicit TFCadExtSalva(const QString& pasta, QWidget* parent = nullptr);

    // the statements folder of an installation
    static QString pastaPadrao(const QString& dirAplic);

    QLabel* Panel1;
    QPlainTextEdit* M1;
    QString arquivo;

    // Opens the saved file in the plain-text editor; tests put their own here.
    std::function<void(const QString& arquivo)> abreEditor;

    void FormShow();
    void Remodela();
    // writes the text to the file; false (with the reason) when it could not
    bool Salva(QString* motivo = nullptr);

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString pasta_;
};
