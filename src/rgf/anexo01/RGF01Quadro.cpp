/*
 * Computes the annex's statement table and keeps the history of past periods from which the return
 * to the limit is worked out. The statement starts from typed rows, takes in the engine's months,
 * evaluates the formulas stored in the rows, and then fills totals, share and limits in that
 * order, since each step reads the one before. The history is a stored table with one row per
 * year, period and branch key, changed by reading it whole and writing it whole. The trajectory
 * looks up the chosen period and the two before it in that history, so the period's own row must
 * be there first.
 */
#include "rgf/anexo01/RGF01Quadro.h"

#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "rreo/frame/Formulas.h"
#include "shell/Rotinas.h"

#include <algorithm>
#include <cmath>

namespace rgf {

namespace {

// Month 1 gives VALOR01 and month 24 gives VALOR24; the two digits must match the stored field
// names.
QString col(int m) { return QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')); }

// This reader and the two below treat an absent field like a null one, giving empty text or zero,
// so a table stored with fewer columns still loads.
QString s(TClientDataSet &cds, const char *nome)
{
    const TField *f = cds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsString() : QString();
}

double v(TClientDataSet &cds, const QString &nome)
{
    const TField *f = cds.FindField(nome);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

int n(TClientDataSet &cds, const char *nome)
{
    const TField *f = cds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// The pointer goes into linhas and is lost once rows are added, removed or sorted. The first row
// with the number wins.
LinhaQuadro *QuadroAnx1::linha(int seq)
{
    for (LinhaQuadro &l : linhas)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

const LinhaQuadro *QuadroAnx1::linha(int seq) const
{
    for (const LinhaQuadro &l : linhas)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

double QuadroAnx1::total(int seq) const
{
    const LinhaQuadro *l = linha(seq);
    return l ? l->total : 0.0;
}

// Walks the dataset from its first row and leaves the cursor at the end. Rows keep the dataset's
// current order, and amounts are taken as they stand, so a table saved with a divisor would come
// back already divided.
QuadroAnx1 QuadroAnx1::DoDataSet(TClientDataSet &cds)
{
    QuadroAnx1 q;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaQuadro l;
        l.pagina = n(cds, "PAGINA");
        l.seq = n(cds, "SEQ");
        l.ie = n(cds, "IE");
        l.linhama = n(cds, "LINHAMA");
        l.catec = s(cds, "CATEC");
        l.recur = s(cds, "RECUR");
        l.nocat = s(cds, "NOCAT");
        l.exportar = s(cds, "EXPORTAR");
        l.tipo = s(cds, "TIPO");
        l.tpem = s(cds, "TPEM");
        l.calculo = s(cds, "CALCULO");
        l.sigap = s(cds, "SIGAPLRF_RO");
        // An empty date leaves dtlan invalid, and ParaDataSet then leaves the field null again.
        if (const TField *f = cds.FindField(QStringLiteral("DTLAN")); f && !f->IsNull())
            l.dtlan = f->AsDateTime().date();
        for (int m = 1; m <= 24; ++m)
            l.valores[size_t(m - 1)] = v(cds, col(m));
        l.total = v(cds, QStringLiteral("TOTAL"));
        l.prevAtual = v(cds, QStringLiteral("PREV_ATUAL"));
        l.restos = v(cds, QStringLiteral("RESTOS"));
        q.linhas.push_back(l);
    }
    return q;
}

void QuadroAnx1::ParaDataSet(TClientDataSet &cds, int divisor) const
{
    inputs::DefineCamposAnx1Rgf(cds);
    cds.CreateDataSet();
    // A zero or negative divisor is taken as 1, which avoids a division by zero.
    const double d = divisor > 0 ? divisor : 1;
    // Empty text is written as null, which the readers above turn back into empty text.
    auto texto = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    for (const LinhaQuadro &l : linhas) {
        // Row 60 holds a percentage, not money. Divided by 1000, a share of 54 would come out as
        // 0.054.
        const double dl = l.seq == 60 ? 1.0 : d;
        cds.Append();
        cds.FieldByName(QStringLiteral("PAGINA"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("CATEC"))->SetValue(texto(l.catec));
        cds.FieldByName(QStringLiteral("RECUR"))->SetValue(texto(l.recur));
        cds.FieldByName(QStringLiteral("NOCAT"))->SetValue(texto(l.nocat));
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetValue(texto(l.exportar));
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("TIPO"))->SetValue(texto(l.tipo));
        cds.FieldByName(QStringLiteral("TPEM"))->SetValue(texto(l.tpem));
        cds.FieldByName(QStringLiteral("IE"))->SetAsInteger(l.ie);
        if (l.dtlan.isValid())
            cds.FieldByName(QStringLiteral("DTLAN"))->SetValue(l.dtlan);
        cds.FieldByName(QStringLiteral("CALCULO"))->SetValue(texto(l.calculo));
        // The division comes before the rounding: 1234567.89 in thousands is stored as 1234.5679.
        // The rows themselves stay in reais, so one table can be written with different divisors.
        for (int m = 1; m <= 24; ++m)
            cds.FieldByName(col(m))->SetAsCurrency(ARREDONDA(4, l.valores[size_t(m - 1)] / dl));
        cds.FieldByName(QStringLiteral("TOTAL"))->SetAsCurrency(ARREDONDA(4, l.total / dl));
        cds.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsCurrency(ARREDONDA(4, l.prevAtual / dl));
        cds.FieldByName(QStringLiteral("RESTOS"))->SetAsCurrency(ARREDONDA(4, l.restos / dl));
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhama);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetValue(texto(l.sigap));
        cds.Post();
    }
    cds.SetIndexFieldNames(QStringLiteral("SEQ"));
}

namespace {

// One formula over the statement's lines, column by column (a missing line
// skips its step, a zero divisor column gives 0), four decimals.
std::vector<double> avalia(const QString &formula, const std::vector<LinhaQuadro> &fonte, int colunas,
                           const std::function<std::vector<double>(const LinhaQuadro &)> &valores)
{
    // Lines are looked up in fonte by their seq while the formula is evaluated, and valores
    // chooses what a line contributes: its 24 months, or just its unpaid commitments.
    const auto termos = rreo::parseTableFormula(formula);
    std::vector<double> r = rreo::evaluateTableFormula(termos, colunas, [&](qint64 chave) {
        for (const LinhaQuadro &l : fonte)
            if (l.seq == chave)
                return std::optional<rreo::FormulaValues>(valores(l));
        return std::optional<rreo::FormulaValues>();
    });
    for (double &x : r)
        x = ARREDONDA(4, x);
    return r;
}

std::vector<double> meses(const LinhaQuadro &l) { return {l.valores.begin(), l.valores.end()}; }

} // namespace

QuadroAnx1 MontaQuadroAnx1(const QuadroAnx1 &digitado, const EntradaQuadro &e)
{
    // Works on a copy, so the typed table is left unchanged. The rows come from that table alone:
    // an engine line with no row of the same number is passed over by the months step.
    QuadroAnx1 q = digitado;
    const int ano = e.periodo.exercicio;
    // Rows with RECUR 00090 take part up to exercise 2005 and are dropped from 2006 on, before a
    // formula can pick them up.
    if (ano > 2005)
        q.linhas.erase(std::remove_if(q.linhas.begin(), q.linhas.end(),
                                      [](const LinhaQuadro &l) { return l.recur.trimmed() == QLatin1String("00090"); }),
                       q.linhas.end());
    std::stable_sort(q.linhas.begin(), q.linhas.end(), [](const LinhaQuadro &a, const LinhaQuadro &b) { return a.seq < b.seq; });

    // The engine's months: the previous exercise into 1..12, the current
    // into 13..24, added to what was typed.
    auto junta = [&](const std::vector<LinhaAnx1> *motor, int deslocamento) {
        if (!motor)
            return;
        for (const LinhaAnx1 &m : *motor)
            if (LinhaQuadro *l = q.linha(m.ordem))
                for (size_t i = 0; i < 12; ++i)
                    l->valores[i + size_t(deslocamento)] += m.valores[i];
    };
    // The offset is an index: 0 puts January in VALOR01 and 12 puts it in VALOR13. Values are
    // added, so 100 typed plus 250 from the engine gives 350. A null result leaves the typed
    // months as they are.
    junta(e.anterior, 0);
    junta(e.atual, 12);
    // The RCL arrives as a finished total, not as months. It must be set before the totals step,
    // which starts from the total already in the row.
    if (LinhaQuadro *l = q.linha(50))
        l->total = e.rcl;

    // Unpaid commitments of the current exercise.
    for (LinhaQuadro &l : q.linhas)
        if (l.seq < 30) {
            // Clears any amount brought in by the typed table, so that only the current exercise's
            // engine result counts.
            l.restos = 0;
            if (e.atual)
                for (const LinhaAnx1 &m : *e.atual)
                    if (m.ordem == l.seq)
                        l.restos = m.restos;
        }

    // Value lines with a formula, on a snapshot of the table.
    const std::vector<LinhaQuadro> instantaneo = q.linhas;
    // Reading from the snapshot makes these lines independent of their order: none of them sees
    // another's freshly computed result. Lines marked TI are left for the next pass.
    for (LinhaQuadro &l : q.linhas)
        if (!l.calculo.trimmed().isEmpty() && l.tpem.trimmed() != QLatin1String("TI")) {
            const std::vector<double> r = avalia(l.calculo.trimmed(), instantaneo, 24, meses);
            std::copy(r.begin(), r.end(), l.valores.begin());
        }
    // Total lines one after another (1, 5, 30): each sees the ones before.
    const bool dezembro = e.periodo.terminaEmDezembro();
    // Here the live table is the source, so a later total can build on an earlier one. The result
    // is copied in only after the whole formula has been evaluated.
    for (LinhaQuadro &l : q.linhas)
        if (!l.calculo.trimmed().isEmpty() && l.tpem.trimmed() == QLatin1String("TI")) {
            const std::vector<double> r = avalia(l.calculo.trimmed(), q.linhas, 24, meses);
            std::copy(r.begin(), r.end(), l.valores.begin());
            // In December the same formula is run over a single column holding the unpaid
            // commitments. In other periods the amount set earlier stays.
            if (dezembro)
                l.restos = avalia(l.calculo.trimmed(), q.linhas, 1, [](const LinhaQuadro &x) {
                               return std::vector<double>{x.restos};
                           }).front();
        }

    // Totals of the twelve months that end with the period.
    const int b = e.periodo.ultimaColuna();
    for (LinhaQuadro &l : q.linhas) {
        double t = l.total;
        for (int c = b - 11; c <= b; ++c)
            t += l.valores[size_t(c - 1)];
        l.total = ARREDONDA(4, t);
    }
    // Total personnel expense: the liquidated net expense, and at the year's
    // end the unpaid commitments of the gross expense less the ones not counted.
    if (LinhaQuadro *l30 = q.linha(30)) {
        const LinhaQuadro *l1 = q.linha(1);
        const LinhaQuadro *l5 = q.linha(5);
        l30->restos = (l1 ? l1->restos : 0) - (l5 ? l5->restos : 0);
        if (LinhaQuadro *l40 = q.linha(40))
            l40->total = ARREDONDA(4, l30->total + (dezembro ? l30->restos : 0));
    }
    const double rcl = q.total(50);
    if (LinhaQuadro *l = q.linha(60))
        l->total = rcl > 0 ? ARREDONDA(4, q.total(40) / rcl * 100.0) : 0.0;
    // Writes both the amount and the row's text, replacing the typed label. An RCL of 1000 with 54
    // percent gives 540, and a table without the row is left alone.
    auto limite = [&](int seq, double perc, const QString &textoPerc, const QString &inicio) {
        if (LinhaQuadro *l = q.linha(seq)) {
            l->total = ARREDONDA(4, rcl * perc / 100.0);
            l->nocat = inicio + textoPerc + QStringLiteral("%>");
        }
    };
    limite(70, e.limites.maximo, e.limites.textoMaximo,
           QStringLiteral("LIMITE MÁXIMO (incisos I, II e III do art.20 da LRF) - <"));
    limite(80, e.limites.prudencial, e.limites.textoPrudencial,
           QStringLiteral("LIMITE PRUDENCIAL (parágrafo único do art.22 da LRF) - <"));
    limite(90, e.limites.alerta, e.limites.textoAlerta,
           QStringLiteral("LIMITE DE ALERTA (inciso II do § 1º do art.59 da LRF) - <"));
    if (e.atual)
        for (const LinhaAnx1 &m : *e.atual)
            if (m.ordem == 4)
                if (LinhaQuadro *l = q.linha(4))
                    l->nocat = QStringLiteral("   ") + m.nome.trimmed();
    return q;
}

// ---------------------------------------------------------------- history

QString ChavePoder(Poder p, const QString &entidadeCamara)
{
    // The key lets several branches share one history table. A chamber's key carries its entity
    // code, so code 12 gives "C12" and two chambers do not overwrite each other. The PODER field
    // is defined with ten characters, which leaves nine for the code.
    switch (p) {
    case Poder::Consolidado: return QStringLiteral("CONS");
    case Poder::Camara: return QStringLiteral("C") + entidadeCamara.trimmed();
    case Poder::Executivo: break;
    }
    return QStringLiteral("E");
}

// Leaves the dataset open and empty; rows it held before are lost.
void DefineCamposHistorico(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ANO"), ftInteger);
    d.Add(QStringLiteral("QUADRIMESTRE"), ftInteger);
    d.Add(QStringLiteral("PODER"), ftString, 10);
    d.Add(QStringLiteral("TRCL"), ftCurrency);
    d.Add(QStringLiteral("TDP"), ftCurrency);
    d.Add(QStringLiteral("PERC"), ftFloat);
    d.Add(QStringLiteral("SIT"), ftBoolean);
    cds.CreateDataSet();
}

std::vector<RegistroHistorico> LeHistorico(TClientDataSet &cds)
{
    std::vector<RegistroHistorico> r;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        RegistroHistorico h;
        h.ano = n(cds, "ANO");
        h.quadrimestre = n(cds, "QUADRIMESTRE");
        // Trimmed because the searches compare keys for exact equality.
        h.poder = s(cds, "PODER").trimmed();
        h.trcl = v(cds, QStringLiteral("TRCL"));
        h.tdp = v(cds, QStringLiteral("TDP"));
        h.perc = v(cds, QStringLiteral("PERC"));
        const TField *sit = cds.FindField(QStringLiteral("SIT"));
        // A row without SIT counts as not exceeding the limit.
        h.sit = sit && !sit->IsNull() && sit->AsBoolean();
        r.push_back(h);
    }
    return r;
}

namespace {

void acrescentaRegistroHistorico(TClientDataSet &cds, const RegistroHistorico &h)
{
    cds.Append();
    cds.FieldByName(QStringLiteral("ANO"))->SetAsInteger(h.ano);
    cds.FieldByName(QStringLiteral("QUADRIMESTRE"))->SetAsInteger(h.quadrimestre);
    cds.FieldByName(QStringLiteral("PODER"))->SetAsString(h.poder);
    cds.FieldByName(QStringLiteral("TRCL"))->SetAsCurrency(h.trcl);
    cds.FieldByName(QStringLiteral("TDP"))->SetAsCurrency(h.tdp);
    cds.FieldByName(QStringLiteral("PERC"))->SetAsFloat(h.perc);
    cds.FieldByName(QStringLiteral("SIT"))->SetAsBoolean(h.sit);
    cds.Post();
}

} // namespace

void CarregaHistorico(rreo::IStoredTables &store, TClientDataSet &cds)
{
    TClientDataSet lida(QStringLiteral("cdsTPDLida"));
    // When nothing can be loaded the caller still gets an open, empty table, so a first run needs
    // no special case.
    if (!store.load(kAnx1Historico, lida)) {
        DefineCamposHistorico(cds);
        return;
    }
    // The PODER field tells the two layouts apart. A table that has it is taken over whole, with
    // its data and fields as stored.
    if (lida.FindField(QStringLiteral("PODER"))) {
        cds.Close();
        cds.SetData(lida.Data());
        cds.Open();
        return;
    }
    // A table made before the branch was kept: its rows stay, with no branch.
    const std::vector<RegistroHistorico> antigos = LeHistorico(lida);
    // The old rows are copied into the new layout with an empty PODER. No key from ChavePoder is
    // empty, so they are kept but do not match a branch's search.
    DefineCamposHistorico(cds);
    for (const RegistroHistorico &h : antigos)
        acrescentaRegistroHistorico(cds, h);
}

void Limites(rreo::IStoredTables &store, const RegistroHistorico &r)
{
    TClientDataSet cds(QStringLiteral("cdsTPD"));
    CarregaHistorico(store, cds);
    std::vector<RegistroHistorico> regs = LeHistorico(cds);
    // Year, period and branch together identify a row. Running the same period again replaces its
    // row, including values edited by hand, instead of adding a second one.
    const auto mesmo = std::find_if(regs.begin(), regs.end(), [&](const RegistroHistorico &h) {
        return h.ano == r.ano && h.quadrimestre == r.quadrimestre && h.poder == r.poder;
    });
    if (mesmo != regs.end())
        *mesmo = r;
    else
        regs.push_back(r);
    GravaHistorico(store, regs);
}

void GravaHistorico(rreo::IStoredTables &store, const std::vector<RegistroHistorico> &regs)
{
    // The stored table is replaced by exactly these rows, so the caller must pass the full history
    // and not just the changed ones.
    TClientDataSet cds(QStringLiteral("cdsTPD"));
    DefineCamposHistorico(cds);
    for (const RegistroHistorico &h : regs)
        acrescentaRegistroHistorico(cds, h);
    cds.SetIndexFieldNames(QStringLiteral("ANO;QUADRIMESTRE;PODER"));
    store.save(kAnx1Historico, cds);
}

double LimiteMaximoDaChave(const QString &poder, double padrao)
{
    const QString p = poder.trimmed();
    // "CONS" has to be tested before the prefix "C", or consolidated rows would get the chamber's
    // limit. The fallback serves rows with an empty or unknown key.
    if (p == QLatin1String("E"))
        return LimitesDoPoder(Poder::Executivo).maximo;
    if (p == QLatin1String("CONS"))
        return LimitesDoPoder(Poder::Consolidado).maximo;
    if (p.startsWith(QLatin1Char('C')))
        return LimitesDoPoder(Poder::Camara).maximo;
    return padrao;
}

RegistroHistorico RecalculaHistorico(RegistroHistorico r, double limiteMaximo)
{
    // The share is worked out again only when there is an expense; otherwise a typed PERC stands.
    // For example, 540500 over 1000000 gives 54.05.
    if (r.tdp > 0)
        r.perc = r.trcl > 0 ? std::round(r.tdp / r.trcl * 100.0 * 10000.0) / 10000.0 : 0.0;
    // Only a share above the limit exceeds it: at a limit of 54, exactly 54 does not. SIT is set
    // on each call, so a value turned over by hand is lost at the next recalculation.
    r.sit = r.perc > limiteMaximo;
    return r;
}

namespace {

// Periods run from 1 to 3 and wrap over the year: before period 1 of 2024 comes period 3 of 2023,
// and after period 3 of 2024 comes period 1 of 2025.
std::pair<int, int> anterior(int ano, int q) { return q == 1 ? std::pair{ano - 1, 3} : std::pair{ano, q - 1}; }
std::pair<int, int> seguinte(int ano, int q) { return q == 3 ? std::pair{ano + 1, 1} : std::pair{ano, q + 1}; }

} // namespace

Trajetoria Nota(const std::vector<RegistroHistorico> &historico, const QString &poder, int ano, int quadrimestre,
                double limiteMaximo)
{
    Trajetoria t;
    auto acha = [&](std::pair<int, int> p) -> const RegistroHistorico * {
        for (const RegistroHistorico &h : historico)
            if (h.ano == p.first && h.quadrimestre == p.second && h.poder == poder)
                return &h;
        return nullptr;
    };
    // Slot 0 is the period of the excess, and slots 1 and 2 are the two periods that follow it.
    // Their shares go to b, f and i in that order.
    auto nomeia = [&](int k, std::pair<int, int> p) {
        t.ano[k] = p.first;
        t.quad[k] = p.second;
    };
    const std::pair<int, int> P{ano, quadrimestre};
    const std::pair<int, int> P1 = anterior(ano, quadrimestre);
    const std::pair<int, int> P2 = anterior(P1.first, P1.second);
    const RegistroHistorico *atual = acha(P);
    // Without the chosen period's own row nothing is shown, so it must be in the history before
    // this is called.
    if (!atual)
        return t;
    t.i = atual->perc;
    nomeia(2, P);
    const RegistroHistorico *r1 = acha(P1);
    const RegistroHistorico *r2 = acha(P2);
    // The oldest excess is tested first: if both earlier periods exceeded the limit, the
    // trajectory counts from the older one. A missing previous period gives a share of 0.
    if (r2 && r2->sit) {
        // The excess two periods ago: the previous period is the first after it.
        t.visivel = true;
        t.b = r2->perc;
        nomeia(0, P2);
        nomeia(1, P1);
        t.f = r1 ? r1->perc : 0.0;
    } else if (r1) {
        // The excess was in the previous period, so the chosen one is the first after it. Its
        // share moves from i to f, and i is cleared because the next period has no figure yet.
        if (r1->sit) {
            t.visivel = true;
            t.b = r1->perc;
            nomeia(0, P1);
            t.f = atual->perc;
            nomeia(1, P);
            t.i = 0;
            nomeia(2, seguinte(P.first, P.second));
        } else if (atual->sit) {
            // The excess is in the chosen period itself, so both following periods are still to
            // come: they are named, and their shares stay 0.
            t.visivel = true;
            t.b = atual->perc;
            nomeia(0, P);
            t.f = 0;
            t.i = 0;
            const auto s1 = seguinte(P.first, P.second);
            nomeia(1, s1);
            nomeia(2, seguinte(s1.first, s1.second));
        }
    }
    // Share and period names were filled in before the cases were tested; a fresh object clears
    // them.
    if (!t.visivel)
        return Trajetoria{};
    // The excess c is split in thirds, and e is the share left once one third is cut. With a limit
    // of 54 and a share of 57, c is 3, d is 1 and e is 56. If the next period then shows 55, g is
    // the 1 still above the limit; at 54 or less g is 0.
    t.a = limiteMaximo;
    t.h = limiteMaximo;
    t.c = t.b - t.a;
    t.d = t.c / 3.0;
    t.e = t.b - t.d;
    t.g = t.f > t.a ? t.f - t.a : 0.0;
    return t;
}

void GravarRetLimDespesaPessoal(rreo::IStoredTables &store, const QString &parte, const Trajetoria &t, bool estadoRO)
{
    const QString chave = parte + kSufixoRetLimAnx1;
    // The old copy is removed before the test, so a run with no trajectory, or for another state,
    // does not leave an earlier run's figures behind.
    store.remove(chave);
    if (!t.visivel || !estadoRO)
        return;
    TClientDataSet cds(QStringLiteral("CdsRet"));
    TFieldDefs &d = cds.FieldDefs();
    for (const char *c : {"Quad1Lim", "Quad1PercDTP", "Quad1Redutor"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("Quad2Exercicio"), ftInteger);
    for (const char *c : {"Quad2Lim", "Quad2Redutor", "Quad2PercDTP", "OcorrQuadLim", "OcorrQuadExcedente", "OcorrPercDTP"})
        d.Add(QString::fromLatin1(c), ftFloat);
    for (const char *c : {"ExercicioA", "QuadA", "ExercicioB", "QuadB", "ExercicioC", "QuadC"})
        d.Add(QString::fromLatin1(c), ftString, 10);
    cds.CreateDataSet();
    cds.Append();
    auto f = [&](const char *c, double x) { cds.FieldByName(QString::fromLatin1(c))->SetAsFloat(x); };
    // Quad1 fields describe the first period after the excess, measured against the reduced target
    // e. Quad2 fields describe the second, measured against the full limit a, and the Ocorr fields
    // describe the period of the excess itself.
    f("Quad1Lim", t.e);
    f("Quad1PercDTP", t.f);
    f("Quad1Redutor", t.d);
    f("Quad2Lim", t.a);
    f("Quad2Redutor", t.g);
    f("Quad2PercDTP", t.i);
    f("OcorrQuadLim", t.a);
    f("OcorrQuadExcedente", t.c);
    f("OcorrPercDTP", t.b);
    const char *anos[] = {"ExercicioA", "ExercicioB", "ExercicioC"};
    const char *quads[] = {"QuadA", "QuadB", "QuadC"};
    for (int k = 0; k < 3; ++k) {
        cds.FieldByName(QString::fromLatin1(anos[k]))->SetAsString(QString::number(t.ano[k]));
        // Periods 1, 2 and 3 are stored as the texts 7, 8 and 9, so a reader of this table must
        // take 6 off to get the period back.
        cds.FieldByName(QString::fromLatin1(quads[k]))->SetAsString(QString::number(6 + t.quad[k]));
    }
    cds.Post();
    store.save(chave, cds);
}

} // namespace rgf
