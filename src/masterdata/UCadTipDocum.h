#pragma once
#include "masterdata/Pesquisa.h"
#include "platform/widgets/JanelaCadastro.h"
#include <QVariant>

class QLineEdit;
class QPushButton;

namespace data {
class Connection;
class Dataset;
class Field;
}
namespace widgets {
class SearchBar;
}

// Document types (cheque, deposit, fee ...) with their usual debit/credit side: the
// searchable list, edited in the grid. A type that statement entries carry keeps its
// code and cannot be deleted.
class TFCadTipDocum : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadTipDocum(data::Connection& conexao, QWidget* parent = nullptr);

    // the ordering chosen by the title clicks; kept while the program runs
    static inline pesquisa::Ordem ordem = pesquisa::Ordem::Nenhuma;
    static const pesquisa::Esquema esquema;

    widgets::SearchBar* Pesquisa;
    QLineEdit* GDes;
    QPushButton* BBusca;
    data::Dataset* FDQuery;
    data::Dataset* FDQDebCred;  // the sides offered by "Deb/Cred"

    void FormShow() override;
    void BBuscaClick();
    void DBGrid1TitleClick();
    void FDQueryBeforeInsert(data::Dataset& ds);
    void FDQueryAfterInsert(data::Dataset& ds);
    void FDQueryBeforeEdit(data::Dataset& ds);
    void FDQueryBeforePost(data::Dataset& ds);
    void FDQueryAfterPost(data::Dataset& ds);
    void FDQueryBeforeDelete(data::Dataset& ds);
    void FDQueryCOD_TPDOCUMValidate(data::Field& f, const QVariant& valor);
    void FDQueryTIPO_DCValidate(data::Field& f, const QVariant& valor);

    // the code the row had when last read from the database (null for a new row)
    QVariant codigoGravado() const { return codigoGravado_; }

    static QString mensagemMovimentacao();

private:
    bool temMovimentacao(const QString& sql, const QString& param, const QVariant& codigo) const;
    data::Connection& conexao_;
    QVariant codigoGravado_;
};
