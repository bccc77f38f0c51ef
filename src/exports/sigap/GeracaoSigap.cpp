/*
 * Drives one SIGAP export run from the user's choices to the files in the month folder.
 * VerificaGeracao makes the checks and fills in the context's period, folder and reference date
 * before any writer runs; GeraArquivosSigap then goes through the steps of the ready annexes and
 * ends with the side files. While the writers run, the context points to one shared file set that
 * collects what they make. Only when no writer failed does the set go to temporaries and from
 * there to the final names. The flags of each ResultadoArquivo carry the outcome into the closing
 * message and the returned result.
 */
#include "exports/sigap/GeracaoSigap.h"

#include "exports/sigap/AnexosSigap.h"
#include "exports/sigap/ArquivosLaterais.h"
#include "exports/sigap/EscritorSigap.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/StoredTables.h"

#include <QDir>
#include <QFileInfo>

namespace sigap {

QStringList ResultadoGeracao::falhas() const
{
    QStringList r;
    // A file counts as failed when it is neither gerado, dispensado nor retido, so a file held
    // back because of another one is not listed here.
    for (const ResultadoArquivo &a : arquivos)
        if (a.falhou())
            r << a.nome;
    return r;
}

namespace {

using w284::ui::MessageKind;

void simples(const QString &texto) { w284::ui::message(MessageKind::Personalizada, texto); }

// One writer, whatever becomes of it: a failure names the file and the run
// goes on with the next one.
ResultadoArquivo executa(ContextoSigap &ctx, const QString &nome, const EscritorArquivo &escreve)
{
    try {
        // The writer's own result passes through unchanged, including a failure it has already
        // reported; only an exception that escapes it is turned into a failed result below.
        return escreve(ctx);
    } catch (const std::exception &e) {
        ResultadoArquivo r;
        r.nome = nome;
        r.erro = QStringLiteral("Ocorreu um erro ao acessar dados para a geração do arquivo %1!\rErro: %2\rArquivo será ignorado!")
                     .arg(nome, QString::fromUtf8(e.what()));
        simples(r.erro);
        return r;
    }
}

// Why the run's folder cannot take its files (created when missing, then a
// file tried in it); empty when it can.
QString ProblemaDaPasta(const QString &pasta)
{
    // mkpath may report failure although the folder is there, so isDir has the last word. What is
    // left is either a path taken by something that is no folder, or a folder that could not be
    // made.
    if (!QDir().mkpath(pasta) && !QFileInfo(pasta).isDir())
        return QFileInfo(pasta).exists() ? QStringLiteral("o caminho não é uma pasta")
                                         : QStringLiteral("a pasta não pôde ser criada");
    return w284::io::folderWriteProblem(pasta);
}

} // namespace

bool VerificaGeracao(ContextoSigap &ctx, const PedidoGeracao &pedido)
{
    // The checks go from the request itself to the disk: nothing is created until the folder text
    // and the entity code have passed.
    if (pedido.rreo && ctx.layout == Layout::De2014 && ctx.camara) {
        simples(kMensagemCamara);
        return false;
    }
    if (pedido.pastaBase.trimmed().isEmpty()) {
        simples(QStringLiteral("Informe o caminho onde o arquivo XML será gerado!!!"));
        return false;
    }
    if (ctx.CodEntidade.trimmed().isEmpty()) {
        w284::ui::aviso(QStringLiteral("O código da entidade no Tribunal de Contas (CODAUDESP) não está informado no "
                                       "cadastro da entidade.\rInforme-o antes de gerar os arquivos do SIGAP.\r\r"
                                       "Operação Cancelada!"));
        return false;
    }
    // Every file carries the code as a number: one that is not is refused
    // here once, not by each file.
    try {
        // Called only for its exception; the number it returns is not needed here.
        CodigoEntidadeInteiro(ctx);
    } catch (const ErroArquivoSigap &) {
        w284::ui::aviso(QStringLiteral("O código da entidade no Tribunal de Contas (CODAUDESP) \"%1\" não é um número.\r"
                                       "Corrija-o no cadastro da entidade antes de gerar os arquivos do SIGAP.\r\r"
                                       "Operação Cancelada!")
                            .arg(ctx.CodEntidade.trimmed()));
        return false;
    }

    // From here the context is changed, even if a later check refuses the run. The folder must be
    // set before it is probed, and the reference date follows only when everything has passed.
    ctx.periodo = pedido.periodo;
    ctx.PastaSIGAP = PastaDoMes(pedido.pastaBase, pedido.periodo);
    const QString problema = ProblemaDaPasta(ctx.PastaSIGAP);
    if (!problema.isEmpty()) {
        w284::ui::aviso(QStringLiteral("Não foi possível gravar na pasta %1: %2.\rVerifique o caminho informado e a "
                                       "permissão de gravação.\r\rOperação Cancelada!")
                            .arg(QDir::toNativeSeparators(ctx.PastaSIGAP), problema));
        return false;
    }
    if (!ctx.armazem().exists(kTabelaPublicacao)) {
        if (pedido.rreo && ctx.layout == Layout::De2014)
            w284::ui::aviso(QStringLiteral("Operação Cancelada!\rInforme os dados de Publicação [SIGAP]"));
        else
            w284::ui::aviso(QStringLiteral("Operação Cancelada!\rInforme os dados de Publicação na Configuração do "
                                           "sistema Gerador de arquivos do SIGAP.\rMenu Configurações 2011, Publicação LRF. "));
        return false;
    }
    ctx.DataReferencia = DataReferencia(ctx.Exercicio, pedido.periodo);
    return true;
}

ResultadoGeracao GeraArquivosSigap(ContextoSigap &ctx, const PedidoGeracao &pedido, IProgressoGeracao *progresso)
{
    // The steps have to be registered before EtapasDoAnexo is asked for them in the loop below.
    RegistraEscritoresSigap();
    ResultadoGeracao resultado;
    const QString tipoRun = pedido.rreo ? QStringLiteral("RREO") : QStringLiteral("RGF");
    if (!VerificaGeracao(ctx, pedido))
        return resultado;

    // The loops walk the annexes by their enum values, so RREO1 to RREO14 and RGF1 to RGF7 must
    // each stay an unbroken range in run order, and the same values index pedido.prontos.
    const int primeiro = pedido.rreo ? int(Anexo::RREO1) : int(Anexo::RGF1);
    const int ultimo = pedido.rreo ? int(Anexo::RREO14) : int(Anexo::RGF7);
    // A failed print outweighs the ready flag: an annex listed in naoConcluidos is skipped even
    // when prontos still marks it.
    auto pronto = [&](int a) { return pedido.prontos[a] && !pedido.naoConcluidos.contains(Anexo(a)); };
    int total = 0;
    for (int a = primeiro; a <= ultimo; ++a)
        total += pronto(a) ? 1 : 0;
    if (total == 0) {
        w284::ui::aviso(kMensagemSemAnexo);
        return resultado;
    }
    // Set only after the checks and the count of ready annexes, so a run that was refused or had
    // nothing to do returns with it false.
    resultado.executada = true;
    // Annexes whose print failed are left out of this list because the closing message names them
    // in a sentence of their own.
    for (const Anexo a : AnexosDoPeriodo(pedido.periodo))
        if (!pronto(int(a)) && !pedido.naoConcluidos.contains(a))
            resultado.naoProntos << DescricaoAnexo(a, pedido.periodo);

    // The writers can report through the context without knowing whether a progress window exists;
    // with a null progresso the call does nothing.
    ctx.progresso = [progresso](int pos, int tot) {
        if (progresso)
            progresso->arquivo(pos, tot);
    };
    int passo = 0;
    auto status = [&](const QString &t) {
        if (progresso)
            progresso->status(t);
    };
    auto avanca = [&] {
        ++passo;
        if (progresso)
            progresso->geral(passo, total);
    };
    if (progresso)
        progresso->geral(0, total);

    // Every file of the run waits in the set until all of them are made.
    w284::io::FileSet arquivos;
    // Clears the context's pointer on every way out, an exception included. Declared after the
    // set, it is destroyed before it, so the context never points to a set that is gone.
    struct SetDoContexto {
        ContextoSigap &ctx;
        ~SetDoContexto() { ctx.arquivos = nullptr; }
    } restaura{ctx};
    ctx.arquivos = &arquivos;

    for (int a = primeiro; a <= ultimo; ++a) {
        if (!pronto(a))
            continue;
        const Anexo anexo = Anexo(a);
        const QList<EtapaGeracao> etapas = EtapasDoAnexo(anexo);
        if (etapas.isEmpty()) {
            // A file this version does not write yet is told at the end; it
            // is no failure of the run.
            ResultadoArquivo r;
            r.nome = QStringLiteral("%1 - Anexo %2").arg(tipoRun, Romano(anexo));
            // dispensado keeps this entry out of falhas(), so an annex without steps does not hold
            // back the other files.
            r.dispensado = true;
            r.erro = QStringLiteral("O arquivo do %1 ainda não está disponível nesta versão do programa.").arg(r.nome);
            resultado.arquivos << r;
            resultado.indisponiveis << r.nome;
            avanca();
            continue;
        }
        for (const EtapaGeracao &e : etapas) {
            // A step without a condition is due in every run; one with a condition is left out
            // without a result when it answers false.
            if (e.devida && !e.devida(ctx))
                continue;
            status(e.rotulo);
            // The name is the label without its first word: "Gerando Anexo X" gives "Anexo X". It
            // serves only when the writer throws, since otherwise the writer names its own file.
            resultado.arquivos << executa(ctx, e.rotulo.mid(QStringLiteral("Gerando ").size()), e.escreve);
            avanca();
        }
    }

    status(QStringLiteral("Gerando Publicidade.xml"));
    // The side files do not depend on which annexes were ready, but they count like the others: if
    // one fails, the whole run is held back.
    resultado.arquivos << executa(ctx, QStringLiteral("Publicidade.xml"), Publicidade);
    if (ctx.layout == Layout::De2014) {
        status(QStringLiteral("Gerando ProjecaoAtuarial.xml"));
        resultado.arquivos << executa(ctx, QStringLiteral("ProjecaoAtuarial.xml"), ProjecaoAtuarial);
        if (!pedido.rreo && ctx.camara) {
            status(QStringLiteral("Gerando ArqContCM.xml"));
            resultado.arquivos << executa(ctx, QStringLiteral("ArqContCM.xml"), ArqContCM);
        }
    }
    ctx.arquivos = nullptr;

    const QString pasta = QDir::toNativeSeparators(ctx.PastaSIGAP);
    // Drops the collected files and turns each gerado into retido. The files that really failed
    // keep their flags, so falhas() still names only the culprits and gravada() stays false.
    auto retem = [&] {
        arquivos.discard();
        for (ResultadoArquivo &a : resultado.arquivos) {
            if (a.gerado) {
                a.gerado = false;
                a.retido = true;
            }
        }
    };
    QStringList naoGerados = resultado.falhas();
    // The disk is touched only when no writer failed; a failure in writing the temporaries ends in
    // the same state as a failed writer.
    if (naoGerados.isEmpty()) {
        try {
            arquivos.writeTemporaries();
        } catch (const w284::io::FileWriteError &e) {
            retem();
            // retem has just marked the file that could not be written as retido too. Taking that
            // back makes falhou() true for it, so the result shows which one stopped the run.
            // Paths are compared in absolute form because caminho is built from the folder as it
            // was given.
            for (ResultadoArquivo &a : resultado.arquivos) {
                if (QFileInfo(a.caminho).absoluteFilePath() == e.path()) {
                    a.retido = false;
                    a.erro = QString::fromUtf8(e.what());
                }
            }
            naoGerados = {QString::fromUtf8(e.what())};
        }
    } else {
        retem();
    }

    if (!naoGerados.isEmpty()) {
        status(QStringLiteral("Nenhum arquivo de %1 foi gravado").arg(tipoRun));
        w284::ui::erro(QStringLiteral("Nenhum arquivo de %1 foi gravado na pasta %2: os arquivos que já estavam nela "
                                      "foram mantidos.\rNão foi possível gerar:\r%3\r\rCorrija o que foi informado e "
                                      "gere os arquivos novamente.")
                           .arg(tipoRun, pasta, naoGerados.join(QStringLiteral("\r"))));
    } else {
        // Every file is whole on the disk: now they take their names.
        QStringList naoSubstituidos;
        // A failed rename does not undo the others: the files already renamed stay in place. The
        // one that failed loses gerado, which makes it a failure and gravada() false.
        for (const w284::io::FileSet::RenameFailure &f : arquivos.renameAll()) {
            naoSubstituidos << f.message;
            for (ResultadoArquivo &a : resultado.arquivos) {
                if (QFileInfo(a.caminho).absoluteFilePath() == f.path) {
                    a.gerado = false;
                    a.erro = f.message;
                }
            }
        }
        // Must come after the renames and only for files now in place; where a rename failed, the
        // earlier file stays whatever the case of its name.
        for (const ResultadoArquivo &a : resultado.arquivos)
            if (a.gerado)
                RemoveOutrasGrafias(a.caminho);
        status(QStringLiteral("Arquivos de %1 gerados").arg(tipoRun));
        if (!naoSubstituidos.isEmpty()) {
            w284::ui::erro(QStringLiteral("Os arquivos de %1 foram gravados na pasta %2, exceto estes, que mantêm a "
                                          "versão anterior:\r%3")
                               .arg(tipoRun, pasta, naoSubstituidos.join(QStringLiteral("\r"))));
        } else {
            // Everything made is in place at this point. The text grows by one paragraph for each
            // kind of annex left out: print failed, not viewed, or not available.
            QStringList naoConcluidos;
            for (const Anexo a : pedido.naoConcluidos)
                naoConcluidos << DescricaoAnexo(a, pedido.periodo);
            QString texto = naoConcluidos.isEmpty()
                                ? QStringLiteral("Arquivos de %1 gerados com sucesso na pasta %2").arg(tipoRun, pasta)
                                : QStringLiteral("Arquivos de %1 gerados na pasta %2, exceto os dos anexos cuja "
                                                 "impressão não foi concluída (os arquivos anteriores destes foram "
                                                 "mantidos):\r%3")
                                      .arg(tipoRun, pasta, naoConcluidos.join(QStringLiteral("\r")));
            if (!resultado.naoProntos.isEmpty())
                texto += QStringLiteral("\r\rNão foram gerados os arquivos dos anexos não visualizados para o "
                                        "período:\r%1")
                             .arg(resultado.naoProntos.join(QStringLiteral("\r")));
            if (!resultado.indisponiveis.isEmpty())
                texto += QStringLiteral("\r\rAinda não disponíveis nesta versão: %1.")
                             .arg(resultado.indisponiveis.join(QStringLiteral(", ")));
            // An annex whose print failed makes this an error message although the other files
            // were written; annexes not viewed or not available leave it an ordinary one.
            if (naoConcluidos.isEmpty())
                simples(texto);
            else
                w284::ui::erro(texto);
        }
    }
    if (progresso) {
        // Both bars go back to empty whether the files were written or held back.
        progresso->geral(0, 0);
        progresso->arquivo(0, 0);
    }
    return resultado;
}

} // namespace sigap
