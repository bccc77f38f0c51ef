#include "rgf/ldo/LDOImpressao.h"

#include "rgf/ldo/RelLDO.h"
#include "rreo/frame/FimImpressao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace rgf {

namespace {

using w284::ui::MessageKind;

// The hourglass for a scope, restored also when the run fails.
class CursorOcupado {
public:
    explicit CursorOcupado(rreo::IAnnexUi &ui) : m_ui(ui) { m_ui.cursorOcupado(true); }
    ~CursorOcupado() { m_ui.cursorOcupado(false); }
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;

private:
    rreo::IAnnexUi &m_ui;
};

QString chaveDados(const QString &tabela) { return RETORNA_DIRETORIO(QStringLiteral("D")) + tabela; }

} // namespace

QString TLDOImpressao::legendaFormulario() const { return m_anexo.legenda + QStringLiteral(" - ") + TituloPortaria; }

QString TLDOImpressao::nomePdf() const
{
    const QString periodo = textoPeriodo().left(1) + QStringLiteral(".PDF");
    if (m_anexo.publica)
        return QStringLiteral("STN_ARF_ANX01") + periodo;
    return QStringLiteral("STN_AMF_ANX%1").arg(m_anexo.codigo.mid(3).toInt(), 2, 10, QLatin1Char('0')) + periodo;
}

// The LDO tables belong to the budget-guidelines module: they are read from
// the program's store, which first takes in a table that module left as a
// file in the data folder. Without the program's data module (a run over
// another store) the context's store serves.
bool TLDOImpressao::existeTabela()
{
    return dm ? dm->XML_DB_EXISTE(chaveDados(m_anexo.tabela)) : m_ctx.tabelas().exists(m_anexo.tabela);
}

// A packet that cannot be read is told to the user and kept aside under
// another name by the program's store; the run then goes on as for a missing
// table, so nothing half-read is ever printed.
bool TLDOImpressao::carregaTabela(TClientDataSet &cds)
{
    if (dm)
        return dm->LOAD_XML_DB(cds, chaveDados(m_anexo.tabela));
    try {
        return m_ctx.tabelas().load(m_anexo.tabela, cds);
    } catch (const EDatabaseError &e) {
        w284::ui::erro(e.message());
        return false;
    }
}

std::vector<LinhaLDO> TLDOImpressao::linhas(TClientDataSet &tabela, const QString &filtro)
{
    tabela.SetFiltered(false);
    tabela.SetIndexFieldNames(m_anexo.ordemArmazenada ? QString() : QStringLiteral("COD"));
    tabela.SetFilter(filtro);
    tabela.SetFiltered(true);
    std::vector<LinhaLDO> r;
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        LinhaLDO l;
        l.cod = tabela.FieldByName(QStringLiteral("COD"))->AsInteger();
        for (const ColunaLDO &col : m_anexo.colunas) {
            if (col.campo.isEmpty()) {
                l.valores << QVariant();
                continue;
            }
            const TField *f = tabela.FieldByName(col.campo);
            if (f->IsNull())
                l.valores << QVariant();
            else if (col.tipo == TipoColunaLDO::Texto)
                l.valores << f->AsString().trimmed();
            else
                l.valores << f->AsFloat();
        }
        r.push_back(std::move(l));
    }
    return r;
}

bool TLDOImpressao::BtnImprimirClick()
{
    if (textoPeriodo().trimmed().isEmpty()) {
        w284::ui::message(MessageKind::Personalizada, kEspecifiquePeriodoLDO);
        m_ui.focaPeriodo();
        return false;
    }
    m_dados = DadosRelLDO();
    m_rotulosAno.clear();
    m_pdf.clear();
    m_doc.reset();
    try {
        // Its PDF goes to its place, and then to the portal, only once the
        // run has reached its end.
        rreo::TExecucaoAtomica execucao(m_ctx);
        if (!existeTabela()) {
            w284::ui::message(MessageKind::Personalizada, m_anexo.mensagemSemTabela);
            return false;
        }
        std::shared_ptr<rpt::Document> doc;
        {
            CursorOcupado cursor(m_ui);
            DadosRelLDO &d = m_dados;
            d.anexo = &m_anexo;
            d.cabecalho = m_ctx.cabecalho();
            bool ok = false;
            d.exercicio = d.cabecalho.exercicio.toInt(&ok);
            if (!ok)
                throw EDatabaseError(QStringLiteral("O exercício do cabeçalho dos relatórios (\"") + d.cabecalho.exercicio +
                                     QStringLiteral("\") não é um ano."));
            d.periodo = d.cabecalho.exercicio + QStringLiteral(" - ") + textoPeriodo().mid(4);
            for (const CabecalhoColunasLDO *cab : {&m_anexo.cabecalho, &m_anexo.cabecalhoParte2})
                for (const CelulaCabecalhoLDO &cel : cab->celulas)
                    if (!cel.nome.isEmpty())
                        m_rotulosAno.insert(cel.nome, TextoComAnos(cel.texto, d.exercicio));

            TClientDataSet cdsAnx(QStringLiteral("cdsAnx"));
            if (!carregaTabela(cdsAnx)) {
                // Told by the store when the table was damaged; the user
                // learns which table to type again.
                m_dados = DadosRelLDO();
                m_rotulosAno.clear();
                w284::ui::message(MessageKind::Personalizada, m_anexo.mensagemSemTabela);
                return false;
            }
            QStringList faltam;
            for (const QString &campo : QStringList{QStringLiteral("ANO"), QStringLiteral("COD")} + m_anexo.camposImpressos())
                if (!cdsAnx.FindField(campo))
                    faltam << campo;
            if (!faltam.isEmpty())
                throw EDatabaseError(QStringLiteral("A tabela \"") + m_anexo.tabela +
                                     QStringLiteral("\" do módulo LDO não tem o(s) campo(s) ") + faltam.join(QStringLiteral(", ")) +
                                     QStringLiteral(".\rDigite as informações novamente no Módulo LDO."));
            const QString ano = QStringLiteral("ANO=") + QString::number(d.exercicio);
            if (m_anexo.duasPartes()) {
                d.parte1 = linhas(cdsAnx, ano + QStringLiteral(" AND COD<=") + QString::number(m_anexo.corteCod));
                d.parte2 = linhas(cdsAnx, ano + QStringLiteral(" AND COD>") + QString::number(m_anexo.corteCod));
            } else {
                d.parte1 = linhas(cdsAnx, ano);
            }
            d.assinaturas = m_ctx.assinaturas();
            // The amounts print as typed in either unit: the choice declares
            // the unit the budget-guidelines module's figures were typed in.
            d.rotuloUnidade = c.grunid == 1 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1");
            doc = MontaRelLDO(d);
        }
        ConfiguracaoVisualizacao v = CONFIGURACAO_VISUALIZACAO();
        v.zoomPercentual = 95;
        v.maximizada = true;
        v.arquivoPdf = rreo::PdfOferecido(m_ctx, nomePdf());
        m_doc = doc;
        m_ui.visualiza(doc, v);
        if (m_anexo.publica)
            aoFecharVisualizacao(*doc);
        execucao.conclui();
        return true;
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        TRATA_ERRO_BANCO(e.message());
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
    return false;
}

// ARF I keeps its PDF in the publication folder of the exercise and offers it
// to the transparency portal.
void TLDOImpressao::aoFecharVisualizacao(const rpt::Document &doc)
{
    rreo::PublicaPdf(m_ctx, m_dados.cabecalho, doc, nomePdf(),
                     {QStringLiteral("ARF_ANX1"), kTituloPublicacaoARF, textoPeriodo(), QStringLiteral("ARF")}, m_pdf);
}

rreo::ResultadoAnexo ExecutaLDO(const DescricaoLDO &anexo, const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto,
                                rreo::IAnnexUi &ui)
{
    TLDOImpressao run(anexo, contexto, ui);
    run.c.combomes = 0;
    run.c.grunid = pedido.divisor == 1000 ? 1 : 0;
    rreo::ResultadoAnexo r;
    r.concluido = run.BtnImprimirClick();
    r.pdf = run.ultimoPdf();
    if (r.concluido && r.pdf.isEmpty() && run.ultimoDocumento()) {
        try {
            const QString exercicio =
                ExercicioPublicacao.isEmpty() ? run.dados().cabecalho.exercicio : ExercicioPublicacao;
            const QString pasta = INCLUI_BARRA(contexto.pastaPdf(exercicio));
            if (!QDir().mkpath(pasta))
                throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1").arg(pasta).toStdString());
            const QString arquivo = pasta + run.nomePdf();
            IMPRIME_ARQUIVO(*run.ultimoDocumento(), QStringLiteral("PDF"), arquivo);
            r.pdf = arquivo;
        } catch (const std::exception &e) {
            TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
            r.concluido = false;
        }
    }
    return r;
}

void RegistraExecucaoLDO()
{
    for (const DescricaoLDO &d : AnexosLDO()) {
        const DescricaoLDO *anexo = &d;
        rreo::RegistraExecucaoAnexo(d.codigo, [anexo](const rreo::PedidoAnexo &p, rreo::TContextoAnexo &c, rreo::IAnnexUi &u) {
            return ExecutaLDO(*anexo, p, c, u);
        });
    }
}

} // namespace rgf
