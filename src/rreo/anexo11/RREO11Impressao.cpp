#include "rreo/anexo11/RREO11Impressao.h"

#include "rreo/anexo11/RelRREO11.h"
#include "shell/TextoFixo.h"

namespace rreo {

namespace {

struct ProgressoFaixa : IProgresso {
    explicit ProgressoFaixa(TFaixaProgresso &f) : faixa(f) {}
    void Avanca() override { faixa.passo(); }
    TFaixaProgresso &faixa;
};

double campo(TClientDataSet &t, const char *nome) { return t.FieldByName(QString::fromLatin1(nome))->AsFloat(); }

} // namespace

QString RegistroAN14(const QString &tipo, const QString &codigo, const QDate &dataFinal,
                     std::initializer_list<double> valores, const QString &separador)
{
    QString r = QStringLiteral("14") + tipo + EspacosDireita(10, codigo) +
                QStringLiteral("%1%2").arg(dataFinal.year(), 4, 10, QLatin1Char('0')).arg(dataFinal.month(), 2, 10, QLatin1Char('0')) +
                separador;
    for (double v : valores)
        r += FormataValorSinal(v);
    return r;
}

// The TCE-MS box is ticked at design and shown only to entities of MS (and in
// a TCE-MS run): elsewhere it stays ticked, so the annex always counts as
// produced.
void TRREO11Impressao::FormCreate()
{
    TAnnexRun::FormCreate();
    c.ckms = true;
}

void TRREO11Impressao::mostraAnexo()
{
    if (m_cab.est == QLatin1String("MS"))
        c.ckmsVisivel = true;
}

// "2014 - Janeiro - Dezembro": the exercise and the period's months.
QString TRREO11Impressao::rotuloPeriodo(const PeriodoBimestre &p) const
{
    return QString::number(p.exercicio) + QStringLiteral(" - ") + p.paresMeses().trimmed();
}

void TRREO11Impressao::CRIA_XML()
{
    IStoredTables &store = m_ctx.tabelas();
    store.remove(kAnx11MA);
    TClientDataSet ma(QStringLiteral("cdsXMLPLA"));
    ma.FieldDefs().Add(QStringLiteral("LINHA"), ftInteger);
    for (const char *col : {"B", "C", "D", "E"})
        ma.FieldDefs().Add(QString::fromLatin1(col), ftCurrency);
    ma.CreateDataSet();
    store.save(kAnx11MA, ma);
}

void TRREO11Impressao::calcula(const PeriodoBimestre &p)
{
    CRIA_XML();
    // The whole exercise, whatever the period box says.
    ParametrosAnx11 par = ParametrosAnx11::exercicio(p.exercicio, m_cab.est, divisor());
    estatisticas = {};
    TFaixaProgresso faixa(*this, 0, partesProgresso(), 22);
    ProgressoFaixa progresso(faixa);
    const SomasAnx11 somas = TRREO_ANX11_REC_DES::Soma(m_ctx.conexao(), par, &estatisticas);
    linhas = TRREO_ANX11_REC_DES::Monta(somas, par, &progresso);
    TRREO_ANX11_REC_DES::PreencheTabela(linhas, cdsAnx);
    par.divisor = 1;
    linhasReais = TRREO_ANX11_REC_DES::Monta(somas, par);
    faixa.conclui();
}

std::shared_ptr<rpt::Document> TRREO11Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO11 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.linhas.assign(linhas.begin(), linhas.end());
    return MontaRelRREO11(d);
}

// Sheet 13, in the printed unit: the revenue rows' B and C (rows 13-14), the
// expense rows' B, C and D (23-28) and the balance brought forward (B32).
void TRREO11Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    for (cdsAnx.First(); !cdsAnx.Eof(); cdsAnx.Next()) {
        const int linha = cdsAnx.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (linha == 0)
            continue;
        const QString n = QString::number(linha);
        if (linha < 15) {
            planilha.escreve(QStringLiteral("B") + n, campo(cdsAnx, "PREV_ATUAL"));
            planilha.escreve(QStringLiteral("C") + n, campo(cdsAnx, "ACUMULADA"));
        } else if (linha >= 22 && linha <= 29) {
            planilha.escreve(QStringLiteral("B") + n, campo(cdsAnx, "PREV_ATUAL"));
            planilha.escreve(QStringLiteral("C") + n, campo(cdsAnx, "ACUMULADA"));
            planilha.escreve(QStringLiteral("D") + n, campo(cdsAnx, "SALDO"));
        } else if (linha == 32) {
            planilha.escreve(QStringLiteral("B") + n, campo(cdsAnx, "PREV_ATUAL"));
        }
    }
    planilha.escreve(QStringLiteral("A33"), m_cab.fonteRel);
}

// AN14, in reais: the two asset-sale revenue rows (the initial forecast when
// the period starts in January, what was realised), then the four expense
// rows with a line code (initial appropriation, its changes, and what was
// executed, twice).
QStringList TRREO11Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const bool janeiro = p.dataInicial().month() == 1;
    const QDate fim = p.dataFinal();
    QStringList r;
    for (const LinhaAnx11 &l : linhasReais)
        if (l.grupo == 1 && !l.exportar.isEmpty())
            r << RegistroAN14(QStringLiteral("Rec"), l.exportar, fim, {janeiro ? l.prevInicial : 0.0, l.acumulada});
    for (const LinhaAnx11 &l : linhasReais)
        if (l.grupo > 1 && !l.exportar.isEmpty())
            r << RegistroAN14(QStringLiteral("Des"), l.exportar, fim,
                              {janeiro ? l.prevInicial : 0.0, l.alteracao, l.acumulada, l.acumulada});
    return r;
}

QStringList TRREO11Impressao::registroFechamento(const PeriodoBimestre &p)
{
    return {RegistroAN14(QStringLiteral("Con"), QStringLiteral("Exe-Anteri"), p.dataFinal(), {0.0, 0.0}, QStringLiteral(" "))};
}

void TRREO11Impressao::salvaTabelasAoFim(const PeriodoBimestre &)
{
    IStoredTables &store = m_ctx.tabelas();
    if (m_ctx.geraSigap())
        store.save(kAnx11Sigap, cdsAnx);
    store.save(kAnx11, cdsAnx);
}

} // namespace rreo
