#pragma once
// The side-file editors of the SIGAP export: the publication records
// (TFrmPubLRF), the actuarial valuation records (TFrmProjecaoLRF) and a
// chamber's own figures (TFrmArqContCM). Each edits its stored table in a
// grid; "Salvar" replaces the stored table in one step, "Cancelar" drops
// what was typed since the last save, and leaving with unsaved rows asks
// first.

#include "exports/sigap/EscritorSigap.h"
#include "platform/data/ClientDataSet.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace rreo {
class IStoredTables;
}
namespace w284::ui {
class DBGrid;
}

namespace sigap {

struct ItemLista {
    int numero;
    const char *descricao;
};

class TFrmEditorSigap : public QDialog {
    Q_OBJECT
public:
    ~TFrmEditorSigap() override;

    TClientDataSet cds;
    w284::ui::DBGrid *DBG = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr, *BtnSair = nullptr;
    QWidget *PnTipo = nullptr;
    QTableWidget *gridpesquisa = nullptr;
    QPushButton *BtnFec = nullptr;
    // The "…" button at the right of the current cell when its column has a
    // pick list (or the memo); Ctrl+Enter in the grid does the same.
    QToolButton *BtnLista = nullptr;

    void Abrir_Arquivo();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();
    // The pick list of a number column (or the hypothesis memo).
    void DBGEditButtonClick(const QString &campo);
    void gridpesquisaDblClick(int linha);
    void BtnFecClick();
    // The Delete key: asks, then removes the current row from the table in memory.
    void ExcluiRegistro();
    // Rows typed, changed or removed since the last save (or a row being edited).
    bool TemAlteracoes() const;

protected:
    TFrmEditorSigap(const QString &nome, const QString &titulo, QString chave, QList<DefCampo> campos,
                    QWidget *parent, rreo::IStoredTables *tabelas);
    // Columns shown, their number lists, and the fields' display settings.
    void montaGrade(const QList<QPair<QString, QString>> &colunas, const QStringList &dicas);
    void listaDe(const QString &campo, QList<ItemLista> itens) { m_listas.append({campo, std::move(itens)}); }
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    virtual void ajustaCampos();

    QPlainTextEdit *memo = nullptr;     // a long text typed in the panel (Projeção)
    QString campoMemo;

private:
    rreo::IStoredTables &tabelas();
    // The field of the grid's current column when a list or the memo serves it; empty otherwise.
    QString campoComLista() const;
    void posicionaBotaoLista();
    QString m_chave;
    QList<DefCampo> m_campos;
    QList<QPair<QString, QList<ItemLista>>> m_listas;
    QString m_campoLista;
    rreo::IStoredTables *m_tabelas;
    std::unique_ptr<rreo::IStoredTables> m_tabelasPrograma;
    bool m_alterado = false;
};

class TFrmPubLRF : public TFrmEditorSigap {
    Q_OBJECT
public:
    explicit TFrmPubLRF(QWidget *parent = nullptr, rreo::IStoredTables *tabelas = nullptr);
};

class TFrmProjecaoLRF : public TFrmEditorSigap {
    Q_OBJECT
public:
    explicit TFrmProjecaoLRF(QWidget *parent = nullptr, rreo::IStoredTables *tabelas = nullptr);

protected:
    void ajustaCampos() override;
};

class TFrmArqContCM : public TFrmEditorSigap {
    Q_OBJECT
public:
    explicit TFrmArqContCM(QWidget *parent = nullptr, rreo::IStoredTables *tabelas = nullptr);

protected:
    void ajustaCampos() override;
};

// Opens an editor by its form name ("FrmPubLRF", "FrmProjecaoLRF",
// "FrmArqContCM") over the program's store, modally, and frees it.
void AbreEditorSigap(const QString &nome, QWidget *dono);

} // namespace sigap
