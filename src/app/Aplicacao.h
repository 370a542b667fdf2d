#pragma once
#include <QApplication>

// The program's application object: an error that no window catches (a database
// failure, a conversion) is shown in the standard error box, and the window it
// came from stays as it was.
class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
