/*
 * Finds and launches desktop helper programs and, under X11, places their windows. startFirst
 * walks a preference list through findFirstProgram and starts the first installed program
 * detached, inside a SignalsForChild scope. When nothing is installed or the start fails, it
 * leaves a message for the user. placeWindowOf hands the waiting and moving to xdotool wrapped in
 * timeout, so it never blocks itself.
 */
#include "platform/os/Programs.h"
#include "platform/os/Sinais.h"
#include <QProcess>
#include <QStandardPaths>

namespace os {

QStringList calculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("xcalc"), QStringLiteral("qalculate-gtk")};
}

QStringList textEditorCandidates() {
    return {QStringLiteral("gedit"), QStringLiteral("gnome-text-editor"), QStringLiteral("kwrite"),
            QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
            QStringLiteral("xed"), QStringLiteral("leafpad"), QStringLiteral("featherpad")};
}

QString findFirstProgram(const QStringList& candidates, const QStringList& searchPaths) {
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name, searchPaths);
        // The first match in list order wins, so the order of the candidate lists decides which
        // program opens.
        if (!path.isEmpty()) return path;
    }
    return QString();
}

Started startFirst(const QStringList& candidates, const QString& noneFound, const QStringList& searchPaths) {
    Started r;
    r.program = findFirstProgram(candidates, searchPaths);
    if (r.program.isEmpty()) {
        // The user sees noneFound, a line break, and then every candidate name joined with commas.
        r.message = QStringLiteral("%1\nInstale um destes programas: %2.")
                        .arg(noneFound, candidates.join(QStringLiteral(", ")));
        return r;
    }
    {
        SignalsForChild child;  // the program must be endable as usual
        // The block ends the SignalsForChild right after the start, so this thread blocks the
        // signals again while the child keeps the unblocked mask it inherited. r.pid is filled
        // only when the start succeeds.
        r.ok = QProcess::startDetached(r.program, {}, QString(), &r.pid);
    }
    if (!r.ok) r.message = QStringLiteral("Não foi possível iniciar %1.").arg(r.program);
    return r;
}

Started startCalculator() { return startFirst(calculatorCandidates(), QStringLiteral("Nenhuma calculadora instalada neste computador.")); }

Started startTextEditor() { return startFirst(textEditorCandidates(), QStringLiteral("Nenhum editor de texto instalado neste computador.")); }

bool placeWindowOf(qint64 pid, const QRect& g) {
    // An X display is needed and no Wayland session; otherwise this returns false without trying.
    if (pid <= 0 || qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString timeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    if (xdotool.isEmpty() || timeout.isEmpty()) return false;
    // waits (at most 5 s) for the process's first visible window, then places it;
    // an editor that hands the file to an instance already running never shows one
    // "--all" with an empty name: windows of that process whatever their name
    const QString w = QStringLiteral("%1");
    // timeout ends the whole chain after 5 seconds, so a process that never shows a window leaves
    // no xdotool waiting.
    const QStringList args{QStringLiteral("5"),
                           xdotool,
                           QStringLiteral("search"),
                           QStringLiteral("--all"),
                           QStringLiteral("--sync"),
                           QStringLiteral("--onlyvisible"),
                           QStringLiteral("--limit"),
                           QStringLiteral("1"),
                           QStringLiteral("--pid"),
                           QString::number(pid),
                           QStringLiteral("--name"),
                           QString(),
                           QStringLiteral("windowsize"),
                           w,
                           QString::number(g.width()),
                           QString::number(g.height()),
                           QStringLiteral("windowmove"),
                           w,
                           QString::number(g.x()),
                           QString::number(g.y()),
                           QStringLiteral("windowactivate"),
                           w};
    SignalsForChild child;
    // The result only says whether the helper process started, not whether the window moved.
    return QProcess::startDetached(timeout, args);
}

} // namespace os
