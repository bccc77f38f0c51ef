#pragma once
// The print run of RREO annex IV (revenues and expenses of the own pension
// regime) on the annex frame: the previous exercise's database tested at
// every print (its typed figures in its place), the statement table and its
// SIGAP copy, the report with its seven tables, the Maranhão workbook
// (sheet 5) and AN05-560.TXT.
//
// The stored table stays in reais whatever unit is printed: annex XIV and the
// TCE-MS export read it by SEQ. "R$1000" divides the printed amounts only.
#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kTopicoAjudaAnx4 = QStringLiteral("::/RREO_577_ANEXO_V.htm");
// The note of the sixth bimester under the intra-budget expenses.
inline const QString kNotaAnx4 = QStringLiteral(
    "Nota: Durante o exercício, somente as despesas liquidadas são consideradas executadas. No encerramento do exercício, "
    "as despesas não liquidadas inscritas em restos a pagar processados são também consideradas executadas. \n"
    "Dessa forma, para maior transparência, as despesas executadas estão segregadas em:\n"
    ". a) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, nos termos do art. 63 "
    "da Lei 4.320/64;\n"
    ". b) Despesas empenhadas mas não liquidadas, inscritas em Restos a Pagar processados, consideradas liquidadas no "
    "encerramento do exercício, por força do art.35, inciso II da Lei 4.320/64.");

// "Jan a Abr 2015": the heading of the year-to-date columns.
QString RotuloAcumuladoAnx4(int bimestre, int ano);
// The first-month heading of the assets table: "Jan 2015", "Mar 2015"...
QString RotuloPrimeiroMesAnx4(int bimestre, int ano);

// One AN05 detail record: "05", the kind ("Rec", "Rio", "Des", "Con"), the
// line code (10), year and month of the bimester's last day, then the
// amounts (two and five blanks for "Rec"/"Rio", four otherwise).
QString RegistroAN05(const QString &tipo, const QString &exportar, int ano, int mes, const std::vector<double> &valores);

class TRREO04Impressao : public TAnnexRun {
public:
    TRREO04Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run, in reais (`cdsREC_DESP`).
    TClientDataSet cdsREC_DESP{QStringLiteral("cdsREC_DESP")};
    std::vector<LinhaAnx4> linhas;
    Anx4Estatisticas estatisticas;
    TAnx4Parametros parametros;
    // Whether the previous exercise's database answered at the last print.
    bool bancoAnterior = false;

protected:
    int numeroAnexo() const override { return 4; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX4"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 04 - Receita e Despesa Previdenciária"); }
    int folhaPlanilha() const override { return 5; }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("05"); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 4 STN"), QStringLiteral("ANEXO 28 TCE-PI")};
    }
    bool temOpcaoSextoBimestre() const override { return true; }
    QString topicoAjuda() const override { return kTopicoAjudaAnx4; }
    int partesProgresso() const override { return 88; }
    // A Maranhão entity printing this annex is told when the RREO list names
    // no workbook, instead of the sheet being skipped in silence.
    bool avisaPlanilhaSemCaminho() const override { return true; }

    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;

    // ZORV.INI [W284] CnpjExclusao1328RPPS: the entity whose row 15 leaves out
    // the deductions from revenues of 1328; empty: none.
    virtual QString cnpjExclusao1328Rpps();

private:
    TSQLConnection *m_anterior = nullptr;
    DigitadoAnx4 m_digitado;
    bool m_temDigitado = false;
};

} // namespace rreo
