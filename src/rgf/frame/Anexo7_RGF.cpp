/*
 * Maintains the stored summary table from which annex VII is printed. Each update loads the table
 * through CarregaAnexo7, finds its rows by ORDEM, writes the figures together with the period and
 * exercise they belong to, and saves the table once at the end. VerificaOrigensAnexo7 later
 * compares those recorded origins with the period chosen for printing. ORDEM is therefore the key
 * that ties the default rows, the updates and the messages together.
 */
#include "rgf/frame/Anexo7_RGF.h"

#include "platform/data/ClientDataSet.h"

namespace rgf {

void DefineCamposAnexo7(TClientDataSet &cds)
{
    // The dataset is closed before its field definitions are replaced, and CreateDataSet then
    // builds it anew without rows. Whatever cds held before is lost.
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("DISCRICAO"), ftString, 80);
    d.Add(QStringLiteral("VALOR01"), ftCurrency);
    d.Add(QStringLiteral("VALOR02"), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("PERIODO"), ftString, 20);
    d.Add(QStringLiteral("EXERCICIO"), ftInteger);
    cds.CreateDataSet();
}

void MarcaOrigemAnexo7(TClientDataSet &cds, const OrigemAnexo7 &origem)
{
    cds.FieldByName(QStringLiteral("PERIODO"))->SetAsString(origem.periodo);
    cds.FieldByName(QStringLiteral("EXERCICIO"))->SetAsInteger(origem.exercicio);
}

namespace {

// The annex that writes a row, by ORDEM: its number and what it states.
std::pair<QString, QString> anexoDaLinha(int ordem)
{
    if (ordem <= 3 || ordem == 30)
        return {QStringLiteral("I"), QStringLiteral("Despesa com Pessoal")};
    if (ordem <= 5)
        return {QStringLiteral("II"), QStringLiteral("Dívida Consolidada Líquida")};
    if (ordem <= 7)
        return {QStringLiteral("III"), QStringLiteral("Garantias e Contragarantias de Valores")};
    if (ordem <= 11)
        return {QStringLiteral("IV"), QStringLiteral("Operações de Crédito")};
    return {QStringLiteral("VI"), QStringLiteral("Restos a Pagar")};
}

} // namespace

// Walks the table and moves its cursor: on a mismatch it stays on the offending row, otherwise it
// ends past the last one. A table without the origin columns cannot be checked and yields an empty
// message.
QString VerificaOrigensAnexo7(TClientDataSet &cds, const OrigemAnexo7 &escolhido, bool semDivida)
{
    const TField *periodo = cds.FindField(QStringLiteral("PERIODO"));
    const TField *exercicio = cds.FindField(QStringLiteral("EXERCICIO"));
    if (!periodo || !exercicio)
        return {};
    for (cds.First(); !cds.Eof(); cds.Next()) {
        const int ordem = cds.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        // A row without an exercise was never filled by an annex or comes from an older table, so
        // there is nothing to compare.
        if (exercicio->IsNull() || (semDivida && ordem >= 4 && ordem <= 11))
            continue;
        const int ano = exercicio->AsInteger();
        const QString per = periodo->IsNull() ? QString() : periodo->AsString().trimmed();
        // An annex of the whole exercise records no period: its exercise must agree.
        const bool outroPeriodo = !per.isEmpty() && per != escolhido.periodo.trimmed();
        // Example: with "2º Semestre" of 2024 chosen, a row marked "1º Semestre" of 2024 is
        // reported, while a row marked 2024 with no period passes.
        if (ano == escolhido.exercicio && !outroPeriodo)
            continue;
        const auto [numero, assunto] = anexoDaLinha(ordem);
        const QString de = per.isEmpty() ? QStringLiteral("o exercício de %1").arg(ano) : QStringLiteral("o %1 de %2").arg(per).arg(ano);
        const QString para = per.isEmpty() ? QStringLiteral("o de %1").arg(escolhido.exercicio)
                                           : QStringLiteral("o %1 de %2").arg(escolhido.periodo.trimmed()).arg(escolhido.exercicio);
        // The four texts go in through a single arg call, which replaces them together, so a
        // percent sign inside one of them is not taken for a placeholder.
        return QStringLiteral("O resumo do Anexo %1 do RGF (%2) foi calculado para %3 e não para %4! Recalcule o Anexo %1 "
                              "referente ao periodo em questão antes de emitir o Anexo VII!")
            .arg(numero, assunto, de, para);
    }
    return {};
}

void Incluir_Anexo7(TClientDataSet &cds, int grupo, int ordem, const QString &discricao, int linhama)
{
    cds.Append();
    cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(grupo);
    cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(ordem);
    cds.FieldByName(QStringLiteral("DISCRICAO"))->SetAsString(discricao);
    cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(linhama);
    cds.Post();
}

// ORDEM 30 sits between 3 and 4 because it belongs to GRUPO 1; its number only identifies it and
// does not give its position. These rows start with no figures and no origin.
void Conteudo_Anexo7(TClientDataSet &cds)
{
    const QString senado = QStringLiteral("Limite Definido por Resolução do Senado Federal");
    Incluir_Anexo7(cds, 1, 1, QStringLiteral("Total da Despesa com Pessoal para fins de apuração do Limite - DTP"), 12);
    Incluir_Anexo7(cds, 1, 2, QStringLiteral("Limite Máximo(Incisos I,II e III, art. 20 da LRF)"), 13);
    Incluir_Anexo7(cds, 1, 3, QStringLiteral("Limite Prudencial (§ único, art. 22 da LRF)"), 14);
    Incluir_Anexo7(cds, 1, 30, kAlertaAnexo7, 0);
    Incluir_Anexo7(cds, 2, 4, QStringLiteral("Dívida Consolidada Líquida"), 17);
    Incluir_Anexo7(cds, 2, 5, senado, 18);
    Incluir_Anexo7(cds, 3, 6, QStringLiteral("Total das Garantias"), 21);
    Incluir_Anexo7(cds, 3, 7, senado, 22);
    Incluir_Anexo7(cds, 4, 8, QStringLiteral("Operações de Crédito Internas e Externas"), 25);
    Incluir_Anexo7(cds, 4, 9, QStringLiteral("Operações de Crédito por Antecipação da Receita"), 26);
    Incluir_Anexo7(cds, 4, 10, QStringLiteral("Limite Definido p/ Senado Federal para Op. de Crédito Internas e Externas"), 27);
    Incluir_Anexo7(cds, 4, 11,
                   QStringLiteral("Limite Definido p/ Senado Federal para Op. de Crédito por Antec. da Receita"), 28);
    Incluir_Anexo7(cds, 5, 12, QStringLiteral("Valor Total"), 32);
}

void CarregaAnexo7(rreo::IStoredTables &store, TClientDataSet &cds)
{
    // The table is first read into a scratch dataset, because its columns must be known before
    // deciding whether cds can take it as it is.
    TClientDataSet lida(QStringLiteral("cdsAnexo7Lida"));
    if (!store.load(kAnexo7, lida)) {
        DefineCamposAnexo7(cds);
        Conteudo_Anexo7(cds);
        return;
    }
    if (lida.FindField(QStringLiteral("PERIODO")) && lida.FindField(QStringLiteral("EXERCICIO"))) {
        store.load(kAnexo7, cds);
        return;
    }
    // A table stored before the rows recorded their origin: the same rows
    // with the origin columns empty.
    DefineCamposAnexo7(cds);
    for (lida.First(); !lida.Eof(); lida.Next()) {
        cds.Append();
        // Values are copied by field name, so a column unknown to the current layout is dropped.
        // PERIODO and EXERCICIO stay null, which makes VerificaOrigensAnexo7 skip these rows until
        // an annex is recalculated.
        for (const auto &f : lida.Fields())
            if (TField *d = cds.FindField(f->FieldName()))
                d->SetValue(f->Value());
        cds.Post();
    }
}

void Resumo_Limite_Anx1(rreo::IStoredTables &store, const ResumoAnx1 &r, const OrigemAnexo7 &origem)
{
    TClientDataSet cds(QStringLiteral("cdsAnexo7"));
    CarregaAnexo7(store, cds);
    // Has to come before the writes below, since grava ignores a line it cannot find and the alert
    // amount would be lost.
    if (!cds.Locate(QStringLiteral("ORDEM"), {30})) {
        cds.Append();
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(1);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(30);
        cds.FieldByName(QStringLiteral("DISCRICAO"))->SetAsString(kAlertaAnexo7);
        cds.Post();
    }
    auto grava = [&](int ordem, const char *campo, const std::optional<double> &v) {
        // An absent value leaves the stored figure and its origin untouched, whereas a value of
        // zero is written like any other.
        if (!v || !cds.Locate(QStringLiteral("ORDEM"), {ordem}))
            return;
        cds.Edit();
        cds.FieldByName(QString::fromLatin1(campo))->SetAsFloat(*v);
        MarcaOrigemAnexo7(cds, origem);
        cds.Post();
    };
    grava(1, "VALOR01", r.dtp);
    grava(1, "VALOR02", r.perc);
    grava(2, "VALOR01", r.maximo);
    grava(3, "VALOR01", r.prudencial);
    grava(30, "VALOR01", r.alerta);
    store.save(kAnexo7, cds);
}

void Resumo_Limite_Valores(rreo::IStoredTables &store, const ResumoAnexo7 &r)
{
    TClientDataSet cds(QStringLiteral("cdsAnexo7"));
    CarregaAnexo7(store, cds);
    // Only the column being written changes, so a line present in valores01 but not in valores02
    // keeps its earlier VALOR02 while its origin becomes the new one.
    auto grava = [&](const std::map<int, double> &valores, const QString &campo) {
        for (const auto &[ordem, v] : valores) {
            if (!cds.Locate(QStringLiteral("ORDEM"), {ordem}))
                continue;
            cds.Edit();
            cds.FieldByName(campo)->SetAsFloat(v);
            MarcaOrigemAnexo7(cds, r.origem);
            cds.Post();
        }
    };
    grava(r.valores01, QStringLiteral("VALOR01"));
    grava(r.valores02, QStringLiteral("VALOR02"));
    store.save(kAnexo7, cds);
}

} // namespace rgf
