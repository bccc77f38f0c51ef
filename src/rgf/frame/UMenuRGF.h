#pragma once
// The RGF list: the seven annexes; a click keeps the export folder (when the
// box holds one), works out whether the entity is a chamber and opens the
// annex's form (or, for a chamber and annexes II to IV, previews the notice
// that the executive produces them). Opened by the main window as a
// maximised MDI child; frees itself when closed.
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TSQLConnection;
namespace rgf {
class CaixaArquivoLista;
}

class TFrmMenuRGF : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMenuRGF(QWidget *parent = nullptr, TSQLConnection *conexao = nullptr);
    ~TFrmMenuRGF() override;

    QLabel *TIT = nullptr;
    QWidget *pnlVisXLS = nullptr;
    QGroupBox *RzGroupArq = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *spArquivo = nullptr, *BitFechar = nullptr;
    QComboBox *rz50 = nullptr;
    QTreeWidget *ListView1 = nullptr;

    // The Maranhão workbook's path as the annex forms read it (empty while
    // the box holds its design text).
    QString caminhoPlanilha() const;
    int populacao() const;          // -1 none, 0 "NÃO", 1 "SIM"
    bool modoPastaExportacao() const;

    void ListView1Click(int linha);
    void spArquivoClick();
    void rz50Click();

    static std::function<int(QDialog *&)> MostraModal;
    // Makes an annex form by its name ("FrmRGF01"); null for annexes still to come.
    static std::function<QDialog *(const QString &nome, QWidget *parent)> CriaAnexo;
    // Opens a form of another list (RREO annex III, the RCL entry) for a run
    // that asks for it.
    static std::function<void(const QString &nome, QWidget *parent)> AbreFormulario;

private:
    TSQLConnection &conexao();
    TSQLConnection *m_conexao;
    QString m_est;
    std::unique_ptr<rgf::CaixaArquivoLista> m_caixa;
};

extern TFrmMenuRGF *FrmMenuRGF;

namespace rgf {
// The RGF list for the main window (the maker of "FrmMenuRGF").
QWidget *CriaMenuRGF();
// Registers the RGF list with the main window and annex I's batch run with
// the catalogue of statements; called at start-up by the program and the
// headless print tool.
void RegistraRGF();
} // namespace rgf
