/*
 * Builds for each of the seven annexes the table of named options a batch run accepts, and settles
 * the two choices that are pressed rather than set. A table row pairs the text shown in the
 * listing with a function that checks the typed value and stores it in the run or in
 * BotoesLoteRGF. AplicaOpcoesRGF finds the row by name and calls that function, so checks against
 * the entity list or a box's visibility use the run's state at that moment, which has to be loaded
 * by then. ConfereConsolidadoRGF and PorFonteRGF need the collected buttons, so they come
 * afterwards.
 */
#include "rgf/frame/LoteRGF.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo02/RGF02Impressao.h"
#include "rgf/anexo03/RGF03Impressao.h"
#include "rgf/anexo04/RGF04Impressao.h"
#include "rgf/anexo05/RGF05Impressao.h"
#include "rgf/anexo06/RGF06Impressao.h"
#include "rgf/anexo07/RGF07Impressao.h"
#include "rreo/frame/AnnexRun.h"

#include <QRegularExpression>

namespace rgf {

namespace {

using rreo::OpcaoLogica;

// The TCE-MS box and the TCE-PI layout, on every RGF form.
template <class Run>
OpcoesRGF<Run> opcoesComunsRGF()
{
    // Both rows write through the run's `c` and leave the buttons alone, so a new annex can share
    // them as long as its `c` has `ckms` and suits DefineLayoutPI.
    return {
        {{QStringLiteral("ckms"),
          QStringLiteral("Exportar arquivo LRF MS: guarda a cópia do anexo que a exportação do TCE-MS lê e marca o anexo "
                         "como impresso (1 é o padrão da ferramenta; 0, a impressão de quem imprime pela lista)"),
          QStringLiteral("0 ou 1")},
         [](Run &r, BotoesLoteRGF &, const QString &v) { r.c.ckms = OpcaoLogica(QStringLiteral("ckms"), v); }},
        {{QStringLiteral("rg"), QStringLiteral("layout para entidades do Piauí"), QStringLiteral("0 (STN) ou 1 (TCE-PI)")},
         [](Run &r, BotoesLoteRGF &, const QString &v) { rreo::DefineLayoutPI(r.c, QStringLiteral("rg"), v); }},
    };
}

// `quando` goes only into the listed description; the condition itself is enforced later, by
// ConfereConsolidadoRGF. A value of 0 still fills the optional, which that check tells apart from
// an option not given.
template <class Run>
OpcaoRGF<Run> consolidadoRGF(const QString &quando)
{
    return {{QStringLiteral("btnConsolidado"),
             QStringLiteral("o Executivo imprime o demonstrativo consolidado com a Câmara em vez do seu (") + quando +
                 QLatin1Char(')'),
             QStringLiteral("0 (Entidade) ou 1 (Consolidado)")},
            [](Run &, BotoesLoteRGF &b, const QString &v) { b.consolidado = OpcaoLogica(QStringLiteral("btnConsolidado"), v); }};
}

template <class Run>
OpcaoRGF<Run> porFonteRGF()
{
    return {{QStringLiteral("rdGrupo"),
             QStringLiteral("imprime por código de aplicação (BitImpCA) ou por fonte de recurso (BitImpFR); sem a opção, "
                            "por código de aplicação, e por fonte numa execução SIGAP"),
             QStringLiteral("0 (código de aplicação) ou 1 (fonte de recurso)")},
            [](Run &, BotoesLoteRGF &b, const QString &v) {
                // The value is checked before anything is stored: " 1 " is trimmed and gives true,
                // while "2" or an empty value throws and leaves porFonte unset.
                const QString t = v.trimmed();
                if (t != QLatin1String("0") && t != QLatin1String("1"))
                    throw std::invalid_argument(
                        QStringLiteral("valor inválido para rdGrupo: \"%1\" (use 0 ou 1).").arg(v).toStdString());
                b.porFonte = t == QLatin1String("1");
            }};
}

// The pension fund's resource group and code of annex II: up to three digits each.
template <class Run>
OpcaoRGF<Run> vinculoRGF(const QString &nome, const QString &descricao, QString Run::*campo)
{
    return {{nome, descricao, QStringLiteral("até 3 dígitos (vazio: nenhum)")},
            [nome, campo](Run &r, BotoesLoteRGF &, const QString &v) {
                // Zero digits also match, so an empty value clears the field. The value stays
                // text, which keeps leading zeros: "007" is stored as "007", while "1234" and "1a"
                // are refused.
                static const QRegularExpression digitos(QStringLiteral("^[0-9]{0,3}$"));
                if (!digitos.match(v.trimmed()).hasMatch())
                    throw std::invalid_argument(
                        QStringLiteral("valor inválido para %1: \"%2\" (até 3 dígitos).").arg(nome, v).toStdString());
                r.*campo = v.trimmed();
            }};
}

// A yes/no box of annex I's form that it shows only to the entities `onde` names.
OpcaoRGF<TRGF01Impressao> caixaRGF1(const QString &nome, const QString &legenda, bool TRGF01Impressao::Controles::*valor,
                                    bool TRGF01Impressao::Controles::*visivel, const QString &onde)
{
    // The caption takes `onde` from the word "entidades" on, so "para entidades de SP" is listed
    // as "(entidades de SP)"; a new `onde` text must contain that word.
    return {{nome, legenda + QStringLiteral(" (") + onde.mid(onde.indexOf(QLatin1String("entidades"))) + QLatin1Char(')'),
             QStringLiteral("0 ou 1")},
            [=](TRGF01Impressao &r, BotoesLoteRGF &, const QString &v) {
                // The captures are copies because the function outlives this call inside the
                // table. The member pointers are applied to the run only here, so visibility is
                // read when the option is set, not when the table is built.
                r.c.*valor = rreo::OpcaoCaixaVisivel(nome, v, r.c.*visivel, onde);
            }};
}

} // namespace

OpcoesRGF<TRGF01Impressao> OpcoesRGF1()
{
    using R = TRGF01Impressao;
    OpcoesRGF<R> t = opcoesComunsRGF<R>();
    const QString sp = QStringLiteral("para entidades de SP");
    t << caixaRGF1(QStringLiteral("chPasep"), QStringLiteral("Considerar PASEP"), &R::Controles::chPasep,
                   &R::Controles::chPasepVisivel, sp)
      << caixaRGF1(QStringLiteral("chApuracao"), QStringLiteral("Conforme Layout AUDESP"), &R::Controles::chApuracao,
                   &R::Controles::chApuracaoVisivel, sp)
      << caixaRGF1(QStringLiteral("chFundeb"), QStringLiteral("RCL - Dedução do FUNDEB Conforme Layout AUDESP"),
                   &R::Controles::chFundeb, &R::Controles::chFundebVisivel, sp)
      << caixaRGF1(QStringLiteral("chRO"), QStringLiteral("Apuração Conforme TCE/RO ou TCE/PI"), &R::Controles::chRO,
                   &R::Controles::chROVisivel, QStringLiteral("para entidades de RO e PI"))
      << OpcaoRGF<R>{{QStringLiteral("chResumo"),
                      QStringLiteral("relatório mensal: Mostrar Resumo com Indice da Apuração Mensal"), QStringLiteral("0 ou 1")},
                     [](R &r, BotoesLoteRGF &, const QString &v) { r.c.chResumo = OpcaoLogica(QStringLiteral("chResumo"), v); }}
      << OpcaoRGF<R>{{QStringLiteral("cmbEntidade"),
                      QStringLiteral("a entidade cujos valores digitados do exercício anterior valem (vazio: a do exercício)"),
                      QStringLiteral("código da entidade (TABEMPRESA) ou vazio")},
                     [](R &r, BotoesLoteRGF &, const QString &v) {
                         // Codes are compared as text against the plain decimal form: for entity
                         // 7, "7" is found but "07" is refused. An empty value skips the search,
                         // so it is accepted even with no entities loaded.
                         const QString codigo = v.trimmed();
                         const bool existe = codigo.isEmpty() ||
                                             std::any_of(r.entidades.begin(), r.entidades.end(),
                                                         [&](const R::ItemEntidade &e) { return QString::number(e.codigo) == codigo; });
                         if (!existe)
                             throw std::invalid_argument(
                                 QStringLiteral("a entidade \"%1\" de cmbEntidade não existe na tabela de entidades (TABEMPRESA).")
                                     .arg(codigo)
                                     .toStdString());
                         r.c.entidade = codigo;
                     }}
      << consolidadoRGF<R>(QStringLiteral("no último período do exercício"));
    return t;
}

OpcoesRGF<TRGF02Impressao> OpcoesRGF2()
{
    using R = TRGF02Impressao;
    // These two options write to members of the run itself, not to its controls in `c`.
    return opcoesComunsRGF<R>()
           << vinculoRGF<R>(QStringLiteral("VINGRUPO"),
                            QStringLiteral("Vinculo PREVIDENCIÁRIO: o grupo do recurso do regime próprio de previdência"),
                            &R::vinGrupo)
           << vinculoRGF<R>(QStringLiteral("VINCODIGO"),
                            QStringLiteral("Vinculo PREVIDENCIÁRIO: o código do recurso do regime próprio de previdência"),
                            &R::vinCodigo);
}

OpcoesRGF<TRGF03Impressao> OpcoesRGF3() { return opcoesComunsRGF<TRGF03Impressao>(); }

OpcoesRGF<TRGF04Impressao> OpcoesRGF4() { return opcoesComunsRGF<TRGF04Impressao>(); }

OpcoesRGF<TRGF05Impressao> OpcoesRGF5()
{
    using R = TRGF05Impressao;
    return opcoesComunsRGF<R>() << consolidadoRGF<R>(QStringLiteral("sem entidade escolhida")) << porFonteRGF<R>();
}

OpcoesRGF<TRGF06Impressao> OpcoesRGF6()
{
    using R = TRGF06Impressao;
    return opcoesComunsRGF<R>() << consolidadoRGF<R>(QStringLiteral("sem entidade escolhida")) << porFonteRGF<R>();
}

OpcoesRGF<TRGF07Impressao> OpcoesRGF7()
{
    using R = TRGF07Impressao;
    return opcoesComunsRGF<R>()
           << OpcaoRGF<R>{{QStringLiteral("opConsolidado"),
                           QStringLiteral("Como Gerar os Anexos Citados Acima? Consolidado ou Por Entidade"),
                           QStringLiteral("0 (Por Entidade) ou 1 (Consolidado)")},
                          [](R &r, BotoesLoteRGF &, const QString &v) {
                              // Unlike btnConsolidado, this is a control of the form: it never
                              // reaches BotoesLoteRGF, so ConfereConsolidadoRGF has no say in it.
                              r.c.opConsolidado = OpcaoLogica(QStringLiteral("opConsolidado"), v);
                          }};
}

void ConfereConsolidadoRGF(bool painel, const BotoesLoteRGF &botoes)
{
    // Tests whether the option was given, not its value: without the panel btnConsolidado=0 is
    // refused just like btnConsolidado=1, and only leaving the option out passes.
    if (!painel && botoes.consolidado)
        throw std::invalid_argument(
            QStringLiteral("a opção btnConsolidado não se aplica: o formulário oferece o consolidado só ao Executivo, sem "
                           "entidade escolhida (no anexo I, no último período do exercício).")
                .toStdString());
}

bool PorFonteRGF(const BotoesLoteRGF &botoes, bool sigap)
{
    // An empty optional does not compare equal to false, so this catches an explicit rdGrupo=0
    // only. Writing it as !value_or(false) would also refuse SIGAP runs that left the option out.
    if (sigap && botoes.porFonte == false)
        throw std::invalid_argument(
            QStringLiteral("rdGrupo=0 não se aplica a uma execução SIGAP: o SIGAP numera os recursos pelas fontes (rdGrupo=1).")
                .toStdString());
    // With no option the answer follows `sigap`; otherwise the option decides, so rdGrupo=1 gives
    // true in both kinds of run.
    return botoes.porFonte.value_or(sigap);
}

} // namespace rgf
