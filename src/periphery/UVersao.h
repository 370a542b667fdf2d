#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shows and edits the version notes, the text file "Versao.TXT" of the program's folder.
class TFVersao : public QDialog {
    Q_OBJECT
public:
    explicit TFVersao(const QString& pastaDoPrograma, QWidget* parent = nullptr);

    QLabel* LArquivo;
    QPlainTextEdit* Memo1;
    QPushButton* BGrava;
    QPushButton* BSai;

    QString arquivo() const { return arquivo_; }
    void FormShow();      // reads the file (a missing file gives an empty text)
    bool BGravaClick();   // writes the text back; false (with a message) when it cannot
    void BSaiClick();
    // leaving with unsaved changes offers to save them first
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString arquivo_;
    bool lido_ = false;
};
