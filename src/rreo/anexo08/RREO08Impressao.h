#pragma once
// The print run of RREO annex VIII (education: MDE and FUNDEB) on the annex
// frame: the check of the unmarked early-education lines, the commitments
// option, the table and its side tables, the SIGAP copy, the report, the
// legal-minimum table, the Maranhão workbook (sheet 9) and AN10-560.TXT.
#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/anexo08/RelRREO08.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kFichasInfantilSemMarca = QStringLiteral(
    "Existe Fichas de Educação Infantil, Informe se são \"Creche\" ou \"Pré-Escola\r\nClique em parâmetros para configurar!");
inline const QString kSemColunasInfantil = QStringLiteral(
    "A tabela de fichas de despesa (DESDIS) não tem as colunas de Educação Infantil (EDCRECHE e EDPREESCOLA).\r\n"
    "Atualize a estrutura do banco de dados antes de emitir o Anexo VIII.");
inline const QString kSemVinculos = QStringLiteral(
    "Não há vínculos de recursos (VINCODIGO) cadastrados: as linhas do ensino que dependem do vínculo ficariam "
    "zeradas.\r\nCadastre os vínculos antes de emitir o Anexo VIII.");
inline const QString kErroXmlMde = QStringLiteral(
    "Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\nExclua o arquivo:\r\n");
inline const QString kDigiteNovamente = QStringLiteral("Se necessário Digite as informações novamente.");

// The early-education lines annex VIII must split into creche and
// pre-school: CFPRO beginning "12.365", FUNDEB kinds or the tax kinds with a
// link of kind R or none. A line counts as unmarked when neither mark is
// "S" (a line marked "N" for both would otherwise leave the index unseen).
QString SqlFichasInfantil();
int ContaFichasInfantilSemMarca(TSQLConnection &conexao);

// One AN10 revenue or expense record (85 characters) and the closing one.
QString RegistroAN10Receita(const QString &codigo, int ano, int mes, double previsao, double acumulado);
QString RegistroAN10Despesa(const QString &codigo, int ano, int mes, double dotInicial, double alteracao,
                            double periodo, double acumulado);
QString FechamentoAN10(int ano, int mes);

class TRREO08Impressao : public TAnnexRun {
public:
    TRREO08Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run, in the printed unit.
    TClientDataSet cdsREC_DESP{QStringLiteral("cdsREC_DESP")};
    TClientDataSet cdsDeduzLimite{QStringLiteral("cdsDeduzLimite")};
    TClientDataSet cdsMDE{QStringLiteral("cdsMDE")};
    // The same rows in R$, for the import text file.
    ResultadoAnx8 reais;
    Anx8Estatisticas estatisticas;
    QString opcaoRD() const { return m_opcaoRD; }
    QString tituloDespesas() const { return m_tituloDespesas; }
    // The exercise's connection (the marking dialog edits its lines there).
    TSQLConnection &conexao() { return m_ctx.conexao(); }

protected:
    int numeroAnexo() const override { return 8; }
    QString numeroArquivo() const override { return QStringLiteral("10"); }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX8"); }
    QString tituloPortal() const override
    {
        return QStringLiteral("Anexo 8 - Receita e Despesa com Manutenção e Desenv. do Ensino");
    }
    int folhaPlanilha() const override { return 9; }
    bool temArquivoTexto() const override { return true; }
    bool temOpcaoSextoBimestre() const override { return true; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 8 STN"), QStringLiteral("ANEXO 18 TCE-PI")};
    }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_557_ANEXO_X.htm"); }
    int partesProgresso() const override { return 113; }

    void mostraAnexo() override;
    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    QStringList registroFechamento(const PeriodoBimestre &p) override;
    void salvaTabelasAoFim(const PeriodoBimestre &p) override;

private:
    TAnx8Parametros parametros(const PeriodoBimestre &p) const;
    QString m_opcaoRD = QStringLiteral("F");
    QString m_tituloDespesas = QStringLiteral("DESPESAS LIQUIDADAS");
};

} // namespace rreo
