#include "rreo/anexo09/RREO09Impressao.h"

#include "rreo/anexo09/RelRREO09.h"

namespace rreo {

// The TCE-MS box is ticked at design and shown only to entities of MS (and in
// a TCE-MS run): elsewhere it stays ticked, so the annex always counts as
// produced.
void TRREO09Impressao::FormCreate()
{
    TAnnexRun::FormCreate();
    c.ckms = true;
}

void TRREO09Impressao::mostraAnexo()
{
    if (m_cab.est == QLatin1String("MS"))
        c.ckmsVisivel = true;
}

void TRREO09Impressao::calcula(const PeriodoBimestre &p)
{
    posicionaProgresso(30);
    for (TClientDataSet *t : {&cdsReceitas, &cdsDespesas, &cdsApuracao})
        t->Close();
    estatisticas = {};
    linhasReais = TRREO_ANX9::Calcula(m_ctx.conexao(), p.dataFinal(), &estatisticas);
    TRREO_ANX9::PreencheTabelas(linhasReais, divisor(), cdsReceitas, cdsDespesas, cdsApuracao, p.bimestre);
    posicionaProgresso(60);
    posicionaProgresso(90);
}

std::shared_ptr<rpt::Document> TRREO09Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO09 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.mascara = mascaraValor();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    const double div = divisor();
    for (LinhaAnx9 l : linhasReais) {
        l.prevAtual /= div;
        l.periodo /= div;
        l.acumulada /= div;
        l.saldo /= div;
        (l.grupo == 1 ? d.receitas : l.grupo == 2 ? d.despesas : d.apuracao).push_back(l);
    }
    return MontaRelRREO09(d);
}

// Sheet 11: the revenue row's B and D, the expense rows' B, D and F (rows
// 20-22), in the printed unit.
void TRREO09Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    auto valor = [](TClientDataSet &t, const char *campo) { return t.FieldByName(QString::fromLatin1(campo))->AsFloat(); };
    for (cdsReceitas.First(); !cdsReceitas.Eof(); cdsReceitas.Next()) {
        const int linha = cdsReceitas.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (linha == 0)
            continue;
        const QString n = QString::number(linha);
        planilha.escreve(QStringLiteral("B") + n, valor(cdsReceitas, "PREV_ATUAL"));
        planilha.escreve(QStringLiteral("D") + n, valor(cdsReceitas, "ACUMULADA"));
    }
    for (cdsDespesas.First(); !cdsDespesas.Eof(); cdsDespesas.Next()) {
        const int linha = cdsDespesas.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (linha == 0)
            continue;
        const QString n = QString::number(linha);
        planilha.escreve(QStringLiteral("B") + n, valor(cdsDespesas, "PREV_ATUAL"));
        planilha.escreve(QStringLiteral("D") + n, valor(cdsDespesas, "PERIODO"));
        planilha.escreve(QStringLiteral("F") + n, valor(cdsDespesas, "ACUMULADA"));
    }
    planilha.escreve(QStringLiteral("A29"), m_cab.fonteRel);
}

// AN11: the revenue row and the expense rows 2-4, in reais. The first amount
// is the initial forecast or appropriation in the first bimester (0 later);
// the revenue line then carries what was realised, the expense lines the
// changes of the appropriation, the liquidated and the unprocessed unpaid.
QStringList TRREO09Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const bool primeiro = p.dataInicial().month() == 1;
    const QDate fim = p.dataFinal();
    QStringList r;
    for (const LinhaAnx9 &l : linhasReais)
        if (l.grupo == 1 && !l.exportar.isEmpty())
            r << RegistroAN11(QStringLiteral("Rec"), l.exportar, fim, {primeiro ? l.prevInicial.value_or(0) : 0.0, l.acumulada});
    for (const LinhaAnx9 &l : linhasReais)
        if (l.grupo == 2 && !l.exportar.isEmpty()) {
            const double inicial = l.prevInicial.value_or(0);
            r << RegistroAN11(QStringLiteral("Des"), l.exportar, fim,
                              {primeiro ? inicial : 0.0, l.prevAtual - inicial, l.periodo, l.acumulada});
        }
    return r;
}

void TRREO09Impressao::salvaTabelasAoFim(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    if (m_ctx.geraSigap()) {
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx9R), cdsReceitas);
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx9D), cdsDespesas);
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx9A), cdsApuracao);
    }
    store.save(kAnx9Receitas, cdsReceitas);
    store.save(kAnx9Despesas, cdsDespesas);
    store.save(kAnx9Apuracao, cdsApuracao);
}

} // namespace rreo
