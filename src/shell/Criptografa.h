#pragma once

#include <QString>
#include <stdexcept>

// The family's reversible text cipher. The family's main module and table
// SENHA hold values made with it, so every form must give exactly the same
// characters: the raw form (CriptoBin), its hexadecimal spelling (CriptoHex)
// and the chained form (128).
//
// Setting Text, CriptoBin or CriptoHex fills the other two; setting Key
// empties all three. Each setter acts only when the value changes.
class TEvCriptografa
{
public:
    // The key is the installation's setting (Configuracoes::chaveCriptografia).
    TEvCriptografa();
    explicit TEvCriptografa(const QString &key);

    QString Key() const { return m_key; }
    void setKey(const QString &key);
    QString Text() const { return m_text; }
    void setText(const QString &text);
    QString CriptoBin() const { return m_criptoBin; }
    void setCriptoBin(const QString &value);
    QString CriptoHex() const { return m_criptoHex; }
    void setCriptoHex(const QString &value);

    // The raw and hexadecimal forms need a key of at least one character;
    // with an empty key they throw std::invalid_argument.
    QString TextToCriptoBin(const QString &sText) const;
    QString CriptoBinToText(const QString &sText) const;
    QString TextToCriptoHex(const QString &sText) const;
    QString CriptoHexToText(const QString &sText) const;

    // Chained form: starts from a random value, so two calls differ; empty when
    // the text or the key is blank. Cripto128ToText throws
    // w284::text::ConversionError for digits that are not hexadecimal or for a
    // text that holds only the starting value.
    QString TextToCripto128(const QString &sText) const;
    QString Cripto128ToText(const QString &sText) const;

private:
    int mask(int position) const; // position counted from 1
    void requireKey() const;

    QString m_criptoBin;
    QString m_criptoHex;
    QString m_key;
    QString m_text;
};
