/*
 * Shows the two list windows, AMF and ARF, from which the LDO annex dialogs are opened. Each
 * window is a TFrmMenuLDO filled from a fixed table whose rows carry the name of the dialog to
 * create. A click on a row saves the folder box, ticks the row, creates the dialog by that name,
 * runs it modally and deletes it. Database settings decide how the file box is prepared.
 * RegistraLDO makes both windows, and the batch runs of the annexes, known to the program.
 */
#include "rgf/ldo/UMenuLDO.h"

#include "rgf/frame/FrameRGF.h"
#include "rgf/ldo/LDOImpressao.h"
#include "rgf/ldo/UAnexosLDO.h"

#include "shell/BaseDados.h"
#include "shell/RegistroFormularios.h"
#include "sqlset/SQLDataSet.h"

#include <QPushButton>
#include <QTreeWidget>

// Points to the AMF window created last, or is null once that window is gone. The constructor sets
// it and the destructor clears it.
TFrmMenuAMF *FrmMenuAMF = nullptr;
TFrmMenuARF *FrmMenuARF = nullptr;

namespace rgf {

// The table is built on the first call and shared afterwards. Its order is the order of the rows
// on screen, and a click uses the row's position as the index here. The last text of an entry must
// be a name that CriaFormularioLDO knows, or the click opens nothing.
const QVector<ItemMenuLDO> &ItensMenuAMF()
{
    static const QVector<ItemMenuLDO> itens = {
        {QStringLiteral("01"), QStringLiteral("Anexo I"), QStringLiteral("Metas Anuais"), QStringLiteral("FrmAMF01")},
        {QStringLiteral("02"), QStringLiteral("Anexo II "),
         QStringLiteral("Avaliação do Cumprimento das Metas Fiscais do Exercício Anterior"), QStringLiteral("FrmAMF02")},
        {QStringLiteral("03"), QStringLiteral("Anexo III"),
         QStringLiteral("Metas Fiscais Atuais Comparadas Com as Fixadas nos Três Exercícios Anteriores"), QStringLiteral("FrmAMF03")},
        {QStringLiteral("04"), QStringLiteral("Anexo IV"), QStringLiteral("Evolução do Patrimônio Líquido"), QStringLiteral("FrmAMF04")},
        {QStringLiteral("05"), QStringLiteral("Anexo V"), QStringLiteral("Origem Aplicação dos Recursos Obtidos com a Alienação de Ativos"),
         QStringLiteral("FrmAMF05")},
        {QStringLiteral("06"), QStringLiteral("Anexo VI"),
         QStringLiteral("Avaliação da Situação Financeira e Atuarial do Regime Próprio de Previdência dos Servidores"),
         QStringLiteral("FrmAMF06")},
        {QStringLiteral("07"), QStringLiteral("Anexo VII"), QStringLiteral("Estimativa e Compensação da Renúncia de Receita"),
         QStringLiteral("FrmAMF07")},
        {QStringLiteral("08"), QStringLiteral("Anexo VIII"),
         QStringLiteral("Margem de Expansão das Despesas Obrigatórias de Caráter Continuado"), QStringLiteral("FrmAMF08")},
    };
    return itens;
}

const QVector<ItemMenuLDO> &ItensMenuARF()
{
    static const QVector<ItemMenuLDO> itens = {
        {QStringLiteral("01"), QStringLiteral("Anexo I"), QStringLiteral("Demonstrativo dos Riscos Fiscais e Providênciais"),
         QStringLiteral("FrmARF01")},
    };
    return itens;
}

// Both steps of opening an annex are replaceable, so a caller can run the list without a real
// modal dialog. The pointer comes by reference: a replacement that deletes the dialog itself must
// set it to null, because ListView1Click deletes it afterwards.
std::function<int(QDialog *&)> TFrmMenuLDO::MostraModal = [](QDialog *&f) { return f->exec(); };
std::function<QDialog *(const QString &, QWidget *)> TFrmMenuLDO::CriaAnexo = CriaFormularioLDO;

TFrmMenuLDO::TFrmMenuLDO(const QString &nome, const QString &legenda, const QString &titulo, const QString &parte,
                         const QVector<ItemMenuLDO> &itens, QWidget *parent, TSQLConnection *conexao)
    : QWidget(parent), m_conexao(conexao), m_itens(itens)
{
    setObjectName(nome);
    setWindowTitle(legenda);
    // The window deletes itself when closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    // One row per item, in the same order as m_itens, which keeps the clicked position valid as an
    // index.
    QList<QStringList> linhas;
    for (const ItemMenuLDO &i : m_itens)
        linhas << QStringList{i.numero, i.anexo, i.demonstrativo};
    const JanelaListaAnexos j = MontaJanelaLista(this, titulo, parte, linhas);
    TIT = j.TIT;
    pnlVisXLS = j.pnlVisXLS;
    RzGroupArq = j.RzGroupArq;
    Edit1 = j.Edit1;
    spArquivo = j.spArquivo;
    ListView1 = j.ListView1;
    BitFechar = j.BitFechar;
    // Made after the widget pointers are copied from j, because it receives three of them.
    m_caixa = std::make_unique<CaixaArquivoLista>(pnlVisXLS, RzGroupArq, Edit1);

    connect(spArquivo, &QPushButton::clicked, this, &TFrmMenuLDO::spArquivoClick);
    // The clicked item is turned into its position in the list; an item that is not at the top
    // level gives -1, which ListView1Click ignores.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) { ListView1Click(ListView1->indexOfTopLevelItem(it)); });

    // The state's box: the Maranhão workbook, or the export folder of an
    // exporting entity in any state. The SIGAP flag stays as it is.
    m_caixa->prepara(UmTexto(this->conexao(), QStringLiteral("SELECT EST FROM CADCLI")), exportaLrf(), false);
}

TFrmMenuLDO::~TFrmMenuLDO() = default;

// Without a connection of its own the window uses the program's data module, which must then
// exist. Inside the constructor the parameter of the same name hides this method, hence the this->
// there.
TSQLConnection &TFrmMenuLDO::conexao() { return m_conexao ? *m_conexao : dm->Conexao; }

bool TFrmMenuLDO::exportaLrf()
{
    // A null setting is read as 'N', and just an exact "S" turns the export on. The query runs at
    // each call, so a changed setting counts from the next click on the file button.
    return UmTexto(conexao(), QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC")) == QLatin1String("S");
}

void TFrmMenuLDO::ListView1Click(int linha)
{
    // Done before the row is checked, so the folder is saved even when the click opens no annex.
    m_caixa->guardaPasta();
    if (linha < 0 || linha >= m_itens.size())
        return;
    // The tick is set before the dialog opens and is not removed here, so it marks the annexes
    // already clicked, printed or not.
    ListView1->topLevelItem(linha)->setCheckState(0, Qt::Checked);
    // An empty creator or an unknown form name ends the click quietly.
    QDialog *form = CriaAnexo ? CriaAnexo(m_itens.at(linha).formulario, this) : nullptr;
    if (!form)
        return;
    // A replaced creator may return some other kind of dialog, which is then shown as it is.
    if (auto *ldo = qobject_cast<TFrmAnexoLDO *>(form))
        ldo->Tag = 0;
    MostraModal(form);
    // The dialog is a child of this window and would otherwise stay in memory until the list is
    // closed, one more for each click.
    delete form;
}

void TFrmMenuLDO::spArquivoClick() { m_caixa->escolhe(this, exportaLrf()); }

} // namespace rgf

TFrmMenuAMF::TFrmMenuAMF(QWidget *parent, TSQLConnection *conexao)
    : TFrmMenuLDO(QStringLiteral("FrmMenuAMF"), QStringLiteral("AMF"), QStringLiteral("Anexos de Metas Fiscais"),
                  QStringLiteral("Parte II"), rgf::ItensMenuAMF(), parent, conexao)
{
    FrmMenuAMF = this;
}

TFrmMenuAMF::~TFrmMenuAMF()
{
    // If a second window was opened meanwhile, the pointer belongs to it, and closing the older
    // one must leave it alone.
    if (FrmMenuAMF == this)
        FrmMenuAMF = nullptr;
}

TFrmMenuARF::TFrmMenuARF(QWidget *parent, TSQLConnection *conexao)
    : TFrmMenuLDO(QStringLiteral("FrmMenuARF"), QStringLiteral("ARF"), QStringLiteral("Anexo de Risco Fiscal"),
                  QStringLiteral("Parte I"), rgf::ItensMenuARF(), parent, conexao)
{
    FrmMenuARF = this;
}

TFrmMenuARF::~TFrmMenuARF()
{
    // Same rule as for the AMF window: just the window that the pointer names may clear it.
    if (FrmMenuARF == this)
        FrmMenuARF = nullptr;
}

namespace rgf {

// Each factory creates a fresh window when it is called; nothing is opened at registration.
void RegistraLDO()
{
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuAMF"), [] { return static_cast<QWidget *>(new TFrmMenuAMF()); });
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuARF"), [] { return static_cast<QWidget *>(new TFrmMenuARF()); });
    RegistraExecucaoLDO();
}

} // namespace rgf
