/*
 * Dialog that backs up the open database to a file through data::backupDatabase. The constructor
 * builds the form and suggests a dated file name beside the database, BEscolheClick lets the user
 * pick a local file, and BGravaClick runs the backup. While it runs, each output line naming a
 * table moves the progress bar, whose scale comes from counting the user tables on a separate
 * connection first. A local copy is written under a temporary name and renamed onto the target
 * only on success, while a server path is passed as given. On an error BGravaClick restores the
 * form and rethrows to the guard around the click.
 */
#include "app/UCopiaSeguranca.h"
#include "platform/data/Services.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>

namespace {

// How many tables the backup will write: the scale of the progress bar.
int contaTabelas(const data::ConnectionParams& p) {
    // A separate connection with the same parameters, opened and closed only for this count.
    data::Connection c;
    c.params = p;
    c.open();
    const int n = int(data::userTables(c).size());
    c.close();
    return n;
}

} // namespace

TFCopiaSeguranca::TFCopiaSeguranca(const data::ConnectionParams& banco, QWidget* parent)
    : QDialog(parent), banco_(banco) {
    setObjectName(QStringLiteral("FCopiaSeguranca"));
    setWindowTitle(QStringLiteral("Cópia de Segurança"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    LBanco = new QLabel(this);
    LBanco->setObjectName(QStringLiteral("LBanco"));
    // On a server the label shows server:database, locally only the database path.
    const QString nome = local() ? banco_.database : banco_.server + QLatin1Char(':') + banco_.database;
    LBanco->setText(QStringLiteral("Banco: %1").arg(QDir::toNativeSeparators(nome)));
    auto* lArq = new QLabel(local() ? QStringLiteral("Arquivo da cópia") : QStringLiteral("Arquivo da cópia (no servidor)"),
                            this);
    GArquivo = widgets::campo(this, QStringLiteral("GArquivo"));
    GArquivo->setMinimumWidth(360);
    lArq->setBuddy(GArquivo);
    BEscolhe = widgets::botao(this, QStringLiteral("BEscolhe"), QStringLiteral("..."));
    BEscolhe->setEnabled(local());  // a server's folders cannot be browsed from here
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    // A range of 0..1 at value 0 shows an empty bar until BGravaClick sets the real scale.
    PBar->setRange(0, 1);
    PBar->setValue(0);
    LResultado = new QLabel(this);
    LResultado->setObjectName(QStringLiteral("LResultado"));
    LResultado->setWordWrap(true);
    BGrava = widgets::botao(this, QStringLiteral("BGrava"), QStringLiteral("&Gravar"));
    BSai = widgets::botao(this, QStringLiteral("BSai"), QStringLiteral("&Saída"));

    grid->addWidget(LBanco, 0, 0, 1, 3);
    grid->addWidget(lArq, 1, 0);
    grid->addWidget(GArquivo, 1, 1);
    grid->addWidget(BEscolhe, 1, 2);
    grid->addWidget(PBar, 2, 0, 1, 3);
    grid->addWidget(LResultado, 3, 0, 1, 3);
    grid->addLayout(widgets::botoesADireita({BGrava, BSai}), 4, 0, 1, 3);
    setTabOrder(GArquivo, BEscolhe);
    setTabOrder(BEscolhe, BGrava);
    setTabOrder(BGrava, BSai);

    // suggested name: beside the database, with the day
    const QString dia = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QFileInfo fi(banco_.database);
    // Suggested name is <folder>/<base>-<yyyy-MM-dd>.fbk. Locally the folder comes from QFileInfo.
    // On a server the path belongs to the server's machine, so the file name is cut off the text
    // as typed and its separators are kept, e.g. C:/dados/X.GDB gives C:/dados/X-<day>.fbk.
    GArquivo->setText(local() ? fi.absolutePath() + QStringLiteral("/%1-%2.fbk").arg(fi.completeBaseName(), dia)
                              : banco_.database.left(banco_.database.size() - fi.fileName().size()) +
                                    QStringLiteral("%1-%2.fbk").arg(fi.completeBaseName(), dia));

    connect(BEscolhe, &QPushButton::clicked, this, &TFCopiaSeguranca::BEscolheClick);
    // The guard receives what BGravaClick rethrows.
    connect(BGrava, &QPushButton::clicked, this, widgets::guarded([this] { BGravaClick(); }));
    connect(BSai, &QPushButton::clicked, this, &TFCopiaSeguranca::BSaiClick);
    widgets::installFocusKeys(this);
}

void TFCopiaSeguranca::BEscolheClick() {
    const QString f = report::askSaveFile(this, QStringLiteral("Cópia de Segurança"), GArquivo->text(),
                                          QStringLiteral("Cópias do Firebird (*.fbk)"));
    // A cancelled dialog returns an empty name and the current text stays.
    if (!f.isEmpty()) GArquivo->setText(f);
}

void TFCopiaSeguranca::BGravaClick() {
    const QString arquivo = GArquivo->text().trimmed();
    if (arquivo.isEmpty()) {
        widgets::showMessage(QStringLiteral("Atenção: Informe o arquivo da cópia !!!"));
        GArquivo->setFocus();
        return;
    }
    // Only a local folder can be checked from here; a server path goes unchecked to the backup
    // service.
    if (local() && !QFileInfo(QFileInfo(arquivo).absolutePath()).isDir()) {
        widgets::showMessage(QStringLiteral("Atenção: A pasta %1 não existe !!!").arg(QFileInfo(arquivo).absolutePath()));
        GArquivo->setFocus();
        return;
    }
    // The temporary name adds ".gravando-" and a random 32-bit number written in base 36, so two
    // backups to the same target are unlikely to share a file.
    const QString destino = local() ? QFileInfo(arquivo).absoluteFilePath() : arquivo;
    // a local copy is written beside its name and put in place whole: a failure never
    // costs the previous one
    const QString temp = local() ? destino + QStringLiteral(".gravando-%1").arg(QRandomGenerator::global()->generate(), 0, 36)
                                 : destino;
    LResultado->setText(QStringLiteral("Gravando a cópia..."));
    BGrava->setEnabled(false);
    // qMax keeps a database with no user tables from giving a 0..0 range.
    PBar->setRange(0, qMax(1, contaTabelas(banco_)));
    PBar->setValue(0);
    QElapsedTimer t;
    t.start();
    // Static, so the pattern is compiled once; group 1 captures the table name that follows
    // "writing data for table".
    static const QRegularExpression tabela(QStringLiteral("writing data for table (\\S+)"));
    try {
        data::backupDatabase(banco_, temp, [&](const QString& linha) {
            const auto m = tabela.match(linha);
            if (!m.hasMatch()) return;
            // Capped at the maximum in case the service reports more tables than were counted.
            PBar->setValue(qMin(PBar->maximum(), PBar->value() + 1));
            LResultado->setText(QStringLiteral("Gravando a tabela %1...").arg(m.captured(1)));
            // Repaints the bar and label while the backup runs on this thread; user input is left
            // out so no click can start a second backup or close the dialog meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // The finished temporary file is moved onto the target; a failure becomes a DbError so the
        // catch below removes the temporary file.
        if (local() && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(destino).constData()) != 0)
            throw data::DbError(QStringLiteral("A cópia não pôde ser gravada em %1.").arg(destino));
    } catch (...) {
        // Nothing is removed for a server, where the file is on the server's machine.
        if (local()) QFile::remove(temp);
        BGrava->setEnabled(true);
        PBar->setValue(0);
        LResultado->setText(QStringLiteral("A cópia não foi gravada."));
        // Rethrown so the caller's guard reports the error.
        throw;
    }
    BGrava->setEnabled(true);
    PBar->setValue(PBar->maximum());
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString texto = QStringLiteral("Cópia gravada em %1").arg(QDir::toNativeSeparators(destino));
    // The size is added only locally, where the file can be read.
    if (local()) texto += QStringLiteral(" (%1)").arg(br.formattedDataSize(QFileInfo(destino).size()));
    // Milliseconds become seconds with one decimal in the Brazilian format, e.g. 12345 ms gives
    // "12,3".
    texto += QStringLiteral(" em %1 s.").arg(br.toString(t.elapsed() / 1000.0, 'f', 1));
    LResultado->setText(texto);
    widgets::showMessage(texto);
}

// Closes the dialog with a rejected result.
void TFCopiaSeguranca::BSaiClick() { reject(); }
