#include "rreo/frame/FimImpressao.h"
#include "platform/medida/Etapas.h"

#include "platform/data/DataSet.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/Rotinas.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace rreo {

bool ExecutaImpressao(TContextoAnexo &ctx, IAnnexUi &ui, const int &tag, int partes, const std::function<bool()> &corpo)
{
    bool concluido = false;
    try {
        // A print run is one operation: its connections stay open across its
        // steps instead of closing whenever a step leaves them idle (an
        // embedded database is opened again at each reconnect, its page
        // cache lost), and close once it ends if nothing else holds them.
        TSQLConnection::Hold seguraAtual(&ctx.conexao()), seguraAnterior(ctx.conexaoAnterior());
        TExecucaoAtomica execucao(ctx);
        // Done only once its tables are stored and its files in place.
        if (corpo()) {
            execucao.conclui();
            concluido = true;
        }
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        ui.fechaAguarde();
        TRATA_ERRO_BANCO(e.message());
    } catch (const std::exception &e) {
        ui.fechaAguarde();
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
    ui.fechaAguarde();
    ui.progresso(0, partes);
    ui.cursorOcupado(false);
    if (concluido && tag == 2)
        ui.fechaFormulario();
    return concluido;
}

QString PdfOferecido(TContextoAnexo &ctx, const QString &nome)
{
    const std::optional<QString> pasta = ctx.pastaExportacao();
    const QString texto = pasta ? pasta->trimmed() : QString();
    // The list's default folder stands for none chosen.
    if (texto.isEmpty() || texto.compare(kPastaPadraoLista, Qt::CaseInsensitive) == 0)
        return nome;
    const QString local = CAMINHO_LOCAL(texto);
    return QFileInfo(local).isDir() ? QDir(local).filePath(nome) : nome;
}

void PublicaPdf(TContextoAnexo &ctx, const CabecalhoAnexo &cab, const rpt::Document &doc, const QString &nome,
                const PortalPdf &portal, QString &pdf, const QString &exercicioPasta)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Relatorio);
    const QString exercicio = !exercicioPasta.isEmpty()        ? exercicioPasta
                              : !ExercicioPublicacao.isEmpty() ? ExercicioPublicacao
                                                               : cab.exercicio;
    const QString arquivo = INCLUI_BARRA(ctx.pastaPdf(exercicio)) + nome;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1").arg(pasta).toStdString());
    PublicacaoPortal pub;
    pub.exercicio = cab.exercicio;
    pub.entidade = cab.empresa;
    pub.grupo = portal.grupo;
    pub.subgrupo = portal.subgrupo;
    pub.codigoRel = portal.codigo;
    pub.relatorio = portal.relatorio;
    pub.periodo = portal.periodo;
    pub.arquivo = arquivo;
    // Asked once the PDF is written (to its temporary within a run); the row
    // goes to the portal only once the file is in place.
    auto noLugar = std::make_shared<bool>(false);
    ctx.gravaArquivo(arquivo, PDF_IMPRESSO(doc, arquivo), [&pdf, arquivo, noLugar] {
        pdf = arquivo;
        *noLugar = true;
    });
    if (ctx.ofereceAoPortal(pub))
        ctx.aoConcluir([&ctx, pub, noLugar] {
            if (*noLugar)
                ctx.publica(pub);
        });
}

} // namespace rreo
