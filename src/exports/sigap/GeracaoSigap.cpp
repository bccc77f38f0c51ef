#include "exports/sigap/GeracaoSigap.h"

#include "exports/sigap/ArquivosLaterais.h"
#include "exports/sigap/EscritorSigap.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/StoredTables.h"

#include <QDir>

namespace sigap {

QStringList ResultadoGeracao::falhas() const
{
    QStringList r;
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

} // namespace

ResultadoGeracao GeraArquivosSigap(ContextoSigap &ctx, const PedidoGeracao &pedido, IProgressoGeracao *progresso)
{
    RegistraEscritoresSigap();
    ResultadoGeracao resultado;
    const QString tipoRun = pedido.rreo ? QStringLiteral("RREO") : QStringLiteral("RGF");

    if (pedido.rreo && ctx.layout == Layout::De2014 && ctx.camara) {
        simples(kMensagemCamara);
        return resultado;
    }
    if (pedido.pastaBase.trimmed().isEmpty()) {
        simples(QStringLiteral("Informe o caminho onde o arquivo XML será gerado!!!"));
        return resultado;
    }
    if (ctx.CodEntidade.trimmed().isEmpty()) {
        w284::ui::aviso(QStringLiteral("O código da entidade no Tribunal de Contas (CODAUDESP) não está informado no "
                                       "cadastro da entidade.\rInforme-o antes de gerar os arquivos do SIGAP.\r\r"
                                       "Operação Cancelada!"));
        return resultado;
    }

    ctx.periodo = pedido.periodo;
    ctx.PastaSIGAP = PastaDoMes(pedido.pastaBase, pedido.periodo);
    if (!QDir().mkpath(ctx.PastaSIGAP)) {
        w284::ui::aviso(QStringLiteral("Não foi possível criar a pasta %1.\rVerifique o caminho informado e a permissão "
                                       "de gravação.\r\rOperação Cancelada!")
                            .arg(QDir::toNativeSeparators(ctx.PastaSIGAP)));
        return resultado;
    }
    if (!ctx.armazem().exists(kTabelaPublicacao)) {
        if (pedido.rreo && ctx.layout == Layout::De2014)
            w284::ui::aviso(QStringLiteral("Operação Cancelada!\rInforme os dados de Publicação [SIGAP]"));
        else
            w284::ui::aviso(QStringLiteral("Operação Cancelada!\rInforme os dados de Publicação na Configuração do "
                                           "sistema Gerador de arquivos do SIGAP.\rMenu Configurações 2011, Publicação LRF. "));
        return resultado;
    }
    ctx.DataReferencia = DataReferencia(ctx.Exercicio, pedido.periodo);

    const int primeiro = pedido.rreo ? int(Anexo::RREO1) : int(Anexo::RGF1);
    const int ultimo = pedido.rreo ? int(Anexo::RREO14) : int(Anexo::RGF7);
    int total = 0;
    for (int a = primeiro; a <= ultimo; ++a)
        total += pedido.prontos[a] ? 1 : 0;
    if (total == 0) {
        w284::ui::aviso(kMensagemSemAnexo);
        return resultado;
    }
    resultado.executada = true;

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

    for (int a = primeiro; a <= ultimo; ++a) {
        if (!pedido.prontos[a])
            continue;
        const Anexo anexo = Anexo(a);
        const QList<EtapaGeracao> etapas = EtapasDoAnexo(anexo);
        if (etapas.isEmpty()) {
            // A file this version does not write yet is told at the end; it
            // is no failure of the run.
            ResultadoArquivo r;
            r.nome = QStringLiteral("%1 - Anexo %2").arg(tipoRun, Romano(anexo));
            r.dispensado = true;
            r.erro = QStringLiteral("O arquivo do %1 ainda não está disponível nesta versão do programa.").arg(r.nome);
            resultado.arquivos << r;
            resultado.indisponiveis << r.nome;
            avanca();
            continue;
        }
        for (const EtapaGeracao &e : etapas) {
            if (e.devida && !e.devida(ctx))
                continue;
            status(e.rotulo);
            resultado.arquivos << executa(ctx, e.rotulo.mid(QStringLiteral("Gerando ").size()), e.escreve);
            avanca();
        }
    }

    status(QStringLiteral("Gerando Publicidade.xml"));
    resultado.arquivos << executa(ctx, QStringLiteral("Publicidade.xml"), Publicidade);
    if (ctx.layout == Layout::De2014) {
        status(QStringLiteral("Gerando ProjecaoAtuarial.xml"));
        resultado.arquivos << executa(ctx, QStringLiteral("ProjecaoAtuarial.xml"), ProjecaoAtuarial);
        if (!pedido.rreo && ctx.camara) {
            status(QStringLiteral("Gerando ArqContCM.xml"));
            resultado.arquivos << executa(ctx, QStringLiteral("ArqContCM.xml"), ArqContCM);
        }
    }

    const QStringList falhas = resultado.falhas();
    if (falhas.isEmpty()) {
        QString texto = QStringLiteral("Arquivos de %1 gerados com sucesso").arg(tipoRun);
        if (!resultado.indisponiveis.isEmpty())
            texto += QStringLiteral("\r\rAinda não disponíveis nesta versão: %1.").arg(resultado.indisponiveis.join(QStringLiteral(", ")));
        simples(texto);
    } else {
        w284::ui::erro(QStringLiteral("Os arquivos de %1 foram gerados em %2, exceto:\r%3\r\rCorrija o que foi "
                                      "informado e gere os arquivos novamente.")
                           .arg(tipoRun, QDir::toNativeSeparators(ctx.PastaSIGAP), falhas.join(QStringLiteral("\r"))));
    }
    if (progresso) {
        progresso->geral(0, 0);
        progresso->arquivo(0, 0);
    }
    return resultado;
}

} // namespace sigap
