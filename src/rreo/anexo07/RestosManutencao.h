#pragma once
// The previous-year classification of the carried commitments (restos a
// pagar): the rows the fixer's grid edits, their error flags, the check and
// the write of an edited row, the bulk completion of the sub-element with
// "99", the copy of the codes to the cancellations and the error list
// RPAUDESP.TXT of the audit court of São Paulo.
//
// Headless: the dialog (URestosManutencao) shows `Query1` in its grid and
// asks the questions; everything that reads or writes the database is here.
// Every write runs in a transaction of its own, begun and ended here, so it
// never commits or rolls back work that belongs to another.

#include "platform/data/ClientDataSet.h"

#include <QHash>
#include <functional>
#include <QSet>
#include <QString>
#include <QStringList>

class TSQLConnection;

namespace rreo {

inline const QString kUnidadeInvalida =
    QStringLiteral("Unidade orçamentária inválida para o atual exercício! Pressione F1 para consultar!");
inline const QString kCategoriaInvalida =
    QStringLiteral("Categoria inválida para o atual exercício! Pressione F2 para consultar!");
inline const QString kPerguntaCorrigir99 = QStringLiteral(
    "Esta opção altera todos os empenhos de restos a pagar, completando com 99 os desdobros de elemento dos empenhos "
    "com problema de classificação AUDESP. Deseja continuar?");
inline const QString kArquivoErrosRestos = QStringLiteral("RPAUDESP.TXT");

// How the court-chart walk decided a category (state SP).
struct ContaCategoria {
    bool invalida = false;
    // Digits replaced by "0" when the deciding account was found (0-8);
    // -1 when none was found before the walk gave up.
    int substituidos = -1;
};

class TRestosManutencao {
public:
    // `estado`: the entity's state ("EST"); "SP" turns on the court-chart check.
    TRestosManutencao(TSQLConnection &conexao, const QString &estado);

    // The carried commitments (VADEM >= 0 on the restos accounts) with the
    // supplier's name and both flags; also loads the exercise's units, its
    // categories and the court chart's expense accounts.
    void Abre();
    TClientDataSet Query1{QStringLiteral("Query1")};
    const QString &estado() const { return m_estado; }
    TSQLConnection &conexao() { return m_c; }

    // --- the flags
    bool ErroCodlo(const QString &codlo) const;
    bool ErroCatec(const QString &catec) const;
    // The court-chart walk ("3" + c + g + mm + ee + dd, digits zeroed from the
    // ninth backwards).
    ContaCategoria ContaDaCategoria(const QString &catec) const;

    // --- one row
    // The check before a row is written: the unit and the category must be
    // the exercise's (bound lookups). Returns the message, or nothing.
    QString VerificaLinha(const QString &codlo, const QString &catec);
    // Writes the current row of Query1 (its changed fields; the FRESPA
    // registration's unit with it, in the same transaction) and refreshes its
    // flags. Throws, with the transaction rolled back, on a database error.
    void GravaLinhaAtual();
    // Query1's hooks: the post check (skipped during the bulk correction)
    // shows its message through `aviso` and abandons the post; after a post
    // the row is written. Installed by Abre().
    std::function<void(const QString &)> aviso;

    // --- "Corrigir p/ 99"
    struct ResultadoCorrecao {
        int corrigidos = 0;
        QStringList ignorados; // "EMPENHO n: category -> reason"
    };
    // Rows flagged for their category whose c.g.mm.ee part is whole get the
    // sub-element "99" (and, for own resources "001", the application code of
    // their kind); the result must be a category of the exercise, else the
    // row is left as it was and listed.
    ResultadoCorrecao CorrigePara99();
    static QString CategoriaCom99(const QString &catec); // empty when the c.g.mm.ee part is not whole
    static QString VinGrupoDoTipo(const QString &tipo);  // "EI" -> "210" ...; empty: unchanged

    // --- leaving the form
    // The cancellations of the restos accounts take the codes of the
    // commitment they cancel. Own transaction. Returns the rows changed.
    int CopiaParaCancelamentos();

    // --- "Imprimir Erros" (state SP)
    // Writes RPAUDESP.TXT in `pasta` (replacing it) and returns its text. On
    // a failure the file ends with "FALHA-> " and the message, and the error
    // is thrown on.
    QString GeraListaErros(const QString &pasta, const QString &entidade = QString());
    static bool FonteValida(const QString &frg);
    static bool GrupoAplicacaoValido(const QString &vingrupo);

    int consultas = 0; // statements sent, for tests

private:
    void defineCampos();
    void atualizaFlags();
    TSQLConnection &m_c;
    QString m_estado;
    QSet<QString> m_unidades;
    QSet<QString> m_categorias;
    QHash<QString, QString> m_contas; // court chart: BALCO -> TIPO
    QHash<int, QVariantList> m_originais; // PKEMP -> editable values as read or last written
    bool m_corrigindo = false;
};

} // namespace rreo

#include "platform/report/ReportDocument.h"
#include <memory>

namespace rreo {
// The list report of RPAUDESP.TXT (Letter paper): the heading lines, the
// entity, "Pag. x de y", the file's text, "F I M".
std::shared_ptr<rpt::Document> MontaRelErrosRestos(const QString &texto, const QString &entidade);
} // namespace rreo
