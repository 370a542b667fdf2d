#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

// Starting the desktop's helper programs (calculator, text editor) as separate
// processes the program neither waits for nor tracks.
namespace os {

struct Started {
    bool ok = false;
    qint64 pid = 0;
    QString program;  // full path of the program started (or tried)
    QString message;  // for the user when ok is false
};

// The usual calculators and plain-text editors, in the order they are preferred.
QStringList calculatorCandidates();
QStringList textEditorCandidates();

// Full path of the first candidate found in searchPaths (the PATH when empty);
// empty when none is installed.
QString findFirstProgram(const QStringList& candidates, const QStringList& searchPaths = {});

// Starts the first candidate found, detached. When none is installed the message
// is `noneFound` followed by the list of programs that would do.
Started startFirst(const QStringList& candidates, const QString& noneFound, const QStringList& searchPaths = {});

Started startCalculator();
Started startTextEditor();

// Best effort: once the process shows its window, gives it this position and size.
// Only possible under X11 with xdotool installed; returns false when it cannot even
// be tried (other desktops do not let one program move another's windows).
bool placeWindowOf(qint64 pid, const QRect& geometry);

} // namespace os
