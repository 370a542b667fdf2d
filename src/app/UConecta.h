#pragma once
#include "platform/data/Connection.h"
#include <QDialog>

class QTableView;
namespace data {
class Dataset;
}
namespace widgets {
class DatasetModel;
}

// Database chooser: lists this system's entries of the connections file
// ("Sistemas.xml", in the company record's PASTA_CONECTA or the current folder) and
// switches the shared connection to the entry double-clicked.
class TFConecta : public QDialog {
    Q_OBJECT
public:
    TFConecta(data::Connection& shared, QWidget* parent = nullptr);   // runs FormCreate

    void FormCreate();        // (re)loads the list
    void DBGrid1DblClick();   // switches to the current entry and closes the window

    data::Dataset* lista;     // Sistema, Arquivo_ini, Nome_GDB, Servidor, Endereco, EndBackUp, BackUp
    QTableView* DBGrid1;

    const QString& arquivo() const { return arquivo_; }   // the connections file read

private:
    void criaLista();
    bool carrega(const QString& nome);
    data::Connection& conn_;
    widgets::DatasetModel* modelo_;
    QString arquivo_;
};
