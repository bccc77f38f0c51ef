/*
 * Derives from a period's kind, zero-based index and exercise the dates, labels, column names and
 * file name parts that the RGF annexes use. It also looks up the RCL: a period names its column,
 * the stored totals are searched for the exercise's row, and the user is asked or told when no
 * positive value is found. The remaining helpers read entity data by query and pick limits, unit
 * formats and help topics.
 */
#include "rgf/frame/FrameRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/EstadoPrincipal.h"
#include "rreo/frame/AnnexRun.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

namespace rgf {

// Hands back what it was given, so an empty result tells the caller to stop. `op` picks the
// message, since there is no period to take the kind from.
std::optional<PeriodoRGF> ExigePeriodo(const std::optional<PeriodoRGF> &escolhido, int op, rreo::IAnnexUi &ui)
{
    if (!escolhido) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, op == 0 ? kInformeQuadrimestre : kInformeSemestre);
        ui.focaPeriodo();
    }
    return escolhido;
}

QStringList ItensQuadrimestre()
{
    return {QStringLiteral("1 - Janeiro  a  Abril"), QStringLiteral("2 - Maio a  Agosto"),
            QStringLiteral("3 - Setembro  a  Dezembro")};
}

QStringList ItensSemestre()
{
    // The leading number is data as well as text: numeroCombo reads it, so the second semester
    // yields 7, and editing these texts changes the SIGAP and PDF names.
    return {QStringLiteral("1 - Janeiro   a  Junho"), QStringLiteral("7 - Julho   a     Dezembro")};
}

QString LegendaPeriodoRGF(TipoPeriodoRGF tipo)
{
    switch (tipo) {
    case TipoPeriodoRGF::Mensal: return QStringLiteral("Informe o Mês Desejado");
    case TipoPeriodoRGF::Semestral: return QStringLiteral("Informe o Semestre Desejado");
    case TipoPeriodoRGF::Quadrimestral: break;
    }
    return QStringLiteral("Informe o Quadrimestre Desejado");
}

QStringList ItensMes()
{
    QStringList r;
    for (int m = 0; m < 12; ++m)
        r << QStringLiteral("%1 - %2").arg(m + 1).arg(rreo::kMesesNome.at(m));
    return r;
}

QString PeriodoRGF::textoCombo() const
{
    const QStringList itens = mensal() ? ItensMes() : semestral() ? ItensSemestre() : ItensQuadrimestre();
    // An index outside the list, such as -1, gives an empty text, and numeroCombo then gives 0.
    return itens.value(indice);
}

int PeriodoRGF::numeroCombo() const
{
    // Two characters are enough for "12" and, once trimmed, for "7 - Julho", which gives 7.
    return textoCombo().left(2).trimmed().toInt();
}

int PeriodoRGF::mesFinal() const
{
    // The index counts from 0: four-month index 1 ends in month 8, semester index 0 in month 6.
    switch (tipo) {
    case TipoPeriodoRGF::Mensal: return indice + 1;
    case TipoPeriodoRGF::Quadrimestral: return 4 * (indice + 1);
    case TipoPeriodoRGF::Semestral: return 6 * (indice + 1);
    }
    return 12;
}

QDate PeriodoRGF::dataInicial() const
{
    // Four-month index 1 starts in month 5. Both semesters fall through to 1 January, so semester
    // index 1 spans the whole year.
    if (tipo == TipoPeriodoRGF::Quadrimestral)
        return QDate(exercicio, 4 * indice + 1, 1);
    if (mensal())
        return QDate(exercicio, indice + 1, 1);
    return QDate(exercicio, 1, 1);
}

QDate PeriodoRGF::dataFinal() const
{
    return QDate(exercicio, mesFinal(), ULTIMO_DIA_MES(mesFinal(), exercicio));
}

QString PeriodoRGF::rotuloMeses() const
{
    static const char *const abrev[] = {"Jan", "Fev", "Mar", "Abri", "Mai", "Jun",
                                        "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    const int fim = mesFinal();
    // The label covers the twelve months up to the period's end. Ending in April 2024 it reads
    // "Mai/2023 a Abri/2024"; ending in December it stays within one year.
    const int inicio = fim == 12 ? 1 : fim + 1;
    const int anoInicio = fim == 12 ? exercicio : exercicio - 1;
    return QLatin1String(abrev[inicio - 1]) + QLatin1Char('/') + QString::number(anoInicio) + QStringLiteral(" a ") +
           QLatin1String(abrev[fim - 1]) + QLatin1Char('/') + QString::number(exercicio);
}

QString PeriodoRGF::colunaRcl() const
{
    if (mensal())
        return QStringLiteral("MES%1").arg(mesFinal());
    // Column numbers count pairs of months: the second four-month period ends in month 8 and reads
    // BIM4, the first semester ends in month 6 and reads BIM3.
    return QStringLiteral("BIM%1").arg(mesFinal() / 2);
}

QString PeriodoRGF::nomeMensagem() const
{
    if (semestral())
        return QStringLiteral("%1º Semestre  ").arg(indice + 1);
    return QStringLiteral("%1º Quadrimestre").arg(indice + 1);
}

QString PeriodoRGF::parteSigap() const
{
    const QString prefixo = mensal() ? QStringLiteral("MES") : semestral() ? QStringLiteral("SEM") : QStringLiteral("QUA");
    // The second semester gives "SEM7". The four-month prefix is "QUA" here but "QUAD" in
    // sufixoPdf, so the two cannot share one text.
    return prefixo + QString::number(numeroCombo());
}

QString PeriodoRGF::sufixoPdf() const
{
    const QString tipoTexto = mensal() ? QStringLiteral("MES") : semestral() ? QStringLiteral("SEM") : QStringLiteral("QUAD");
    return QString::number(numeroCombo()) + tipoTexto + QStringLiteral(".PDF");
}

namespace {

// `mes` must be 1 to 12, because `at` does not accept an index outside the list.
QString mesMaiusculo(int mes) { return rreo::kMesesNome.at(mes - 1).toUpper(); }

} // namespace

QString RotuloPeriodoRGF(const PeriodoRGF &p)
{
    return QStringLiteral("PERIODO: JANEIRO A ") + mesMaiusculo(p.mesFinal()) + QLatin1Char('/') + QString::number(p.exercicio);
}

QString ReferenciaPIRGF(const PeriodoRGF &p, bool desdeJaneiro)
{
    const QString ano = QString::number(p.exercicio);
    if (desdeJaneiro)
        return QStringLiteral("Referência: JANEIRO A ") + mesMaiusculo(p.mesFinal()) + QLatin1Char('/') + ano;
    // Without `desdeJaneiro`, the range starts at dataInicial: the second four-month period goes
    // from month 5 to month 8.
    return QStringLiteral("Referência: ") + mesMaiusculo(p.dataInicial().month()) + QLatin1Char('/') + ano +
           QStringLiteral(" A ") + mesMaiusculo(p.mesFinal()) + QLatin1Char('/') + ano;
}

QString NomeEntidadeRGF(TSQLConnection &conexao, const QString &codigo, const QString &padrao)
{
    // A blank code takes the default name without a query; so does a code that has no row, further
    // down.
    if (codigo.trimmed().isEmpty())
        return padrao;
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo.trimmed().toInt());
    q.Open();
    const QString nome = q.Eof() ? padrao : q.Fields()[0]->AsString().trimmed();
    q.Close();
    return nome;
}

QString RotuloUnidadeRGF(int divisor)
{
    return divisor == 1000 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1");
}

QString MascaraUnidadeRGF(int divisor)
{
    // Must follow the same test as RotuloUnidadeRGF, so that figures and unit label agree:
    // thousands show no decimals, any other divisor shows two.
    return divisor == 1000 ? QStringLiteral("#,0;-#,0") : QStringLiteral("#,0.00;-#,0.00");
}

QString UmTexto(TSQLConnection &conexao, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    // No row, a null and a blank value all come back as an empty text, so the caller cannot tell
    // them apart. Just the first column of the first row is read.
    const QString v = q.Eof() || q.Fields()[0]->IsNull() ? QString() : q.Fields()[0]->AsString().trimmed();
    q.Close();
    return v;
}

// The caller sets the connection, text and parameters beforehand. The loop moves the cursor
// itself, so `linha` should read the current row and neither move nor close the query.
void PercorreConsulta(TSQLQuery &q, int *consultas, const std::function<void(TSQLQuery &)> &linha)
{
    q.Open();
    // Counted after Open, so a query that fails to open is not included.
    if (consultas)
        ++*consultas;
    for (; !q.Eof(); q.Next())
        linha(q);
    q.Close();
}

bool EhCamara(TSQLConnection &conexao, const QString &codigo)
{
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    const QString c = codigo.trimmed();
    bool ok = false;
    const int empresa = c.toInt(&ok);
    // A code that is filled in but is not a number names no entity, so the answer is false without
    // a query.
    if (!c.isEmpty() && !ok)
        return false;
    // Without a code, the entity comes from CADCLI. The left join keeps that row even when
    // TABEMPRESA has no match; TIPO is then null and the name falls back to CLNT1.
    if (c.isEmpty())
        q.SQL.SetText(QStringLiteral("SELECT T.TIPO, COALESCE(T.NOME, C.CLNT1) AS NOME FROM CADCLI C "
                                     "LEFT JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA"));
    else {
        q.SQL.SetText(QStringLiteral("SELECT T.TIPO, T.NOME FROM TABEMPRESA T WHERE T.EMPRESA = :EMPRESA"));
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    }
    q.Open();
    bool camara = false;
    if (!q.Eof()) {
        const TField *tipo = q.FieldByName(QStringLiteral("TIPO"));
        const QString nome = q.FieldByName(QStringLiteral("NOME"))->AsString().trimmed();
        // A filled TIPO decides alone: "1" gives false whatever the name is. The name's first
        // letter counts when TIPO is null or blank.
        if (!tipo->IsNull() && !tipo->AsString().trimmed().isEmpty())
            camara = tipo->AsString().trimmed() == QLatin1String("2");
        else
            camara = nome.left(1).toUpper() == QLatin1String("C");
    }
    q.Close();
    return camara;
}

// In each set the second limit is 95% and the third 90% of the first: 54 gives 51.3 and 48.6. The
// texts repeat the numbers with a decimal comma, so both must change together.
LimitesPoder LimitesDoPoder(Poder p)
{
    switch (p) {
    case Poder::Camara: return {6, 5.7, 5.4, QStringLiteral("6"), QStringLiteral("5,7"), QStringLiteral("5,4")};
    case Poder::Consolidado: return {60, 57, 54, QStringLiteral("60"), QStringLiteral("57"), QStringLiteral("54")};
    case Poder::Executivo: break;
    }
    return {54, 51.3, 48.6, QStringLiteral("54"), QStringLiteral("51,3"), QStringLiteral("48,6")};
}

namespace {

// Nothing means that the table did not load or has no row for the exercise. A row whose column is
// absent or null gives 0.0 instead.
std::optional<double> colunaDoAno(rreo::IStoredTables &store, int exercicio, const QString &coluna)
{
    TClientDataSet tot(QStringLiteral("cdsTot"));
    if (!store.load(kAnx3Tot, tot))
        return std::nullopt;
    // Looked up once before the loop, since a field object follows the current row.
    const TField *campo = tot.FindField(coluna);
    for (tot.First(); !tot.Eof(); tot.Next())
        if (tot.FieldByName(QStringLiteral("ANO"))->AsInteger() == exercicio)
            return campo && !campo->IsNull() ? campo->AsFloat() : 0.0;
    return std::nullopt;
}

} // namespace

std::optional<double> RclDoPeriodo(rreo::IStoredTables &store, int exercicio, const PeriodoRGF &p)
{
    return colunaDoAno(store, exercicio, p.colunaRcl());
}

std::optional<double> RclDoMes(rreo::IStoredTables &store, int exercicio, int mes)
{
    return colunaDoAno(store, exercicio, QStringLiteral("MES%1").arg(mes));
}

// ---------------------------------------------------------------- revenue question

QString NumeroPortariaRGF() { return NumeroPortaria.isEmpty() ? QStringLiteral("637") : NumeroPortaria; }

void OfereceCalculoAnexo3(const QString &nomePeriodo, const std::function<void(const QString &)> &abreFormulario)
{
    using w284::ui::MessageKind;
    const int resposta = w284::ui::message(
        MessageKind::Confirmacao,
        QStringLiteral("A Receita Corrente Líquida (RREO - Anexo III da Portaria ") + NumeroPortariaRGF() +
            QStringLiteral(") para o ") + nomePeriodo + QStringLiteral(" não foi Calculada! \rDeseja fazer o calculo deste Anexo Agora? "),
        w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Atenção"), {}, 0, w284::ui::mrNo);
    // A yes without a way to open forms falls through to the advice to calculate or type the RCL.
    if (resposta == w284::ui::mrYes && abreFormulario) {
        abreFormulario(QStringLiteral("FrmRREO03"));
        // The interrupted print does not resume after the calculation, so the user is told to
        // start it again.
        w284::ui::message(MessageKind::Personalizada, QStringLiteral("Efetue a Impressão deste Relatorio novamente!"));
        return;
    }
    w284::ui::message(MessageKind::Personalizada, QStringLiteral("Efetue o Calculo do Anexo III da Portaria ") +
                                                      NumeroPortariaRGF() + QStringLiteral(" ou Digite a RCL Manualmente."));
}

void AvisaCalcularAnexo3(const QString &sufixo)
{
    // `sufixo` follows the number directly, so it must bring its own leading space.
    w284::ui::message(w284::ui::MessageKind::Personalizada,
                      QStringLiteral("Atenção: Favor Calcular o Anexo III da Portaria ") + NumeroPortariaRGF() + sufixo);
}

std::optional<double> RclCalculadaDoPeriodo(rreo::IStoredTables &store, const PeriodoRGF &p,
                                            const std::function<void(const QString &)> &abreFormulario)
{
    // Without the stored table there is just a notice; when it exists but holds no usable value,
    // the user is offered the calculation.
    if (!store.exists(kAnx3Tot)) {
        AvisaCalcularAnexo3(QStringLiteral(" para o Quadrimestre Desejado!!!"));
        return std::nullopt;
    }
    // A missing row becomes 0 and is treated like a stored zero.
    const double rcl = RclDoPeriodo(store, p.exercicio, p).value_or(0.0);
    if (rcl > 0)
        return rcl;
    OfereceCalculoAnexo3(p.nomeMensagem().trimmed(), abreFormulario);
    // Nothing is returned even if the user has just calculated the annex, because the table is not
    // read again here.
    return std::nullopt;
}

// ---------------------------------------------------------------- help

QString TopicoAjudaRGF(int anexo, const QString &usaPlanoTCE)
{
    static const char *const romanos[] = {"I", "II", "III", "IV", "V", "VI"};
    if (anexo < 1 || anexo > 6)
        return {};
    // Annex 2 with "S" gives "::/RGF_577_ANEXO_II_AUDESP.htm"; annex 5 gives
    // "::/RGF_577_ANEXO_V.htm" with either setting.
    const bool audesp = anexo >= 2 && anexo <= 4 && usaPlanoTCE == QLatin1String("S");
    return QStringLiteral("::/RGF_577_ANEXO_") + QLatin1String(romanos[anexo - 1]) +
           (audesp ? QStringLiteral("_AUDESP.htm") : QStringLiteral(".htm"));
}

} // namespace rgf
