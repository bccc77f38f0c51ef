#pragma once
// "Pesquisa de Vínculos": the modal lookup of resource links as a tree of
// groups and their codes, with the search over the codes' names and the
// choice of the links in use. Each code node keeps its group and code as
// data, so links of any width are found.
#include "rreo/anexo12/LocalizaVinculo.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    TFrmPesquisaVinculo(TSQLConnection &conexao, QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CHECK = nullptr;

    // Reloads the tree from the search box and the check box.
    void carrega();
    // The link of the selected code node; nothing on a group node.
    std::optional<rreo::VinculoEncontrado> escolhido() const;

private:
    void ok();
    void selecionou(QTreeWidgetItem *item);
    TSQLConnection &m_conexao;
};
