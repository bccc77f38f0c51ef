/*
 * Turns the choices of a run (exercise, kind of period, position in its list, annex) into the
 * names the export works with: month, reference date, folder, file names and stored keys. What is
 * known of a period comes mostly from its list text: texto() gives the item, nomeMes() takes the
 * last month from it, and mes(), the reference date and the folder follow from that. The wording
 * of the lists is therefore data, and the annex functions depend in the same way on the order of
 * the Anexo enum.
 */
#include "exports/sigap/ContextoSigap.h"

#include "exports/sigap/FormatoSigap.h"
#include "rreo/frame/StoredTables.h"

#include <stdexcept>

namespace sigap {

Layout LayoutDoExercicio(int exercicio)
{
    return exercicio > 2013 ? Layout::De2014 : Layout::Ate2013;
}

const QStringList &ListaPeriodos(TipoReferencia tipo)
{
    // These texts are parsed, not just shown: parte() reads the leading number and nomeMes() the
    // last month, both trimmed, so the uneven blanks do no harm.
    static const QStringList bimestres = {
        QStringLiteral("1 - Janeiro - Fevereiro"), QStringLiteral("2 - Março - Abril"),
        QStringLiteral("3 - Maio - Junho"),        QStringLiteral("4 - Julho -  Agosto"),
        QStringLiteral("5 - Setembro - Outubro "), QStringLiteral("6 - Novembro - Dezembro")};
    static const QStringList meses = {
        QStringLiteral("1 - Janeiro"), QStringLiteral("2 - Fevereiro"), QStringLiteral("3 - Março"),
        QStringLiteral("4 - Abril"),   QStringLiteral("5 - Maio"),      QStringLiteral("6 - Junho"),
        QStringLiteral("7 - Julho"),   QStringLiteral("8 - Agosto"),    QStringLiteral("9 - Setembro"),
        QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"), QStringLiteral("12 - Dezembro")};
    static const QStringList quadrimestres = {QStringLiteral("1 - Janeiro - Abril"), QStringLiteral("2 - Maio - Agosto"),
                                              QStringLiteral("3 - Setembro - Dezembro")};
    // The second semester starts with 7, its first month: parte() gives "SEM7", while numero(),
    // taken from the position, gives 2.
    static const QStringList semestres = {QStringLiteral("1 - Janeiro - Junho"), QStringLiteral("7 - Julho - Dezembro")};
    switch (tipo) {
    case TipoReferencia::Bimestre: return bimestres;
    case TipoReferencia::Mensal: return meses;
    case TipoReferencia::Quadrimestre: return quadrimestres;
    case TipoReferencia::Semestre: return semestres;
    }
    return bimestres;
}

QString PrefixoPeriodo(TipoReferencia tipo)
{
    switch (tipo) {
    case TipoReferencia::Bimestre: return QStringLiteral("BIM");
    case TipoReferencia::Mensal: return QStringLiteral("MES");
    case TipoReferencia::Quadrimestre: return QStringLiteral("QUA");
    case TipoReferencia::Semestre: return QStringLiteral("SEM");
    }
    return QString();
}

// Holds only while the RREO annexes come first in the enum and RREO14 is the last of them.
bool EhRREO(Anexo a) { return int(a) <= int(Anexo::RREO14); }

QString CodigoAnexo(Anexo a)
{
    // The number comes from the position in the enum: RGF1 is 14 there, so RGF3, at 16, gives 16 -
    // 14 + 1 = 3.
    return EhRREO(a) ? QStringLiteral("RREO%1").arg(int(a) + 1) : QStringLiteral("RGF%1").arg(int(a) - int(Anexo::RGF1) + 1);
}

QString Romano(Anexo a)
{
    static const char *const r[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "XIII", "XIV"};
    // Counted from 0 within each group: RGF7 is 20 - 14 = 6, which picks "VII".
    const int n = EhRREO(a) ? int(a) : int(a) - int(Anexo::RGF1);
    return QString::fromLatin1(r[n]);
}

QString Periodo::texto() const
{
    const QStringList &l = ListaPeriodos(tipo);
    // A position of -1, as a list without a choice reports, ends here in an exception, and so do
    // the methods that build on texto().
    if (indice < 0 || indice >= l.size())
        throw std::out_of_range("período fora da lista");
    return l.at(indice);
}

QString Periodo::parte() const
{
    const QString t = texto();
    // Bimesters have one digit. The other kinds take two characters and drop the blank: "10 -
    // Outubro" gives "MES10", and "1 - Janeiro" gives "1 " and so "MES1".
    return PrefixoPeriodo(tipo) + (tipo == TipoReferencia::Bimestre ? t.left(1) : t.left(2).trimmed());
}

QString Periodo::nomeMes() const { return UltimaNome(texto(), QStringLiteral("-")).trimmed(); }

QString Periodo::mes() const { return numero_mes(nomeMes()); }

QString Periodo::codigoTribunal() const
{
    switch (tipo) {
    case TipoReferencia::Bimestre: return QString::number(numero());
    // The codes run on from one kind to the next: the third four-month period is 6 + 3 = 9 and the
    // second semester 9 + 2 = 11. The position is needed here; the 7 in that semester's text would
    // give 16.
    case TipoReferencia::Quadrimestre: return QString::number(6 + numero());
    case TipoReferencia::Semestre: return QString::number(9 + numero());
    case TipoReferencia::Mensal: return QString();
    }
    return QString();
}

bool Periodo::terminaEmDezembro() const { return mes() == QLatin1String("12"); }

QString DataReferencia(const QString &exercicio, const Periodo &p)
{
    const QString m = p.mes();
    // PegaDia() also gets the exercise because the last day of February depends on the year; the
    // first bimester of 2015 gives "2015-02-28".
    return exercicio + QLatin1Char('-') + m + QLatin1Char('-') + PegaDia(m, exercicio);
}

QString PastaDoMes(const QString &pastaBase, const Periodo &p)
{
    QString base = pastaBase;
    // Either kind of slash counts as an ending, so a Windows path that ends in a backslash gets no
    // second separator.
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    return base + p.nomeMes() + QLatin1Char('/');
}

QString NomeArquivoAnexo(Anexo a, const Periodo &p)
{
    // The annex's enum value is the index, so the names must keep the enum's order. The
    // static_assert catches a missing name, not two that changed places.
    static const char *const nomes[] = {
        "RREOBalancoOrcamentario",      "RREOBalancoFuncao",
        "RREORecCorrenteLiquida",       "RREODespesaReceitaRPPS",
        "RREOResultadoNominal",         "RREOResultadoPrimario",
        "RREORestosAPagar",             "RREOReceitasEDespesasMDE",
        "RREOOperacDeCreditoDespCapital", "RREOProjecaoAtuarial",
        "RREOAlienacaoAtivoAplicRecursos", "RREOReceitasEDespesasSaude",
        "RREOParcPublicPrivada",        "RREODemonstrativoSimplificado",
        "RGFDespesaComPessoal",         "RGFDividaConsolidada",
        "RGFGarantiasEContragarantias", "RGFOperacoesDeCredito",
        "RGFDisponibilidadeDeCaixa",    "RGFRestosAPagar",
        "RGFDemonstrativoSimplificado"};
    static_assert(sizeof(nomes) / sizeof(nomes[0]) == kNumAnexos);
    QString nome = QString::fromLatin1(nomes[int(a)]);
    if (a == Anexo::RGF1 && p.tipo == TipoReferencia::Mensal)
        nome += QStringLiteral("Detalhada");
    return nome + QStringLiteral(".xml");
}

QString DescricaoAnexo(Anexo a, const Periodo &p)
{
    return QStringLiteral("%1 - Anexo %2 (%3)")
        .arg(EhRREO(a) ? QStringLiteral("RREO") : QStringLiteral("RGF"), Romano(a), NomeArquivoAnexo(a, p));
}

QStringList ChavesProntidao(Anexo a, const Periodo &p, Layout layout)
{
    // Built before the switch, so a position outside the list throws even for an annex whose keys
    // carry no period.
    const QString parte = p.parte();
    auto k = [&](const char *sufixo) { return parte + QString::fromLatin1(sufixo); };
    switch (a) {
    case Anexo::RREO1: return {k("_RREO_ANEXO01_REC_SIGAP.XML"), k("_RREO_ANEXO01_DES_SIGAP.XML")};
    case Anexo::RREO2: return {k("_RREO_ANEXO02_SIGAP.XML")};
    case Anexo::RREO3: return {k("_RREO_ANEXO03_SIGAP.XML")};
    case Anexo::RREO4: return {k("_RREO_ANEXO04_SIGAP.XML")};
    case Anexo::RREO5: return {k("_RREO_ANEXO05_SIGAP.XML")};
    case Anexo::RREO6: return {k("_RREO_ANEXO06_SIGAP.XML")};
    case Anexo::RREO7: return {k("_RREO_ANEXO07_SIGAP.XML")};
    case Anexo::RREO8: return {k("_RREO_ANEXO08_SIGAP.XML")};
    case Anexo::RREO9: return {k("_RREO_ANEXO09_SIGAP_R.XML")};
    case Anexo::RREO10:
        if (layout == Layout::Ate2013)
            return {};
        // The key has no period part, so the same stored copy marks the annex ready whichever
        // period is chosen.
        return {QStringLiteral("RREO_ANEXO10_SIGAP.XML")};
    case Anexo::RREO11: return {k("_RREO_ANEXO11_SIGAP.XML")};
    case Anexo::RREO12: return {k("_RREO_ANEXO12_SIGAP.XML")};
    case Anexo::RREO13: return {};
    case Anexo::RREO14: return {k("_RREO_ANEXO14_SIGAP1.XML")};
    case Anexo::RGF1: return {k("_RGF_ANEXO01_SIGAP.XML")};
    case Anexo::RGF2: return {k("_RGF_ANEXO02_SIGAP.XML")};
    case Anexo::RGF3: return {k("_RGF_ANEXO03_SIGAP.XML")};
    case Anexo::RGF4: return {k("_RGF_ANEXO04_SIGAP.XML")};
    case Anexo::RGF5:
    case Anexo::RGF6:
        // Their copies carry no period: only the periods that end in
        // December, the only ones that enable them, take them as their own.
        if (p.tipo == TipoReferencia::Mensal || !p.terminaEmDezembro())
            return {};
        return {a == Anexo::RGF5 ? QStringLiteral("RGF_ANEXO05_SIGAP.XML") : QStringLiteral("RGF_ANEXO06_SIGAP.XML")};
    case Anexo::RGF7:
        if (p.tipo == TipoReferencia::Mensal)
            return {};
        return {k("_RGF_ANEXO07_SIGAP.XML")};
    }
    return {};
}

rreo::IStoredTables &ContextoSigap::armazem() const
{
    // The naming functions work without a store, so a context may lack one; the first use of the
    // store then throws instead of following a null pointer.
    if (!tabelas)
        throw std::logic_error("SIGAP: run without a store");
    return *tabelas;
}

} // namespace sigap
