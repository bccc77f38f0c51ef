/*
 * Holds the rules of the typed projection: how it is stored, completed, checked and summed.
 * Carrega copies the stored rows into the fresh layout made by CriaProjecao, CompletaAnos adds
 * absent years, VerificaAnos names a wrong one, and Recalcula settles the balances that
 * ConfereSaldos later tests. Of these routines only CriaTabela, LeSaldo and GravaSaldo write to
 * the store, so after the others the caller must save. Recalcula and ConfereSaldos depend on year
 * order and set the ANO index themselves.
 */
#include "rreo/anexo10/RREO_ANX10.h"

#include "shell/Rotinas.h"

#include <QSet>

#include <cmath>

namespace rreo::anx10 {

namespace {

const QString kAno = QStringLiteral("ANO");
const QString kReceita = QStringLiteral("RECEITA");
const QString kDespesa = QStringLiteral("DESPESA");
const QString kSaldo = QStringLiteral("SALDO");
const QString kRecalculado = QStringLiteral("RECALCULADO");
const QString kResultado = QStringLiteral("RESULTADO");

double valor(TDataSet &cds, const QString &campo) { return cds.FieldByName(campo)->AsFloat(); }
// Amounts are handled as doubles; rounding to cents keeps a sum such as 0.1 + 0.2 from carrying
// its binary remainder along.
double centavos(double v) { return ARREDONDA(2, v); }

void defineCampos(TFieldDefs &d)
{
    // A dataset used before still has its definitions, and adding the same names again would
    // repeat them.
    d.clear();
    d.Add(kAno, ftInteger);
    for (const QString &c : {kReceita, kDespesa, kSaldo, kRecalculado, kResultado})
        d.Add(c, ftCurrency);
}

} // namespace

void CriaProjecao(TClientDataSet &cds)
{
    // Closed before the layout is redefined; whatever rows the dataset held are gone afterwards.
    cds.Close();
    defineCampos(cds.FieldDefs());
    cds.CreateDataSet();
}

bool CriaTabela(IStoredTables &store)
{
    // Existence alone decides: a stored table that cannot be read is not replaced, and it is
    // Carrega that reports it.
    if (store.exists(kAnx10Projecao))
        return false;
    TClientDataSet q(QStringLiteral("cdsNovo"));
    CriaProjecao(q);
    store.save(kAnx10Projecao, q);
    return true;
}

bool Carrega(IStoredTables &store, TClientDataSet &cds)
{
    // Read into a local dataset, so a failed read or a missing column throws before `cds` is
    // touched.
    TClientDataSet lido(QStringLiteral("cdsTP"));
    try {
        if (!store.load(kAnx10Projecao, lido))
            return false;
    } catch (const std::exception &e) {
        throw EProjecaoAnx10(QStringLiteral("A tabela da projeção atuarial (%1) não pôde ser lida: %2\r\r"
                                            "Ela foi mantida como está; nada do que foi digitado foi apagado.")
                                 .arg(kAnx10Projecao, QString::fromUtf8(e.what())));
    }
    for (const QString &c : {kAno, kReceita, kDespesa, kSaldo})
        if (!lido.FindField(c))
            throw EProjecaoAnx10(QStringLiteral("A tabela da projeção atuarial (%1) está danificada: falta a coluna %2.\r\r"
                                                "Ela foi mantida como está; nada do que foi digitado foi apagado.")
                                     .arg(kAnx10Projecao, c));
    // The rows into the full layout: an older table gains RECALCULADO and
    // RESULTADO at 0, a column of its own beyond them is not carried.
    CriaProjecao(cds);
    for (lido.First(); !lido.Eof(); lido.Next()) {
        // This is found while `cds` is already being filled, so after this error it may hold part
        // of the rows and the caller should not use it.
        if (lido.FieldByName(kAno)->IsNull())
            throw EProjecaoAnx10(QStringLiteral("A tabela da projeção atuarial (%1) está danificada: há uma linha sem o ano.\r\r"
                                                "Ela foi mantida como está; nada do que foi digitado foi apagado.")
                                     .arg(kAnx10Projecao));
        cds.Append();
        for (const QString &c : {kAno, kReceita, kDespesa, kSaldo, kRecalculado, kResultado}) {
            TField *origem = lido.FindField(c);
            // A missing or null amount becomes 0, so the sums find a number in each row. ANO
            // cannot be null here, having just been checked.
            if (origem && !origem->IsNull())
                cds.FieldByName(c)->SetValue(origem->Value());
            else if (c != kAno)
                cds.FieldByName(c)->SetAsCurrency(0);
        }
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.SetIndexFieldNames(kAno);
    cds.First();
    return true;
}

int CompletaAnos(TClientDataSet &cds, int anoInicial)
{
    int novos = 0;
    // The end is exclusive: from 2023 the loop stops before 2098, which makes 75 years.
    for (int ano = anoInicial; ano < anoInicial + kAnx10Anos; ++ano) {
        if (cds.Locate(kAno, {ano}))
            continue;
        cds.Append();
        cds.FieldByName(kAno)->SetAsInteger(ano);
        for (const QString &c : {kReceita, kDespesa, kSaldo, kRecalculado, kResultado})
            cds.FieldByName(c)->SetAsCurrency(0);
        cds.Post();
        ++novos;
    }
    cds.First();
    return novos;
}

QString VerificaAnos(TClientDataSet &cds, int anoInicial)
{
    const int anoFinal = anoInicial + kAnx10Anos - 1;
    const QString regra = QStringLiteral("A projeção vai de %1 a %2, um ano por linha, em ordem.").arg(anoInicial).arg(anoFinal);
    // Range and repeats are checked row by row, gaps only afterwards. If the row of 2030 is
    // retyped as 2031, the message is that 2031 appears twice, not that 2030 is missing.
    QSet<int> vistos;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        TField *f = cds.FieldByName(kAno);
        if (f->IsNull())
            return QStringLiteral("Há uma linha da projeção sem o ano. %1").arg(regra);
        const int ano = f->AsInteger();
        if (ano < anoInicial || ano > anoFinal)
            return QStringLiteral("O ano %1 está fora da projeção. %2 Corrija o ano digitado.").arg(ano).arg(regra);
        if (vistos.contains(ano))
            return QStringLiteral("O ano %1 aparece mais de uma vez. %2 Corrija o ano digitado.").arg(ano).arg(regra);
        vistos.insert(ano);
    }
    cds.First();
    for (int ano = anoInicial; ano <= anoFinal; ++ano)
        if (!vistos.contains(ano))
            return QStringLiteral("Falta o ano %1 na projeção. %2 Corrija o ano digitado.").arg(ano).arg(regra);
    return {};
}

void CalculaResultado(TDataSet &cds)
{
    // A dataset without RESULTADO is left as it is, so the handler does not fail on it.
    if (cds.FindField(kResultado))
        cds.FieldByName(kResultado)->SetAsCurrency(centavos(valor(cds, kReceita) - valor(cds, kDespesa)));
}

void Recalcula(TClientDataSet &cds)
{
    // Year order is essential, as each balance is built on the row before.
    cds.SetIndexFieldNames(kAno);
    bool primeiro = true;
    double saldo = 0;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        // In cents: 75 years of sums must not carry binary fractions into
        // the stored balance.
        const double resultado = centavos(valor(cds, kReceita) - valor(cds, kDespesa));
        cds.Edit();
        cds.FieldByName(kResultado)->SetAsCurrency(resultado);
        cds.FieldByName(kRecalculado)->SetAsCurrency(resultado);
        // The first SALDO is an input, and that year's own result is not added to it. From
        // 1,000.00, a second year with revenue 300.00 and expense 120.50 has a result of 179.50
        // and a balance of 1,179.50.
        if (primeiro)
            saldo = valor(cds, kSaldo);
        else {
            saldo = centavos(saldo + resultado);
            cds.FieldByName(kSaldo)->SetAsCurrency(saldo);
        }
        cds.Post();
        primeiro = false;
    }
    cds.First();
}

bool ConfereSaldos(TClientDataSet &cds, double saldoAnterior)
{
    cds.SetIndexFieldNames(kAno);
    cds.First();
    if (cds.Eof())
        return false;
    // The first year is only compared with the typed balance, cent for cent; its revenue and
    // expense play no part.
    if (centavos(valor(cds, kSaldo)) != centavos(saldoAnterior))
        return false;
    // Each year is tested against the stored SALDO of the year before, not against a sum of its
    // own, so small differences do not pile up over the years. The loop ends at the first
    // mismatch.
    double anterior = valor(cds, kSaldo);
    bool ok = true;
    for (cds.Next(); !cds.Eof() && ok; cds.Next()) {
        const double saldo = valor(cds, kSaldo);
        // Compared within half a cent, not cent against cent: two sums that
        // straddle a half cent would otherwise differ by one.
        ok = std::abs(saldo - (anterior + valor(cds, kReceita) - valor(cds, kDespesa))) < 0.005;
        anterior = saldo;
    }
    cds.First();
    return ok;
}

double LeSaldo(IStoredTables &store)
{
    TClientDataSet s(QStringLiteral("cdsSaldo"));
    // The new row leaves SALDO null and the caller gets 0, the same as for a balance not typed
    // yet.
    if (!store.exists(kAnx10Saldo)) {
        s.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
        s.FieldDefs().Add(kSaldo, ftFloat);
        s.CreateDataSet();
        s.Append();
        s.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
        s.Post();
        store.save(kAnx10Saldo, s);
        return 0;
    }
    // When the load returns false or the column is missing, the balance counts as 0 and the stored
    // table is not changed.
    if (!store.load(kAnx10Saldo, s) || !s.FindField(kSaldo))
        return 0;
    s.First();
    return s.Eof() ? 0 : valor(s, kSaldo);
}

void GravaSaldo(IStoredTables &store, double saldo)
{
    TClientDataSet s(QStringLiteral("cdsSaldo"));
    // The table is created by LeSaldo, which must therefore have run before a balance can be kept.
    if (!store.exists(kAnx10Saldo) || !store.load(kAnx10Saldo, s) || !s.FindField(kSaldo))
        return;
    s.First();
    // Only the first row is used: it is edited in place, or appended when the table is empty, so
    // saving again adds no rows.
    if (s.Eof()) {
        s.Append();
        if (TField *seq = s.FindField(QStringLiteral("SEQ")))
            seq->SetAsInteger(1);
    } else
        s.Edit();
    s.FieldByName(kSaldo)->SetAsFloat(saldo);
    s.Post();
    store.save(kAnx10Saldo, s);
}

} // namespace rreo::anx10
