/*
 * Opens a database connection on a worker thread while a local event loop keeps the window
 * painting, and builds the text shown to the user when connecting fails.
 */
#include "app/Conexao.h"
#include "platform/os/Sinais.h"
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace app {

void abreConexao(data::Connection& conexao) {
    if (conexao.isOpen()) return;
    std::exception_ptr erro;
    std::atomic<bool> pronta{false};
    QEventLoop espera;
    // The lambda captures by reference; the join below keeps conexao, erro, pronta and espera
    // alive until the thread has ended.
    std::thread abertura([&] {
        try {
            conexao.open();
        } catch (...) {
            erro = std::current_exception();
        }
        pronta = true;
        // Posted as a queued call, so quit runs on this thread inside espera.exec, even when it is
        // posted just before exec starts.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const bool janelas = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (janelas) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (!pronta) espera.exec(QEventLoop::ExcludeUserInputEvents);
    if (janelas) QGuiApplication::restoreOverrideCursor();
    // Still not ready after the loop returned means it was left for another reason; with an end
    // request pending, the process exits without waiting for the thread stuck in open.
    if (!pronta && os::terminationRequested()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    abertura.join();
    if (erro) std::rethrow_exception(erro);
}

QString mensagemNaoConectou(const QString& alvo, const data::DbError& erro) {
    QString texto = QStringLiteral("Não conectou em ") + alvo;
    const QString motivo = erro.reason().isEmpty() ? erro.text() : erro.reason();
    if (!motivo.isEmpty()) texto += QLatin1Char('\n') + motivo;
    return texto;
}

} // namespace app
