// The company check of TFPrincipal: is the company record complete enough to work with?
#include "app/UPrincipal.h"
#include "masterdata/EmpresaModelo.h"
#include "masterdata/UCadParam.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"

namespace {
// display name of the built-in support account
const QString kSuporte = QStringLiteral("Tornive");
} // namespace

// Returns true only when the PARAMETROS row with NUMERO1=1 passes every field check, and stores
// the working date in Dt_Chk_Empr so later calls on that date skip the query. A missing row or a
// failing field returns false.
bool TFPrincipal::VerCadEmpresa() {
    // passed already on this working date: the record is not read again
    if (Dt_TrabSy.isValid() && Dt_Chk_Empr == Dt_TrabSy) return true;
    data::Dataset q(&FDConnection);
    q.setSql(QStringLiteral("Select * from PARAMETROS Where NUMERO1=1"));
    q.open();
    // No row gives false with no message; confereEmpresa then opens the parameters window.
    if (q.isEmpty()) return false;

    // a new installation still carries the template company: a first operator starts afresh
    if (VNomeDoOperador != kSuporte && q[QStringLiteral("CNPJ")].asString() == QLatin1String(empresa::cnpjModelo) &&
        widgets::askYesNo(QStringLiteral("É seu primeiro acesso, seja bem vindo!!!\n"
                                         "Faça o seu cadastro da empresa inicialmente."),
                          QStringLiteral("ATENÇÃO"))) {
        // The record is rewritten through TFCadParam::registroPadrao and posted before the checks
        // below, so they judge the rewritten values.
        q.edit();
        TFCadParam::registroPadrao(q);
        q.post();
    }

    // Each check measures a column's length as text, and only the first failure is reported.
    // Example: UF "S" has size 1 and fails the "!= 2" test, so UF is named even if CEP is also
    // empty.
    const auto tamanho = [&](const char* coluna) { return q[QLatin1String(coluna)].asString().size(); };
    QString falha;
    if (tamanho("RAZAOSOC") <= 6) falha = QStringLiteral("Razão Social não informada !!!");
    else if (tamanho("FANTASIA") <= 6) falha = QStringLiteral("Nome Fantasia não informada !!!");
    else if (tamanho("ENDERECO") <= 6) falha = QStringLiteral("Endereço não informado !!!");
    else if (tamanho("BAIRRO") <= 1) falha = QStringLiteral("Bairro não informado !!!");
    else if (tamanho("CIDADE") <= 2) falha = QStringLiteral("Cidade não informada !!!");
    else if (tamanho("UF") != 2) falha = QStringLiteral("UF não informada !!!");
    else if (q[QStringLiteral("CNPJ")].isNull()) {
        // A null CNPJ, and a null CPF, is stored as an empty string before the failure is
        // reported, so the next call passes the null test and reaches the CPF-or-CNPJ test.
        q.edit();
        q[QStringLiteral("CNPJ")].setValue(QStringLiteral(""));
        if (q[QStringLiteral("CPF")].isNull()) q[QStringLiteral("CPF")].setValue(QStringLiteral(""));
        q.post();
        falha = QStringLiteral("CNPJ não informado !!!");
    } else if (tamanho("CNPJ") == 0 && tamanho("CPF") == 0) falha = QStringLiteral("CPF ou CNPJ não informado !!!");
    else if (tamanho("E_MAIL") <= 10) falha = QStringLiteral("E_MAIL não informado !!!");
    else if (tamanho("CELULAR") <= 10) falha = QStringLiteral("CELULAR não informado !!!");
    else if (tamanho("CEP") <= 7) falha = QStringLiteral("CEP não informado !!!");
    if (!falha.isEmpty()) {
        widgets::showError(falha);
        return false;
    }
    // This is reached only after every check passes, and it is what lets the first line return
    // early.
    Dt_Chk_Empr = Dt_TrabSy;
    return true;
}
