/*
 * Lets the user pick one link from a two-level tree, groups above and codes below. carrega
 * rebuilds the tree from the search text and the check box, and stores the link's values on the
 * code nodes. selecionou turns a pick on a group into its first code, ok accepts only when a code
 * is current, and the caller then reads escolhido while the dialog object still exists.
 */
#include "rreo/anexo12/ULocalizaVinculo.h"

#include "platform/ui/Messages.h"
#include "shell/TrataErro.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data roles filled by carrega on code nodes only and read back by escolhido. Both sides must
// use the same role for the same value, since the node's visible text is not parsed.
constexpr int kPapelGrupo = Qt::UserRole;
constexpr int kPapelCodigo = Qt::UserRole + 1;
constexpr int kPapelNomeGrupo = Qt::UserRole + 2;
constexpr int kPapelNomeCodigo = Qt::UserRole + 3;
} // namespace

TFrmPesquisaVinculo::TFrmPesquisaVinculo(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    CHECK = new QCheckBox(QStringLiteral("Mostrar somente Vinculos com ficha ou conta"), this);
    CHECK->setObjectName(QStringLiteral("CHECK"));
    auto *bOk = new QPushButton(QStringLiteral("&Ok"), this);
    auto *bCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    auto *bNovo = new QPushButton(QStringLiteral("&Novo"), this);

    auto *busca = new QHBoxLayout;
    busca->addWidget(Edit1, 1);
    busca->addWidget(procurar);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(CHECK, 1);
    botoes->addWidget(bNovo);
    botoes->addWidget(bOk);
    botoes->addWidget(bCancela);
    auto *l = new QVBoxLayout(this);
    l->addLayout(busca);
    l->addWidget(TreeView1, 1);
    l->addLayout(botoes);
    resize(560, 480);

    connect(procurar, &QPushButton::clicked, this, &TFrmPesquisaVinculo::carrega);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFrmPesquisaVinculo::carrega);
    // clicked fires on user action only, so setting the box from code would not reload the tree.
    connect(CHECK, &QCheckBox::clicked, this, &TFrmPesquisaVinculo::carrega);
    connect(bOk, &QPushButton::clicked, this, &TFrmPesquisaVinculo::ok);
    connect(bCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { selecionou(i); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) {
        selecionou(i);
        ok();
    });
    // Fills the tree at opening, and comes last because carrega reads Edit1 and CHECK and writes
    // to TreeView1.
    carrega();
}

void TFrmPesquisaVinculo::carrega()
{
    // Holds back repainting while the nodes go in. Both ways out of this method have to turn
    // updates on again, or the tree would stay frozen.
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    try {
        for (const rreo::GrupoVinculos &g : rreo::CarregaVinculos(m_conexao, Edit1->text(), CHECK->isChecked())) {
            auto *ng = new QTreeWidgetItem(TreeView1, {rreo::TextoNoGrupo(g)});
            QFont f = ng->font(0);
            f.setBold(true);
            ng->setFont(0, f);
            ng->setForeground(0, Qt::white);
            ng->setBackground(0, QColor(0xB3, 0x61, 0x73)); // 7561779
            for (const rreo::VinculoEncontrado &v : g.codigos) {
                auto *nc = new QTreeWidgetItem(ng, {rreo::TextoNoCodigo(v)});
                nc->setData(0, kPapelGrupo, v.vingrupo);
                nc->setData(0, kPapelCodigo, v.vincodigo);
                nc->setData(0, kPapelNomeGrupo, v.vinGRUPONOME);
                nc->setData(0, kPapelNomeCodigo, v.vinCODIGONOME);
            }
        }
    } catch (const std::exception &e) {
        // Updates come back before the error is reported, so the tree can repaint behind it. It
        // was cleared above, so a failed query leaves it empty.
        TreeView1->setUpdatesEnabled(true);
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
        return;
    }
    TreeView1->expandAll();
    TreeView1->setUpdatesEnabled(true);
    TreeView1->setFocus();
}

// A group node moves the selection to its first code.
void TFrmPesquisaVinculo::selecionou(QTreeWidgetItem *item)
{
    // Top-level nodes are the groups. A group without codes stays current, and escolhido then
    // returns nothing. Setting the current item does not emit itemClicked, so this does not call
    // itself again.
    if (item && !item->parent() && item->childCount() > 0)
        TreeView1->setCurrentItem(item->child(0));
}

std::optional<rreo::VinculoEncontrado> TFrmPesquisaVinculo::escolhido() const
{
    const QTreeWidgetItem *i = TreeView1->currentItem();
    if (!i || !i->parent())
        return std::nullopt;
    return rreo::VinculoEncontrado{i->data(0, kPapelGrupo).toString(), i->data(0, kPapelCodigo).toString(),
                                   i->data(0, kPapelNomeGrupo).toString(), i->data(0, kPapelNomeCodigo).toString()};
}

void TFrmPesquisaVinculo::ok()
{
    // A node reached with the keyboard has not passed through itemClicked, so a group is resolved
    // to its first code here too. Without a code the dialog stays open after the message.
    selecionou(TreeView1->currentItem());
    if (!escolhido()) {
        w284::ui::message(w284::ui::MessageKind::Atencao, QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
        TreeView1->setFocus();
        return;
    }
    accept();
}
