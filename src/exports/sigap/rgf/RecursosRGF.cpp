// RGF annexes V (cash availability) and VI (unpaid commitments): one row per
// source of resources, numbered within its kind, under the heading and total
// rows. Both files are built alike; what differs is the table below.
#include "exports/sigap/rgf/EscritoresRGF.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"

#include <QRegularExpression>

#include <array>

namespace sigap {

namespace {

// One filled record per annex drives EscreveRecursos. Its text members are read as Latin-1 except
// titulo, which is read as UTF-8, so an accented title may go in titulo but not in the others.
struct ArquivoRecursos {
    const char *arquivo, *xml, *saida, *fonte, *copia, *prefixo, *base, *titulo, *ordem;
    // colunas and elementos are paired by position: column i is read into slot i of
    // Recurso::valores and written to element i. Both lists need the same length, and at most six
    // entries, the size of that array.
    QStringList colunas;   // source columns, in the order of the value elements
    QStringList elementos; // value elements
    int colunasDoFiltro;   // the first n columns decide whether a resource is in the file
    bool periodoPorCodigo; // V: the court's period code; VI: four-month or semester number
    bool previdencia2013Longo; // the older layout's pension-regime row has a 20-digit code (VI)
};

const ArquivoRecursos &anexoV()
{
    // Sorting by VINCULADO first keeps the resources of one kind together, which the numbering
    // relies on, since it restarts whenever the kind changes. All three amounts take part in the
    // filter here.
    static const ArquivoRecursos a{"RGFDisponibilidadeDeCaixa.xml", "RGFDisponibilidadeDeCaixa", "cdsRGF05_sigap", "cdsRGF05",
                                   "RGF_ANEXO05_SIGAP.XML", "ddc", "0205", "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA",
                                   "VINCULADO;SIGAPLRF_RO",
                                   {QStringLiteral("CAIXA"), QStringLiteral("OBRIGACOES"), QStringLiteral("LIQUIDO")},
                                   {QStringLiteral("ddcValorBruto"), QStringLiteral("ddcObrigacoesFinanc"), QStringLiteral("ddcValorLiquido")},
                                   3, true, false};
    return a;
}

const ArquivoRecursos &anexoVI()
{
    // Five of the six columns decide whether a resource is listed. ANULADO comes last so that it
    // falls outside that count: a resource with 10.00 there and zero elsewhere is left out, while
    // a listed one still shows its cancelled amount.
    static const ArquivoRecursos a{
        "RGFRestosAPagar.xml", "RGFRestosAPagar", "cdsRGF06_sigap", "cdsRGF06", "RGF_ANEXO06_SIGAP.XML", "drp", "0206",
        "DEMONSTRATIVO DOS RESTOS A PAGAR", "SIGAPLRF_RO",
        {QStringLiteral("SALDO_ANT_FINAL_PR"), QStringLiteral("INSC_PR"), QStringLiteral("SALDO_ANT_FINAL_NP"),
         QStringLiteral("INSC_NP"), QStringLiteral("DISPONIBILIDADE"), QStringLiteral("ANULADO")},
        {QStringLiteral("drpValorRAPAnteriores"), QStringLiteral("drpValorRAPExercicio"), QStringLiteral("drpValorRAPNPAnteriores"),
         QStringLiteral("drpValorRAPNPExercicio"), QStringLiteral("drpValorLiquido"), QStringLiteral("drpEmpCancelados")},
        5, false, true};
    return a;
}

// One source row as read once.
struct Recurso {
    // vinculado holds the kind of the resource. "A" and "B" feed the two totals, and "C" is the
    // pension-regime kind that the older layout shows only as a sum.
    QString vinculado, nome, codigo;
    // The braces zero all six slots, so annex V, which fills three, can be summed over the whole
    // array without reading garbage.
    std::array<double, 6> valores{};
};

// Reads the whole copy into memory, writes one row per selected resource, then the heading and
// total rows from the same list, and hands the sorted dataset to GerarXML as the last step. An
// exception on the way therefore leaves before any XML is generated.
ResultadoArquivo EscreveRecursos(ContextoSigap &ctx, const ArquivoRecursos &a)
{
    CRIAR_ARQ(ctx, QString::fromLatin1(a.arquivo));
    const QString p = QString::fromLatin1(a.prefixo);
    const bool novo = ctx.layout == Layout::De2014;
    const QString grupo = p + QStringLiteral("GrupoRecursos"), especificacao = p + QStringLiteral("EspecificacaoRecursos"),
                  detalhe = p + QStringLiteral("DetalhamentoRecursos"), conta = p + QStringLiteral("ContaLRF");

    QList<DefCampo> campos = {{p + QStringLiteral("CodigoEntidade"), ftInteger, 0}};
    // The period fields exist only in the 2014 layout. nova sets them under the same conditions,
    // so a change here has to be made there too.
    if (novo) {
        if (a.periodoPorCodigo)
            campos.append({p + QStringLiteral("Periodo"), ftString, 15});
        else
            campos += QList<DefCampo>{{p + QStringLiteral("Quadrimestre"), ftInteger, 0}, {p + QStringLiteral("Semestre"), ftInteger, 0}};
    }
    campos += QList<DefCampo>{{p + QStringLiteral("MesAnoMovimento"), ftString, 15},
                              {conta, ftString, 20},
                              {p + QStringLiteral("DescricaoContaLRF"), ftString, 255}};
    // The group, sub-group and detail fields are declared for the 2014 layout alone. Code that
    // sets them must stay inside a branch on novo.
    if (novo)
        campos += CamposValor(QString(), {grupo, especificacao, detalhe});
    campos += CamposValor(QString(), a.elementos);
    TClientDataSet saida(QString::fromLatin1(a.saida));
    PreparaSaida(saida, campos);

    const QString periodo = ctx.periodo.codigoTribunal();
    // Opens a row and fills its identifying fields, but leaves the Post to the caller, who may
    // still set amounts and groups. ZeraValores runs first, so a heading row that gets no amounts
    // keeps what it put there.
    auto nova = [&](const QString &codigo, const QString &descricao) {
        saida.Append();
        ZeraValores(saida, a.elementos);
        saida.FieldByName(p + QStringLiteral("CodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
        if (novo && a.periodoPorCodigo)
            saida.FieldByName(p + QStringLiteral("Periodo"))->SetAsString(periodo);
        else if (novo && ctx.periodo.tipo == TipoReferencia::Quadrimestre)
            saida.FieldByName(p + QStringLiteral("Quadrimestre"))->SetAsInteger(ctx.PeriodoRGF());
        else if (novo && ctx.periodo.tipo == TipoReferencia::Semestre)
            saida.FieldByName(p + QStringLiteral("Semestre"))->SetAsInteger(ctx.PeriodoRGF());
        saida.FieldByName(p + QStringLiteral("MesAnoMovimento"))->SetAsString(ctx.DataReferencia);
        saida.FieldByName(conta)->SetAsString(codigo);
        saida.FieldByName(p + QStringLiteral("DescricaoContaLRF"))->SetAsString(descricao);
    };
    auto poeValores = [&](const std::array<double, 6> &v) {
        // The bound is the number of elements, not the six slots, so annex V stops after its third
        // amount.
        for (int i = 0; i < a.elementos.size(); ++i)
            saida.FieldByName(a.elementos.at(i))->SetAsString(RetValor(v[size_t(i)]));
    };

    TClientDataSet fonte(QString::fromLatin1(a.fonte));
    CarregaCopia(ctx, QString::fromLatin1(a.copia), fonte, QString::fromLatin1(a.ordem));
    // The rows are kept in a list because they are walked several times: once for the detail rows
    // and again for each total.
    QList<Recurso> recursos;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        Recurso r;
        // The kind is trimmed because it is compared with the bare letters "A", "B" and "C". A
        // trailing blank would drop the resource from the totals.
        r.vinculado = Coluna(fonte, QStringLiteral("VINCULADO"), fonte.Name).toString().trimmed();
        r.nome = Coluna(fonte, QStringLiteral("VINCODIGONOME"), fonte.Name).toString();
        r.codigo = Coluna(fonte, QStringLiteral("SIGAPLRF_RO"), fonte.Name).toString();
        for (int i = 0; i < a.colunas.size(); ++i)
            r.valores[size_t(i)] = ColunaNumero(fonte, a.colunas.at(i), fonte.Name);
        recursos << r;
    }
    // A resource is in the file when one of its amounts (cancelled
    // commitments aside) is not zero.
    auto temValor = [&](const Recurso &r) {
        // Each amount is tested by itself, not their sum, so 50 and -50 still keep the resource in
        // the file.
        for (int i = 0; i < a.colunasDoFiltro; ++i)
            if (r.valores[size_t(i)] != 0)
                return true;
        return false;
    };

    // The group, sub-group and detail of a resource: from its name
    // "(uu.gg.ee.dd) Nome"; a name in another form (printed by application
    // code) gives them from the SIGAP code's last eight digits.
    static const QRegularExpression fonteNoNome(QStringLiteral("^\\s*\\((\\d{2})\\.(\\d{2})\\.(\\d{2})\\.(\\d{2})\\)"));
    static const QRegularExpression codigoCompleto(QStringLiteral("^\\d{16}$"));
    auto partes = [&](const Recurso &r) -> QStringList {
        const QRegularExpressionMatch m = fonteNoNome.match(r.nome);
        if (m.hasMatch())
            return {m.captured(2), m.captured(3), m.captured(4)};
        const QString c = r.codigo.trimmed();
        // The pattern admits exactly sixteen digits, which keeps the three cuts within the text.
        // "0205030112150002" gives 15, 00 and 02; the pair before them, 12, is passed over as in
        // the name.
        if (codigoCompleto.match(c).hasMatch())
            return {c.mid(10, 2), c.mid(12, 2), c.mid(14, 2)};
        // A resource that cannot be classified stops the file instead of going out with blank
        // groups. Only the 2014 layout can get here, as the older one never calls partes.
        throw ErroArquivoSigap(QStringLiteral("A fonte de recursos \"%1\" (código SIGAP \"%2\") da tabela \"%3\" não informa "
                                              "grupo, especificação e detalhamento. Visualize o anexo novamente pela "
                                              "exportação do SIGAP, impresso por fonte de recurso.")
                                   .arg(r.nome.trimmed(), c, QString::fromLatin1(a.copia))
                                   .toStdString());
    };

    const int total = int(recursos.size());
    int n = 0, sequencia = 0;
    QString anterior;
    bool primeiro = true;
    for (const Recurso &r : recursos) {
        // Counted before the filter, so the progress reaches the total even when resources are
        // skipped.
        Progresso(ctx, ++n, total);
        // In the older layout resources of kind "C" get no row of their own; their sum goes into
        // the pension-regime row at the end.
        if (!temValor(r) || (!novo && r.vinculado == QLatin1String("C")) || !LinhaSelecionada(r.codigo))
            continue;
        // Only rows that are written take a number, so the sequence has no gaps: kinds A, A, B are
        // numbered 1, 2, 1.
        sequencia = primeiro || r.vinculado != anterior ? 1 : sequencia + 1;
        primeiro = false;
        anterior = r.vinculado;
        if (novo) {
            // The groups are worked out before nova appends the row, so an unclassifiable resource
            // does not leave a half-filled row open.
            const QStringList gr = partes(r);
            // Six digits of the stored code, the two-digit number and eight zeros make sixteen:
            // the third resource under "020503" becomes "0205030300000000". The width holds for up
            // to 99 resources of a kind.
            nova(r.codigo.left(6) + QStringLiteral("%1").arg(sequencia, 2, 10, QLatin1Char('0')) + QStringLiteral("00000000"), r.nome);
            saida.FieldByName(grupo)->SetAsString(gr.at(0));
            saida.FieldByName(especificacao)->SetAsString(gr.at(1));
            saida.FieldByName(detalhe)->SetAsString(gr.at(2));
        } else {
            nova(r.codigo, r.nome);
        }
        poeValores(r.valores);
        saida.Post();
    }

    // The heading and total rows: the older layout's carry 20 digits.
    const QString base = QString::fromLatin1(a.base);
    const QString fim = novo ? QString() : QStringLiteral("0000");
    // Four digits of base, two of k and ten zeros make sixteen, or twenty with the older suffix.
    // Annex V's row 2 is "0205020000000000" in the 2014 layout.
    auto codigoCabecalho = [&](int k) { return base + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QStringLiteral("0000000000") + fim; };
    const QString previdencia = QStringLiteral("REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES");
    // The position in this list is the number in the row's code, and somas below is indexed alike.
    // Inserting a description shifts the codes of the rows after it.
    const QStringList descricoes = {QString::fromUtf8(a.titulo), QStringLiteral("DESTINAÇÃO DE RECURSOS"),
                                    QStringLiteral("TOTAL DOS RECURSOS VINCULADOS(I)"),
                                    QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)"),
                                    QStringLiteral("TOTAL (III) = (I + II)")};
    auto soma = [&](const QStringList &tipos) {
        std::array<double, 6> s{};
        // Adds the numbers as read from the copy, not the texts RetValor made of them, under the
        // same non-zero test as the detail rows.
        for (const Recurso &r : recursos)
            if (tipos.contains(r.vinculado) && temValor(r))
                for (size_t i = 0; i < s.size(); ++i)
                    s[i] += r.valores[i];
        return s;
    };
    // An empty list marks a heading without amounts. Kind "C" is in none of the totals: with A
    // 100, B 40 and C 7 the last three rows show 100, 40 and 140.
    const QList<QStringList> somas = {{}, {}, {QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")}};
    for (int k = 0; k < descricoes.size(); ++k) {
        nova(codigoCabecalho(k), descricoes.at(k));
        if (!somas.at(k).isEmpty())
            poeValores(soma(somas.at(k)));
        saida.Post();
    }
    if (novo) {
        // In the 2014 layout this row gets no sum, because the "C" resources were already written
        // one by one above.
        nova(codigoCabecalho(5), previdencia);
        saida.FieldByName(grupo)->SetAsString(QStringLiteral("01"));
        saida.FieldByName(especificacao)->SetAsString(QStringLiteral("00"));
        saida.FieldByName(detalhe)->SetAsString(QStringLiteral("00"));
    } else {
        // The older layout totals the pension-regime resources in this row.
        nova(a.previdencia2013Longo ? codigoCabecalho(5) : base + QStringLiteral("050000000000"), previdencia);
        poeValores(soma({QStringLiteral("C")}));
    }
    saida.Post();

    // The resources were appended before the headings, so the index on the account code is what
    // brings headings, totals and details into code order.
    saida.SetIndexFieldNames(conta);
    return GerarXML(ctx, QString::fromLatin1(a.xml), saida);
}

} // namespace

ResultadoArquivo RGFdisponibilidadecaixa(ContextoSigap &ctx) { return EscreveRecursos(ctx, anexoV()); }
ResultadoArquivo RGFrestosapagar(ContextoSigap &ctx) { return EscreveRecursos(ctx, anexoVI()); }

} // namespace sigap
