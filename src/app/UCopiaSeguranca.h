#pragma once
#include "platform/data/Connection.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Backup of the open database into a file chosen by the user, through the engine's
// own backup service, with a progress bar and the result. On a server the file is
// a path of the server's machine.
class TFCopiaSeguranca : public QDialog {
    Q_OBJECT
public:
    TFCopiaSeguranca(const data::ConnectionParams& banco, QWidget* parent = nullptr);

    void BEscolheClick();  // asks for the file
    void BGravaClick();    // writes the backup; the database's errors go to the caller's guard
    void BSaiClick();

    QLabel* LBanco;
    QLineEdit* GArquivo;
    QPushButton* BEscolhe;
    QProgressBar* PBar;
    QLabel* LResultado;
    QPushButton* BGrava;
    QPushButton* BSai;

private:
    data::ConnectionParams banco_;
    bool local() const { return banco_.server.trimmed().isEmpty(); }
};
