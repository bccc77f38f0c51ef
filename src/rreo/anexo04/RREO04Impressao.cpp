/*
 * Runs one print of annex IV, from choosing the source of the previous year's figures to the
 * report, the workbook and the text records. The steps depend on their order: prepara settles the
 * previous connection, the parameters and the typed figures, calcula turns them into rows and
 * stores the table, and the output steps use that result. Rows travel in two forms, the vector in
 * memory for the report and the text records, and the stored dataset for the SIGAP copy and the
 * workbook. Amounts stay in reais in both, and the printed unit is passed to the report as a
 * divisor.
 */
#include "rreo/anexo04/RREO04Impressao.h"

#include "rreo/anexo04/RelRREO04.h"
#include "rreo/frame/ConsultaSql.h"

#include "platform/data/DataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>

namespace rreo {

namespace {

// Takes a month from 1 to 12, so the callers below need a bimester from 1 to 6: bimester 6 gives
// months 11 and 12, the last two entries of the name list.
QString mes3(int mes) { return kMesesNome.at(mes - 1).left(3); }
QString mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

} // namespace

QString RotuloAcumuladoAnx4(int bimestre, int ano)
{
    return QStringLiteral("Jan a ") + mes3(2 * bimestre) + QLatin1Char(' ') + QString::number(ano);
}

QString RotuloPrimeiroMesAnx4(int bimestre, int ano) { return mes3(2 * bimestre - 1) + QLatin1Char(' ') + QString::number(ano); }

// For kind "Rec", code "AtivoCivil", year 2023 and month 2 the record begins
// "05RecAtivoCivil202302"; the formatted amounts follow directly, with no separator, so the fixed
// widths are what lets a reader find them.
QString RegistroAN05(const QString &tipo, const QString &exportar, int ano, int mes, const std::vector<double> &valores)
{
    QString r = QStringLiteral("05") + tipo + EspacosDireita(10, exportar) + QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')) +
                mes2(mes);
    // Rounded to cents here because the rows are kept unrounded by the calculation.
    for (double v : valores)
        r += FormataValorSinal(ARREDONDA(2, v));
    if (tipo == QLatin1String("Rec") || tipo == QLatin1String("Rio"))
        r += QString(5, QLatin1Char(' '));
    return r;
}

QString TRREO04Impressao::cnpjExclusao1328Rpps()
{
    return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
        .readString(QStringLiteral("W284"), QStringLiteral("CnpjExclusao1328RPPS"))
        .trimmed();
}

// Every print tests the previous exercise's database first; without it the
// previous year's columns take the typed figures, and the user is told which.
void TRREO04Impressao::prepara(const PeriodoBimestre &p)
{
    // Asked for again at each print, so the tests below start from the connection and not from the
    // verdict of an earlier run.
    m_anterior = m_ctx.conexaoAnterior();
    QString motivo;
    if (m_anterior) {
        try {
            QString exercicio;
            PercorreConsulta(*m_anterior, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"), static_cast<int *>(nullptr),
                             [&](TSQLQuery &q) { exercicio = q.Fields()[0]->AsString().trimmed(); });
            // The database must belong to the year just before the printed one: for 2023 it has to
            // answer 2022. An empty result leaves exercicio blank, fails the same test, and the
            // typed figures are considered instead.
            if (exercicio != QString::number(p.exercicio - 1)) {
                motivo = QStringLiteral("o banco informado como exercício anterior é do exercício %1").arg(exercicio);
                m_anterior = nullptr;
            }
        } catch (const EBancoAnteriorIndisponivel &) {
            // Caught ahead of the general handler, so this error stops the print instead of
            // becoming a motivo with the run carrying on without the database.
            throw; // zeros are right only for a database that does not exist
        } catch (const std::exception &e) {
            motivo = QString::fromUtf8(e.what());
            m_anterior = nullptr;
        }
    }
    bancoAnterior = m_anterior != nullptr;

    parametros = {};
    parametros.bimestre = p.bimestre;
    parametros.exercicio = p.exercicio;
    bool semEntidade8 = false;
    PercorreConsulta(m_ctx.conexao(),
                     QStringLiteral("SELECT FIRST 1 COALESCE(EMPENHADOSTN, 'N'), COALESCE(EMPENHADOSPR, 'N'),"
                                    " (SELECT COUNT(*) FROM TABEMPRESA WHERE TIPO = 8) FROM PARAMORC"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                         parametros.empenhadoStn = q.Fields()[0]->AsString().trimmed() == QLatin1String("S");
                         parametros.empenhadoPr = q.Fields()[1]->AsString().trimmed() == QLatin1String("S");
                         semEntidade8 = q.Fields()[2]->AsInteger() == 0;
                     });
    parametros.cnpjExclusao1328 = cnpjExclusao1328Rpps();

    // Cleared before the early return, so typed figures from an earlier print cannot linger once
    // the previous database answers.
    m_digitado.clear();
    m_temDigitado = false;
    if (m_anterior)
        return;
    QString texto = QStringLiteral("O banco de dados do exercício anterior (%1) não está disponível").arg(p.exercicio - 1);
    if (!motivo.isEmpty())
        texto += QStringLiteral(" (") + motivo + QStringLiteral(")");
    // Without an entity of type 8 the regime is read from the records marked
    // "PR", and the typed figures are not used.
    if (semEntidade8) {
        texto += QStringLiteral(": as colunas do exercício anterior do Anexo IV saem zeradas, pois sem entidade do tipo 8 "
                                "(RPPS) os valores digitados não são usados.");
    } else {
        try {
            m_temDigitado = TRREO_ANX4::CarregaDigitado(m_ctx.tabelas(), m_digitado);
        } catch (const ETabelaDigitadaAnx4 &e) {
            // A damaged typed table ends the print: the user sees the detailed message, then
            // EAbort leaves prepara before calcula can store a thing.
            w284::ui::message(w284::ui::MessageKind::Erro, e.mensagem, w284::ui::mbOK, QStringLiteral("Atenção"));
            throw EAbort();
        }
        texto += m_temDigitado
                     ? QStringLiteral(": as colunas do exercício anterior do Anexo IV usam os valores digitados (%1).").arg(kAnx4Prev)
                     : QStringLiteral(": as colunas do exercício anterior do Anexo IV saem zeradas, pois não há valores "
                                      "digitados (%1).")
                           .arg(kAnx4Prev);
    }
    w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
}

// The whole table is computed before anything is stored, so a failed print
// leaves the stored table of the previous print as it was.
void TRREO04Impressao::calcula(const PeriodoBimestre &p)
{
    posicionaProgresso(4);
    estatisticas = {};
    // The typed figures are handed over only when they were really loaded; a null pointer makes
    // the previous year's column zero.
    linhas = TRREO_ANX4::Calcula(m_ctx.conexao(), m_anterior, m_temDigitado ? &m_digitado : nullptr, parametros,
                                 &estatisticas);
    posicionaProgresso(80);
    TRREO_ANX4::PreencheTabela(linhas, p.bimestre, cdsREC_DESP);
    IStoredTables &store = m_ctx.tabelas();
    {
        TClientDataSet ma(QStringLiteral("cdsXML"));
        // The old workbook table is dropped and replaced by an empty one that has just the column
        // definitions.
        store.remove(kAnx4MA);
        TRREO_ANX4::DefineCamposPlanilha(ma);
        store.save(kAnx4MA, ma);
    }
    store.save(kAnx4, cdsREC_DESP);
    posicionaProgresso(88);
}

void TRREO04Impressao::salvaCopiasSigap(const PeriodoBimestre &p)
{
    // Copies the dataset that calcula has just filled, so it must run after it.
    m_ctx.tabelas().save(chaveSigap(p.bimestre, kSufixoSigapAnx4), cdsREC_DESP);
}

std::shared_ptr<rpt::Document> TRREO04Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO04 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloReferencia = p.rotuloReferencia();
    d.layoutPI = layoutPI();
    d.rotuloUnidade = rotuloUnidade();
    d.divisor = divisor();
    d.nota = notaSextoBimestreVisivel();
    d.sextoBimestre = p.bimestre == 6;
    d.exercicio = p.exercicio;
    d.bimestre = p.bimestre;
    d.tituloExecucao = parametros.empenhadoPr ? QStringLiteral("EMPENHADAS") : QStringLiteral("LIQUIDADAS");
    d.linhas = linhas;
    return MontaRelRREO04(d);
}

void TRREO04Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    const QString atual = RotuloAcumuladoAnx4(p.bimestre, p.exercicio);
    const QString anterior = RotuloAcumuladoAnx4(p.bimestre, p.exercicio - 1);
    for (const char *c : {"F12", "F43", "F67", "D82", "F90", "F116"})
        planilha.escreve(QString::fromLatin1(c), atual);
    for (const char *c : {"H12", "H43", "H67", "G82", "H90", "H116"})
        planilha.escreve(QString::fromLatin1(c), anterior);
    // The stored table read back, in the order of its workbook lines.
    TClientDataSet t(QStringLiteral("cdsXMLPLA"));
    // The sheet is filled from the stored table and not from the rows in memory, so calcula must
    // have saved it first; a missing table is an error, not a blank sheet.
    if (!m_ctx.tabelas().load(kAnx4, t))
        throw std::runtime_error("A tabela do Anexo IV não foi encontrada para preencher a planilha.");
    struct Linha {
        int l;
        double v[5];
    };
    std::vector<Linha> ls;
    for (t.First(); !t.Eof(); t.Next()) {
        const int l = t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        if (l == 0 || l == 79)
            continue;
        Linha x{l, {}};
        const char *campos[5] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "ACUMULADO_ANT"};
        for (int i = 0; i < 5; ++i)
            x.v[i] = ValorOuZero(t.FieldByName(QString::fromLatin1(campos[i])));
        ls.push_back(x);
    }
    std::stable_sort(ls.begin(), ls.end(), [](const Linha &a, const Linha &b) { return a.l < b.l; });
    for (const Linha &x : ls) {
        const QString n = QString::number(x.l);
        if (x.l < 76 || x.l >= 88) {
            planilha.escreve(QStringLiteral("B") + n, x.v[0]);
            planilha.escreve(QStringLiteral("C") + n, x.v[1]);
            planilha.escreve(QStringLiteral("D") + n, x.v[2]);
            planilha.escreve(QStringLiteral("F") + n, x.v[3]);
            planilha.escreve(QStringLiteral("H") + n, x.v[4]);
        } else if (x.l >= 83 && x.l <= 86) {
            planilha.escreve(QStringLiteral("C") + n, x.v[1]);
            planilha.escreve(QStringLiteral("F") + n, x.v[3]);
            planilha.escreve(QStringLiteral("I") + n, x.v[4]);
        }
    }
    planilha.escreve(QStringLiteral("A121"), m_cab.fonteRel);
}

// Amounts in reais, from the stored table's rows, whatever unit was printed.
QStringList TRREO04Impressao::registrosArquivo(const PeriodoBimestre &p)
{
    const int ano = p.dataFinal().year();
    const int mes = p.dataFinal().month();
    // True for the first bimester alone. The amounts guarded by it are sent once, with that file,
    // and go out as zero in the later ones.
    const bool janeiro = p.dataInicial().month() == 1;
    QStringList r;
    // Writes one record for each row of the chosen blocks that has an export code; rows with a
    // blank code are passed over. The order of the calls below is the order of the records.
    auto grupo = [&](auto quadros, const QString &tipo, auto valores) {
        for (const LinhaAnx4 &l : linhas)
            if (quadros(l.quadro) && !l.exportar.trimmed().isEmpty())
                r << RegistroAN05(tipo, l.exportar, ano, mes, valores(l));
    };
    auto receita = [&](const LinhaAnx4 &l) {
        return std::vector<double>{janeiro ? l.v[a4PrevAtual] : 0.0, l.v[a4Acumulado]};
    };
    // The balance records have four amounts: the previous year's figure in the first bimester, a
    // fixed zero, the current balance, and another fixed zero.
    auto conta = [&](const LinhaAnx4 &l) {
        return std::vector<double>{janeiro ? l.v[a4AcumuladoAnt] : 0.0, 0.0, l.v[a4Acumulado], 0.0};
    };
    grupo([](int q) { return q == 1; }, QStringLiteral("Rec"), receita);
    grupo([](int q) { return q == 7; }, QStringLiteral("Rio"), receita);
    grupo([](int q) { return q == 2 || q == 8; }, QStringLiteral("Des"), [&](const LinhaAnx4 &l) {
        return std::vector<double>{janeiro ? l.v[a4PrevInicial] : 0.0, l.v[a4PrevAtual], l.v[a4Periodo], l.v[a4Acumulado]};
    });
    grupo([](int q) { return q == 6; }, QStringLiteral("Con"), conta);
    grupo([](int q) { return q == 4; }, QStringLiteral("Con"), conta);
    return r;
}

} // namespace rreo
