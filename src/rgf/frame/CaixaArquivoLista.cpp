/*
 * Handles the box at the top of the annex list, which holds either a spreadsheet path or an export
 * folder, and builds the list window around it. prepara chooses the mode from the state and the
 * export settings, escolhe lets the user pick a file or folder and stores the choice, and
 * guardaPasta stores a folder that was typed in. MontaJanelaLista creates the widgets and returns
 * pointers to them.
 */
#include "rgf/frame/CaixaArquivoLista.h"

#include "platform/ui/DialogoArquivo.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/MenuRGF.h"
#include "rreo/frame/MenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rgf {

// Starts from a hidden panel, so calling it again cannot leave an earlier mode visible. The export
// test comes second and wins over the spreadsheet: "MA" with exportaLrf set and exportacaoSoPE off
// ends in folder mode, but with exportacaoSoPE on it keeps the spreadsheet.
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
    // The folder is checked in its local form but stored as typed; text that is empty or names no
    // existing folder leaves the stored setting alone.
    if (m_modoPasta && !texto.isEmpty() && QFileInfo(CAMINHO_LOCAL(texto)).isDir())
        rreo::GravaPastaExportacao(texto);
}

void CaixaArquivoLista::escolhe(QWidget *parent, bool exportaLrf)
{
    if (!exportaLrf) {
        const QString arquivo = w284::ui::arquivoParaAbrir(parent, QString(), QString(), w284::ui::kFiltroPlanilhasExcel);
        // Cancelling the dialog returns an empty name and changes nothing.
        if (arquivo.isEmpty())
            return;
        m_caixa->setText(arquivo);
        // Enabled before setFocus, since a disabled widget does not accept the focus.
        m_caixa->setEnabled(true);
        GravaPlanilhaRGF(arquivo);
        m_caixa->setFocus();
        return;
    }
    const QString pasta = w284::ui::pastaEscolhida(parent, QString(), QString());
    if (!pasta.isEmpty() && QDir(pasta).exists()) {
        m_caixa->setText(pasta);
        rreo::GravaPastaExportacao(pasta);
    }
}

QString CaixaArquivoLista::caminhoPlanilha() const
{
    const QString t = m_caixa->text().trimmed();
    // The box starts with a default text, which must not be taken for a file name.
    return t == kTextoPadraoCaixaLista ? QString() : t;
}

// The widgets belong to lista through Qt parentage, so the returned pointers are valid only while
// it lives. It must not have a layout yet, because one is installed here.
JanelaListaAnexos MontaJanelaLista(QWidget *lista, const QString &titulo, const QString &parte,
                                   const QList<QStringList> &itens)
{
    JanelaListaAnexos j;
    j.TIT = new QLabel(QStringLiteral("Anexos da Portaria ") +
                           NumeroPortariaRGF() + QStringLiteral(" - STN"),
                       lista);
    j.TIT->setObjectName(QStringLiteral("TIT"));
    QFont f = j.TIT->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    j.TIT->setFont(f);
    auto *sub = new QLabel(titulo, lista);
    auto *lblParte = new QLabel(parte, lista);

    j.pnlVisXLS = new QWidget(lista);
    j.linhaCaixa = new QHBoxLayout(j.pnlVisXLS);
    j.RzGroupArq = new QGroupBox(j.pnlVisXLS);
    j.Edit1 = new QLineEdit(kTextoPadraoCaixaLista, j.RzGroupArq);
    j.spArquivo = new QPushButton(QStringLiteral("..."), j.RzGroupArq);
    auto *la = new QHBoxLayout(j.RzGroupArq);
    la->addWidget(j.Edit1);
    la->addWidget(j.spArquivo);
    j.linhaCaixa->addWidget(j.RzGroupArq, 1);

    j.ListView1 = new QTreeWidget(lista);
    j.ListView1->setColumnCount(3);
    j.ListView1->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("ANEXO"), QStringLiteral("DEMONSTRATIVO")});
    j.ListView1->setColumnWidth(0, 60);
    j.ListView1->setColumnWidth(1, 90);
    j.ListView1->setColumnWidth(2, 480);
    j.ListView1->setRootIsDecorated(false);
    j.ListView1->setFont(QFont(QStringLiteral("Courier New")));
    for (const QStringList &i : itens) {
        auto *it = new QTreeWidgetItem(j.ListView1, i);
        // Qt draws a check box for an item only once a check state has been set, so even the
        // unchecked state must be given.
        it->setCheckState(0, Qt::Unchecked);
    }
    j.BitFechar = new QPushButton(QStringLiteral("Fechar"), lista);
    auto *l = new QVBoxLayout(lista);
    l->addWidget(j.TIT);
    l->addWidget(sub);
    l->addWidget(lblParte);
    l->addWidget(j.pnlVisXLS);
    l->addWidget(j.ListView1, 1);
    l->addWidget(j.BitFechar, 0, Qt::AlignRight);
    QObject::connect(j.BitFechar, &QPushButton::clicked, lista, &QWidget::close);
    return j;
}

} // namespace rgf
