#pragma once
// Building blocks of the report layouts: a column (heading in the page header and
// value in the detail line), the group strips and the footer texts.
#include "platform/report/Layout.h"
#include "reports/Cabecalho.h"

namespace reports {

inline const QString kMoeda = QStringLiteral("%2.2m");
inline const QString kData = QStringLiteral("dd/mm/yyyy");

struct Coluna {
    const char* heading;  // empty: no heading of its own
    const char* column;
    double x, w;
    bool money = false;
    QColor colour = Qt::black;
    const char* format = "";
    double headingW = 0;  // width of the heading's box when it differs from the column's
};

// Adds the heading of each column to the page header (Times New Roman 10 pt bold at
// headingY) and its value to the detail band (detailFont, at valueY). Money columns
// are right-aligned, heading and value in the column's colour.
void addColunas(report::Layout& l, const std::vector<Coluna>& cols, const report::FontSpec& detailFont,
                double valueY = 0, double headingY = kHeadingY);

// The light-grey-to-silver strip of group headers and footers.
report::Object faixa(double height);

// A sum of a money column in a footer: Times New Roman 8 pt bold, right-aligned.
report::Object somaMoeda(double x, double w, const char* column, const QColor& colour, double y = 0.5);

// The count of detail lines in a footer: Times New Roman 8 pt bold, a whole number.
report::Object contagem(double x, double y = 0.5);

// A footer label right-aligned in a box (Times New Roman 8 pt bold).
report::Object rotuloTotal(double x, double w, const QString& text, double y = 0.5);

// Moves the title of the common page header into the box x..x+w.
void tituloNaCaixa(report::Layout& l, const QString& title, double x, double w);

} // namespace reports
