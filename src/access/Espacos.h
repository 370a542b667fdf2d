#pragma once
#include <QString>

namespace acesso {

// A run of n blanks (0 to 255; empty for 0 or less). Lays out the menu listing; the
// application reaches it as the shared routine Espacos of UZELaux.
QString Espacos(int n);

} // namespace acesso
