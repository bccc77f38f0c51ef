#pragma once
// How the SIGAP files write amounts, codes, months and the reference date.
// Amounts are cut to two decimals, never rounded: the court compares them
// with the printed statements, which show the stored values.

#include <QString>
#include <QVariant>

namespace sigap {

// The number's general text: rounded to 15 significant digits, fixed point,
// no trailing zeros, "." as separator ("0.29", "1234.567", "-0.005", "1000000").
QString TextoGeral(double valor);

// Value formatter. `tipo` is always "V"; `campo` the number's text ("," or "."
// as separator) or empty. Cuts after the second decimal and writes exactly two
// decimals: "1234.567" -> "1234.56", "" -> "0.00", "-0.005" -> "0.00".
// A `campo` that is not a number throws std::invalid_argument.
QString Ret(const QString &tipo, const QString &campo);
// Ret of a stored value: null -> "0.00", any number through its general text.
QString RetValor(const QVariant &valor);
// Ret of an amount the writer computed itself: rounded to cents first
// (ARREDONDA), so 1000.006 -> "1000.01".
QString RetCalculado(double valor);
// A value written with a minus sign in front (the deductions the court wants
// negative): a stored 1500 -> "-1500.00", zero or null -> "-0.00"; a stored
// negative amount is already negative and is written as it is.
QString RetNegado(const QVariant &valor);

// Code formatter. `Tipo` is always "N": ". , / - space ( )" removed, then "0"
// in front up to `Tamanho`; a longer code is never cut.
QString Retorna(const QString &Tipo, const QString &Valor, int Tamanho);

// "janeiro".."dezembro" (letters A-Z compared in lower case, "março" with
// "ç") -> "01".."12"; any other name -> "".
QString numero_mes(const QString &mes);
// Last day of month "01".."12" of year `ano` as two digits; "" for another month.
QString PegaDia(const QString &mes, const QString &ano);
bool AnoBiSexto(int year);

// The part of `caminho` (trimmed, a final "-" ignored) after its last
// `barra`; "" when `barra` does not occur. "1 - Janeiro - Fevereiro" with "-"
// gives " Fevereiro".
QString UltimaNome(const QString &caminho, const QString &barra);

} // namespace sigap
