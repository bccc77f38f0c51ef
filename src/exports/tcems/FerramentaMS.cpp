/*
 * Turns a command line into one finished transparency file: it checks the request, opens the
 * database module, prints the annexes required for the entity and period, then has TDMMS write the
 * XML. The object returned by DMMS() carries the choices and the annex flags between these steps,
 * so its fields are set before the first annex runs and the flags are checked before Gera.
 * Failures leave through two lambdas, one returning 2 with the usage text for a bad request, the
 * other returning 1 after printing the recorded messages. Progress and the final file name go to
 * `out`, everything else to `err`.
 */
#include "exports/tcems/FerramentaMS.h"

#include "exports/tcems/AnexosExigidosMS.h"
#include "exports/tcems/UDmMs.h"

#include "platform/data/DataSet.h"
#include "platform/ini/IniFile.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/OpcoesFerramenta.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/Rotinas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace tcems {

namespace {

struct Opcoes {
    QString tipo, ref, populacao = QStringLiteral("INF"), saida;
    bool ajuda = false;
};

// "--nome valor" or "--nome=valor"; QString() when all is well, else the reason.
QString leOpcoes(const QStringList &args, Opcoes &o)
{
    // The values are written straight into `o` through these pointers, so an option that is not
    // given keeps its initial value: populacao stays INF and the others stay empty.
    const QString erro = rreo::LeOpcoesNomeadas(args,
                                                {{QStringLiteral("--tipo"), &o.tipo},
                                                 {QStringLiteral("--ref"), &o.ref},
                                                 {QStringLiteral("--populacao"), &o.populacao},
                                                 {QStringLiteral("--saida"), &o.saida}},
                                                o.ajuda);
    for (QString *v : {&o.tipo, &o.ref, &o.populacao, &o.saida})
        *v = v->trimmed();
    return erro;
}

// Maps an annex and the requested choice to the period it is printed for. With BIM and ref 3,
// annex 1 gets bimester 3 but annex 10 gets the exercise with index 1; with QUA and ref 2, annex 5
// gets the exercise and annex 1 the second four-month period.
rreo::PeriodoAnexo periodoDoAnexo(int anexo, const QString &tipo, int ref)
{
    using T = rreo::TipoPeriodo;
    if (tipo == QLatin1String("BIM"))
        // Annexes X and XI cover the whole exercise.
        return anexo == 10 || anexo == 11 ? rreo::PeriodoAnexo{T::Exercicio, 1} : rreo::PeriodoAnexo{T::Bimestre, ref};
    // Only QUA and SEM get here. Annexes 5 and 6 of this family are printed for the whole
    // exercise, whatever `ref` says.
    if (anexo == 5 || anexo == 6)
        return {T::Exercicio, 1};
    return {tipo == QLatin1String("QUA") ? T::Quadrimestre : T::Semestre, ref};
}

} // namespace

int ExecutaExportacaoMS(const QStringList &argumentos, QTextStream &out, QTextStream &err)
{
    return ExecutaExportacaoMS(argumentos, out, err, nullptr);
}

int ExecutaExportacaoMS(const QStringList &argumentos, QTextStream &out, QTextStream &err, TemposExportacaoMS *tempos)
{
    auto falhaPedido = [&](const QString &msg) {
        err << "w284-exporta: " << msg << "\n" << kUsoExportaMS << "\n";
        err.flush();
        return 2;
    };
    Opcoes o;
    if (const QString e = leOpcoes(argumentos, o); !e.isEmpty())
        return falhaPedido(e);
    if (o.ajuda) {
        out << kUsoExportaMS << "\n";
        return 0;
    }
    // Upper-casing comes before the comparisons, so "bim" and "inf" are accepted, and the later
    // tests of o.tipo need only one spelling.
    o.tipo = o.tipo.toUpper();
    o.populacao = o.populacao.toUpper();
    if (o.tipo != QLatin1String("BIM") && o.tipo != QLatin1String("QUA") && o.tipo != QLatin1String("SEM"))
        return falhaPedido(QStringLiteral("informe o tipo (--tipo): BIM, QUA ou SEM."));
    // The upper bound follows the kind of period: 6 bimesters, 3 four-month periods or 2
    // semesters. So --ref 4 passes with BIM and is refused with QUA. A missing --ref is an empty
    // text, which toInt rejects through refOk.
    const int maxRef = o.tipo == QLatin1String("BIM") ? 6 : o.tipo == QLatin1String("QUA") ? 3 : 2;
    bool refOk = false;
    const int ref = o.ref.toInt(&refOk);
    if (!refOk || ref < 1 || ref > maxRef)
        return falhaPedido(QStringLiteral("período de referência inválido: \"%1\" (de 1 a %2 para %3).")
                               .arg(o.ref, QString::number(maxRef), o.tipo));
    if (o.populacao != QLatin1String("INF") && o.populacao != QLatin1String("SUP"))
        return falhaPedido(QStringLiteral("população inválida: \"%1\" (INF ou SUP).").arg(o.populacao));

    // An explicit --saida wins; the ini file is opened only when it is empty. CAMINHO_LOCAL is
    // applied to the saved path alone.
    QString pasta = o.saida;
    if (pasta.isEmpty()) {
        const w284::ini::IniFile ini(PASTA_INI(QStringLiteral("parSTN.ini")) + QStringLiteral("parSTN.ini"));
        pasta = CAMINHO_LOCAL(ini.readString(QStringLiteral("LRFMS"), QStringLiteral("PATHXML")).trimmed());
        if (pasta.isEmpty())
            return falhaPedido(QStringLiteral("informe a pasta do arquivo (--saida): parSTN.ini [LRFMS] PATHXML está vazio."));
    }
    // The folder must already exist, because nothing here creates it. It is made absolute only
    // after this test, and gets its ending separator for CaminhoXML.
    if (!QFileInfo(pasta).isDir())
        return falhaPedido(QStringLiteral("Local onde o Arquivo será gerado Inexistente: %1").arg(QDir::toNativeSeparators(pasta)));
    pasta = INCLUI_BARRA(QFileInfo(pasta).absoluteFilePath());

    rreo::TInterfaceLote ui; // every message of the run from here on is recorded
    // Clearing after printing keeps a message from appearing twice when both the annex callback
    // and falhaExecucao call this.
    auto mostraMensagens = [&] {
        for (const rreo::TInterfaceLote::Mensagem &m : ui.mensagens())
            err << rreo::TInterfaceLote::linha(m) << "\n";
        ui.limpaMensagens();
    };
    auto falhaExecucao = [&](const QString &msg) {
        mostraMensagens();
        err << "w284-exporta: " << msg << "\n";
        err.flush();
        return 1;
    };

    QString erroModulo;
    // Owned here until the function returns, since the annex runs and the connection handed to
    // Gera both depend on the open module.
    const std::unique_ptr<Tdm> modulo = rreo::AbreModuloLote(erroModulo);
    if (!modulo)
        return falhaExecucao(erroModulo);

    TDMMS &ms = DMMS();
    QString pastaTD;
    try {
        // The entity's kind, as the main window decides it at start.
        const DadosEntidadePrincipal dados = LE_DADOS_PRINCIPAL(*modulo);
        if (dados.est.trimmed().toUpper() != QLatin1String("MS"))
            return falhaExecucao(QStringLiteral("a entidade não é de Mato Grosso do Sul (UF \"%1\"): o arquivo LRF "
                                                "Transparência é do Tribunal de Contas de MS.")
                                     .arg(dados.est.trimmed()));
        // This has to come before EntidadeTipoCamara is read for TipoENT below, which in turn
        // decides the list of required annexes.
        APLICA_DECISAO_PRINCIPAL(DECIDE_PRINCIPAL(dados, LE_CAMARA_INI()), dados);
        pastaTD = RETORNA_DIRETORIO(QStringLiteral("TD"));
    } catch (const EDatabaseError &e) {
        return falhaExecucao(e.message());
    } catch (const std::exception &e) {
        return falhaExecucao(QString::fromUtf8(e.what()));
    }
    ms.TipoENT = EntidadeTipoCamara ? QStringLiteral("CAM") : QStringLiteral("PRE");
    ms.TipoPOP = o.populacao;
    ms.TipoPER = o.tipo;
    ms.TipoREF = QString::number(ref);
    ms.CaminhoXML = pasta;
    ms.LimpaFlags();

    const AnexosExigidos exigidos = AnexosExigidosMS(ms.TipoENT, ms.TipoPOP, ms.TipoPER, ms.TipoREF);
    // An empty list means the combination asks for nothing, so it counts as a wrong request (2)
    // and not as a failed run (1).
    if (exigidos.anexos.isEmpty()) {
        err << "w284-exporta: Não Existe Anexo a ser gerado para População "
            << (ms.TipoPOP == QLatin1String("INF") ? "Inferior" : "Superior") << " a 50 mil Habitantes no período "
            << ref << " (" << o.tipo << ") de " << (ms.TipoENT == QLatin1String("CAM") ? "Câmara" : "Prefeitura")
            << ".\n";
        err.flush();
        return 2;
    }

    const QString familia = o.tipo == QLatin1String("BIM") ? QStringLiteral("RREO") : QStringLiteral("RGF");
    QElapsedTimer relogio;
    relogio.start();
    // Annex XIV's summary reads annex IX's tables: where the court does not
    // ask for annex IX, it is printed first all the same (and left out of
    // the file), as a user prints it before the summary.
    QList<int> impressos = exigidos.anexos;
    // `impressos` is a separate list, so `exigidos` keeps what the court asks for. If it held 8
    // and 14, inserting at the position of 14 gives 8, 9, 14, with annex 9 ahead of the summary
    // that reads it.
    const bool soParaResumo = o.tipo == QLatin1String("BIM") && impressos.contains(14) && !impressos.contains(9);
    if (soParaResumo)
        impressos.insert(impressos.indexOf(14), 9);
    QList<rreo::ExecucaoLista> lista;
    for (int n : impressos) {
        const QString codigo = familia + QString::number(n);
        const rreo::DescricaoAnexo *anexo = rreo::ProcuraAnexo(codigo);
        // The whole list is built before ExecutaLista is called, so an annex that is not available
        // ends the export before any printing starts.
        if (!anexo || !anexo->construido())
            return falhaExecucao(QStringLiteral("o %1 não está disponível nesta versão do programa.").arg(codigo));
        rreo::ExecucaoLista e;
        e.codigo = codigo;
        e.pedido.periodo = periodoDoAnexo(n, o.tipo, ref);
        lista << e;
    }
    // Side by side, told in the list's order as they end; the first that
    // does not complete fails the export, and no run starts after it.
    rreo::OpcoesLista opcoes;
    opcoes.paraNaFalha = true;
    QString falha;
    const std::vector<rreo::ResultadoLista> execucoes =
        rreo::ExecutaLista(lista, opcoes, [&](int k, const rreo::ResultadoLista &r) {
            // Only the first failure is reported; results that arrive after it are ignored.
            if (!falha.isEmpty())
                return;
            const rreo::ExecucaoLista &e = lista.at(k);
            if (r.concluida()) {
                // Messages recorded up to a completed annex are dropped here, so a later failure
                // does not print them as if they were its own.
                ui.limpaMensagens();
                out << "Anexo: " << e.codigo << " (" << e.pedido.periodo.descricao() << ")\n";
                out.flush();
                return;
            }
            mostraMensagens();
            for (const rreo::TInterfaceLote::Mensagem &m : r.mensagens)
                err << rreo::TInterfaceLote::linha(m) << "\n";
            falha = !r.erro.isEmpty() ? QStringLiteral("%1: %2").arg(e.codigo, r.erro)
                                      : QStringLiteral("a impressão do %1 (%2) não foi concluída.")
                                            .arg(e.codigo, e.pedido.periodo.descricao());
        });
    // Times are stored before the failure test, so the caller gets them even for an export that
    // ends with 1.
    if (tempos) {
        tempos->anexos = double(relogio.nsecsElapsed()) / 1e9;
        for (size_t k = 0; k < execucoes.size(); ++k)
            tempos->execucoes.push_back({lista.at(int(k)).codigo, execucoes[k].segundos, execucoes[k].segundosCpu});
    }
    if (!falha.isEmpty())
        return falhaExecucao(falha);
    // Done after the runs and before Gera: annex 9 was printed just to feed the summary, and its
    // flag must be off to keep it out of the file.
    if (soParaResumo)
        ms.DefineFazAnexo(9, false);

    // Asked with the required annexes and not with `impressos`, so the extra annex 9, whose flag
    // was just cleared, is not reported as missing.
    const QString faltam = ms.AnexosNaoGerados(exigidos.anexos);
    if (!faltam.isEmpty())
        return falhaExecucao(QStringLiteral("Existem Anexos que não foram gerados para o período. Faça a geração dos Anexos ") +
                             faltam + QStringLiteral(" e volte a executar esta rotina."));

    relogio.restart();
    rreo::TTabelasTdm tabelas;
    FontesMS fontes{tabelas, modulo->Conexao, pastaTD, SchemaLocationMS(), {}};
    const ResultadoMS r = ms.Gera(fontes);
    if (tempos)
        tempos->escrita = double(relogio.nsecsElapsed()) / 1e9;
    // Layout warnings are printed whether or not the writing succeeded and do not change the
    // result. Carriage returns become spaces to keep each warning on one line.
    for (const QString &a : r.avisos)
        err << "[Erro de Layout] " << QString(a).replace(QLatin1Char('\r'), QLatin1Char(' ')) << "\n";
    if (!r.ok)
        return falhaExecucao(QStringLiteral("Erro ao Gerar o XML: ") + r.erro);
    out << "Arquivo: " << QDir::toNativeSeparators(r.arquivo) << "\n";
    out.flush();
    err.flush();
    return 0;
}

} // namespace tcems
