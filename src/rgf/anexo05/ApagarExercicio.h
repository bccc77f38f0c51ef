#pragma once
// The commitments left to pay at the exercise's end, grouped once for the
// RGF annexes that account for them: annex V subtracts them from the cash
// (its financial obligations) and annex VI lists them beside the net cash of
// annex V. Both read the year-end balance of every commitment
// (CALCULA_APAGAR), the costly part of either; annex VI reads it once and
// hands these groups to annex V's cash engine.
//
// A group holds the columns either annex keys or filters on, as stored
// (NULL kept apart from an empty text), so each annex applies its own rules
// in memory; its amounts are in centavos, summed exactly by the database.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class TSQLConnection;

namespace rgf {

struct GrupoApagar {
    // The allocation's entity (DESDIS.EMPRESA), whether TABEMPRESA has it and
    // that entity's kind (TABEMPRESA.TIPO).
    std::optional<int> empresa;
    bool entidadeCadastrada = false;
    std::optional<int> tipoEntidade;
    // The commitment's application code and sources (DESPES).
    std::optional<QString> vingrupo, vincodigo, fri, frg, frc, fonro;
    // The allocation's sources (DESDIS).
    std::optional<QString> fonindusoDotacao, fongrupoDotacao, foncodigoDotacao, fonroDotacao;
    bool orcamentaria = false; // DESDIS.EXTRA = 'N'
    bool conta3211 = false;    // DESDIS.BALCO LIKE '3211%'
    // The exercise the commitment belongs to (a carried one keeps the one it
    // was inscribed in), as the text RREO annex VII compares.
    QString ano;
    qint64 processado = 0, naoProcessado = 0, apagar = 0; // centavos
    int empenhos = 0;
};

struct ApagarExercicio {
    QDate data;
    // Ordered by the entity, the commitment's application code and sources,
    // then the allocation's sources (annex V's order of its obligations).
    std::vector<GrupoApagar> grupos;
};

// The 31 December the year-end balances are taken at: of the exercise
// (CADCLI.MEXER), 2000 when it is not a number.
QDate FimDoExercicioApagar(const QString &exercicio);

// One statement.
ApagarExercicio LeApagarExercicio(TSQLConnection &conexao, const QDate &data);

// Firebird's text comparison: the shorter text padded with blanks.
int ComparaTextoSql(const QString &a, const QString &b);
// The text without its trailing blanks, which an equality in SQL ignores.
QString ChaveTextoSql(const QString &t);

} // namespace rgf
