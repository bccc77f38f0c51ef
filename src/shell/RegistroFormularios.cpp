/*
 * Keeps two tables of callables by name, one for makers of MDI children and one for modal actions,
 * plus a fixed table of placeholder texts. The upper layers fill the first two at start, and a
 * later lookup by exactly the same name hands back a copy of the callable. A failed lookup gives
 * an empty function, so a caller has to test the result before calling it and can show the
 * placeholder text instead.
 */
#include "shell/RegistroFormularios.h"

#include <QHash>

namespace formularios {

namespace {

// A static inside the function is built on first use, so a registration made while other globals
// are still being constructed finds the table ready. acoes() works the same way.
QHash<QString, FabricaMdi> &mdis()
{
    static QHash<QString, FabricaMdi> h;
    return h;
}

QHash<QString, Acao> &acoes()
{
    static QHash<QString, Acao> h;
    return h;
}

} // namespace

void REGISTRA_MDI(const QString &nome, FabricaMdi fabrica)
{
    // Registering a name twice keeps the last maker, since insert replaces the value of an
    // existing key.
    mdis().insert(nome, std::move(fabrica));
}

void REGISTRA_ACAO(const QString &nome, Acao acao)
{
    acoes().insert(nome, std::move(acao));
}

FabricaMdi FABRICA_MDI(const QString &nome)
{
    return mdis().value(nome);
}

Acao ACAO(const QString &nome)
{
    // An unknown name gives a default-built std::function; calling it would throw
    // std::bad_function_call.
    return acoes().value(nome);
}

void LIMPA_REGISTRO()
{
    mdis().clear();
    acoes().clear();
}

QString DESCRICAO_FORMULARIO(const QString &nome)
{
    static const QHash<QString, QString> descricoes = {
        {QStringLiteral("FrmMenuRREO"),
         QStringLiteral("RREO - Relatório Resumido da Execução Orçamentária\n\n"
                        "Aqui ficará a lista dos Anexos I a XIV do RREO, por bimestre.")},
        {QStringLiteral("FrmMenuRGF"),
         QStringLiteral("RGF - Relatório de Gestão Fiscal\n\n"
                        "Aqui ficará a lista dos Anexos I a VII do RGF, por quadrimestre, semestre ou mês.")},
        {QStringLiteral("FrmDigita"),
         QStringLiteral("Digitação para Preenchimento de Dados do Exercício Anterior\n\n"
                        "Aqui ficará a digitação dos valores do exercício anterior dos anexos.")},
        {QStringLiteral("FormWEB"),
         QStringLiteral("Páginas de Publicação\n\n"
                        "Aqui ficarão as páginas web geradas sobre os relatórios publicados.")},
        {QStringLiteral("FrmparamRCL"),
         QStringLiteral("Digitação da Receita Corrente Líquida\n\n"
                        "Aqui ficará a digitação da Receita Corrente Líquida por bimestre.")},
        {QStringLiteral("FrmparamRCL_mes"),
         QStringLiteral("Digitação da Receita Corrente Líquida - Quadro Mensal\n\n"
                        "Aqui ficará a digitação da Receita Corrente Líquida mês a mês.")},
        {QStringLiteral("FrmSigapRO"),
         QStringLiteral("LRF SIGAP - RO\n\nAqui ficará a geração dos arquivos XML do SIGAP (leiaute até 2013).")},
        {QStringLiteral("FrmSigapRO2014"),
         QStringLiteral("LRF SIGAP - RO\n\nAqui ficará a geração dos arquivos XML do SIGAP (leiaute a partir de 2014).")},
        {QStringLiteral("FrmLRFTransparenciaMS"),
         QStringLiteral("LRF Transparência - TCE-MS\n\n"
                        "Aqui ficará a geração dos arquivos XML da LRF Transparência do TCE-MS.")},
        {QStringLiteral("FrmAnexo101siconfi.Imprimir"),
         QStringLiteral("Imprimindo Balanço Anual\n\nAqui ficará a impressão do Balanço Anual (DCA).")},
        {QStringLiteral("FrmAnexo101siconfi.Planilha"),
         QStringLiteral("Preencher Planilha SICONFI (DCA- Anual)\n\n"
                        "Aqui ficará o preenchimento da planilha SICONFI da Declaração de Contas Anuais.")},
        {QStringLiteral("BTN_NET"),
         QStringLiteral("Páginas de Publicação\n\n"
                        "Aqui ficarão as páginas web geradas sobre os relatórios publicados.")},
    };
    // An unlisted name is its own description: "FrmMenuARF" has no entry above, so the result is
    // just that name.
    return descricoes.value(nome, nome);
}

} // namespace formularios
