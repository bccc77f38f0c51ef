#pragma once
// The AMF and ARF lists: the statements of the fiscal-targets annex (I to
// VIII) and of the fiscal-risks annex (I) of the budget guidelines law. Built
// like the RGF list, without its chamber test, notice page or population
// box: a click keeps the export folder (when the box holds one) and opens
// the statement's form modally. Opened by the main window as maximised MDI
// children; they free themselves when closed.
#include "rgf/frame/CaixaArquivoLista.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TSQLConnection;

namespace rgf {

struct ItemMenuLDO {
    QString numero;        // "01"
    QString anexo;         // "Anexo I"
    QString demonstrativo; // "Metas Anuais"
    QString formulario;    // "FrmAMF01"
};

const QVector<ItemMenuLDO> &ItensMenuAMF();
const QVector<ItemMenuLDO> &ItensMenuARF();

class TFrmMenuLDO : public QWidget {
    Q_OBJECT
public:
    ~TFrmMenuLDO() override;

    QLabel *TIT = nullptr;
    QWidget *pnlVisXLS = nullptr;
    QGroupBox *RzGroupArq = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *spArquivo = nullptr, *BitFechar = nullptr;
    QTreeWidget *ListView1 = nullptr;

    bool modoPastaExportacao() const { return m_caixa->modoPasta(); }
    QString caminhoPlanilha() const { return m_caixa->caminhoPlanilha(); }

    void ListView1Click(int linha);
    void spArquivoClick();

    static std::function<int(QDialog *&)> MostraModal;
    // Makes an annex form by its name ("FrmAMF01").
    static std::function<QDialog *(const QString &nome, QWidget *parent)> CriaAnexo;

protected:
    TFrmMenuLDO(const QString &nome, const QString &legenda, const QString &titulo, const QString &parte,
                const QVector<ItemMenuLDO> &itens, QWidget *parent, TSQLConnection *conexao);

private:
    TSQLConnection &conexao();
    bool exportaLrf();
    TSQLConnection *m_conexao;
    QVector<ItemMenuLDO> m_itens;
    std::unique_ptr<CaixaArquivoLista> m_caixa;
};

} // namespace rgf

class TFrmMenuAMF : public rgf::TFrmMenuLDO {
    Q_OBJECT
public:
    explicit TFrmMenuAMF(QWidget *parent = nullptr, TSQLConnection *conexao = nullptr);
    ~TFrmMenuAMF() override;
};

class TFrmMenuARF : public rgf::TFrmMenuLDO {
    Q_OBJECT
public:
    explicit TFrmMenuARF(QWidget *parent = nullptr, TSQLConnection *conexao = nullptr);
    ~TFrmMenuARF() override;
};

extern TFrmMenuAMF *FrmMenuAMF;
extern TFrmMenuARF *FrmMenuARF;

namespace rgf {
// Registers the AMF and ARF lists with the main window ("FrmMenuAMF",
// "FrmMenuARF") and the nine statements' batch runs with the catalogue;
// called at start-up by the program and the headless print tool.
void RegistraLDO();
} // namespace rgf
