/*
 * Lists this system's databases from an XML data packet file whose folder comes from the
 * Parametros table, and reconnects the shared connection to the row double-clicked. The packet is
 * parsed into a Pacote and copied into an in-memory dataset shown through DatasetModel. The list
 * is then filtered to entries whose Sistema contains QUELTO and sorted. A file in the older
 * five-column layout is converted by first copying every entry of the SistemasNew.xml template.
 */
#include "app/UConecta.h"
#include "app/Conexao.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/Messages.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace {

// The order matters: the first five form the older layout, field(0) is read as Sistema, and fields
// 5 and 6 are filled in for converted rows.
const QStringList kColunas = {QStringLiteral("Sistema"),  QStringLiteral("Arquivo_ini"), QStringLiteral("Nome_GDB"),
                              QStringLiteral("Servidor"), QStringLiteral("Endereco"),    QStringLiteral("EndBackUp"),
                              QStringLiteral("BackUp")};
constexpr int kLarguras[] = {20, 20, 20, 20, 50, 50, 1};
constexpr int kColunasAntigas = 5;   // the older layout stops after Endereco
const QString kModelo = QStringLiteral("SistemasNew.xml");

// A data packet as saved by a client dataset: the column names of METADATA and
// one map (column -> value) per ROW of ROWDATA.
struct Pacote {
    QStringList campos;
    QList<QHash<QString, QString>> linhas;   // keys upper-cased
    QString erro;                            // empty when read

    // True when each of the first colunas names of kColunas is among the packet's FIELD names, in
    // any case and any order; tem(5) holds for both layouts.
    bool tem(int colunas) const {
        for (int i = 0; i < colunas; ++i)
            if (!campos.contains(kColunas[i], Qt::CaseInsensitive)) return false;
        return true;
    }
};

Pacote lePacote(const QString& nome) {
    Pacote p;
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly)) {
        p.erro = f.errorString();
        return p;
    }
    QXmlStreamReader x(&f);
    bool raiz = false;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const QString el = x.name().toString().toUpper();
        // The first start tag must be DATAPACKET; anything else stops reading at once.
        if (!raiz) {
            if (el != QStringLiteral("DATAPACKET")) {
                p.erro = QStringLiteral("não é um pacote de dados (DATAPACKET)");
                return p;
            }
            raiz = true;
        } else if (el == QStringLiteral("FIELD")) {
            p.campos << x.attributes().value(QStringLiteral("attrname")).toString();
        } else if (el == QStringLiteral("ROW")) {
            QHash<QString, QString> linha;
            for (const QXmlStreamAttribute& a : x.attributes())
                linha.insert(a.name().toString().toUpper(), a.value().toString());
            p.linhas << linha;
        }
    }
    // An XML error takes precedence, and a file with no start tag at all is reported as empty.
    if (x.hasError())
        p.erro = QStringLiteral("não é um XML válido (%1, linha %2)").arg(x.errorString()).arg(x.lineNumber());
    else if (!raiz)
        p.erro = QStringLiteral("o arquivo está vazio");
    return p;
}

// A case-insensitive substring test, so both "quelto2" and "Sistema QUELTO" count.
bool ehDesteSistema(const QString& sistema) { return sistema.toUpper().contains(QStringLiteral("QUELTO")); }

QString nomeNativo(const QString& nome) { return QDir::toNativeSeparators(nome); }

} // namespace

TFConecta::TFConecta(data::Connection& shared, QWidget* parent) : QDialog(parent), conn_(shared) {
    setWindowTitle(QStringLiteral("Banco de Dados"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lista = new data::Dataset(nullptr, this);
    criaLista();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1);
    modelo_ = new widgets::DatasetModel(lista, this);
    modelo_->followCurrentRow(DBGrid1);
    modelo_->applyDisplayWidths(DBGrid1);
    resize(DBGrid1->horizontalHeader()->length() + 40, 260);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        lista->setRecNo(i.row());
        DBGrid1DblClick();
    });
    FormCreate();
}

void TFConecta::criaLista() {
    QList<data::FieldDef> defs;
    for (int i = 0; i < kColunas.size(); ++i) defs.append({kColunas[i], data::DataType::String, kLarguras[i]});
    lista->createInMemory(defs);
    for (int i = 0; i < kColunas.size(); ++i) {
        data::Field& f = lista->field(i);
        f.displayLabel = kColunas[i];
        f.displayWidth = i < 4 ? 15 : 40;
        // Endereco and the columns before it are shown; EndBackUp and BackUp are kept but hidden.
        f.visible = i < kColunasAntigas;
    }
}

void TFConecta::FormCreate() {
    criaLista();
    QString pasta;
    {
        // Scoped so the query is closed before the file work; only the first row of Parametros is
        // read.
        data::Query q(conn_, QStringLiteral("SELECT * FROM Parametros"));
        q.open();
        if (!q.eof()) pasta = q.asString(QStringLiteral("PASTA_CONECTA")).trimmed();
    }
    if (pasta.isEmpty()) {
        arquivo_ = QStringLiteral("Sistemas.xml");
    } else {
        while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))) pasta.chop(1);
        if (pasta == QStringLiteral("/") || pasta == QStringLiteral("\\")) pasta.clear();
        arquivo_ = nomeNativo(pasta + QDir::separator() + QStringLiteral("Sistemas.xml"));
    }
    if (!QFileInfo::exists(arquivo_)) {
        widgets::showError(QStringLiteral("Não Existe o Arquivo ") + arquivo_ + QStringLiteral("!!!"));
        return;
    }
    try {
        // A false result has already shown its message; in both failure paths the list is
        // recreated empty.
        if (!carrega(arquivo_)) criaLista();
    } catch (const data::DbError& e) {
        criaLista();
        widgets::showError(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(arquivo_, e.text()));
        return;
    }
    // only this system's entries, in order
    for (int r = lista->recordCount() - 1; r >= 0; --r) {
        lista->setRecNo(r);
        if (!ehDesteSistema(lista->field(0).asString())) lista->remove();
    }
    lista->sortBy(QStringLiteral("Sistema"));
    lista->first();
}

// Reads the connections file into the list: the current layout as it is, the older
// five-column one through the template of the current layout. False (after telling
// the user why) when nothing can be shown.
bool TFConecta::carrega(const QString& nome) {
    const Pacote p = lePacote(nome);
    if (!p.erro.isEmpty()) {
        widgets::showError(QStringLiteral("O arquivo %1 não pôde ser lido: %2.").arg(nome, p.erro));
        return false;
    }
    // Appends one record with the first colunas columns taken by upper-cased name; a missing
    // column becomes empty. Rows of the older layout get EndBackUp "C:\Bak\" and BackUp "S".
    const auto acrescenta = [this](const QHash<QString, QString>& linha, int colunas) {
        lista->append();
        for (int i = 0; i < colunas; ++i) lista->field(i).setValue(linha.value(kColunas[i].toUpper()));
        if (colunas == kColunasAntigas) {
            lista->field(5).setValue(QStringLiteral("C:\\Bak\\"));
            lista->field(6).setValue(QStringLiteral("S"));
        }
        lista->post();
    };
    // A packet with all seven columns is taken as it is, one with only the first five is the older
    // layout, and anything else is refused.
    if (p.tem(kColunas.size())) {
        for (const auto& linha : p.linhas) acrescenta(linha, kColunas.size());
        return true;
    }
    if (!p.tem(kColunasAntigas)) {
        widgets::showError(QStringLiteral("O arquivo %1 não está no formato de uma lista de bancos de dados.").arg(nome));
        return false;
    }
    // older layout: the entries of the template, then this system's old entries
    if (!QFileInfo::exists(kModelo)) {
        widgets::showError(QStringLiteral("Não Existe o Arquivo %1!!! Sem ele a lista %2, no formato antigo, "
                                          "não pode ser convertida.").arg(kModelo, nome));
        return false;
    }
    const Pacote modelo = lePacote(kModelo);
    if (!modelo.erro.isEmpty() || !modelo.tem(kColunas.size())) {
        widgets::showError(QStringLiteral("O arquivo %1 não pôde ser lido: %2. Sem ele a lista %3, no formato antigo, "
                                          "não pode ser convertida.")
                               .arg(kModelo, modelo.erro.isEmpty() ? QStringLiteral("formato inesperado") : modelo.erro, nome));
        return false;
    }
    for (const auto& linha : modelo.linhas) acrescenta(linha, kColunas.size());
    // Only this system's old rows are added here; the template's rows are added whatever their
    // Sistema and filtered afterwards by FormCreate.
    for (const auto& linha : p.linhas)
        if (ehDesteSistema(linha.value(QStringLiteral("SISTEMA")))) acrescenta(linha, kColunasAntigas);
    return true;
}

void TFConecta::DBGrid1DblClick() {
    if (!lista->isActive() || lista->isEmpty()) return;   // nothing chosen: the connection stays as it is
    const QString servidor = lista->field(QStringLiteral("Servidor")).asString().trimmed();
    // Endereco is joined directly to the file name, so "C:\Dados\" gives "C:\Dados\Quelto.GDB".
    const QString banco = lista->field(QStringLiteral("Endereco")).asString().trimmed() + QStringLiteral("Quelto.GDB");
    const QString texto = servidor + QLatin1Char(':') + banco;
    // Closed before the parameters change; it stays closed when the new opening fails.
    conn_.close();
    conn_.params.database = banco;
    conn_.params.server = servidor;
    try {
        app::abreConexao(conn_);
    } catch (const data::DbError& e) {
        conn_.close();
        widgets::showError(app::mensagemNaoConectou(texto, e));
        // A failed connection rejects the dialog, leaving the shared connection closed.
        reject();
        return;
    }
    accept();
}
