#include "rgf/frame/CaixaArquivoLista.h"

#include "rgf/frame/MenuRGF.h"
#include "rreo/frame/MenuRREO.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace rgf {

void CaixaArquivoLista::prepara(const QString &est, bool exportaLrf, bool exportacaoSoPE)
{
    m_painel->setVisible(false);
    m_modoPasta = false;
    if (est == QLatin1String("MA")) {
        m_painel->setVisible(true);
        m_grupo->setTitle(kLegendaPlanilhaMA);
        const QString caminho = LePlanilhaRGF();
        if (!caminho.isEmpty())
            m_caixa->setText(caminho);
    }
    if (exportaLrf && (!exportacaoSoPE || est == QLatin1String("PE"))) {
        m_painel->setVisible(true);
        m_modoPasta = true;
        m_grupo->setTitle(kLegendaPastaExportacao);
        if (QFileInfo::exists(PASTA_INI() + QStringLiteral("ZORV.INI")))
            m_caixa->setText(rreo::LePastaExportacao());
    }
}

void CaixaArquivoLista::guardaPasta() const
{
    const QString texto = m_caixa->text().trimmed();
    if (m_modoPasta && !texto.isEmpty() && QFileInfo(CAMINHO_LOCAL(texto)).isDir())
        rreo::GravaPastaExportacao(texto);
}

void CaixaArquivoLista::escolhe(QWidget *parent, bool exportaLrf)
{
    if (!exportaLrf) {
        const QString arquivo = QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("Planilhas Excel (*.xls)"));
        if (arquivo.isEmpty())
            return;
        m_caixa->setText(arquivo);
        m_caixa->setEnabled(true);
        GravaPlanilhaRGF(arquivo);
        m_caixa->setFocus();
        return;
    }
    const QString pasta = QFileDialog::getExistingDirectory(parent);
    if (!pasta.isEmpty() && QDir(pasta).exists()) {
        m_caixa->setText(pasta);
        rreo::GravaPastaExportacao(pasta);
    }
}

QString CaixaArquivoLista::caminhoPlanilha() const
{
    const QString t = m_caixa->text().trimmed();
    return t == kTextoPadraoCaixaLista ? QString() : t;
}

} // namespace rgf
