#pragma once
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace data {

// An exact amount of money in cents. Never travels through a double.
class Money {
public:
    // The largest amount accepted from text: 15 integer digits, so that the
    // sum of many rows still fits in the 18 digits of a NUMERIC(18,2) column.
    static constexpr int kMaxIntegerDigits = 15;

    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t c) { Money m; m.cents_ = c; return m; }
    // Exact conversion of a scaled integer (value * 10^scale), rounding half away
    // from zero when the scale has more than two decimals.
    static Money fromScaled(std::int64_t value, int scale);

    constexpr std::int64_t cents() const { return cents_; }
    // value expressed with the given (non-positive) scale, e.g. -2 -> cents
    std::int64_t toScaled(int scale) const;

    constexpr Money operator+(Money o) const { return fromCents(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return fromCents(cents_ - o.cents_); }
    constexpr Money operator-() const { return fromCents(-cents_); }
    Money& operator+=(Money o) { cents_ += o.cents_; return *this; }
    Money& operator-=(Money o) { cents_ -= o.cents_; return *this; }
    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr Money abs() const { return cents_ < 0 ? -*this : *this; }

    // "1234.56" style, for logs and SQL-free diagnostics
    QString toPlainString() const;

    // Reads an amount typed by a user: "." is ignored, "," is the decimal
    // separator, a leading "-" makes it negative, "R$" and blanks are allowed.
    // On failure returns nullopt and, when given, fills *error with a text for the user.
    static std::optional<Money> parse(const QString& text, QString* error = nullptr);

private:
    std::int64_t cents_ = 0;
};

} // namespace data

Q_DECLARE_METATYPE(data::Money)
