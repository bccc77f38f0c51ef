#pragma once
// Exact decimal for NUMERIC/DECIMAL columns and BCD fields.
// Firebird 3 keeps NUMERIC(p<=18, s) as a scaled 64-bit integer, so a scaled
// qint64 holds every value the database can deliver without a binary
// fraction ever touching money.

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

class Bcd {
public:
    constexpr Bcd() = default;
    constexpr Bcd(qint64 units, int scale) : m_units(units), m_scale(scale) {}
    static Bcd fromInt(qint64 v) { return Bcd(v, 0); }
    // Rounds half away from zero to `scale` decimals.
    static Bcd fromDouble(double v, int scale = 4);
    // Accepts "-1234.56", "1234,56" and "1.234,56"-free plain forms; throws
    // std::invalid_argument on anything else.
    static Bcd fromString(const QString &text);
    static bool tryParse(const QString &text, Bcd *out);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }
    double toDouble() const;
    qint64 toInt64Truncated() const;
    // Plain form with '.' and exactly scale() decimals: "-1234.50".
    QString toString() const;
    // Same value at another scale; rounds half away from zero when shrinking.
    Bcd rescaled(int scale) const;
    // Drops trailing zero decimals (scale never below 0).
    Bcd normalized() const;

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    // Throw std::overflow_error for the one value whose opposite a qint64 cannot hold.
    Bcd abs() const { return m_units < 0 ? -*this : *this; }
    Bcd operator-() const;
    friend Bcd operator+(const Bcd &a, const Bcd &b);
    friend Bcd operator-(const Bcd &a, const Bcd &b);
    // Product keeps the larger scale of the two, rounded.
    friend Bcd operator*(const Bcd &a, const Bcd &b);
    Bcd &operator+=(const Bcd &o) { return *this = *this + o; }
    Bcd &operator-=(const Bcd &o) { return *this = *this - o; }
    friend bool operator==(const Bcd &a, const Bcd &b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Bcd &a, const Bcd &b) { return compare(a, b) <=> 0; }

private:
    static int compare(const Bcd &a, const Bcd &b);
    qint64 m_units = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(Bcd)
