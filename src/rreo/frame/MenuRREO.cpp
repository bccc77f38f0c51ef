/*
 * Supplies the RREO menu with its table of annexes, the chamber test, two paths kept in INI files
 * and the one-page notice shown in place of an annex. EntidadeEhCamara only answers the question;
 * storing the answer in RREOCamara and choosing between notice and annex is left to the caller.
 * VisualizaAvisoCamara takes a row of the table, builds a context on the connection just to obtain
 * the heading, and passes both to MontaAvisoCamara, whose document goes to the preview. The INI
 * functions share no state with the rest.
 */
#include "rreo/frame/MenuRREO.h"

#include "platform/ini/IniFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "shell/ConfigPastas.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

namespace rreo {

// Starts as false, and no function in this file sets it, EntidadeEhCamara included: it holds only
// what a caller has stored.
bool RREOCamara = false;

// The table is built on the first call and lives until the program ends, so references to its rows
// may be kept.
const QVector<ItemMenuRREO> &ItensMenuRREO()
{
    static const QString fiscal = QStringLiteral("ORÇAMENTO FISCAL E DE SEGURIDADE SOCIAL");
    // Rows are filled by position in the field order of ItemMenuRREO, so a new field belongs at
    // the end or needs every row changed. The row of annex n sits at index n - 1. The number stays
    // two-digit text because formulario() appends it as it is: "01" gives "FrmRREO01".
    static const QVector<ItemMenuRREO> itens = {
        {"01", "Anexo I", "Balanço Orçamentário", "BALANÇO ORÇAMENTÁRIO",
         "LRF, Art. 52, Inciso I, alíneas \"a\" e \"b\" do inciso II e §1º - Anexo I", fiscal},
        {"02", "Anexo II ", "Execução das Despesas por Função e SubFunção",
         "DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO/SUBFUNÇÃO", "LRF, Art. 52, Inciso II, alínea \"c\" - Anexo II",
         fiscal},
        {"03", "Anexo III", "Receita Corrente Líquida", "DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA",
         "LRF, Art. 53, § 1º, Inciso I - Anexo III", fiscal},
        {"04", "Anexo IV", "Receitas e Despesas Previdenciárias do Regime Próprio dos Servidores Públicos",
         "DEMONST. RECEITAS E DESPESAS PREVIDENCIARIAS REGIME PRÓPRIO SERV PÚBLICOS", "LRF, Art. 53, Inciso II - Anexo V",
         "ORÇAMENTO DA SEGURIDADE SOCIAL"},
        {"05", "Anexo V", "Resultado Nominal", "DEMONSTRATIVO DO RESULTADO NOMINAL",
         "LRF, Art. 53, § 1º, Inciso III - Anexo VI", fiscal},
        {"06", "Anexo VI", "Resultado Primário", "DEMONSTRATIVO DO RESULTADO PRIMÁRIO",
         "LRF, Art. 53, Inciso III - Anexo VII", fiscal},
        {"07", "Anexo VII", "Restos a Pagar por Poder e Orgão", "DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ORGÃO",
         "LRF, Art. 53, Inciso V - Anexo IX", fiscal},
        {"08", "Anexo VIII", "Receitas e Despesas com Manutenção e Desenvolvimento do Ensino",
         "DEMONST. RECEITAS E DESPESAS COM MANUTENÇÃO E DESENV DO ENSINO", "LEI 9.394/96, Art. 72 - Anexo X", fiscal},
        {"09", "Anexo IX", "Receitas de Operação de Crédito e Despesas de Capital",
         "DEMONSTRATIVO DAS RECEITAS DE OPERAÇÃO DE CRÉDITO E DESPESAS DE CAPITAL", "LEI 9.394/96, Art. 72 - Anexo XI",
         fiscal},
        {"10", "Anexo X", "Projeção Atuarial do Regime Próprio de Previdência Social dos Servidores Públicos",
         "DEMONST. PROJEÇÃO ATUARIAL DO REGIME PREV. SOCIAL DOS SERV PÚBLICOS",
         "LRF, Art. 53, §1º, Inciso II - Anexo XIII", fiscal},
        {"11", "Anexo XI", "Receitas de Alienação de Ativos e Aplicações de Recursos",
         "DEMONST RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS", "LRF, Art. 53, §1º, Inciso III - Anexo XIV",
         fiscal},
        {"12", "Anexo XII", "Receita Líquida de Impostos e das Despesas Próprias com Saúde",
         "DEMONST. RECEITA DE IMPOSTOS E DAS DESPESAS PRÓPRIAS COM SAÚDE", "ADCT, Art. 77 - Anexo XVI", fiscal},
        {"13", "Anexo XIII", "Relatório Demostrativo das Parcerias Publico-Privadas", "", "", fiscal},
        {"14", "Anexo XIV", "Relatório Resumido da Execução Orçamentária", "DEMONSTRATIVO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA",
         "ADCT, Art. 77 - Anexo XVII", fiscal},
    };
    return itens;
}

// Takes one of two routes: a chosen entity is looked up by its code, while a blank choice falls
// through to the registered client. Both read only the first row, and no row at all counts as not
// a chamber.
bool EntidadeEhCamara(TSQLConnection &conexao, const QString &entidadeSelecionada)
{
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    const QString escolhida = entidadeSelecionada.trimmed();
    if (!escolhida.isEmpty()) {
        q.SQL.SetText(QStringLiteral("SELECT TABEMPRESA.TIPO FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = :EMPRESA"));
        // Text that is not a number becomes 0 here, so the query then looks for company 0 rather
        // than failing.
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(escolhida.toInt());
        q.Open();
        const QString tipo = q.Eof() ? QString() : q.Fields()[0]->AsString().trimmed();
        q.Close();
        return tipo == QLatin1String("2");
    }
    // The LEFT JOIN keeps the client's row even without a matching company, and COALESCE then puts
    // the client's name where the type would be. The cast makes the type text so that both can
    // share one column.
    q.SQL.SetText(QStringLiteral("SELECT COALESCE(CAST(TABEMPRESA.TIPO AS VARCHAR(60)), CADCLI.CLNT1) AS TIPO "
                                 "FROM CADCLI LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    q.Open();
    const QString tipo = q.Eof() ? QString() : q.Fields()[0]->AsString().trimmed();
    q.Close();
    // The column holds either a type or a name, so both are tested: "2" passes the first test, a
    // missing type with the name "Câmara Municipal" passes the second through its "C", and type
    // "1" passes neither.
    return tipo == QLatin1String("2") || tipo.left(1).toUpper() == QLatin1String("C");
}

namespace {
// The file name is appended directly, so PASTA_INI() has to end with a separator. Each call builds
// a new IniFile, and nothing is held between a write and the next read.
w284::ini::IniFile zorvIni() { return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI")); }
w284::ini::IniFile dozezizIni() { return w284::ini::IniFile(PASTA_INI() + QStringLiteral("dozeziz.ini")); }
} // namespace

void GravaPastaExportacao(const QString &texto)
{
    zorvIni().writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), texto);
}

QString LePastaExportacao() { return zorvIni().readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")); }

void GravaPlanilhaTCEMA(const QString &caminho)
{
    dozezizIni().writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA"), caminho);
}

QString LePlanilhaTCEMA() { return dozezizIni().readString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA")); }

// The notice has only a title band and a summary, with no detail rows. Every text comes from the
// menu row, the heading or a constant, so no query is run here.
std::shared_ptr<rpt::Document> MontaAvisoCamara(const ItemMenuRREO &item, const CabecalhoAnexo &cab)
{
    rpt::Report r;
    r.pageSize(QPageSize::Letter).margins(10);
    r.documentTitle(QStringLiteral("RREO"));
    // Read after the page size and margins are set, because the usable width depends on both.
    const double w = r.bodyWidth();
    const QString fam = QStringLiteral("Arial");
    auto &t = r.title(46);
    t.label(cab.clnt1, {0, 0, w, 6}).name(QStringLiteral("PPCLIENTE")).font(fam, 11, true).center();
    t.label(QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"), {0, 7, w, 5})
        .name(QStringLiteral("PPENTIDADES"))
        .font(fam, 9, true)
        .center();
    t.label(item.titulo, {0, 12, w, 5}).name(QStringLiteral("PPRELATORIO")).font(fam, 9, true).center();
    t.label(item.modelo, {0, 17, w, 5}).name(QStringLiteral("PPMODELO")).font(fam, 8).center();
    t.label(QStringLiteral("MUNICIPIO: ") + cab.cid, {0, 22, w, 5}).name(QStringLiteral("PPMUNICIPIO")).font(fam, 8).center();
    // The bimester line is left empty but keeps its name and its place, so the legal basis below
    // stays at 32 and the rule at 40, inside the band's 46.
    t.label(QString(), {0, 27, w, 5}).name(QStringLiteral("PPBIMESTRE")).font(fam, 8).center();
    t.label(item.artigo, {0, 32, w, 5}).name(QStringLiteral("PPARTIGO")).font(fam, 8);
    t.hline(0, w, 40);
    auto &s = r.summary(20);
    // The constant ends with a colon, so the legal basis goes on a line of its own to complete the
    // sentence.
    s.label(kAvisoCamara + QLatin1Char('\n') + item.artigo, {0, 2, w, 16}).name(QStringLiteral("ppMemo1")).font(fam, 10).stretch();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

void VisualizaAvisoCamara(TSQLConnection &conexao, const ItemMenuRREO &item)
{
    // Declared before the context, which receives it, so it is also destroyed after it. The notice
    // needs no stored tables and no connection to the previous exercise, hence the nullptr.
    TMemoryStoredTables semTabelas;
    TContextoAnexo ctx(conexao, nullptr, semTabelas);
    // This is a local copy, so the zoom and the maximized window apply to this preview alone.
    ConfiguracaoVisualizacao config = CONFIGURACAO_VISUALIZACAO();
    config.zoomPercentual = 95;
    config.maximizada = true;
    VISUALIZA_RELATORIO(MontaAvisoCamara(item, ctx.cabecalho()), config);
}

} // namespace rreo
