// The program's report preview: the band engine's modal preview window with
// the shared settings applied.
#include "shell/SaidaRelatorio.h"

#include "platform/report/ReportPreview.h"

#include <QApplication>

namespace {

class VisualizadorJanela : public IVisualizadorRelatorio {
public:
    void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config,
                   const QString &pdfPadrao) override
    {
        // Without a widget application (tools, services) there is nothing to show.
        if (!documento || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        rpt::ReportPreviewDialog dlg(std::move(documento), QApplication::activeWindow());
        rpt::PreviewOptions opcoes;
        opcoes.allowArchive = config.permiteArquivar;
        opcoes.allowFile = config.permiteImprimirArquivo;
        opcoes.spreadsheetKinds = config.exportaPlanilhaTipos;
        opcoes.openSpreadsheet = config.abrePlanilhaAposExportar;
        dlg.preview()->setOptions(opcoes);
        dlg.preview()->setZoom(config.zoomPercentual / 100.0);
        dlg.preview()->setDefaultFileName(pdfPadrao);
        dlg.setOpeningSize(config.maximizada || config.abreNaUltimaPagina);
        if (config.abreNaUltimaPagina)
            dlg.preview()->lastPage();
        dlg.exec();
    }
};

} // namespace

std::shared_ptr<IVisualizadorRelatorio> criaVisualizadorJanela() { return std::make_shared<VisualizadorJanela>(); }
