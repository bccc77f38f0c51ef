/*
 * Supplies the data behind the RGF list: the fixed table of annexes, a one-page notice built from
 * one of its rows, and two settings kept in the [PLANILHA] section of an ini file. A row's title
 * and legal basis go straight into the notice, so only rows that have both make a meaningful one.
 * The settings are not cached here; each read or write opens the file anew.
 */
#include "rgf/frame/MenuRGF.h"

#include "platform/ini/IniFile.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "shell/ConfigPastas.h"

namespace rgf {

// Shared by the whole program and false until someone sets it; a reader gets whatever the last
// writer left.
bool RGFCamara = false;

const QVector<ItemMenuRGF> &ItensMenuRGF()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Annexes I, V, VI and VII leave the last two fields empty, which marks them as having
    // no notice; a row that gets a title needs its legal basis too.
    static const QVector<ItemMenuRGF> itens = {
        {QStringLiteral("01"), QStringLiteral("Anexo I"), QStringLiteral("Despesa com Pessoal"), {}, {}},
        {QStringLiteral("02"), QStringLiteral("Anexo II "), QStringLiteral("Dívida Consolidada"),
         QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"),
         QStringLiteral("RGF -  Anexo II (LRF, Art. 55, Inciso I, alínea \"b\")")},
        {QStringLiteral("03"), QStringLiteral("Anexo III"), QStringLiteral("Garantias e Contragarantias de Valores"),
         QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"),
         QStringLiteral("RGF - ANEXO III (LRF, art. 55, inciso I, alínea \"c\" e art. 40, § 1º)")},
        {QStringLiteral("04"), QStringLiteral("Anexo IV"), QStringLiteral("Operações de Crédito"),
         QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"),
         QStringLiteral("RGF - ANEXO IV (LRF, art. 55, inciso I, alínea \"d\" e inciso III alínea \"c\")")},
        {QStringLiteral("05"), QStringLiteral("Anexo V"), QStringLiteral("Disponibilidade de Caixa"), {}, {}},
        {QStringLiteral("06"), QStringLiteral("Anexo VI"), QStringLiteral("Restos a Pagar"), {}, {}},
        {QStringLiteral("07"), QStringLiteral("Anexo VII"),
         QStringLiteral("Demonstrativo Simplificado do Relatório de Gestão Fiscal"), {}, {}},
    };
    return itens;
}

std::shared_ptr<rpt::Document> MontaAvisoRGF(const ItemMenuRGF &item, const rreo::CabecalhoAnexo &cab)
{
    rpt::Report r;
    r.pageSize(QPageSize::Letter).margins(10);
    r.documentTitle(QStringLiteral("RGF"));
    const double w = r.bodyWidth();
    const QString fam = QStringLiteral("Arial");
    // The lines are stacked by hand: the last one starts at 32 and is 5 high, so it ends at 37,
    // above the rule at 40 and inside the band's 46. A line added here means moving those below
    // it.
    auto &t = r.title(46);
    t.label(cab.clnt1, {0, 0, w, 6}).name(QStringLiteral("PPCLIENTE")).font(fam, 11, true).center();
    t.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 7, w, 5}).name(QStringLiteral("PPENTIDADES")).font(fam, 9, true).center();
    t.label(item.titulo, {0, 12, w, 5}).name(QStringLiteral("PPRELATORIO")).font(fam, 9, true).center();
    t.label(QStringLiteral("ORÇAMENTO FISCAL E DE SEGURIDADE SOCIAL"), {0, 17, w, 5}).name(QStringLiteral("PPMODELO")).font(fam, 8).center();
    t.label(QStringLiteral("MUNICIPIO: ") + cab.cid, {0, 22, w, 5}).name(QStringLiteral("PPMUNICIPIO")).font(fam, 8).center();
    // Printed empty, which leaves a blank line between the municipality and the legal basis.
    t.label(QString(), {0, 27, w, 5}).name(QStringLiteral("PPBIMESTRE")).font(fam, 8).center();
    t.label(item.artigo, {0, 32, w, 5}).name(QStringLiteral("PPARTIGO")).font(fam, 8);
    t.hline(0, w, 40);
    auto &s = r.summary(20);
    // The notice text ends in a colon and the legal basis completes the sentence on the next line.
    s.label(kAvisoRGF + QLatin1Char('\n') + item.artigo, {0, 2, w, 16}).name(QStringLiteral("ppMemo1")).font(fam, 10).stretch();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

namespace {
w284::ini::IniFile dozeziz() { return w284::ini::IniFile(PASTA_INI() + QStringLiteral("dozeziz.ini")); }
} // namespace

QString LePlanilhaRGF() { return dozeziz().readString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_P632")); }
void GravaPlanilhaRGF(const QString &caminho)
{
    dozeziz().writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_P632"), caminho);
}

int LePopulacaoRGF()
{
    bool ok = false;
    const int v = dozeziz().readString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_HAB")).trimmed().toInt(&ok);
    // A failed conversion yields 0, which would pass for a real choice, hence the test of `ok`
    // first. " 1 " reads as 1; "2", "abc" and an empty text read as -1.
    return ok && v >= -1 && v <= 1 ? v : -1;
}

void GravaPopulacaoRGF(int indice)
{
    // The index is written as it comes; the range is applied on reading, so a stored 5 comes back
    // as -1.
    dozeziz().writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_HAB"), QString::number(indice));
}

} // namespace rgf
