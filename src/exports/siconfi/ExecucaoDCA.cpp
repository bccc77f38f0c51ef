/*
 * Runs the annual statement from the closing check to the filled workbook, with the three line
 * tables either computed anew or loaded from storage. Tables and files go through one
 * TAlteracoesExecucao, so the order matters: work is gathered there first and takes effect when it
 * is concluded. The overload that receives stored tables creates that object and concludes it
 * through ConcluiDCA; whoever calls the other overload has to do this afterwards. `concluido`
 * links the two halves, since it becomes true at the end of the run and ConcluiDCA does nothing
 * without it.
 */
#include "exports/siconfi/ExecucaoDCA.h"

#include "exports/siconfi/ConsultaSiconfi.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportOutput.h"
#include "rreo/frame/AlteracoesExecucao.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace siconfi {

namespace {

using rreo::PercorreConsulta;

const QString kTituloFinalizacao = QStringLiteral("Geração Com Problemas!!!");

} // namespace

bool UsaPlanoTceDe(TSQLConnection &c) { return ContaSql(c, QStringLiteral("SELECT COUNT(SEQUENCIA) FROM CONDIA_TCE")) > 0; }

bool TemBalancete14(TSQLConnection &c)
{
    // A month 14 whose balances are all zero counts as absent, and so do balances whose BALCO has
    // no match in CONPLA_TCE.
    return ContaSql(c, QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES A JOIN CONPLA_TCE B ON A.BALCO = B.BALCO"
                                   " WHERE A.MES = 14 AND A.SALDO_FINAL <> 0")) > 0;
}

QString MensagemSemBalancete14()
{
    return QStringLiteral("Não foi encontrado o Balancete do 14º Mês, Esse relátorio Precisa dessa Informação para Ser Elaborado.");
}

// Without `pcasp` the check stops at the first problem: per entity when the court's chart is in
// use, otherwise on one consolidated record. With `pcasp` it goes through all entities first, so
// that one message can name every one that fails the same test.
std::optional<Pendencia> VerificaFinalizacao(TSQLConnection &c, bool pcasp)
{
    // Per entity: closing entries (IE 33/34), IE 4 entries, and the closing months' balances.
    struct Entidade {
        QString codigo;
        qint64 fechamento = 0, ie4 = 0, mes13 = 0, mes14 = 0, linhas = 0;
    };
    std::vector<Entidade> ents;
    // The counts are subselects so that an entity without entries still gives a row, with zeros.
    // Their order has to follow the fields of Entidade, which are filled by position.
    PercorreConsulta(c, QStringLiteral(
                            "SELECT E.EMPRESA,"
                            " (SELECT COUNT(*) FROM CONDIA_TCE C WHERE C.UG = E.EMPRESA AND C.IE IN (33, 34)),"
                            " (SELECT COUNT(*) FROM CONDIA_TCE C WHERE C.UG = E.EMPRESA AND C.IE = 4),"
                            " (SELECT COUNT(*) FROM CONPLA_TCE_MES M WHERE M.UG = E.EMPRESA AND M.MES = 13),"
                            " (SELECT COUNT(*) FROM CONPLA_TCE_MES M WHERE M.UG = E.EMPRESA AND M.MES = 14),"
                            " (SELECT COUNT(*) FROM CONDIA_TCE C WHERE C.UG = E.EMPRESA)"
                            " FROM TABEMPRESA E"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                         ents.push_back({TextoColuna(q, 0), q.Fields().at(1)->AsLargeInt(), q.Fields().at(2)->AsLargeInt(),
                                         q.Fields().at(3)->AsLargeInt(), q.Fields().at(4)->AsLargeInt(),
                                         q.Fields().at(5)->AsLargeInt()});
                     });
    if (!pcasp) {
        if (UsaPlanoTceDe(c)) {
            // An entity with no entries at all has nothing to close and is passed over.
            for (const Entidade &e : ents)
                if (e.linhas > 0 && e.fechamento == 0)
                    return Pendencia{kTituloFinalizacao,
                                     QStringLiteral("Não foram encontrados Lançamentos de Finalização para Entidade: ") + e.codigo +
                                         QStringLiteral(" !\rFinalize o Diário antes de Gerar o Relatório para o SICONFI")};
            return std::nullopt;
        }
        // Here the entity counts play no part: a single FINAL row with TIPO 1 is enough for the
        // run to go on.
        if (ContaSql(c, QStringLiteral("SELECT COUNT(*) FROM FINAL WHERE TIPO = 1")) > 0)
            return std::nullopt;
        return Pendencia{kTituloFinalizacao,
                         QStringLiteral("Não foram encontrados Lançamentos de Finalização consolidado do Diário ZORV. Finalize o "
                                        "Diário ZORV na opção \"Consolidado\" antes de Gerar o Relatório para o SICONFI")};
    }
    auto lista = [](const QStringList &l) { return l.join(QStringLiteral(", ")); };
    QStringList semFechamento, sem13, sem14;
    // Only entities with IE 4 entries are held to the three tests. One with 5 such entries, no
    // closing entries, 200 rows in month 13 and none in month 14 enters semFechamento and sem14;
    // one with no IE 4 entries enters no list.
    for (const Entidade &e : ents) {
        if (e.fechamento == 0 && e.ie4 > 0)
            semFechamento << e.codigo;
        if (e.mes13 == 0 && e.ie4 > 0)
            sem13 << e.codigo;
        if (e.mes14 == 0 && e.ie4 > 0)
            sem14 << e.codigo;
    }
    const QString erro = w284::ui::kindTitle(w284::ui::MessageKind::Erro);
    // A missing closing is told alone, even when balances are missing too; months 13 and 14 are
    // reported once the closing entries exist, and then together.
    if (!semFechamento.isEmpty())
        return Pendencia{erro, QStringLiteral("Não foram encontrados Lançamentos de Finalização para a(s) Entidade(s): (") +
                                   lista(semFechamento) +
                                   QStringLiteral(") !\rFinalize o Diário antes de Gerar o Relatório para o SICONFI")};
    if (sem13.isEmpty() && sem14.isEmpty())
        return std::nullopt;
    QString t;
    if (!sem13.isEmpty())
        t += QStringLiteral("Não foram encontrados os Balancetes de Encerramento do 13º Mês para a(s) entidade(s): (") +
             lista(sem13) + QStringLiteral(")\r\r");
    if (!sem14.isEmpty())
        t += QStringLiteral("Não foram encontrados os Balancetes de Encerramento do 14º Mês para a(s) entidade(s): (") +
             lista(sem14) + QStringLiteral(")\r\r");
    return Pendencia{erro, t + QStringLiteral("Recalcule os Balancetes no Diário antes de Gerar o Relatório para o SICONFI")};
}

// When CADCLI gives no row, the header keeps its defaults and `*exercicio` keeps the caller's
// value. A year that is not a number becomes 0. `exercicio` may be null when only the header is
// wanted.
CabecalhoDCA LeCabecalhoDCA(TSQLConnection &c, int *exercicio)
{
    CabecalhoDCA h;
    PercorreConsulta(c, QStringLiteral("SELECT FIRST 1 CLNT1, ESTADO, CID, MEXER FROM CADCLI"), static_cast<int *>(nullptr),
                     [&](TSQLQuery &q) {
                         h.entidade = TextoColuna(q, 0);
                         h.uf = QStringLiteral("UF: ") + TextoColuna(q, 1);
                         h.municipio = QStringLiteral("Municipio: ") + TextoColuna(q, 2);
                         h.exercicio = QStringLiteral("Exercício de ") + TextoColuna(q, 3);
                         if (exercicio)
                             *exercicio = TextoColuna(q, 3).toInt();
                     });
    return h;
}

ResultadoDCA ExecutaDCA(TSQLConnection &c, rreo::TAlteracoesExecucao &alteracoes, bool usaPlanoTCE, bool pcasp,
                        const OpcoesDCA &o, IExecucaoDCAUi &ui)
{
    ResultadoDCA r;
    rreo::IStoredTables &tabelas = alteracoes.tabelas();
    try {
        // This comes before ui.inicio(), so a refused run has not started for the window and has
        // changed nothing.
        if (const auto p = VerificaFinalizacao(c, pcasp)) {
            w284::ui::message(w284::ui::MessageKind::Erro, p->texto, w284::ui::mbOK, p->titulo);
            return r;
        }
        int exercicio = 0;
        const CabecalhoDCA cab = LeCabecalhoDCA(c, &exercicio);
        ui.inicio();
        // With `recalcular` set, the right side is not evaluated and the user is not asked.
        r.recalculou = o.recalcular || TGeraDCA::PrecisaRecalcular(tabelas, [&] { return ui.perguntaRecalcular(); });
        {
            ui.calculando(true);
            // The guard ends the calculating state when this block is left, also by an exception,
            // and before the preview opens.
            const auto fim = qScopeGuard([&ui] { ui.calculando(false); });
            if (r.recalculou) {
                r.tabelas = TGeraDCA::Calcula(c, exercicio, usaPlanoTCE);
                TGeraDCA::Grava(tabelas, r.tabelas);
            } else {
                // One dataset serves the three loads in turn, each read into its own vector before
                // the next. A table that does not load leaves its vector empty.
                TClientDataSet cds(QStringLiteral("Q"));
                const std::pair<const QString *, std::vector<LinhaDCA> *> t[] = {{&kTabelaReceita, &r.tabelas.receita},
                                                                                 {&kTabelaDespesa, &r.tabelas.despesa},
                                                                                 {&kTabelaPatrimonial, &r.tabelas.patrimonial}};
                for (const auto &[k, v] : t)
                    if (tabelas.load(*k, cds))
                        *v = TGeraDCA::Le(cds);
            }
        }
        // The document is built once and shared by the PDF and the preview, so both show the same
        // figures.
        if (o.imprimir || !o.pdf.isEmpty()) {
            r.documento = MontaRelDCA(r.tabelas, cab);
            if (!o.pdf.isEmpty())
                alteracoes.gravaArquivo(o.pdf, rpt::renderPdf(*r.documento, o.pdf));
            if (o.imprimir)
                ui.visualiza(r.documento);
        }
        if (o.exportar) {
            // Export failures are caught here to choose the kind of message by comparing the text,
            // so the wording thrown by the export and the wording tested below must stay in step.
            // Returning leaves `concluido` false, which also keeps rebuilt tables from being
            // concluded. Exceptions other than runtime_error go to the outer handler.
            try {
                r.exportacao = ExportaPlanilhaSiconfi(c, o.planilha, o.pastaSaida, r.tabelas, exercicio, pcasp, &ui,
                                                      [&](const QString &caminho, const QByteArray &conteudo) {
                                                          alteracoes.gravaArquivo(caminho, conteudo);
                                                      });
            } catch (const std::runtime_error &e) {
                ui.estado(QString());
                const QString m = QString::fromUtf8(e.what());
                if (m == MensagemPlanilhaAusente(o.planilha))
                    w284::ui::informacao(m);
                else if (m.startsWith(QLatin1String("Existem Contas sem Relacionamento")))
                    w284::ui::aviso(m);
                else
                    w284::ui::erro(m);
                return r;
            }
            // The user hears of the copy once it is in place.
            const ExportacaoSiconfi exportacao = *r.exportacao;
            // The export is captured by value because this may run after the function has
            // returned. `ui` is captured by reference and must outlive the conclusion of the
            // changes.
            alteracoes.aoConcluir([exportacao, &ui] {
                w284::ui::informacao(exportacao.resultado.qdcc ? MensagemQdcc() : MensagemValidar());
                w284::ui::informacao(MensagemCriterio());
                ui.estado(QStringLiteral("Planilha gravada em ") + QDir::toNativeSeparators(exportacao.copia));
                ui.abrePlanilha(exportacao.copia);
            });
        }
        r.concluido = true;
    } catch (const std::exception &e) {
        w284::ui::erro(QString::fromUtf8(e.what()));
    }
    return r;
}

void ConcluiDCA(ResultadoDCA &r, const std::function<void()> &conclui)
{
    if (!r.concluido)
        return;
    try {
        // Concluding can itself fail after a complete run; clearing `concluido` lets the caller
        // rely on that one flag for both stages.
        conclui();
    } catch (const std::exception &e) {
        r.concluido = false;
        w284::ui::erro(QString::fromUtf8(e.what()));
    }
}

ResultadoDCA ExecutaDCA(TSQLConnection &c, rreo::IStoredTables &tabelas, bool usaPlanoTCE, bool pcasp, const OpcoesDCA &o,
                        IExecucaoDCAUi &ui)
{
    rreo::TAlteracoesExecucao alteracoes(tabelas);
    ResultadoDCA r = ExecutaDCA(c, alteracoes, usaPlanoTCE, pcasp, o, ui);
    ConcluiDCA(r, [&] { alteracoes.conclui(); });
    return r;
}

} // namespace siconfi
