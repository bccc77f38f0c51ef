#pragma once
// The treasury's SICONFI account lists (one data packet per group of annexes
// in the table-definitions folder) and what the look-up dialog does with them:
// the search by code pattern and description, and the type rules of a pick.
// The search is a predicate over the rows in memory: the texts typed never
// become a filter expression, so any character in them is just a character.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace siconfi {

enum class AnexoLista { AB, C, DF, EG, HI };

struct DefinicaoLista {
    AnexoLista anexo;
    QString pagina;     // "I-AB", "I-C", "I-D/F", "I-E/G", "I-HI"
    QString arquivo;    // "SICONFI_AB_2014_v3.XML" ...
    QString titulo;     // the dialog's title
    QString mascara;    // the search edit's mask, as the family writes it ("!9.9.9.9.9.99.99;1;_")
};
const DefinicaoLista &Definicao(AnexoLista anexo);
const std::vector<DefinicaoLista> &Definicoes();

struct ContaSiconfi {
    QString codigo;     // with its dots
    QString descricao;
    QString tipo;       // "S" synthetic, "A" analytic
};

// "Tabdef está desatualizado! Atualize o Modulo "Definição das Tabelas"!" + line break +
// "O seguinte erro ocorreu: Arquivo XML não Encontrado"
QString MensagemListaAusente();

// The file `nome` of the folder, its name matched without regard to case (the
// maker's files come in either case); nullopt when there is none.
std::optional<QString> ArquivoNaPasta(const QString &pasta, const QString &nome);
// The list file's path in the folder, found as above.
std::optional<QString> ArquivoLista(const QString &pastaTD, AnexoLista anexo);

// Reads a list file whole, in code order. Throws std::runtime_error with
// MensagemListaAusente() when the file is missing, or with the reason when it
// cannot be read.
std::vector<ContaSiconfi> CarregaLista(const QString &arquivo);

// Writes a list file in the same form (the demo installation's lists).
void GravaLista(const QString &arquivo, const std::vector<ContaSiconfi> &lista);

// The search of the look-up dialog. `codigoMascarado` is the whole text the
// code edit shows (digits, the mask's dots and "_" where nothing was typed);
// it counts as a code only when something other than separators and blanks
// was typed. A code is a prefix pattern on the trimmed code, "_" matching any
// one character; a description is a case-insensitive "contains" on the
// trimmed description; both together must both hold; neither shows the list.
bool ContaAtendePesquisa(const ContaSiconfi &conta, const QString &codigoMascarado, const QString &descricao);
std::vector<int> FiltraLista(const std::vector<ContaSiconfi> &lista, const QString &codigoMascarado,
                             const QString &descricao);

// The type rules that every close of the look-up checks on the row in hand
// (nullptr: the filtered list is empty): empty when the dialog may close,
// otherwise the message to show.
QString VerificaEscolha(const ContaSiconfi *conta, bool travaAnalitica, const QString &mesmoTipo);
// Whether any row of the list satisfies the rules: when none does, no search
// could ever let the dialog close by them.
bool AlgumaEscolhaPossivel(const std::vector<ContaSiconfi> &lista, bool travaAnalitica, const QString &mesmoTipo);

} // namespace siconfi
