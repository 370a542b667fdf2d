/*
 * Returns n blanks with n clamped to 0–255, so 0 or less gives an empty string.
 */
#include "access/Espacos.h"

namespace acesso {

QString Espacos(int n) { return QString(qBound(0, n, 255), QLatin1Char(' ')); }

} // namespace acesso
