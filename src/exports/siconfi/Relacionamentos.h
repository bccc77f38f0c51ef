#pragma once
// The relationships of the entity's codes to SICONFI accounts (column
// CONTA_SICONFI of CONPLA_TCE, RECTAB, TABCATEC and TABFUNCAOSUBFUNCAO), one
// page per group of annexes: the rows of each page, picking, clearing, the
// automatic relationship by code, and saving by key in one transaction.
// Also the checks that the workbook export runs before it opens anything.
//
// The sets of codes in use are read into memory and matched there, never
// pasted into statements as lists of codes.

#include "exports/siconfi/ListasSiconfi.h"

#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TSQLConnection;

namespace siconfi {

struct LinhaRelacao {
    QString codigo;       // BALCO, CODRE, CATEC or FUNCAO
    QString subfuncao;    // I-E/G only
    QString descricao;    // TITCO, NOMRE, NOME or NOMEFUNCAO
    QString descricao2;   // NOMESUBFUNCAO (I-E/G)
    QString tipo;         // TIPO or TIPO_CAT
    QString conta;        // CONTA_SICONFI as edited (empty: none)
    QString contaGravada; // as read from the database
    bool alterada() const { return conta != contaGravada; }
};

// The condition that picks the court-chart accounts related on a page
// (I-AB: classes 1 and 2; I-HI: classes 3 and 4), on CONPLA_TCE aliased T.
QString CondicaoContasTce(AnexoLista pagina);

class TRelacionamentos {
public:
    TRelacionamentos(TSQLConnection &conexao, int exercicio);

    // The opening step: revenue codes and natures marked analytic/valid when
    // none is, and the function and subfunction pairs in use (with their
    // names) brought into TABFUNCAOSUBFUNCAO. One transaction.
    void Prepara();

    // Reads a page's rows from the database (pending edits of the page are lost).
    void Carrega(AnexoLista pagina);
    bool Carregada(AnexoLista pagina) const { return m_carregada[size_t(pagina)]; }
    const std::vector<LinhaRelacao> &Linhas(AnexoLista pagina) const { return m_linhas[size_t(pagina)]; }

    void DefineConta(AnexoLista pagina, int linha, const QString &conta);
    void Limpa(AnexoLista pagina, int linha);
    void LimpaTodas(AnexoLista pagina);
    // Relates by code: for each list code (in list order; on I-C analytic
    // ones only) the first row whose code begins with the code's key gets it,
    // when that row has no account yet. Returns the rows related.
    int RelacionaAutomatico(AnexoLista pagina, const std::vector<ContaSiconfi> &lista);

    bool Pendente(AnexoLista pagina) const;
    bool AlgumaPendente() const;
    // Writes the changed accounts of the pages (by key), all in one
    // transaction; on failure nothing is written and the edits stay pending.
    void Grava(const std::vector<AnexoLista> &paginas);
    void GravaTodas();

    // The key of the automatic relationship derived from a list code.
    static QString ChaveAutomatica(AnexoLista pagina, const QString &codigoLista);
    // What the F2 look-up starts from for a row: the code edit's text, the
    // caret, the type the pick must have (empty: any) and the status line.
    struct Consulta {
        QString codigo;
        int cursor = 0;
        QString mesmoTipo;
        QString status;
    };
    static Consulta ConsultaDe(AnexoLista pagina, const LinhaRelacao &linha);

private:
    TSQLConnection &m_c;
    int m_ano;
    std::array<std::vector<LinhaRelacao>, 5> m_linhas;
    std::array<bool, 5> m_carregada{};
};

// The natures in use in the exercise: the year's expense (codes not beginning
// with 9) and the unpaid commitments carried into it.
QSet<QString> NaturezasEmUso(TSQLConnection &c, int exercicio);
// The revenue codes in use in the exercise (budget revenues that collected,
// codes not beginning with 9), each at the level the annual statement reads
// it: the code itself, or its nearest code of level 6 or above. These are the
// codes of the "Anexo I-C" page and of the export's revenue check.
QSet<QString> ReceitasEmUso(TSQLConnection &c, int exercicio);

// The checks before the workbook is opened, in order; the first that fails
// gives its message ("Existem Contas sem Relacionamento no Anexo 1-AB,
// Exportação Cancelada!" ...). The balance-sheet checks run only for a PCASP
// entity. The revenue, nature and function checks count the codes in use
// without an account.
struct ResultadoVerificacao {
    bool ok = true;
    QString mensagem;
};
ResultadoVerificacao VerificaRelacionamentos(TSQLConnection &c, int exercicio, bool pcasp);

} // namespace siconfi
