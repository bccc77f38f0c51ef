/*
 * Holds demo layouts as compact text and writes them as the data packet files that CarregaLayoutMS
 * reads. In the text, "A|numero|tipo|descricao" opens an annex, "G|numero|descricao" opens a group
 * in it and "L|numero|descricao" adds a line to that group, so the order of the rows carries the
 * nesting. monta builds the list once, the RGF layouts first and the RREO ones after them;
 * LayoutsDemoMS keeps it for the rest of the program. GravaLayoutsDemoMS parses each text with
 * LayoutDeTexto, converts the tree with LayoutComoPacote and saves it under the layout's own file
 * name.
 */
#include "exports/tcems/LayoutsDemoMS.h"

#include "exports/tcems/LayoutMS.h"

#include "platform/io/AtomicFile.h"

#include <QDir>

namespace tcems {

namespace {

// Resource lines of cash availability and unpaid commitments: one per court
// resource code of tied resources.
const char *const kRecursosVinculados =
    "L|2|Receitas de Impostos e de Transferência de Impostos - Educação\n"
    "L|3|Receitas de Impostos e de Transferência de Impostos - Saúde\n"
    "L|4|Transferências do FUNDEB (60%)\n"
    "L|5|Transferências do FUNDEB (40%)\n"
    "L|6|Transferências do SUS\n"
    "L|7|Contribuição para o Salário-Educação\n"
    "L|8|Transferências do FNDE\n"
    "L|9|Transferências de Convênios\n"
    "L|10|Recursos de Operações de Crédito\n"
    "L|11|Contribuição de Iluminação Pública\n"
    "L|13|Recursos de Alienação de Bens\n";

const char *const kTotaisRecursos =
    "G|2|TOTAIS\n"
    "L|22|TOTAL DOS RECURSOS VINCULADOS (I)\n"
    "L|23|RECURSOS NÃO VINCULADOS - PODER EXECUTIVO\n"
    "L|24|RECURSOS NÃO VINCULADOS - PODER LEGISLATIVO\n"
    "L|25|TOTAL DOS RECURSOS NÃO VINCULADOS (II)\n"
    "L|26|TOTAL (III) = (I + II)\n"
    "L|27|REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES\n";

// Lines de..ate of a demo layout, each named by the part and its number.
QString linhasNumeradas(int de, int ate, const QString &parte)
{
    // Both ends are included, so 92 to 92 gives the single row "L|92|... - item 92", and a start
    // above the end gives an empty text. The first arg fills both places marked %1, and the second
    // puts in the part's name.
    QString r;
    for (int n = de; n <= ate; ++n)
        r += QStringLiteral("L|%1|%2 - item %1\n").arg(n).arg(parte);
    return r;
}

// The RREO layouts: the lines each writer's map names, numbered across the annex.
void layoutsRREO(QList<LayoutDemoMS> &r)
{
    const QString receitas = QStringLiteral("Receitas Orçamentárias");
    const QString despesas = QStringLiteral("Despesas Orçamentárias");
    const QString despesasSemIntra = linhasNumeradas(81, 91, despesas) + linhasNumeradas(93, 103, despesas);
    r.append({QStringLiteral("ID_ANX1_RREO_2013.XML"),
              QStringLiteral("A|1|1|Anexo 1 - RREO - Balanço Orçamentário\nG|1|RECEITAS\n") + linhasNumeradas(1, 80, receitas) +
                  QStringLiteral("G|2|DESPESAS\n") + linhasNumeradas(81, 103, despesas)});
    r.append({QStringLiteral("ID_ANX1_RREO_2015.XML"),
              QStringLiteral("A|1|1|Anexo 1 - RREO - Balanço Orçamentário\nG|1|RECEITAS\n") + linhasNumeradas(1, 80, receitas) +
                  QStringLiteral("G|2|DESPESAS\n") + despesasSemIntra +
                  QStringLiteral("G|3|RECEITAS INTRA-ORÇAMENTÁRIAS\n") +
                  linhasNumeradas(104, 164, QStringLiteral("Receitas Intra-Orçamentárias")) +
                  QStringLiteral("G|4|DESPESAS INTRA-ORÇAMENTÁRIAS\n") +
                  linhasNumeradas(92, 92, QStringLiteral("Despesas Intra-Orçamentárias"))});
    r.append({QStringLiteral("ID_ANX3_RREO_2013.XML"),
              QStringLiteral("A|3|1|Anexo 3 - RREO - Demonstrativo da Receita Corrente Líquida\nG|1|RECEITA CORRENTE LÍQUIDA\n") +
                  linhasNumeradas(1, 27, QStringLiteral("Receita Corrente Líquida"))});
    // The count runs through all four groups: 1 to 27, 28 to 46, 47 to 60 and 61 to 86. Adding a
    // line to an early group would shift each range after it.
    r.append({QStringLiteral("ID_ANX4_RREO_2013.XML"),
              QStringLiteral("A|4|1|Anexo 4 - RREO - Demonstrativo das Receitas e Despesas Previdenciárias do RPPS\n"
                             "G|1|RECEITAS PREVIDENCIÁRIAS\n") +
                  linhasNumeradas(1, 27, QStringLiteral("Receitas Previdenciárias")) +
                  QStringLiteral("G|2|DESPESAS PREVIDENCIÁRIAS\n") + linhasNumeradas(28, 46, QStringLiteral("Despesas Previdenciárias")) +
                  QStringLiteral("G|3|APORTES, RESERVA E BENS\n") + linhasNumeradas(47, 60, QStringLiteral("Aportes e Bens")) +
                  QStringLiteral("G|4|INTRA-ORÇAMENTÁRIAS\n") + linhasNumeradas(61, 86, QStringLiteral("Intra-Orçamentárias"))});
    // The fiscal debt and the pension scheme get 11 lines each, and the second group starts at 12
    // instead of going back to 1.
    r.append({QStringLiteral("ID_ANX5_RREO_2013.XML"),
              QStringLiteral("A|5|1|Anexo 5 - RREO - Demonstrativo do Resultado Nominal\nG|1|DÍVIDA FISCAL LÍQUIDA\n") +
                  linhasNumeradas(1, 11, QStringLiteral("Resultado Nominal")) +
                  QStringLiteral("G|2|REGIME PREVIDENCIÁRIO\n") + linhasNumeradas(12, 22, QStringLiteral("Regime Previdenciário"))});
    // Three file names share one content, so a reader finds the same 56 lines whichever of them it
    // asks for: 37 for revenue, 15 for expenses and 4 for the result.
    for (const char *nome : {"ID_ANX6_RREO_2013.XML", "ID_ANX6_RREO_2013_3B.XML", "ID_ANX6_RREO_2013_6B.XML"})
        r.append({QString::fromLatin1(nome),
                  QStringLiteral("A|6|1|Anexo 6 - RREO - Demonstrativo do Resultado Primário\nG|1|RECEITAS PRIMÁRIAS\n") +
                      linhasNumeradas(1, 37, QStringLiteral("Receitas Primárias")) +
                      QStringLiteral("G|2|DESPESAS PRIMÁRIAS\n") + linhasNumeradas(38, 52, QStringLiteral("Despesas Primárias")) +
                      QStringLiteral("G|3|RESULTADO PRIMÁRIO\n") + linhasNumeradas(53, 56, QStringLiteral("Resultado Primário"))});
    r.append({QStringLiteral("ID_ANX7_RREO_2013.XML"),
              QStringLiteral("A|7|1|Anexo 7 - RREO - Demonstrativo dos Restos a Pagar por Poder e Órgão\nG|1|RESTOS A PAGAR\n") +
                  linhasNumeradas(1, 26, QStringLiteral("Restos a Pagar"))});
    // The annex row is shared by the two summary layouts that follow. It already ends with a line
    // break, so the first G row can be joined to it directly.
    const QString resumo = QStringLiteral("A|14|1|Anexo 14 - RREO - Demonstrativo Simplificado do Relatório Resumido da "
                                          "Execução Orçamentária\n");
    r.append({QStringLiteral("ID_ANX14_RREO_3B_2013.XML"),
              resumo + QStringLiteral("G|1|BALANÇO ORÇAMENTÁRIO E RECEITA CORRENTE LÍQUIDA\n") +
                  linhasNumeradas(1, 26, QStringLiteral("Resumo")) + QStringLiteral("G|2|RESTOS A PAGAR\n") +
                  linhasNumeradas(27, 33, QStringLiteral("Restos a Pagar")) +
                  QStringLiteral("G|3|MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO E DEMAIS LIMITES\n") +
                  linhasNumeradas(34, 51, QStringLiteral("Limites"))});
    r.append({QStringLiteral("ID_ANX14_RREO_6B_2013.XML"),
              resumo + QStringLiteral("G|1|BALANÇO ORÇAMENTÁRIO\n") + linhasNumeradas(1, 13, QStringLiteral("Resumo")) +
                  QStringLiteral("G|2|DESPESAS POR FUNÇÃO\n") + linhasNumeradas(14, 19, QStringLiteral("Funções")) +
                  QStringLiteral("G|3|REGIMES DE PREVIDÊNCIA\n") + linhasNumeradas(20, 25, QStringLiteral("Previdência")) +
                  QStringLiteral("G|4|ENSINO\n") + linhasNumeradas(26, 30, QStringLiteral("Ensino")) +
                  QStringLiteral("G|5|SAÚDE\n") + linhasNumeradas(31, 33, QStringLiteral("Saúde"))});
    // Number 1 occurs twice in this annex: as the first of the 17 lines of group 1 and as the only
    // line of group 2. A search by line number alone would stop at the first, so the group has to
    // be part of the key. Group 3 picks up the count again at 18.
    r.append({QStringLiteral("ID_ANX13_RREO_2013.XML"),
              QStringLiteral("A|13|1|Anexo 13 - RREO - Demonstrativo das Parcerias Público-Privadas\nG|1|IMPACTOS NO BALANÇO\n") +
                  linhasNumeradas(1, 17, QStringLiteral("Parcerias")) +
                  QStringLiteral("G|2|DESPESAS DE PPP\nL|1|Do Ente Federado\nG|3|TOTAIS\n"
                                 "L|18|TOTAL DAS DESPESAS\nL|19|RECEITA CORRENTE LÍQUIDA (RCL)\n"
                                 "L|20|TOTAL DAS DESPESAS / RCL (%)\n")});
    // Written out by hand because the lines have real descriptions. The numbers still run across
    // the groups: 1 for revenue, 2 to 5 for expenses and 6 for the result.
    r.append({QStringLiteral("ID_ANX9_RREO_2013.XML"),
              QStringLiteral("A|9|1|Anexo 9 - RREO - Demonstrativo das Receitas de Operações de Crédito e Despesas de Capital\n"
                             "G|1|RECEITAS\nL|1|RECEITAS DE OPERAÇÃO DE CRÉDITO (I)\n"
                             "G|2|DESPESAS\nL|2|DESPESAS DE CAPITAL\nL|3|(-) Incentivos Fiscais a Contribuinte\n"
                             "L|4|(-) Incentivos Fiscais a Contribuinte por Instituições Financeiras\n"
                             "L|5|DESPESAS DE CAPITAL LÍQUIDA (II)\n"
                             "G|3|RESULTADO\nL|6|RESULTADO PARA APURAÇÃO DA REGRA DE OURO (III) = (I - II)\n")});
    // The group has no L rows, so LayoutDeTexto leaves its line list empty and the packet gets a
    // group with no nested lines. Code that reads this layout cannot count on a group having a
    // first line.
    for (const char *nome : {"ID_ANX10_RREO_2013.XML", "ID_ANX10_RREO_2013_6B.XML"})
        r.append({QString::fromLatin1(nome),
                  QStringLiteral("A|10|1|Anexo 10 - RREO - Demonstrativo da Projeção Atuarial do Regime Próprio de "
                                 "Previdência dos Servidores\nG|1|PROJEÇÃO ATUARIAL\n")});
    // One group of 12 lines, from a single generated range.
    r.append({QStringLiteral("ID_ANX11_RREO_2013.XML"),
              QStringLiteral("A|11|1|Anexo 11 - RREO - Demonstrativo da Receita de Alienação de Ativos e Aplicação dos "
                             "Recursos\nG|1|RECEITAS E APLICAÇÃO\n") +
                  linhasNumeradas(1, 12, QStringLiteral("Alienação de Ativos"))});
    // Annex and group rows common to the four annex 8 layouts, which differ only in how many lines
    // follow.
    const QString mde = QStringLiteral("A|8|1|Anexo 8 - RREO - Demonstrativo das Receitas e Despesas com Manutenção e "
                                       "Desenvolvimento do Ensino - MDE\nG|1|RECEITAS E DESPESAS COM MDE E FUNDEB\n");
    const QString item = QStringLiteral("Educação");
    // The two 2013 layouts both run to 114, and differ only in file name.
    r.append({QStringLiteral("ID_ANX8_RREO_2013.XML"), mde + linhasNumeradas(1, 114, item)});
    r.append({QStringLiteral("ID_ANX8_RREO_2013_6B.XML"), mde + linhasNumeradas(1, 114, item)});
    r.append({QStringLiteral("ID_ANX8_RREO_2014.XML"), mde + linhasNumeradas(1, 132, item)});
    r.append({QStringLiteral("ID_ANX8_RREO_2014_6B.XML"), mde + linhasNumeradas(1, 128, item)});
    // The complete text of annex 12, heading and 78 lines, built once and stored under both file
    // names below.
    const QString saude = QStringLiteral("A|12|1|Anexo 12 - RREO - Demonstrativo das Receitas e Despesas com Ações e "
                                         "Serviços Públicos de Saúde\nG|1|RECEITAS E DESPESAS COM SAÚDE\n") +
                          linhasNumeradas(1, 78, QStringLiteral("Saúde"));
    r.append({QStringLiteral("ID_ANX12_RREO_2013.XML"), saude});
    r.append({QStringLiteral("ID_ANX12_RREO_2013_6B.XML"), saude});
}

// Builds the whole list in a fixed order, which is also the order in which GravaLayoutsDemoMS
// writes the files and returns their paths.
QList<LayoutDemoMS> monta()
{
    QList<LayoutDemoMS> r;
    // The third field of the A row is the tipo: 2 in the RGF layouts of this function and 1 in
    // those of layoutsRREO. The lines count from 1 to 16 across the three groups. The percent
    // signs in the descriptions stay as they are because arg is never called on this text.
    r.append({QStringLiteral("ID_ANX1_RGF_2013.XML"),
              QStringLiteral("A|1|2|Anexo 1 - RGF - Demonstrativo da Despesa com Pessoal\n"
                             "G|1|DESPESA COM PESSOAL\n"
                             "L|1|DESPESA BRUTA COM PESSOAL (I)\n"
                             "L|2|Pessoal Ativo\n"
                             "L|3|Pessoal Inativo e Pensionistas\n"
                             "L|4|Outras despesas de pessoal decorrentes de contratos de terceirização (§ 1º do art. 18 da LRF)\n"
                             "L|5|DESPESAS NÃO COMPUTADAS (§ 1º do art. 19 da LRF) (II)\n"
                             "L|6|Indenizações por Demissão e Incentivos à Demissão Voluntária\n"
                             "L|7|Decorrentes de Decisão Judicial de período anterior ao da apuração\n"
                             "L|8|Despesas de Exercícios Anteriores de período anterior ao da apuração\n"
                             "L|9|Inativos e Pensionistas com Recursos Vinculados\n"
                             "G|2|APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL\n"
                             "L|10|DESPESA TOTAL COM PESSOAL - DTP (III) = (I - II)\n"
                             "L|11|DESPESA TOTAL COM PESSOAL PARA FINS DE APURAÇÃO DO LIMITE\n"
                             "L|12|RECEITA CORRENTE LÍQUIDA - RCL (IV)\n"
                             "L|13|% da DESPESA TOTAL COM PESSOAL - DTP sobre a RCL (V) = (III/IV)*100\n"
                             "G|3|LIMITES\n"
                             "L|14|LIMITE MÁXIMO (incisos I, II e III, art. 20 da LRF)\n"
                             "L|15|LIMITE PRUDENCIAL (parágrafo único do art. 22 da LRF)\n"
                             "L|16|LIMITE DE ALERTA (inciso II do § 1º do art. 59 da LRF)\n")});
    // Forty-five lines in five groups, ending at 7, 11, 17, 35 and 45. Some descriptions come
    // back, such as "Passivo Atuarial" at 33 and 37 and "Outras Dívidas" at 7 and 35, so a line
    // has to be found by its number and not by its text.
    r.append({QStringLiteral("ID_ANX2_RGF_2013.XML"),
              QStringLiteral("A|2|2|Anexo 2 - RGF - Demonstrativo da Dívida Consolidada Líquida\n"
                             "G|1|DÍVIDA CONSOLIDADA\n"
                             "L|1|DÍVIDA CONSOLIDADA - DC (I)\n"
                             "L|2|Dívida Mobiliária\n"
                             "L|3|Dívida Contratual\n"
                             "L|4|Interna\n"
                             "L|5|Externa\n"
                             "L|6|Precatórios posteriores a 05/05/2000 (inclusive) - Vencidos e não pagos\n"
                             "L|7|Outras Dívidas\n"
                             "G|2|DEDUÇÕES\n"
                             "L|8|DEDUÇÕES (II)\n"
                             "L|9|Disponibilidade de Caixa Bruta\n"
                             "L|10|Demais Haveres Financeiros\n"
                             "L|11|(-) Restos a Pagar Processados (Exceto Precatórios)\n"
                             "G|3|DÍVIDA CONSOLIDADA LÍQUIDA\n"
                             "L|12|DÍVIDA CONSOLIDADA LÍQUIDA (DCL) (III) = (I - II)\n"
                             "L|13|RECEITA CORRENTE LÍQUIDA - RCL\n"
                             "L|14|% da DC sobre a RCL (I/RCL)\n"
                             "L|15|% da DCL sobre a RCL (III/RCL)\n"
                             "L|16|LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL - 120%\n"
                             "L|17|LIMITE DE ALERTA (inciso III do § 1º do art. 59 da LRF) - 108%\n"
                             "G|4|OUTROS VALORES NÃO INTEGRANTES DA DC\n"
                             "L|18|PRECATÓRIOS ANTERIORES A 05/05/2000\n"
                             "L|19|INSUFICIÊNCIA FINANCEIRA\n"
                             "L|20|DEPÓSITOS\n"
                             "L|21|RP NÃO-PROCESSADOS DE EXERCÍCIOS ANTERIORES\n"
                             "L|22|ANTECIPAÇÕES DE RECEITA ORÇAMENTÁRIA - ARO\n"
                             "L|23|DÍVIDA CONTRATUAL DE PPP\n"
                             "L|24|PARCELAMENTO DE DÍVIDAS\n"
                             "L|25|De Tributos\n"
                             "L|26|De Contribuições Sociais\n"
                             "L|27|Previdenciárias\n"
                             "L|28|Demais Contribuições Sociais\n"
                             "L|29|Restos a Pagar Não Processados Inscritos\n"
                             "L|30|Com Instituição Não Financeira\n"
                             "L|31|Demais Dívidas Contratuais\n"
                             "L|32|Reestruturação da Dívida de Estados e Municípios\n"
                             "L|33|Passivo Atuarial\n"
                             "L|34|Restos a Pagar Processados\n"
                             "L|35|Outras Dívidas\n"
                             "G|5|REGIME PREVIDENCIÁRIO\n"
                             "L|36|DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IX)\n"
                             "L|37|Passivo Atuarial\n"
                             "L|38|Demais Dívidas\n"
                             "L|39|DEDUÇÕES (X)\n"
                             "L|40|Disponibilidade de Caixa Bruta\n"
                             "L|41|Investimentos\n"
                             "L|42|Demais Haveres Financeiros\n"
                             "L|43|(-) Restos a Pagar Processados\n"
                             "L|44|Obrigações Não Integrantes da DC\n"
                             "L|45|DÍVIDA CONSOLIDADA LÍQUIDA PREVIDENCIÁRIA (XI) = (IX - X)\n")});
    r.append({QStringLiteral("ID_ANX3_RGF_2013.XML"),
              QStringLiteral("A|3|2|Anexo 3 - RGF - Demonstrativo das Garantias e Contragarantias de Valores\n"
                             "G|1|GARANTIAS CONCEDIDAS\n"
                             "L|1|EXTERNAS (I)\n"
                             "L|2|Aval ou fiança em operações de crédito\n"
                             "L|3|Outras Garantias nos termos da LRF\n"
                             "L|4|INTERNAS (II)\n"
                             "L|5|Aval ou fiança em operações de crédito\n"
                             "L|6|Outras Garantias nos termos da LRF\n"
                             "L|7|TOTAL GARANTIAS CONCEDIDAS (III) = (I + II)\n"
                             "L|8|RECEITA CORRENTE LÍQUIDA - RCL (IV)\n"
                             "L|9|% do TOTAL DAS GARANTIAS sobre a RCL\n"
                             "L|10|LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL - 22%\n"
                             "G|2|CONTRAGARANTIAS RECEBIDAS\n"
                             "L|11|GARANTIAS DE OPERAÇÕES DE CRÉDITO EXTERNAS (V)\n"
                             "L|12|Aval ou fiança em operações de crédito\n"
                             "L|13|Outras Garantias nos termos da LRF\n"
                             "L|14|GARANTIAS DE OPERAÇÕES DE CRÉDITO INTERNAS (VI)\n"
                             "L|15|Aval ou fiança em operações de crédito\n"
                             "L|16|Outras Garantias nos termos da LRF\n"
                             "L|17|TOTAL CONTRAGARANTIAS RECEBIDAS (VII) = (V + VI)\n"
                             "L|18|MEDIDAS CORRETIVAS\n")});
    r.append({QStringLiteral("ID_ANX4_RGF_2013.XML"),
              QStringLiteral("A|4|2|Anexo 4 - RGF - Demonstrativo das Operações de Crédito\n"
                             "G|1|OPERAÇÕES DE CRÉDITO SUJEITAS AO LIMITE\n"
                             "L|1|Mobiliária\n"
                             "L|2|Interna\n"
                             "L|3|Externa\n"
                             "L|4|Contratual\n"
                             "L|5|Interna\n"
                             "L|6|Abertura de Crédito\n"
                             "L|7|Aquisição Financiada de Bens e Arrendamento Mercantil Financeiro\n"
                             "L|8|Derivadas de PPP\n"
                             "L|9|Demais Aquisições Financiadas\n"
                             "L|10|Antecipação de Receita\n"
                             "L|11|Pela Venda a Termo de Bens e Serviços\n"
                             "L|12|Demais Antecipações de Receita\n"
                             "L|13|Assunção, Reconhecimento e Confissão de Dívidas (LRF, art. 29, § 1º)\n"
                             "L|14|Operações de crédito previstas no art. 7º da RSF nº 43/2001\n"
                             "L|15|Externa\n"
                             "L|16|TOTAL (III)\n"
                             "G|2|APURAÇÃO DO CUMPRIMENTO DOS LIMITES\n"
                             "L|17|RECEITA CORRENTE LÍQUIDA - RCL\n"
                             "L|18|OPERAÇÕES VEDADAS\n"
                             "L|19|TOTAL CONSIDERADO PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE\n"
                             "L|20|LIMITE GERAL DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL PARA AS OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS\n"
                             "L|21|LIMITE DE ALERTA (inciso III do § 1º do art. 59 da LRF)\n"
                             "L|22|OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA\n"
                             "L|23|LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL PARA AS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA\n"
                             "L|24|Parcelamentos de Dívidas\n"
                             "L|25|De Tributos\n"
                             "L|26|De Contribuições Sociais\n"
                             "L|27|Previdenciárias\n"
                             "L|28|Demais Contribuições Sociais\n"
                             "G|3|OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA\n"
                             "L|29|Do FGTS\n"
                             "L|30|Melhoria da Administração de Receitas e da Gestão Fiscal, Financeira e Patrimonial\n"
                             "L|31|Programa de Iluminação Pública - RELUZ\n"
                             "L|32|Outras Operações de Crédito\n"
                             "L|33|Operações de Crédito Não Sujeitas ao Limite\n"
                             "L|34|Refinanciamento da Dívida Mobiliária\n"
                             "L|35|Operações de Crédito por Antecipação de Receita - ARO\n"
                             "L|36|Demais Operações\n"
                             "L|37|TOTAL DAS OPERAÇÕES NÃO SUJEITAS AO LIMITE\n"
                             "L|38|TOTAL GERAL\n")});
    // Joins the heading of group 1, the eleven resource lines and the totals, whose own G row
    // starts group 2. The constants are plain char arrays with accented letters, hence the
    // explicit fromUtf8.
    const QString grupoVinculados = QStringLiteral("G|1|RECURSOS VINCULADOS\n") + QString::fromUtf8(kRecursosVinculados) +
                                    QString::fromUtf8(kTotaisRecursos);
    r.append({QStringLiteral("ID_ANX5_RGF_2013.XML"),
              QStringLiteral("A|5|2|Anexo 5 - RGF - Demonstrativo da Disponibilidade de Caixa\n") + grupoVinculados});
    r.append({QStringLiteral("ID_ANX5_RGF_L_2013.XML"),
              QStringLiteral("A|5|2|Anexo 5 - RGF - Demonstrativo da Disponibilidade de Caixa - Poder Legislativo\n"
                             "G|1|DISPONIBILIDADE DE CAIXA\n"
                             "L|1|RECURSOS NÃO VINCULADOS\n"
                             "L|2|TOTAL\n")});
    r.append({QStringLiteral("ID_ANX6_RGF_2013.XML"),
              QStringLiteral("A|6|2|Anexo 6 - RGF - Demonstrativo dos Restos a Pagar\n"
                             "G|1|RECURSOS VINCULADOS\n"
                             "L|1|RESTOS A PAGAR DE RECURSOS VINCULADOS\n") +
                  QString::fromUtf8(kRecursosVinculados) + QString::fromUtf8(kTotaisRecursos)});
    r.append({QStringLiteral("ID_ANX6_RGF_L_2013.XML"),
              QStringLiteral("A|6|2|Anexo 6 - RGF - Demonstrativo dos Restos a Pagar - Poder Legislativo\n"
                             "G|1|RESTOS A PAGAR\n"
                             "L|1|RECURSOS NÃO VINCULADOS\n"
                             "L|2|TOTAL\n")});
    // Groups and lines of the general annex 7, twelve lines in five groups. The numbers matter to
    // the shorter legislative layout below, which keeps them.
    const QString resumo = QStringLiteral(
        "G|1|DESPESA COM PESSOAL\n"
        "L|1|Despesa Total com Pessoal - DTP\n"
        "L|2|Limite Máximo (incisos I, II e III, art. 20 da LRF)\n"
        "L|3|Limite Prudencial (parágrafo único, art. 22 da LRF)\n"
        "G|2|DÍVIDA CONSOLIDADA\n"
        "L|4|Dívida Consolidada Líquida\n"
        "L|5|Limite Definido por Resolução do Senado Federal\n"
        "G|3|GARANTIAS DE VALORES\n"
        "L|6|Total das Garantias Concedidas\n"
        "L|7|Limite Definido por Resolução do Senado Federal\n"
        "G|4|OPERAÇÕES DE CRÉDITO\n"
        "L|8|Operações de Crédito Internas e Externas\n"
        "L|9|Limite Definido pelo Senado Federal para Operações de Crédito Internas e Externas\n"
        "L|10|Operações de Crédito por Antecipação da Receita\n"
        "L|11|Limite Definido pelo Senado Federal para Operações de Crédito por Antecipação da Receita\n"
        "G|5|RESTOS A PAGAR\n"
        "L|12|Valor Total\n");
    r.append({QStringLiteral("ID_ANX7_RGF_2013.XML"),
              QStringLiteral("A|7|2|Anexo 7 - RGF - Demonstrativo Simplificado do Relatório de Gestão Fiscal\n") + resumo});
    r.append({QStringLiteral("ID_ANX7_RGF_2013_2SCAM.XML"),
              QStringLiteral("A|7|2|Anexo 7 - RGF - Demonstrativo Simplificado do Relatório de Gestão Fiscal - Poder Legislativo\n"
                             "G|1|DESPESA COM PESSOAL\n"
                             "L|1|Despesa Total com Pessoal - DTP\n"
                             "L|2|Limite Máximo (incisos I, II e III, art. 20 da LRF)\n"
                             "L|3|Limite Prudencial (parágrafo único, art. 22 da LRF)\n"
                             "G|5|RESTOS A PAGAR\n"
                             "L|12|Valor Total\n")});
    // Appends to the list already filled above, so the RREO layouts come after the RGF ones.
    layoutsRREO(r);
    return r;
}

} // namespace

LayoutMS LayoutDeTexto(const QString &arquivo, const QString &texto)
{
    LayoutMS l;
    l.arquivo = arquivo;
    // Each row ends with a line break, so the split leaves an empty piece at the end; skipping it
    // keeps the loop from reading fields that are not there.
    for (const QString &linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // There is no escape for the separator: a "|" inside a description would cut it short,
        // since the fields after the expected ones are not read.
        const QStringList p = linha.split(QLatin1Char('|'));
        // An A row needs four fields and the others three, as at() does not accept an index past
        // the end. Whatever does not start with A or G is taken as a line.
        if (p.first() == QLatin1String("A"))
            l.anexos.append({p.at(1), p.at(2), p.at(3), {}});
        else if (p.first() == QLatin1String("G"))
            l.anexos.last().grupos.append({p.at(1), p.at(2), {}});
        else
            l.anexos.last().grupos.last().linhas.append({p.at(1), p.at(2)});
    }
    return l;
}

const QList<LayoutDemoMS> &LayoutsDemoMS()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const QList<LayoutDemoMS> v = monta();
    return v;
}

QStringList GravaLayoutsDemoMS(const QString &pastaTD)
{
    // Creates missing parent folders too, and succeeds when the folder is already there, so the
    // demo layouts can be written again into the same place.
    if (!QDir().mkpath(pastaTD))
        throw ErroMS(QStringLiteral("Não é possível criar o diretório: %1").arg(pastaTD));
    QStringList r;
    for (const LayoutDemoMS &d : LayoutsDemoMS()) {
        const QString caminho = QDir(pastaTD).filePath(d.arquivo);
        try {
            // The text goes through the same LayoutMS tree that reading produces, so the saved
            // file has the fields CarregaLayoutMS requires. The arquivo set by LayoutDeTexto is
            // not part of the packet.
            w284::io::writeTextFileAtomically(caminho, LayoutComoPacote(LayoutDeTexto(d.arquivo, d.texto)));
        } catch (const std::exception &e) {
            // Turns whatever the conversion or the writing throws into ErroMS, so a caller has one
            // type to catch. The loop stops there: files saved before the failure remain, and
            // their paths are not returned.
            throw ErroMS(QString::fromUtf8(e.what()));
        }
        r << caminho;
    }
    return r;
}

} // namespace tcems
