/*
 * Centres a window's frame within its screen's available area; does nothing when the window has no
 * screen.
 */
#include "platform/widgets/Posicao.h"
#include <QScreen>
#include <QWidget>

namespace widgets {

void centraNaTela(QWidget& janela) {
    QScreen* s = janela.screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect f = janela.frameGeometry();
    janela.move(area.center() - QPoint(f.width() / 2, f.height() / 2));
}

} // namespace widgets
