/*
 * Converts text to and from two reversible ciphers, one masking each character by its position and
 * one chaining each output byte into the next. The setters keep the plain, raw and hexadecimal
 * values in step by going through the plain text, while the chained form is computed on request
 * and never stored. The key must be set before the text, because changing it clears all three
 * values instead of encrypting them again.
 */
#include "shell/Criptografa.h"

#include "platform/text/Convert.h"
#include "shell/Configuracoes.h"

#include <QRandomGenerator>

TEvCriptografa::TEvCriptografa()
    : m_key(Configuracoes::chaveCriptografia())
{
}

TEvCriptografa::TEvCriptografa(const QString &key)
    : m_key(key)
{
}

void TEvCriptografa::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    m_text.clear();
    m_criptoBin.clear();
    m_criptoHex.clear();
}

void TEvCriptografa::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_criptoBin = TextToCriptoBin(m_text);
    m_criptoHex = TextToCriptoHex(m_text);
}

void TEvCriptografa::setCriptoBin(const QString &value)
{
    if (value == m_criptoBin)
        return;
    m_criptoBin = value;
    m_text = CriptoBinToText(value);
    m_criptoHex = TextToCriptoHex(m_text);
}

void TEvCriptografa::setCriptoHex(const QString &value)
{
    if (value == m_criptoHex)
        return;
    // The value is kept exactly as given, so lower-case digits stay lower-case until the text or
    // the raw form is set.
    m_criptoHex = value;
    m_text = CriptoHexToText(value);
    m_criptoBin = TextToCriptoBin(m_text);
}

void TEvCriptografa::requireKey() const
{
    if (m_key.isEmpty())
        throw std::invalid_argument("chave de criptografia vazia");
}

int TEvCriptografa::mask(int i) const
{
    // The first position uses the key's second character, every k-th the first.
    const int k = int(m_key.size());
    // With key "AB", position 1 gives 66 + 1 = 67 and position 2 gives 65 + 2 = 67. The result
    // stays below 256, so the XOR touches only the low byte of a character.
    return (m_key[i % k].unicode() + i) % 256;
}

QString TEvCriptografa::TextToCriptoBin(const QString &sText) const
{
    // Without this check an empty key would make mask() divide by zero.
    requireKey();
    const int n = int(sText.size());
    QString out(n, QChar());
    // The text is read backwards while the mask runs forwards: "hi" with key "AB" gives 0x69 ^ 67
    // = 0x2A, then 0x68 ^ 67 = 0x2B. CriptoBinToText must mirror this order.
    for (int i = 1; i <= n; ++i)
        out[i - 1] = QChar(char16_t(sText[n - i].unicode() ^ mask(i)));
    return out;
}

QString TEvCriptografa::CriptoBinToText(const QString &sText) const
{
    requireKey();
    const int n = int(sText.size());
    QString out(n, QChar());
    for (int i = 1; i <= n; ++i)
        out[n - i] = QChar(char16_t(sText[i - 1].unicode() ^ mask(i)));
    return out;
}

QString TEvCriptografa::TextToCriptoHex(const QString &sText) const
{
    const QString bin = TextToCriptoBin(sText);
    QString out;
    out.reserve(bin.size() * 2);
    // Two digits per character, low byte only, so the example "hi" is spelled "2A2B".
    for (QChar c : bin)
        out += QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString TEvCriptografa::CriptoHexToText(const QString &sText) const
{
    static const QString digitos = QStringLiteral("0123456789ABCDEF");
    QString bin;
    // An unpaired last character is ignored.
    for (qsizetype i = 0; i + 1 < sText.size(); i += 2) {
        // A character that is not a hexadecimal digit counts as position 0.
        const int p1 = int(digitos.indexOf(sText[i].toUpper())) + 1;
        const int p2 = int(digitos.indexOf(sText[i + 1].toUpper())) + 1;
        // The second modulo lifts negative results: "G0" gives -16, which becomes 240.
        const int v = ((16 * (p1 - 1) + (p2 - 1)) % 256 + 256) % 256;
        bin += QChar(char16_t(v));
    }
    return CriptoBinToText(bin);
}

namespace {
QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

int leHex(const QString &par)
{
    return w284::text::strToInt(QStringLiteral("$") + par);
}
} // namespace

QString TEvCriptografa::TextToCripto128(const QString &sText) const
{
    if (sText.trimmed().isEmpty() || m_key.trimmed().isEmpty())
        return QString();
    int a = int(QRandomGenerator::global()->bounded(256));
    QString out = hex2(a);
    const int k = int(m_key.size());
    for (qsizetype j = 0; j < sText.size(); ++j) {
        // With key "A", start 250 and text "B", (250 + 66) % 255 = 61, and 61 ^ 65 = 0x7C, so the
        // output is "FA7C". Here the key starts at its first character, unlike in mask().
        a = ((a + sText[j].unicode()) % 255) ^ m_key[j % k].unicode();
        out += hex2(a);
    }
    return out;
}

QString TEvCriptografa::Cripto128ToText(const QString &sText) const
{
    if (sText.trimmed().isEmpty() || m_key.trimmed().isEmpty())
        return QString();
    int a = leHex(sText.mid(0, 2));
    const int k = int(m_key.size());
    QString out;
    qsizetype pos = 2; // 0-based start of the next pair
    int i = 0;
    do {
        const int b = leHex(sText.mid(pos, 2));
        const int c = m_key[i % k].unicode() ^ b;
        ++i;
        // Undoes the sum modulo 255: for "FA7C", c = 61 is not above a = 250, so 61 - 250 + 255 =
        // 66, "B". Equal values give 255, never 0.
        out += QChar(char16_t(c > a ? c - a : c - a + 255));
        a = b;
        pos += 2;
    } while (pos < sText.size() - 1);
    return out;
}
