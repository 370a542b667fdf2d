/*
 * Converts exact cent amounts to and from the scaled integers of database columns, and reads
 * amounts typed in pt-BR. fromScaled and toScaled turn a column's scale into cents and back, and
 * toScaled calls fromScaled for scales with fewer than two decimals. parse checks the text's sign,
 * separators and digits itself, then builds the cents without going through a double.
 */
#include "platform/data/Money.h"

namespace data {

namespace {
// Returns 1 for any n of zero or less.
std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}
} // namespace

// Scale -2 is already cents, and larger scales multiply: 5 at scale 0 is 500 cents. Smaller scales
// divide and round half away from zero, since C++ division truncates: 12345 at scale -3 gives q
// 1234 and r 5, and 10 >= 10 makes 1235 cents; -12345 gives -1235.
Money Money::fromScaled(std::int64_t value, int scale) {
    if (scale == -2) return fromCents(value);
    if (scale > -2) return fromCents(value * pow10(scale + 2));
    const std::int64_t div = pow10(-2 - scale);
    std::int64_t q = value / div;
    const std::int64_t r = value % div;
    if (r * 2 >= div) ++q;
    else if (r * 2 <= -div) --q;
    return fromCents(q);
}

std::int64_t Money::toScaled(int scale) const {
    if (scale == -2) return cents_;
    // More decimals than cents multiply exactly: 150 cents at scale -4 is 15000.
    if (scale < -2) return cents_ * pow10(-2 - scale);
    return fromScaled(cents_, -2 - scale).cents();  // fewer decimals: round
}

QString Money::toPlainString() const {
    // Uses the absolute value so that -10 cents prints as "-0.10".
    const std::int64_t a = cents_ < 0 ? -cents_ : cents_;
    return QStringLiteral("%1%2.%3")
        .arg(cents_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

std::optional<Money> Money::parse(const QString& text, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<Money> {
        if (error) *error = why;
        return std::nullopt;
    };
    QString t = text.trimmed();
    // Order matters: trim, drop "R$", take a leading or trailing minus sign, drop every dot, then
    // split at the first comma.
    if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) { negative = true; t = t.mid(1).trimmed(); }
    else if (t.endsWith(QLatin1Char('-'))) { negative = true; t.chop(1); t = t.trimmed(); }
    t.remove(QLatin1Char('.'));
    if (t.isEmpty()) return fail(QStringLiteral("Valor vazio."));
    const int comma = t.indexOf(QLatin1Char(','));
    QString ip = comma < 0 ? t : t.left(comma);
    QString fp = comma < 0 ? QString() : t.mid(comma + 1);
    if (fp.contains(QLatin1Char(',')))
        return fail(QStringLiteral("Valor inválido: \"%1\" tem mais de uma vírgula.").arg(text));
    // isDigit also accepts digits of other scripts; the check against '9' keeps only ASCII 0 to 9.
    for (QChar c : ip + fp)
        if (!c.isDigit() || c.unicode() > '9')
            return fail(QStringLiteral("Valor inválido: \"%1\" (use só dígitos, \".\" e \",\").").arg(text));
    if (fp.size() > 2)
        return fail(QStringLiteral("Valor inválido: \"%1\" tem mais de duas casas decimais.").arg(text));
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0'))) ip.remove(0, 1);
    if (ip.size() > kMaxIntegerDigits)
        return fail(QStringLiteral("Valor fora do limite: no máximo %1 dígitos antes da vírgula.")
                        .arg(kMaxIntegerDigits));
    std::int64_t c = 0;
    for (QChar ch : ip) c = c * 10 + (ch.unicode() - '0');
    std::int64_t frac = 0;
    // The fraction is padded to two digits: "R$ 1.234,5-" gives 1234 and 50, so -123450 cents.
    for (int i = 0; i < 2; ++i) frac = frac * 10 + (i < fp.size() ? fp[i].unicode() - '0' : 0);
    c = c * 100 + frac;
    return fromCents(negative ? -c : c);
}

} // namespace data
