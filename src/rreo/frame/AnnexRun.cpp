/*
 * Carries one statement from the form's options to its printed report and the files that go with
 * it. The form steps set the options according to Tag, then the print button validates the period
 * and runs calculation, preview, publication, workbook and text file in that order inside
 * ExecutaImpressao. The context supplies database and INI settings, and routes files and final
 * actions either to the open set of changes or straight to the disk. The header read at the start
 * of the run provides the year and the state that later steps depend on.
 */
#include "rreo/frame/AnnexRun.h"
#include "platform/medida/Etapas.h"

#include "rreo/frame/FimImpressao.h"

#include "platform/ini/IniFile.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace rreo {

std::array<bool, 15> FazAnexoRREO{};

namespace {
// A local static is built at its first use, so a factory may be registered even while other
// globals are still being initialised.
FabricaPlanilha &fabricaPlanilha()
{
    static FabricaPlanilha f;
    return f;
}
} // namespace

void DEFINE_FABRICA_PLANILHA(FabricaPlanilha fabrica) { fabricaPlanilha() = std::move(fabrica); }
// Returns null while no factory is registered, so the caller must check.
std::unique_ptr<IWorkbookFiller> CRIA_PLANILHA() { return fabricaPlanilha() ? fabricaPlanilha()() : nullptr; }

// ---------------------------------------------------------------- period

QStringList ItensBimestre()
{
    // The text is also data: PeriodoBimestre::de reads the leading digit and paresMeses takes what
    // follows the hyphen, so both depend on this layout, and the irregular blanks reach the
    // printed labels.
    return {QStringLiteral("1 - Janeiro - Fevereiro"), QStringLiteral("2 - Março - Abril"),
            QStringLiteral("3 - Maio - Junho"),        QStringLiteral("4 - Julho -  Agosto"),
            QStringLiteral("5 - Setembro - Outubro "), QStringLiteral("6 - Novembro - Dezembro")};
}

QStringList ItensAnual() { return {QStringLiteral("1 - Janeiro - Dezembro")}; }

QDate PeriodoBimestre::dataInicial() const { return QDate(exercicio, mesInicial(), 1); }
QDate PeriodoBimestre::dataFinal() const
{
    return QDate(exercicio, mesFinal(), ULTIMO_DIA_MES(mesFinal(), exercicio));
}
// In a Qt date format a doubled quote yields one quote, so 1 March 2024 becomes '01.03.2024' with
// its quotes, ready to stand in SQL as a literal.
QString PeriodoBimestre::sqlDataInicial() const { return dataInicial().toString(QStringLiteral("''dd.MM.yyyy''")); }
QString PeriodoBimestre::sqlDataFinal() const { return dataFinal().toString(QStringLiteral("''dd.MM.yyyy''")); }
// Drops the digit, the blank and the hyphen: "2 - Março - Abril" gives " Março - Abril", with the
// blank in front kept.
QString PeriodoBimestre::paresMeses() const { return textoCombo.mid(3, 50); }

QString PeriodoBimestre::rotuloPeriodo() const
{
    // The period is cumulative, from January to the last month of the bimester. The month names
    // are indexed from 0, hence the subtraction.
    return QStringLiteral("PERIODO: Janeiro a ") + kMesesNome.at(mesFinal() - 1) + QLatin1Char(' ') +
           QString::number(exercicio) + QStringLiteral("/BIMESTRE ") + paresMeses();
}

QString PeriodoBimestre::rotuloReferencia() const
{
    return QStringLiteral("Referência: ") + paresMeses() + QLatin1Char('/') + QString::number(exercicio);
}

// Takes the bimester from the first character alone, so "3 - Maio - Junho" gives 3. Empty text
// gives 0 and a character that is not a digit gives -1, and both are refused; an annual statement
// accepts only 1. Throws std::invalid_argument rather than return a partly filled period.
PeriodoBimestre PeriodoBimestre::de(const QString &textoCombo, int exercicio, bool anual)
{
    const int b = textoCombo.isEmpty() ? 0 : textoCombo.at(0).digitValue();
    if (b < 1 || b > (anual ? 1 : 6))
        throw std::invalid_argument(QStringLiteral("Bimestre inválido: \"%1\"").arg(textoCombo).toStdString());
    // Also catches a header without a usable year, since toInt() turns such text into 0.
    if (exercicio < 1900)
        throw std::invalid_argument(QStringLiteral("Exercício inválido: %1").arg(exercicio).toStdString());
    PeriodoBimestre p;
    p.bimestre = b;
    p.exercicio = exercicio;
    p.textoCombo = textoCombo;
    p.anual = anual;
    return p;
}

// ---------------------------------------------------------------- context

namespace {

// Returns the first column of the first row as text, or an empty string when there is no row. The
// values are bound by position, so their order must follow the parameters in the SQL.
QString umValor(TSQLConnection &c, const QString &sql, const QVariantList &valores = {})
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.Params()[i].SetValue(valores.at(i));
    q.Open();
    const QString v = q.Eof() ? QString() : q.Fields()[0]->AsString();
    q.Close();
    return v;
}

} // namespace

QString TContextoAnexo::entidadeSelecionada() { return ::EntidadeSelecionada; }

// Describes the selected entity, or CADCLI's own when none is selected. The left join keeps the
// state, year and city of CADCLI even if the entity is not found in TABEMPRESA. PROPRIA is looked
// up through CADCLI in both cases, so the footer names that entity and not the selected one.
CabecalhoAnexo TContextoAnexo::cabecalho()
{
    CabecalhoAnexo h;
    TSQLQuery q;
    q.SetSQLConnection(&conexao());
    const QString escolhida = entidadeSelecionada().trimmed();
    q.SQL.SetText(QStringLiteral(
        "SELECT A.NOME, A.EMPRESA, COALESCE(A.ENDERECO, C.ENDERE) AS ENDERECO, A.CGC, C.EST, C.MEXER, C.CID, "
        "(SELECT P.NOME FROM TABEMPRESA P WHERE P.EMPRESA = C.EMPRESA) AS PROPRIA "
        "FROM CADCLI C LEFT JOIN TABEMPRESA A ON A.EMPRESA = ") +
        (escolhida.isEmpty() ? QStringLiteral("C.EMPRESA") : QStringLiteral(":EMPRESA")));
    // The parameter exists in the SQL only when an entity was selected, so the binding repeats the
    // condition used to build the text.
    if (!escolhida.isEmpty())
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(escolhida.toInt());
    q.Open();
    if (!q.Eof()) {
        auto s = [&](const char *campo) { return q.FieldByName(QString::fromLatin1(campo))->AsString().trimmed(); };
        h.clnt1 = s("NOME");
        h.empresa = s("EMPRESA");
        h.est = s("EST");
        h.exercicio = s("MEXER");
        h.cid = s("CID");
        h.endCgc = s("ENDERECO") + QStringLiteral("  -  CNPJ: ") + s("CGC");
        h.fonteRel = TextoFonteRodape(VersaoModulo, s("PROPRIA"), QDateTime::currentDateTime());
    }
    q.Close();
    // Outside the row test, so the title has a value even when CADCLI is empty.
    h.portariaRel = TituloPortaria.isEmpty() ? QStringLiteral("Portaria Nº 637 de 2012") : TituloPortaria;
    return h;
}

// Without the row of ID 1 the result keeps its defaults. The columns are numbered from 1 and the
// arrays from 0.
AssinaturasAnexo TContextoAnexo::assinaturas()
{
    AssinaturasAnexo a;
    TSQLQuery q;
    q.SetSQLConnection(&conexao());
    q.SQL.SetText(QStringLiteral("SELECT * FROM PARAMRELATORIO WHERE ID = 1"));
    q.Open();
    if (!q.Eof()) {
        a.assinar = q.FieldByName(QStringLiteral("ASSINAR577"))->AsString().trimmed() == QLatin1String("S");
        for (int i = 0; i < 3; ++i) {
            a.nome[i] = q.FieldByName(QStringLiteral("NOME%1").arg(i + 1))->AsString();
            a.cargo[i] = q.FieldByName(QStringLiteral("CARGO%1").arg(i + 1))->AsString();
        }
    }
    q.Close();
    return a;
}

bool TContextoAnexo::exportaLrf()
{
    // A null column counts as N, and a table without rows gives empty text, so both mean no
    // export.
    return umValor(conexao(), QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC")).trimmed() ==
           QLatin1String("S");
}

bool TContextoAnexo::empenhadoStn()
{
    return umValor(conexao(), QStringLiteral("SELECT FIRST 1 EMPENHADOSTN FROM PARAMORC")).trimmed() == QLatin1String("S");
}

QString TContextoAnexo::cnpjExclusao1328()
{
    return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
        .readString(QStringLiteral("W284"), QStringLiteral("CnpjExclusao1328"))
        .trimmed();
}

QString TContextoAnexo::cnpjLinha22()
{
    return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
        .readString(QStringLiteral("W284"), QStringLiteral("CnpjLinha22"))
        .trimmed();
}

QString TContextoAnexo::cnpjSemLimiteDeducoesAnx6()
{
    return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
        .readString(QStringLiteral("W284"), QStringLiteral("CnpjSemLimiteDeducoesAnx6"))
        .trimmed();
}

// Tells a missing INI file (nullopt) from a file whose key has no value (empty text).
// etapaArquivoTexto treats both as no folder chosen.
std::optional<QString> TContextoAnexo::pastaExportacao()
{
    w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    if (!ini.exists())
        return std::nullopt;
    return ini.readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), QString());
}

QString TContextoAnexo::pastaPublicacao() { return RETORNA_DIRETORIO(QStringLiteral("AP")); }

QString TContextoAnexo::pastaPdf(const QString &exercicio)
{
    return INCLUI_BARRA(pastaPublicacao()) + QStringLiteral("PAGINA/") + exercicio + QLatin1Char('/');
}

// A blank entity falls back to the one CADCLI points to. The name and type belong to the entity,
// while the city and the year come from CADCLI whichever entity was asked for.
DadosCabecalhoPublica TContextoAnexo::dadosCabecalhoPublica(const QString &entidade)
{
    QString codigo = entidade.trimmed();
    if (codigo.isEmpty())
        codigo = umValor(conexao(), QStringLiteral(
            "SELECT EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)"));
    DadosCabecalhoPublica d;
    TSQLQuery q;
    q.SetSQLConnection(&conexao());
    q.SQL.SetText(QStringLiteral("SELECT E.NOME, E.TIPO FROM TABEMPRESA E WHERE E.EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo.toInt());
    q.Open();
    if (!q.Eof()) {
        d.nome = q.FieldByName(QStringLiteral("NOME"))->AsString();
        // A null TIPO leaves the default of d.tipo in place instead of being read as a number.
        if (!q.FieldByName(QStringLiteral("TIPO"))->IsNull())
            d.tipo = q.FieldByName(QStringLiteral("TIPO"))->AsInteger();
    }
    q.Close();
    q.SQL.SetText(QStringLiteral("SELECT FIRST 1 CID, MEXER FROM CADCLI"));
    q.Open();
    if (!q.Eof()) {
        d.cidade = q.FieldByName(QStringLiteral("CID"))->AsString();
        d.exercicio = q.FieldByName(QStringLiteral("MEXER"))->AsString();
    }
    q.Close();
    return d;
}

bool TContextoAnexo::ofereceAoPortal(const PublicacaoPortal &) { return PERGUNTA_PUBLICAR_WEB(conexao()); }

bool TContextoAnexo::publica(const PublicacaoPortal &dados)
{
    return GRAVA_TRANSP_WEB(conexao(), dados, FiltroContexto::doPrograma().and_);
}

// With changes open, the bytes go to a temporary and noLugar runs only when the run concludes, so
// whatever it captures must live until then. Without them the file is written at once and noLugar
// runs before this returns. In both cases a failed write throws and noLugar does not run.
void TContextoAnexo::gravaArquivo(const QString &caminho, const QByteArray &bytes, std::function<void()> noLugar)
{
    if (m_alteracoes) {
        m_alteracoes->gravaArquivo(caminho, bytes, std::move(noLugar));
        return;
    }
    w284::io::writeFileAtomically(QFileInfo(caminho).absoluteFilePath(), bytes);
    if (noLugar)
        noLugar();
}

// Deferred to the end of the run when changes are open, otherwise executed on the spot.
void TContextoAnexo::aoConcluir(std::function<void()> acao)
{
    if (m_alteracoes)
        m_alteracoes->aoConcluir(std::move(acao));
    else if (acao)
        acao();
}

// ---------------------------------------------------------------- the run

QString TAnnexRun::textoCombomes() const
{
    const QStringList itens = itensPeriodo();
    // An index outside the list, such as -1 for no selection, gives empty text, which
    // BtnImprimirClick reports as a missing period.
    return c.combomes >= 0 && c.combomes < itens.size() ? itens.at(c.combomes) : QString();
}

QList<OpcaoForm> TAnnexRun::opcoesForm()
{
    return {
        {QStringLiteral("ckms"), QStringLiteral("impressão para o TCE-MS: marca o anexo como impresso para o tribunal e, no anexo I, detalha as "
                        "linhas intra-orçamentárias (0: o layout resumido de quem imprime na janela)"), QStringLiteral("0 ou 1")},
        {QStringLiteral("chValor"),
         QStringLiteral("6º bimestre: despesas empenhadas consideradas liquidadas (nos anexos que têm a opção)"),
         QStringLiteral("0 ou 1")},
        {QStringLiteral("rg"), QStringLiteral("layout para entidades do Piauí (nos anexos que têm a opção)"),
         QStringLiteral("0 (STN) ou 1 (TCE-PI)")},
    };
}

// Ignores case and surrounding blanks, so " sim " is true. Anything unknown, such as "2" or empty
// text, throws instead of passing for false.
bool OpcaoLogica(const QString &nome, const QString &valor)
{
    const QString v = valor.trimmed().toUpper();
    if (v == QLatin1String("1") || v == QLatin1String("S") || v == QLatin1String("SIM") || v == QLatin1String("TRUE"))
        return true;
    // "NÃO" needs QStringLiteral because its accented letter takes two bytes in UTF-8, which
    // QLatin1String would read as two characters.
    if (v == QLatin1String("0") || v == QLatin1String("N") || v == QStringLiteral("NÃO") || v == QLatin1String("NAO")
        || v == QLatin1String("FALSE"))
        return false;
    throw std::invalid_argument(
        QStringLiteral("valor inválido para %1: \"%2\" (use 1 ou 0).").arg(nome, valor).toStdString());
}

void RecusaLayoutPI(const QString &nome)
{
    throw std::invalid_argument(QStringLiteral("a opção %1 (layout do TCE-PI) só existe para entidades do Piauí, nos anexos que a têm.")
                                    .arg(nome)
                                    .toStdString());
}

// Visibility is tested before the value, so a hidden option is refused even when given as 0.
bool OpcaoCaixaVisivel(const QString &nome, const QString &valor, bool visivel, const QString &onde)
{
    if (!visivel)
        throw std::invalid_argument(QStringLiteral("a opção %1 só existe %2.").arg(nome, onde).toStdString());
    return OpcaoLogica(nome, valor);
}

// Returns true when the option was taken and false when this statement does not have it, leaving
// the caller to decide what that means. A known option with an unreadable value throws. Names are
// compared without regard to case.
bool TAnnexRun::defineOpcao(const QString &nome, const QString &valor)
{
    const auto e = [&nome](const char *n) { return nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (e("ckms")) {
        c.ckms = OpcaoLogica(nome, valor);
        return true;
    }
    if (e("chValor")) {
        // Answers as for an unknown name, before the value is even parsed.
        if (!temOpcaoSextoBimestre())
            return false;
        c.chValor = OpcaoLogica(nome, valor);
        return true;
    }
    if (e("rg")) {
        DefineLayoutPI(c, QStringLiteral("rg"), valor);
        return true;
    }
    return false;
}

// The header must be read first, because its state decides whether the layout choice appears. It
// appears only for PI and only when the statement offers layouts, and starts at the first one.
void TAnnexRun::FormCreate()
{
    c.rgVisivel = false;
    m_cab = m_ctx.cabecalho();
    const QStringList itens = itensLayoutPI();
    if (m_cab.est == QLatin1String("PI") && !itens.isEmpty()) {
        c.rgVisivel = true;
        c.rgItens = itens;
        c.rg = 0;
    }
}

// Fixes the controls that the way of opening the form does not let the user change. Under Tag 1
// the court option is forced on and the period comes from varMes; any other Tag apart from 2
// leaves the period and unit as they are.
void TAnnexRun::aplicaModo()
{
    if (Tag == 2) {
        // The SIGAP copies go to the court in reais: the unit is fixed.
        c.combomesHabilitado = false;
        c.grunid = 0;
        c.grunidHabilitado = false;
    } else if (Tag == 1) {
        c.combomesHabilitado = false;
        c.grunidHabilitado = false;
        c.ckmsHabilitado = false;
        c.ckmsVisivel = true;
        c.ckms = true;
        // A negative varMes means no period was handed over, so the current one stays.
        if (varMes >= 0)
            c.combomes = varMes;
        // Must come after varMes: an annual statement has a single item, and an index such as 4
        // would select nothing.
        if (periodoUnico())
            c.combomes = 0;
    }
    c.chValorHabilitado = false;
}

// Index 5 is the sixth bimester, the only one with this option. Each call there reloads the
// configured default, so a chValor set before the period is replaced; any other period turns it
// off, so a hidden option never affects the calculation.
void TAnnexRun::combomesChange()
{
    if (!temOpcaoSextoBimestre())
        return;
    if (c.combomes == 5) {
        c.chValorVisivel = true;
        c.chValor = m_ctx.empenhadoStn();
    } else {
        c.chValor = false;
        c.chValorVisivel = false;
    }
}

void TAnnexRun::spHelpClick()
{
    const QString topico = topicoAjuda();
    if (!topico.isEmpty())
        m_ui.mostraAjuda(topico);
}

void TAnnexRun::posicionaProgresso(int posicao)
{
    // Kept within 0 and partesProgresso(), so a caller that overshoots only fills the bar.
    m_progresso = std::clamp(posicao, 0, partesProgresso());
    m_ui.progresso(m_progresso, partesProgresso());
}

// Gives a stretch of the bar to a part of the work. An end before the start is raised to the
// start, so the bar never runs backwards, and at least one step is assumed, which keeps passo from
// dividing by zero.
TFaixaProgresso::TFaixaProgresso(TAnnexRun &run, int inicio, int fim, int passos)
    : m_run(run), m_inicio(inicio), m_fim(std::max(inicio, fim)), m_passos(std::max(1, passos))
{
    m_run.posicionaProgresso(m_inicio);
}

void TFaixaProgresso::passo()
{
    // Steps beyond the announced number are ignored, so a loop longer than estimated stays inside
    // its stretch.
    if (m_feitos >= m_passos)
        return;
    ++m_feitos;
    // Multiplying before dividing keeps the fraction: from 10 to 20 in 4 steps the positions are
    // 12, 15, 17 and 20, while dividing first would stay at 10 until the last step.
    const int pos = m_inicio + (m_fim - m_inicio) * m_feitos / m_passos;
    // Many steps may fall on one position, and the interface is told only when it changes.
    if (pos != m_run.progressoPosicao())
        m_run.posicionaProgresso(pos);
}

// Marks all steps as done, so a later passo cannot move the bar back from the end.
void TFaixaProgresso::conclui()
{
    m_feitos = m_passos;
    m_run.posicionaProgresso(m_fim);
}

void TAnnexRun::FormShow()
{
    // The mode is applied before the statement is shown, and both before the automatic print,
    // which reads the options they leave.
    aplicaModo();
    mostraAnexo();
    if (Tag == 1 && FecharForm) {
        BtnImprimirClick();
        // The form closes whether or not the print completed; the result of BtnImprimirClick is
        // not used here.
        m_ui.fechaFormulario();
    }
}

QString TAnnexRun::exercicioPdf() const { return ExercicioPublicacao.isEmpty() ? m_cab.exercicio : ExercicioPublicacao; }

// The annex number and the bimester are joined without a separator. The print and the publication
// take just the file name from this path.
QString TAnnexRun::caminhoPdf(const PeriodoBimestre &p) const
{
    return INCLUI_BARRA(m_ctx.pastaPdf(exercicioPdf())) + QStringLiteral("STN_RREO_ANX") + numeroAnexo2() +
           QString::number(p.bimestre) + QStringLiteral(".PDF");
}

QString TAnnexRun::chaveSigap(int bimestre, const QString &sufixo)
{
    return QStringLiteral("BIM") + QString::number(bimestre) + sufixo;
}

QString TAnnexRun::mensagemSemPeriodo() const { return kEspecifiqueBimestre; }

// Returns true only when the whole run completed. The preparation and the period check come before
// ExecutaImpressao, so a refusal there opens no run and changes nothing through it.
bool TAnnexRun::BtnImprimirClick()
{
    try {
        // Outside the run, so its errors are handled here: a cancel ends quietly and any other
        // error is shown.
        antesDaImpressao();
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
        return false;
    }
    const QString texto = textoCombomes();
    if (texto.trimmed().isEmpty()) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, mensagemSemPeriodo());
        m_ui.focaPeriodo();
        return false;
    }
    m_ui.cursorOcupado(true);
    const bool concluido = ExecutaImpressao(m_ctx, m_ui, Tag, partesProgresso(), [&] {
        // Read again for this run, so the period's year and the printed header come from the same
        // reading.
        m_cab = m_ctx.cabecalho();
        const PeriodoBimestre p = PeriodoBimestre::de(texto, m_cab.exercicio.toInt(), periodoUnico());
        m_periodo = p;
        m_rotuloPeriodo = rotuloPeriodo(p);
        // Cleared so that a run that stops early does not leave the paths of the previous one.
        m_pdf.clear();
        m_arquivoTexto.clear();
        prepara(p);
        m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo ") + numeroAnexo2());
        posicionaProgresso(0);
        // Reset before calcula, which may set it through avisoDadosFaltando. It is tested only
        // after calcula returns, so one batch run can record several missing-data messages before
        // it stops.
        m_faltaramDados = false;
        calcula(p);
        if (m_faltaramDados)
            Abort();
        if (m_ctx.geraSigap())
            salvaCopiasSigap(p);
        std::shared_ptr<rpt::Document> doc = montaRelatorio(p);
        ConfiguracaoVisualizacao visualizacao = configuracaoVisualizacao();
        // Set after configuracaoVisualizacao, so it replaces any PDF name that came with the
        // configuration.
        visualizacao.arquivoPdf = PdfOferecido(m_ctx, QFileInfo(caminhoPdf(p)).fileName());
        m_ui.visualiza(doc, visualizacao);
        aoFecharVisualizacao(p, *doc);
        posicionaProgresso(0);
        m_ui.fechaAguarde();
        etapaPlanilha(p);
        etapaArquivoTexto(p);
        salvaTabelasAoFim(p);
        // Waits for the end of the run, so a statement whose tables were not stored is not marked
        // as printed. The action keeps this and reads c.ckms when it runs, so the object must
        // outlive the conclusion.
        m_ctx.aoConcluir([this] { m_ctx.marcaAnexoMS(numeroAnexo(), c.ckms); });
        return true;
    });
    // The common ending put the bar back at 0.
    m_progresso = 0;
    return concluido;
}

void TAnnexRun::aoFecharVisualizacao(const PeriodoBimestre &p, const rpt::Document &doc)
{
    PortalPdf portal{codigoPortal(), tituloPortal(), p.textoCombo};
    portal.subgrupo = QStringLiteral("RREO");
    PublicaPdf(m_ctx, m_cab, doc, QFileInfo(caminhoPdf(p)).fileName(), portal, m_pdf, exercicioPdf());
}

QString TAnnexRun::perguntaPlanilha() const { return kPerguntaPlanilha; }

// With a user present this only warns and the calculation goes on. In a batch nobody can judge the
// gap, so the message becomes an error and the flag makes BtnImprimirClick abort.
void TAnnexRun::avisoDadosFaltando(const QString &texto)
{
    if (m_ui.emLote()) {
        w284::ui::message(w284::ui::MessageKind::Erro, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
        m_faltaramDados = true;
    } else
        w284::ui::aviso(texto);
}

// Applies only to statements with a sheet number above 0 and to the state MA. Most obstacles show
// a message and return, leaving the run to complete without the workbook; the lack of a
// spreadsheet program throws and so fails the run.
void TAnnexRun::etapaPlanilha(const PeriodoBimestre &p)
{
    if (folhaPlanilha() <= 0 || m_cab.est != QLatin1String("MA"))
        return;
    const QString caminho = m_ui.caminhoPlanilha();
    // No path means a skipped step in a batch, with a warning, while a user gets an error message
    // only if avisaPlanilhaSemCaminho() asks for it.
    if (caminho.trimmed().isEmpty()) {
        if (m_ui.emLote()) {
            // Nobody to fill the workbook for: the statement itself is done.
            w284::ui::message(w284::ui::MessageKind::Atencao, kPlanilhaPuladaLote, w284::ui::mbOK, QStringLiteral("Atenção"));
            return;
        }
        if (avisaPlanilhaSemCaminho())
            w284::ui::message(w284::ui::MessageKind::Erro, kPlanilhaNaoExiste, w284::ui::mbOK, QStringLiteral("Atenção"));
        return;
    }
    const int r = w284::ui::message(w284::ui::MessageKind::Confirmacao, perguntaPlanilha(),
                                    w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Atenção"));
    if (r != w284::ui::mrYes)
        return;
    const QString local = CAMINHO_LOCAL(caminho.trimmed());
    // Checked after the user agreed, and on the converted local path, since that is the one opened
    // below.
    if (!QFileInfo(local).isFile()) {
        w284::ui::message(w284::ui::MessageKind::Erro, kPlanilhaNaoExiste, w284::ui::mbOK, QStringLiteral("Atenção"));
        return;
    }
    IWorkbookFiller *planilha = m_ui.planilha();
    if (!planilha)
        throw std::runtime_error("Não há programa de planilhas disponível para preencher a planilha do TCE.");
    planilha->abre(local);
    planilha->selecionaPlanilha(folhaPlanilha());
    preenchePlanilha(*planilha, p);
    planilha->conclui(m_ctx);
}

// The entity asked for the file (EXPORTLRF): when it cannot be written the
// user is told why, instead of the file silently going nowhere. A folder
// never chosen stays silent, except where the list offers the choice (PE).
void TAnnexRun::etapaArquivoTexto(const PeriodoBimestre &p)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Arquivo);
    if (!temArquivoTexto() || !m_ctx.exportaLrf())
        return;
    const std::optional<QString> pasta = m_ctx.pastaExportacao();
    const QString texto = pasta ? pasta->trimmed() : QString();
    // The list's placeholder text counts as no choice, just like a missing INI file or an empty
    // key.
    if (texto.isEmpty() || texto.compare(kPastaPadraoLista, Qt::CaseInsensitive) == 0) {
        if (m_cab.est == QLatin1String("PE"))
            avisoArquivoTexto(QStringLiteral("Nenhuma pasta de exportação foi escolhida: informe-a na lista do RREO."),
                              false);
        return;
    }
    const QFileInfo info(CAMINHO_LOCAL(texto));
    // A path that exists but is not a folder gets its own message, since the remedy differs.
    // Neither case stops the run.
    if (!info.isDir()) {
        avisoArquivoTexto(info.exists() ? QStringLiteral("\"%1\" não é uma pasta.").arg(texto)
                                        : QStringLiteral("A pasta de exportação \"%1\" não existe.").arg(texto),
                          false);
        return;
    }
    try {
        // Only a write failure is handled here; any other exception, for instance from building
        // the records, goes on to the caller.
        EXPORTAR_ARQUIVO(*pasta, p);
    } catch (const w284::io::FileWriteError &e) {
        // The run stores nothing without the file it owes the entity.
        avisoArquivoTexto(QString::fromUtf8(e.what()), true);
        throw EAbort();
    }
}

// The kind matters beyond its look: ResultadoLista::concluida rejects a run with a recorded Erro,
// while a warning lets it count as completed.
void TAnnexRun::avisoArquivoTexto(const QString &motivo, bool erro)
{
    const QString nome = QStringLiteral("AN") + numeroArquivo() + QStringLiteral("-560.TXT");
    w284::ui::message(erro ? w284::ui::MessageKind::Erro : w284::ui::MessageKind::Atencao,
                      kArquivoNaoGerado.arg(nome) + motivo, w284::ui::mbOK, kTituloExportacao);
}

QString TAnnexRun::EXPORTAR_ARQUIVO(const QString &pasta, const PeriodoBimestre &p)
{
    // The folder as configured may lack its final separator; the file still
    // goes inside it.
    const QString caminho = INCLUI_BARRA(CAMINHO_LOCAL(pasta.trimmed())) + QStringLiteral("AN") + numeroArquivo() +
                            QStringLiteral("-560.TXT");
    QStringList registros;
    // The records go in a fixed order: header, the statement's own lines, closing. The closing is
    // asked for after the statement's lines have been built.
    registros << CabecalhoPublicaRREO(m_ctx.dadosCabecalhoPublica(m_ctx.entidadeSelecionada()), p.dataFinal(),
                                      QDateTime::currentDateTime(),
                                      [](const QString &aviso) { w284::ui::aviso(aviso); });
    registros << registrosArquivo(p);
    registros << registroFechamento(p);
    // With changes open the file is not yet in place when this function returns its path.
    // m_arquivoTexto and the success message therefore wait in the action, which does not run if
    // the rename fails. The path is captured by value because the local is gone by then.
    m_ctx.gravaArquivo(caminho, MontaArquivoTexto(registros), [this, caminho] {
        m_arquivoTexto = caminho;
        w284::ui::message(w284::ui::MessageKind::Informacao, kArquivoGerado + caminho, w284::ui::mbOK, kTituloExportacao);
    });
    return caminho;
}

} // namespace rreo
