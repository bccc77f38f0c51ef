#pragma once

// Common text, number, date and SQL-filter routines shared by every part of
// the module. Free functions without state, named as the family names them.

#include <QDate>
#include <QString>

// --- Text ------------------------------------------------------------------
QString TROCA_CARACTER(const QString &texto, QChar de, QChar para);
// Through the single-byte code page (a character it cannot hold ends as a
// blank), then accented letters to plain ones and listed symbols to blanks;
// the length never changes.
QString REMOVE_ACENTOS(const QString &texto);
QString TIRA_MASCARA(const QString &texto); // without "-", "." and "/"
// Trailing blanks removed, but a text of blanks only keeps one blank.
QString TIRA_BRANCOS_DIREITA(const QString &texto);
QString ALINHA_DIREITA(const QString &texto, int largura);
QString COMPLETA_DIREITA(const QString &texto, const QString &enchimento, int largura);
QString REPLICA_CARACTER(int quantidade, QChar caractere);
QString DIREITA_TEXTO(const QString &texto, quint8 quantidade);
// Left-padded with "0"; only the last `largura` characters when longer
// (12345, 3 -> "345"; -5, 3 -> "0-5").
QString INTEIRO_COM_ZEROS(int valor, int largura);
QString VALOR_PONTO(const QString &numero); // "0.00" for "" and "0"; "," -> "."
// Month name for "1".."12"; empty for other numbers; throws
// w284::text::ConversionError for a text that is not a whole number.
QString NOME_MES(const QString &mes);
QString NOME_MES(int mes);

// --- Numbers, dates, version ----------------------------------------------
// Rounded to `casas` decimals from 18 significant digits, a 5 rounding away
// from zero (2/3 -> 0.67, 0.125 -> 0.13, 2.675 -> 2.67, 1.005 -> 1.00).
double ARREDONDA(int casas, double valor);
// Day number of the month's last day; throws w284::text::ConversionError for
// a month outside 1..12.
int ULTIMO_DIA_MES(int mes, int ano);
// "a.b.c.d" from the application's version (set by the program at start).
QString VERSAO_EXE();

// --- SQL conditions from ";"-separated lists --------------------------------
// Items are SQL literals: a single quote in an item is doubled.
QString FILTRO_LIKE_OU(const QString &campo, const QString &lista);
QString FILTRO_LIKE_UPPER(const QString &campo, const QString &lista);
QString FILTRO_LIKE_LISTA(const QString &lista, const QString &campo);
// " AND (" + condition + ") " with the condition upper-cased, a leading AND and
// one pair of enclosing parentheses removed and "RECDIS." written "R.";
// empty for a blank filter.
QString FILTRO_RECEITA(const QString &filtro);

// --- Folders and start-up ----------------------------------------------------
// The folder with a separator appended unless it is empty or already ends in
// one ("\" for Windows-style text, "/" for text with "/" only).
QString INCLUI_BARRA(const QString &pasta);
QString PASTA_TEMP(); // the temporary folder, ending in "/"
// Run once at start: records the executable's path, folder and base name.
void INICIA_CAMINHOS_MODULO();
// The executable's file name without folder and extension, set by
// INICIA_CAMINHOS_MODULO (or on first use).
QString NomeBaseExecutavel();
// The executable's folder, ending in "/".
QString PASTA_EXECUTAVEL();
// For tests and tools that stand in for another executable.
void DEFINE_CAMINHO_EXECUTAVEL(const QString &caminhoCompleto);

// Legacy engine sessions do not exist here; kept so callers read as before.
inline void FECHA_BANCOS_SESSAO() {}
