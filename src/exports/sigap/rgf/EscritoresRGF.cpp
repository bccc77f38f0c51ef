/*
 * Writes the XML files of the RGF annexes from the copies that the annex dialogs stored, and
 * registers which writers run for Annexes I, II, V and VI. Each writer here builds an output
 * dataset, loads its stored copy, turns each source row into an output row and hands the dataset
 * to GerarXML. Rows follow a fixed order of append, fill and post, and values are written as text
 * through RetValor or RetNegado. The two return-to-limit files are extra steps that run when their
 * stored table exists. The exercise, the period and the store come from the shared context.
 */
#include "exports/sigap/rgf/EscritoresRGF.h"

#include "exports/sigap/EscritoresRGF.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"

namespace sigap {

namespace {

// A heading row that comes from the layout and not from the stored copy. The account is plain
// digits and is read as Latin-1, while the description has accents and is read as UTF-8.
struct LinhaFixa {
    const char *conta;
    const char *descricao;
};

// The output dataset of one RGF file: the common fields under its prefix,
// then its value elements.
class SaidaRGF {
public:
    // The names in valores arrive complete, prefix included, so CamposValor gets an empty first
    // argument. The same list is kept because nova needs it to set each value of a new row to
    // "0.00".
    SaidaRGF(ContextoSigap &ctx, const QString &nomeDataset, const QString &prefixo, const QStringList &valores,
             const QList<DefCampo> &extras = {})
        : m_ctx(ctx), m_prefixo(prefixo), m_valores(valores), cds(nomeDataset)
    {
        QList<DefCampo> campos = CamposComunsRGF(prefixo);
        campos += CamposValor(QString(), valores);
        campos += extras;
        PreparaSaida(cds, campos);
    }

    // Appends a row with its values at "0.00" and the common fields set; the
    // caller fills the rest and posts it.
    void nova(const QString &conta, const QString &descricao)
    {
        NovaLinhaRGF(cds, m_prefixo, m_ctx, m_valores, conta, descricao);
    }
    // Each heading is a full row posted at once, so its values stay "0.00". The count must not
    // exceed the array, and no other row may be open when this is called.
    void cabecalhos(const LinhaFixa *linhas, int n)
    {
        for (int i = 0; i < n; ++i) {
            nova(QString::fromLatin1(linhas[i].conta), QString::fromUtf8(linhas[i].descricao));
            cds.Post();
        }
    }
    // Writes to the row that nova opened, so it belongs between nova and Post.
    void valor(const QString &campo, const QString &texto) { cds.FieldByName(campo)->SetAsString(texto); }
    ResultadoArquivo gera(const QString &nomeXml)
    {
        // Sorting by account puts each row in its place whatever the order of appending. A heading
        // such as 0202050000000000, added last, comes out ahead of 0202050201030000, which was
        // read from a copy.
        cds.SetIndexFieldNames(m_prefixo + QStringLiteral("ContaLRF"));
        return GerarXML(m_ctx, nomeXml, cds);
    }

private:
    ContextoSigap &m_ctx;
    QString m_prefixo;
    QStringList m_valores;

public:
    TClientDataSet cds;
};

// A column of the current row of a loaded copy (named after its key).
QVariant coluna(TClientDataSet &fonte, const QString &nome) { return Coluna(fonte, nome, fonte.Name); }
QString texto(TClientDataSet &fonte, const QString &nome) { return coluna(fonte, nome).toString(); }
// A null or non-numeric column gives 0 here without an error. Callers that must tell the two apart
// read the text and convert it themselves.
int inteiro(TClientDataSet &fonte, const QString &nome) { return coluna(fonte, nome).toInt(); }
QString valor(TClientDataSet &fonte, const QString &nome) { return RetValor(coluna(fonte, nome)); }

} // namespace

// Month 7 gives (7 - 1) / 4 = 1, the second four-month period, and months 9 to 12 give 2, the
// third. The registered condition and the writer both build the key here, so the table tested for
// existence is the one that is loaded.
QString ChaveRetornoLimitePessoal(const Periodo &p)
{
    // Annex I keeps its return-to-limit record by four-month period or
    // semester; a month reads the four-month period it falls in.
    const QString parte = p.tipo == TipoReferencia::Mensal
                              ? Periodo{TipoReferencia::Quadrimestre, (p.numero() - 1) / 4}.parte()
                              : p.parte();
    return parte + QStringLiteral("_RGF_ANEXO01_RETLIM_SIGAP.XML");
}

// Has its own dataset instead of SaidaRGF, because its rows are periods and not accounts: there is
// no account field to sort by, and they leave in the order of the stored table.
ResultadoArquivo RGFRetornoAoLimitePessoal(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFRetornoAoLimitePessoal.xml"));
    TClientDataSet saida(QStringLiteral("cdsRGF01ret_sigap"));
    // Element, source column, kind: T as stored, Q the period code as a whole
    // number, V a value.
    struct Elemento {
        const char *nome;
        const char *coluna;
        char tipo;
        int tamanho;
    };
    // The table drives both the field definitions and the filling of the rows, so an element is
    // added or renamed in this one place. Its order is also the order of the fields, after the
    // three fixed ones.
    static const Elemento elementos[] = {
        {"rlpExercicio", "ExercicioA", 'T', 15},       {"rlpPeriodoExcedente", "QuadA", 'Q', 30},
        {"rlpLimiteMaximo", "OcorrQuadLim", 'V', 30},  {"rlpPercDTP", "OcorrPercDTP", 'V', 30},
        {"rlpPercExcedente", "OcorrQuadExcedente", 'V', 30}, {"rlpExercicio1", "ExercicioB", 'T', 30},
        {"rlpQuadrimestreAjuste1", "QuadB", 'Q', 30},  {"rlpRedExcedente", "Quad1Redutor", 'V', 30},
        {"rlpPercLimite1", "Quad1Lim", 'V', 30},       {"rlpPercDTP1", "Quad1PercDTP", 'V', 30},
        {"rlpExercicio2", "ExercicioC", 'T', 30},      {"rlpQuadrimestreAjuste2", "QuadC", 'Q', 30},
        {"rlpRedResidual", "Quad2Redutor", 'V', 30},   {"rlpPercLimite2", "Quad2Lim", 'V', 30},
        {"rlpPercDTP2", "Quad2PercDTP", 'V', 30}};
    QList<DefCampo> campos = {{QStringLiteral("rlpCodigoEntidade"), ftInteger, 0},
                              {QStringLiteral("rlpPeriodo"), ftInteger, 0},
                              {QStringLiteral("rlpMesAnoMovimento"), ftString, 15}};
    for (const Elemento &e : elementos)
        campos.append({QString::fromLatin1(e.nome), ftString, e.tamanho});
    PreparaSaida(saida, campos);

    TClientDataSet fonte(QStringLiteral("cdsRGF01ret"));
    CarregaCopia(ctx, ChaveRetornoLimitePessoal(ctx.periodo), fonte);
    const QString periodo = ctx.periodo.codigoTribunal();
    // Taken before the walk as the fixed total for the progress reports. Every row of the copy is
    // written here, with none of the selection that the debt files apply through
    // PercorreSelecionadas.
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        saida.Append();
        saida.FieldByName(QStringLiteral("rlpCodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
        // A period without a court code leaves the element unset. Converting the empty text would
        // write 0, which would look like a real code.
        if (!periodo.isEmpty())
            saida.FieldByName(QStringLiteral("rlpPeriodo"))->SetAsInteger(periodo.toInt());
        saida.FieldByName(QStringLiteral("rlpMesAnoMovimento"))->SetAsString(ctx.DataReferencia);
        for (const Elemento &e : elementos) {
            const QString coluna = QString::fromLatin1(e.coluna);
            TField *destino = saida.FieldByName(QString::fromLatin1(e.nome));
            if (e.tipo == 'V') {
                destino->SetAsString(valor(fonte, coluna));
                continue;
            }
            // Trimmed so that padding neither reaches the file nor turns a blank period into an
            // error below.
            const QString t = texto(fonte, coluna).trimmed();
            if (e.tipo == 'T') {
                destino->SetAsString(t);
                continue;
            }
            bool ok = false;
            // Passing through an integer drops leading zeros, so "02" is written as "2". Empty
            // text also fails the conversion, hence the separate test: blank leaves the element
            // unset, while text such as "2A" stops the file.
            const int q = t.toInt(&ok);
            // The message names the value, the column and the table, so that the user can find the
            // record to correct. Nothing has been handed to GerarXML at this point.
            if (!t.isEmpty() && !ok)
                throw ErroArquivoSigap(QStringLiteral("O período \"%1\" da coluna %2 da tabela %3 não é um número.")
                                           .arg(t, coluna, ChaveRetornoLimitePessoal(ctx.periodo))
                                           .toStdString());
            if (ok)
                destino->SetAsString(QString::number(q));
        }
        saida.Post();
        // Counted after the post, so the last row reports the full total.
        Progresso(ctx, ++n, total);
    }
    return GerarXML(ctx, QStringLiteral("RGFRetornoAoLimitePessoal"), saida);
}

// Joins three sources in one dataset: the annex's own copy, its pension copy and the fixed
// headings. They can be appended one after the other because SaidaRGF sorts them by account at the
// end.
ResultadoArquivo RGFdividaconsolidada(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFDividaConsolidada.xml"));
    const QStringList saldos = {QStringLiteral("dclSaldoExercAnterior"), QStringLiteral("dclSaldoExerc1"),
                                QStringLiteral("dclSaldoExerc2"), QStringLiteral("dclSaldoExerc3")};
    const QString unico = QStringLiteral("dclValorUnico"), perc = QStringLiteral("dclValorUnicoPerc");
    // The single value and the percentage are declared as values too, so every row starts with all
    // six at "0.00". Each kind of row then overwrites just the ones that apply to it.
    SaidaRGF s(ctx, QStringLiteral("cdsRGF02_sigap"), QStringLiteral("dcl"), saldos + QStringList{unico, perc});

    // How many balance columns the period reaches: the previous exercise and
    // the periods up to the chosen one; later ones stay "0.00".
    const QString parte = ctx.periodo.parte();
    // With "SEM7" three columns are written: the previous exercise and the first two periods, and
    // dclSaldoExerc3 stays "0.00". With "QUA3" all four are written, and a part not named here
    // stops after the first period.
    const int colunasDoPeriodo = parte == QLatin1String("QUA3")                                    ? 4
                                 : parte == QLatin1String("QUA2") || parte == QLatin1String("SEM7") ? 3
                                                                                                    : 2;
    // Reads the current row of the copy it is given and writes to the open output row, so it must
    // be called between nova and Post. The column list has to follow the order of saldos, since
    // the two are matched by position.
    auto saldosDe = [&](TClientDataSet &fonte, const QStringList &colunas, bool negado) {
        for (int i = 0; i < colunasDoPeriodo; ++i) {
            const QVariant v = coluna(fonte, colunas.at(i));
            s.valor(saldos.at(i), negado ? RetNegado(v) : RetValor(v));
        }
    };

    // Both copies are loaded before anything is written, so a missing one
    // fails the file whole.
    TClientDataSet fonte(QStringLiteral("cdsRGF02")), previdencia(QStringLiteral("cdsRGF02prev"));
    CarregaCopia(ctx, parte + QStringLiteral("_RGF_ANEXO02_SIGAP.XML"), fonte, QStringLiteral("SIGAPLRF_RO"));
    CarregaCopia(ctx, parte + QStringLiteral("_RGF_ANEXO02_SIGAP_PREV.XML"), previdencia, QStringLiteral("SIGAPLRF_RO"));

    // The previous exercise comes first and the periods follow, which lets the ratio below start
    // at index 1. The pension copy holds the same four balances under other names and gets its own
    // list.
    const QStringList colunas = {QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                                 QStringLiteral("QUADR3")};
    PercorreSelecionadas(ctx, fonte, [&](const QString &conta) {
        s.nova(conta, texto(fonte, QStringLiteral("NOME")));
        // The row's ORDEM, not its account, decides how it is written. An unreadable one gives 0
        // and is treated as an ordinary balance row.
        const int ordem = inteiro(fonte, QStringLiteral("ORDEM"));
        if (ordem == 50 || ordem == 60) {
            // The ratio of the latest period that has one.
            for (int i = 1; i <= 3; ++i) {
                // Later periods overwrite earlier ones: with 45.10, 47.00 and 0.00 the percentage
                // ends as 47.00. If all three are "0.00", the element keeps the "0.00" it started
                // with.
                const QString v = valor(fonte, colunas.at(i));
                if (v != QLatin1String("0.00"))
                    s.valor(perc, v);
            }
        } else if (ordem == 70) {
            // This row has one figure, taken from the first period's column whatever period was
            // chosen, and its balances stay "0.00".
            s.valor(unico, valor(fonte, QStringLiteral("QUADR1")));
        } else {
            // Processed unpaid commitments are a deduction: negative in the file.
            saldosDe(fonte, colunas, ordem == 23);
        }
        s.cds.Post();
    });

    // The pension copy is tested by account instead of ORDEM, and the account of the row to negate
    // differs between the layouts. It must match the layout in use, or the deduction would go out
    // as a positive balance.
    const QString restosPrevidencia = ctx.layout == Layout::Ate2013 ? QStringLiteral("0202050201030000")
                                                                     : QStringLiteral("0202050204000000");
    const QStringList colunasPrev = {QStringLiteral("EXERC_ANT"), QStringLiteral("QUAD1"), QStringLiteral("QUAD2"),
                                     QStringLiteral("QUAD3")};
    PercorreSelecionadas(ctx, previdencia, [&](const QString &conta) {
        s.nova(conta, texto(previdencia, QStringLiteral("DESCRICAO")));
        // The stored account is trimmed before comparing, so padding in the copy does not hide the
        // match.
        saldosDe(previdencia, colunasPrev, conta.trimmed() == restosPrevidencia);
        s.cds.Post();
    });

    // The court's texts, spelt as its layout has them.
    static const LinhaFixa cabecalhos[] = {
        {"0202000000000000", "DEMONSTRATIVO DA DÍVIDA CONSOLIDADE LÍQUIDA - ESTADOS, DISTRITO FEDERAL E MUNICÍPIOS"},
        {"0202010000000000", "DÍVIDA CONSOLIDADA"},
        {"0202020000000000", "DETALHAMENTO DA DÍVIDA CONTRATUAL"},
        {"0202030000000000", "OUTROS VALORES NÃO INTEGRANTES DA DC"},
        {"0202040000000000", "REGIME PREVIDENCIÁRIO"},
        {"0202050000000000", "DÍVIDA CONSOLIDADA PRECIDENCIÁRIA"},
        {"0202050300000000", "OBRIGAÇÕES NÃO INTEGRANTES DA DC"}};
    // The count must equal the number of entries in the array above.
    s.cabecalhos(cabecalhos, 7);
    return s.gera(QStringLiteral("RGFDividaConsolidada"));
}

// Each selected row describes one excess and up to three adjustment periods, laid side by side as
// groups of elements in the same record.
ResultadoArquivo RGFretornoaolimitedivida(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFRetornoAoLimiteDivida.xml"));
    TClientDataSet saida(QStringLiteral("cdsRGF02ret_sigap"));
    QList<DefCampo> campos = {{QStringLiteral("rldCodigoEntidade"), ftInteger, 0},
                              {QStringLiteral("rldQuadrimestre"), ftInteger, 0},
                              {QStringLiteral("rldMesAnoMovimento"), ftString, 15},
                              {QStringLiteral("rldExercicio"), ftString, 15},
                              {QStringLiteral("rldQuadrimestreExced"), ftString, 30}};
    campos += CamposValor(QString(), {QStringLiteral("rldLimiteMaximo"), QStringLiteral("rldPercDCL"),
                                      QStringLiteral("rldPercExcedente")});
    // The three adjustment periods: exercise, period code, reduction, limit,
    // ratio. The third's limit element is spelt "rlp" in the court's layout.
    struct Grupo {
        // The two lists are parallel and five long: positions 0 and 1 are the exercise and the
        // period code, and 2 to 4 are values. Both the field definitions and the row filling
        // depend on those positions.
        QStringList elementos, colunas;
        int tamanhoExercicio;
    };
    const QList<Grupo> grupos = {
        {{"rldExercicio1", "rldQuadrimestreAjuste1", "rldRedExcedente1", "rldPercLimite1", "rldPercDCL1"},
         {"ExercicioB", "QuadB", "Quad1Redutor", "Quad1Lim", "Quad1PercDTP"},
         30},
        {{"rldExercicio2", "rldQuadrimestreAjuste2", "rldRedExcedente2", "rldPercLimite2", "rldPercDCL2"},
         {"ExercicioC", "QuadC", "Quad2Redutor", "Quad2Lim", "Quad2PercDTP"},
         15},
        {{"rldExercicio3", "rldQuadrimestreAjuste3", "rldRedExcedente3", "rlpPercLimite3", "rldPercDCL3"},
         {"ExercicioD", "QuadD", "Quad3Redutor", "Quad3Lim", "Quad3PercDTP"},
         15}};
    for (const Grupo &g : grupos) {
        campos.append({g.elementos.at(0), ftString, g.tamanhoExercicio});
        campos.append({g.elementos.at(1), ftString, 30});
        // From position 2 on the elements are values and are defined as such, while the first two
        // were added above as plain text with their own sizes.
        campos += CamposValor(QString(), g.elementos.mid(2));
    }
    PreparaSaida(saida, campos);

    TClientDataSet fonte(QStringLiteral("cdsRGF02ret"));
    // One key serves every period, whereas Annex I's table has a key for each. The same rows are
    // thus read whatever period is chosen, and the period shows up only in the fields taken from
    // the context.
    CarregaCopia(ctx, kTabelaRetornoLimiteDivida, fonte);
    // Only the first adjustment period's columns are required; a table
    // without the later ones leaves their elements empty and "0.00".
    auto textoSeHouver = [&](const QString &c) {
        TField *f = fonte.FindField(c);
        return f ? f->AsString() : QString();
    };
    auto valorSeHouver = [&](const QString &c) {
        TField *f = fonte.FindField(c);
        return RetValor(f ? f->Value() : QVariant());
    };
    auto poe = [&](const QString &campo, const QString &t) { saida.FieldByName(campo)->SetAsString(t); };
    // The callback's account argument goes unused, since this layout has no account element.
    // PercorreSelecionadas still decides which rows are written.
    PercorreSelecionadas(ctx, fonte, [&](const QString &) {
        saida.Append();
        saida.FieldByName(QStringLiteral("rldCodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
        saida.FieldByName(QStringLiteral("rldQuadrimestre"))->SetAsInteger(ctx.PeriodoRGF());
        poe(QStringLiteral("rldMesAnoMovimento"), ctx.DataReferencia);
        poe(QStringLiteral("rldExercicio"), texto(fonte, QStringLiteral("ExercicioA")));
        poe(QStringLiteral("rldQuadrimestreExced"), texto(fonte, QStringLiteral("QuadA")));
        poe(QStringLiteral("rldLimiteMaximo"), valor(fonte, QStringLiteral("OcorrQuadLim")));
        // The source columns have the same names as in Annex I's table; only the output elements
        // differ.
        poe(QStringLiteral("rldPercDCL"), valor(fonte, QStringLiteral("OcorrPercDTP")));
        poe(QStringLiteral("rldPercExcedente"), valor(fonte, QStringLiteral("OcorrQuadExcedente")));
        for (int g = 0; g < grupos.size(); ++g) {
            const Grupo &gr = grupos.at(g);
            // Groups 1 and 2 read through the lookups that accept a missing column, and group 0
            // through the same helpers as the excess fields above.
            const bool exigido = g == 0;
            for (int i = 0; i < 5; ++i) {
                const QString &c = gr.colunas.at(i);
                // The period code is written as stored, so "02" stays "02" here, while Annex I's
                // file would turn it into "2". The exercise is not trimmed either.
                if (i < 2)
                    poe(gr.elementos.at(i), exigido ? texto(fonte, c) : textoSeHouver(c));
                else
                    poe(gr.elementos.at(i), exigido ? valor(fonte, c) : valorSeHouver(c));
            }
        }
        saida.Post();
    });
    return GerarXML(ctx, QStringLiteral("RGFRetornoAoLimiteDivida"), saida);
}

// Must run before a generation, since this is where the annexes are tied to their writers. The
// steps of an annex are listed in the order in which its files are meant to be made.
void RegistraEscritoresRGF()
{
    const auto naoMensal = [](const ContextoSigap &c) { return c.periodo.tipo != TipoReferencia::Mensal; };
    const auto mensal = [](const ContextoSigap &c) { return c.periodo.tipo == TipoReferencia::Mensal; };
    // Annex I: the file of the period, or by month the detailed one, then
    // the return-to-limit table when the period has one.
    RegistraEtapas(Anexo::RGF1,
                   {{QStringLiteral("Gerando Anexo I"), naoMensal, RGFdespesacompessoal, true},
                    {QStringLiteral("Gerando Anexo I"), mensal, RGFdespesacompessoaldetalhada, true},
                    {QStringLiteral("Gerando Anexo I - Tabela Complementar"),
                     [](const ContextoSigap &c) { return c.armazem().exists(ChaveRetornoLimitePessoal(c.periodo)); },
                     RGFRetornoAoLimitePessoal, false}});
    // The main file has no condition, and the complementary one depends on the stored table. An
    // entity that never went over the limit has no such table, and testing first means the step is
    // skipped instead of failing on the load.
    RegistraEtapas(Anexo::RGF2,
                   {{QStringLiteral("Gerando Anexo II"), {}, RGFdividaconsolidada, true},
                    {QStringLiteral("Gerando Anexo II - Tabela Complementar"),
                     [](const ContextoSigap &c) { return c.armazem().exists(kTabelaRetornoLimiteDivida); },
                     RGFretornoaolimitedivida, false}});
    // Annexes V and VI have a single file each and no condition on the period kind here. The form
    // itself limits them by enabling their buttons for periods that end the year.
    RegistraEtapas(Anexo::RGF5, {{QStringLiteral("Gerando Anexo V"), {}, RGFdisponibilidadecaixa, true}});
    RegistraEtapas(Anexo::RGF6, {{QStringLiteral("Gerando Anexo VI"), {}, RGFrestosapagar, true}});
}

} // namespace sigap
