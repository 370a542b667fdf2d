#pragma once
// Small touches the report windows share on top of the frame.
#include <QComboBox>
#include <QFont>

namespace reports {

// Account selectors show their texts in bold, `visiveis` entries when dropped down.
inline void seletorEmNegrito(QComboBox* s, int visiveis) {
    QFont f = s->font();
    f.setBold(true);
    s->setFont(f);
    s->setMaxVisibleItems(visiveis);
    s->setMinimumContentsLength(40);
}

// Document-type selectors in a fixed-pitch font, so that the padded descriptions line up.
inline void tipoEmFonteFixa(QComboBox* s) {
    QFont f(QStringLiteral("Courier New"), 8);
    f.setStyleHint(QFont::TypeWriter);
    f.setBold(true);
    s->setFont(f);
}

} // namespace reports
