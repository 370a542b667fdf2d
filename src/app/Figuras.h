#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace app {

// Makes the pictures of the program (icons, logo) available; safe to call again.
void iniciaRecursos();

// A picture of the program's resources (":/icons/...") drawn at the given size,
// keeping its proportions, centred on a transparent background.
QPixmap figura(const QString& recurso, const QSize& tamanho);

// Pictures drawn by the program: the banner of the top bar and the background of
// the main window (the logo, faint, in its middle) in the colours of the style in
// use, and a night-blue strip that carries light text in any style.
class Figura : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { Faixa, Fundo, FaixaEscura };
    explicit Figura(Tipo tipo, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tipo tipo_;
};

} // namespace app
