#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// About box: product, version, the company the copy serves, and the version notes.
class TFSobre : public QDialog {
    Q_OBJECT
public:
    // versao: "4.04 - 16/01/2019"; dono: company name; tser: the version line of the
    // main window's status bar; pastaDoPrograma: where "Versao.TXT" lives.
    TFSobre(const QString& versao, const QString& dono, const QString& tser, const QString& pastaDoPrograma,
            QWidget* parent = nullptr);

    QLabel* ImLogo;      // the caller puts the logo here
    QLabel* LProduto;
    QLabel* LVersao;
    QLabel* LDono;
    QLabel* LSerie;
    QPushButton* BVersao;
    QPushButton* BOk;

    void BVersaoClick();

private:
    QString pasta_;
};
