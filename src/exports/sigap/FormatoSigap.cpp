/*
 * Turns values into the text forms the SIGAP files use: amounts with a point and two decimals,
 * zero-padded codes, month numbers and last days of months. Amounts all end in Ret, which works on
 * text and cuts instead of rounding. Numbers reach it through TextoGeral, which writes them
 * without an exponent, and calculated values are rounded beforehand. Input that is not a number
 * throws std::invalid_argument, while null or blank amounts become "0.00".
 */
#include "exports/sigap/FormatoSigap.h"

#include "platform/data/Bcd.h"
#include "shell/Rotinas.h"

#include <QDate>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace sigap {

// Writes 1234.5 as "1234.5": the digits are 123450000000000 with exponent 3, so four go before the
// point and the trailing zeros of the rest are dropped. Stopping at 15 digits also hides binary
// noise: 28.999999999999996 becomes "29", which Ret would otherwise cut to 28.99.
QString TextoGeral(double valor)
{
    if (!std::isfinite(valor))
        throw std::invalid_argument("valor não numérico");
    // Also catches negative zero, which would otherwise keep its sign.
    if (valor == 0)
        return QStringLiteral("0");
    // 15 significant digits as mantissa and exponent, then laid out in fixed
    // point by hand (no exponent, whatever the size).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    const QString t = QString::fromLatin1(buf);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const QString corpo = negativo ? t.mid(1) : t;
    const int e = corpo.indexOf(QLatin1Char('e'));
    QString digitos = corpo.left(e);
    digitos.remove(QLatin1Char('.'));
    const int expoente = corpo.mid(e + 1).toInt();
    QString inteira, fracao;
    if (expoente >= 0) {
        // The number has no decimals among its 15 digits, so zeros fill up to its size: 1e16 needs
        // 17 digits and gets two more.
        if (expoente + 1 >= digitos.size()) {
            inteira = digitos + QString(expoente + 1 - digitos.size(), QLatin1Char('0'));
        } else {
            inteira = digitos.left(expoente + 1);
            fracao = digitos.mid(expoente + 1);
        }
    } else {
        inteira = QStringLiteral("0");
        // For 0.05 the exponent is -2, so one zero goes before the digits, giving "0.05" once the
        // trailing zeros are gone.
        fracao = QString(-expoente - 1, QLatin1Char('0')) + digitos;
    }
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    QString r = negativo ? QStringLiteral("-") + inteira : inteira;
    if (!fracao.isEmpty())
        r += QLatin1Char('.') + fracao;
    return r;
}

// Takes an optional sign, ASCII digits and one separator, point or comma. The cut is plain:
// "1,239" gives "1.23" and "-5" gives "-5.00". Thousands separators are refused, so "1.234,56"
// throws at the comma.
QString Ret(const QString & /*tipo*/, const QString &campo)
{
    const QString t = campo.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0.00");
    bool negativo = false;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        negativo = t.at(0) == QLatin1Char('-');
        ++i;
    }
    QString inteira, fracao;
    bool separador = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            if (separador) {
                if (fracao.size() < 2)
                    fracao += c; // cut after the second decimal
            } else {
                inteira += c;
            }
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separador) {
            separador = true;
        } else {
            throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(campo).toStdString());
        }
    }
    // A sign or separator alone is refused, while ",5" passes and becomes "0.50".
    if (inteira.isEmpty() && fracao.isEmpty())
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(campo).toStdString());
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
    fracao = fracao.leftJustified(2, QLatin1Char('0'));
    // Tested after the cut, so "-0.004" comes out as "0.00" without a minus.
    const bool zero = inteira == QLatin1String("0") && fracao == QLatin1String("00");
    return (negativo && !zero ? QStringLiteral("-") : QString()) + inteira + QLatin1Char('.') + fracao;
}

namespace {
// Bcd is converted by its own method; any other type must convert through QVariant or the call
// throws.
double comoNumero(const QVariant &valor)
{
    if (valor.canConvert<Bcd>() && valor.metaType() == QMetaType::fromType<Bcd>())
        return valor.value<Bcd>().toDouble();
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor numérico válido").arg(valor.toString()).toStdString());
    return d;
}
} // namespace

// Text goes to Ret as it is, keeping its exact digits; other types pass through a double first.
QString RetValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("0.00");
    if (valor.typeId() == QMetaType::QString)
        return Ret(QStringLiteral("V"), valor.toString());
    return Ret(QStringLiteral("V"), TextoGeral(comoNumero(valor)));
}

// For computed amounts: ARREDONDA to two places comes first, because Ret would simply drop the
// third decimal.
QString RetCalculado(double valor)
{
    return Ret(QStringLiteral("V"), TextoGeral(ARREDONDA(2, valor)));
}

// Forces a minus and does not flip the sign: "5.00" becomes "-5.00", "-5.00" stays, and a null
// gives "-0.00".
QString RetNegado(const QVariant &valor)
{
    const QString r = RetValor(valor);
    return r.startsWith(QLatin1Char('-')) ? r : QStringLiteral("-") + r;
}

// Strips punctuation and pads on the left: "12.345-6" at size 8 gives "00123456". A longer value
// is not cut, and an empty one becomes all zeros.
QString Retorna(const QString & /*Tipo*/, const QString &Valor, int Tamanho)
{
    QString r = Valor;
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/'), QLatin1Char('-'), QLatin1Char(' '),
                          QLatin1Char('('), QLatin1Char(')')})
        r.remove(c);
    while (r.trimmed().size() < Tamanho)
        r.prepend(QLatin1Char('0'));
    return r;
}

QString numero_mes(const QString &mes)
{
    static const char *const nomes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    QString m = mes;
    // Only ASCII letters are lowered, so "Março" is found but a capital Ç does not match. An
    // unknown name returns an empty text.
    for (QChar &c : m)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    for (int i = 0; i < 12; ++i)
        if (m == QString::fromUtf8(nomes[i]))
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return QString();
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool AnoBiSexto(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Expects the two-digit month that numero_mes returns; "2" or an empty text matches nothing and
// gives an empty result.
QString PegaDia(const QString &mes, const QString &ano)
{
    static const QStringList trintaEUm = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"),
                                          QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
                                          QStringLiteral("12")};
    static const QStringList trinta = {QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("09"),
                                       QStringLiteral("11")};
    if (trintaEUm.contains(mes))
        return QStringLiteral("31");
    if (trinta.contains(mes))
        return QStringLiteral("30");
    if (mes == QLatin1String("02"))
        return AnoBiSexto(ano.trimmed().toInt()) ? QStringLiteral("29") : QStringLiteral("28");
    return QString();
}

// Returns what follows the last separator, after dropping one trailing hyphen: "A/B-" with "/"
// gives "B". Without a separator in the text the result is empty, not the whole text.
QString UltimaNome(const QString &caminho, const QString &barra)
{
    QString t = caminho.trimmed();
    if (t.endsWith(QLatin1Char('-')))
        t.chop(1);
    const int pos = barra.isEmpty() ? -1 : t.lastIndexOf(barra);
    if (pos < 0)
        return QString();
    return t.mid(pos + barra.size());
}

} // namespace sigap
