/*
 * Keeps the account filters as plain structs and converts them to and from a dataset with nested
 * rows for storage. Writing goes from the structs through ParaDataSet to the store; reading comes
 * back through DoDataSet, with ObrigacoesPadrao filling in when nothing is stored. AtivaPlano and
 * PlanoAtivo work on the structs in memory alone, so a switch of chart lasts only if
 * GravaObrigacoes is called afterwards.
 */
#include "rgf/anexo05/ObrigacoesRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

#include <stdexcept>

namespace rgf {

bool UsaSiafi(const QString &estado)
{
    static const QStringList siafi = {QStringLiteral("SP"), QStringLiteral("PA"), QStringLiteral("MT"),
                                      QStringLiteral("RO"), QStringLiteral("AL")};
    // Blanks and case are ignored, so " sp " counts as SP. A state outside the list uses the ZORV
    // chart.
    return siafi.contains(estado.trimmed().toUpper());
}

std::vector<PlanoObrigacoes> ObrigacoesPadrao(const QString &estado)
{
    const bool siafi = UsaSiafi(estado);
    // The two marks are opposites, so exactly one chart starts in use. In the ZORV chart the mask
    // 3237% is an exception within 323%: an account starting with 3237 matches both, and the
    // second entry leaves it out.
    return {{QStringLiteral("SIAFI"), siafi ? QStringLiteral("S") : QStringLiteral("N"), {{kFiltra, QStringLiteral("211%")}}},
            {QStringLiteral("ZORV"), siafi ? QStringLiteral("N") : QStringLiteral("S"),
             {{kFiltra, QStringLiteral("323%")}, {kFiltra, QStringLiteral("324%")}, {kNaoFiltra, QStringLiteral("3237%")}}}};
}

void DefineCamposObrigacoes(TClientDataSet &cds)
{
    // Closing and clearing first lets the same dataset be laid out again without doubling its
    // fields; CreateDataSet then builds it from the new definitions.
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("tipoplano"), ftString, 10);
    d.Add(QStringLiteral("Ativo"), ftString, 1);
    TFieldDef &contas = d.Add(QStringLiteral("contas"), ftDataSet);
    TFieldDef tipo;
    tipo.Name = QStringLiteral("TIPO");
    tipo.DataType = ftString;
    // Ten characters is exactly the length of "NÃO FILTRA", the longer of the two values stored
    // here.
    tipo.Size = 10;
    TFieldDef conta;
    conta.Name = QStringLiteral("CONTA");
    conta.DataType = ftString;
    conta.Size = 20;
    contas.ChildDefs = {tipo, conta};
    cds.CreateDataSet();
}

void ParaDataSet(const std::vector<PlanoObrigacoes> &planos, TClientDataSet &cds)
{
    DefineCamposObrigacoes(cds);
    TClientDataSet detalhe(QStringLiteral("CdsDetalhe"));
    // The detail dataset edits the nested rows of the current master row. That is why each plan is
    // appended first, then its accounts, and the master is posted last.
    detalhe.SetDataSetField(&cds, QStringLiteral("contas"));
    detalhe.Open();
    for (const PlanoObrigacoes &p : planos) {
        cds.Append();
        cds.FieldByName(QStringLiteral("tipoplano"))->SetAsString(p.tipoplano);
        cds.FieldByName(QStringLiteral("Ativo"))->SetAsString(p.ativo);
        for (const auto &[tipo, conta] : p.contas) {
            detalhe.Append();
            detalhe.FieldByName(QStringLiteral("TIPO"))->SetAsString(tipo);
            detalhe.FieldByName(QStringLiteral("CONTA"))->SetAsString(conta);
            detalhe.Post();
        }
        cds.Post();
    }
    cds.First();
}

std::vector<PlanoObrigacoes> DoDataSet(TClientDataSet &cds)
{
    // Checked before any row is read, because the loop uses the fields without testing them.
    if (!cds.FindField(QStringLiteral("tipoplano")) || !cds.FindField(QStringLiteral("Ativo")) ||
        !cds.FindField(QStringLiteral("contas")))
        throw std::runtime_error("a tabela não tem as colunas tipoplano, Ativo e contas");
    std::vector<PlanoObrigacoes> r;
    TClientDataSet detalhe(QStringLiteral("CdsDetalhe"));
    detalhe.SetDataSetField(&cds, QStringLiteral("contas"));
    detalhe.Open();
    for (cds.First(); !cds.Eof(); cds.Next()) {
        PlanoObrigacoes p;
        p.tipoplano = cds.FieldByName(QStringLiteral("tipoplano"))->AsString().trimmed();
        p.ativo = cds.FieldByName(QStringLiteral("Ativo"))->AsString().trimmed();
        // Moving the master changes which nested rows the detail sees, so it restarts at the first
        // one for each plan. A plan without accounts gives an empty list and no error.
        for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
            const TField *tipo = detalhe.FindField(QStringLiteral("TIPO"));
            const TField *conta = detalhe.FindField(QStringLiteral("CONTA"));
            if (!tipo || !conta)
                throw std::runtime_error("as contas não têm as colunas TIPO e CONTA");
            p.contas.emplace_back(tipo->AsString().trimmed(), conta->AsString().trimmed());
        }
        r.push_back(p);
    }
    return r;
}

void GravaObrigacoes(rreo::IStoredTables &store, const std::vector<PlanoObrigacoes> &planos)
{
    TClientDataSet cds(QStringLiteral("CdsPlanoC"));
    ParaDataSet(planos, cds);
    store.save(kObrigacoesRGF, cds);
}

void GaranteObrigacoes(rreo::IStoredTables &store, const QString &estado)
{
    // Only existence is tested, so a table that is there but damaged is left alone. A failure to
    // save is not caught here and reaches the caller.
    if (!store.exists(kObrigacoesRGF))
        GravaObrigacoes(store, ObrigacoesPadrao(estado));
}

std::optional<std::vector<PlanoObrigacoes>> CarregaObrigacoes(rreo::IStoredTables &store, const QString &estado)
{
    try {
        TClientDataSet cds(QStringLiteral("CdsPlanoC"));
        std::vector<PlanoObrigacoes> planos;
        if (store.load(kObrigacoesRGF, cds))
            planos = DoDataSet(cds);
        // Covers both a missing table and one without rows. The defaults are saved at once, so the
        // next load finds them.
        if (planos.empty()) {
            planos = ObrigacoesPadrao(estado);
            GravaObrigacoes(store, planos);
        }
        return planos;
    } catch (const std::exception &e) {
        // The exception text is decoded as UTF-8 because the messages thrown by DoDataSet contain
        // accented letters.
        w284::ui::message(w284::ui::MessageKind::Atencao,
                          QStringLiteral("Os filtros das obrigações financeiras (") + kObrigacoesRGF +
                              QStringLiteral(") não puderam ser lidos: o arquivo está danificado.\r\n"
                                             "Nada foi alterado. Exclua o arquivo para que os filtros padrão sejam "
                                             "criados novamente e digite as informações outra vez.\r\n\r\n") +
                              QString::fromUtf8(e.what()),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
        return std::nullopt;
    }
}

void AtivaPlano(std::vector<PlanoObrigacoes> &planos, const QString &tipoplano)
{
    // Each plan is rewritten, so an earlier mark cannot remain. The name must match exactly, case
    // included; an unknown one leaves no plan in use, and PlanoAtivo then returns null.
    for (PlanoObrigacoes &p : planos)
        p.ativo = p.tipoplano == tipoplano ? QStringLiteral("S") : QStringLiteral("N");
}

PlanoObrigacoes *PlanoAtivo(std::vector<PlanoObrigacoes> &planos)
{
    // The first "S" wins. The pointer refers into the caller's vector and is no longer valid once
    // that vector grows or is replaced.
    for (PlanoObrigacoes &p : planos)
        if (p.ativo == QLatin1String("S"))
            return &p;
    return nullptr;
}

} // namespace rgf
