#pragma once

// The small dialogs many forms share: wait forms, folder picker, report
// signatures, entity picker, help form, and the placeholder of a form still
// to come. Each is created on demand, shown and freed by its opener.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTreeView;
class QUrl;
class TClientDataSet;
class TSQLConnection;

// "\r" and "\r\n" line breaks as the screen shows them.
QString TEXTO_TELA(const QString &texto);

bool DIRETORIO_EXISTE(const QString &pasta);
// Creates the folder with its missing parents; false when it could not.
bool CRIA_DIRETORIO(const QString &pasta);

// ---------------------------------------------------------------- wait forms
class TfrmAguardeVista : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget *parent = nullptr);
    QLabel *Img;
    QLabel *lblCaption;
    QProgressBar *PROGRESS;

protected:
    void showEvent(QShowEvent *event) override;
};
extern TfrmAguardeVista *frmAguardeVista;

// A small stay-on-top "Calculando..." box, on screen when this returns; the caller frees it.
void CRIA_AGUARDE(QWidget *&form);

// ---------------------------------------------------------------- desktop
// Hands a file or a web address to the desktop's program for it through
// `abre` (the desktop itself when empty). When nothing takes it the user is
// told `semPrograma` in an information box, and the result is false.
bool ENTREGA_AO_DESKTOP(const QUrl &url, const QString &semPrograma,
                        const std::function<bool(const QUrl &)> &abre = {});

// ---------------------------------------------------------------- folder picker
class TfrmOpenDiretorio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOpenDiretorio(QWidget *parent = nullptr);

    QString DiretorioSelecionado; // empty when the user left with "Sair"

    // The status text: the folder selected in the tree.
    QString pastaAtual() const;
    void selecionaPasta(const QString &pasta);

    // Asks the new folder's name; nullopt when cancelled. Tests replace it.
    std::function<std::optional<QString>()> pedeNomePasta;

    void NovaPastaClick();
    void DeletarPastaClick();
    void SelecionarClick();
    void SairClick();

private:
    QTreeView *m_arvore;
    QFileSystemModel *m_modelo;
    QStatusBar *m_status;
    QLabel *m_statusTexto;
};
extern TfrmOpenDiretorio *frmOpenDiretorio;

// ---------------------------------------------------------------- signatures
// The single row (ID = 1) of PARAMRELATORIO through the data module's cdsPARAM.
class TfrmParamentros : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParamentros(QWidget *parent = nullptr);
    ~TfrmParamentros() override;

    QCheckBox *chAssinar;
    QLineEdit *edNome[3];
    QLineEdit *edCargo[3];
    QPushButton *btnok;
    QPushButton *btncancel;

    void btnokClick();
    void btncancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void carregaTela();
    void gravaTela();
};
extern TfrmParamentros *frmParamentros;

// ---------------------------------------------------------------- entity picker
class TFrmPesquisaEmpresa : public QDialog
{
    Q_OBJECT
public:
    TFrmPesquisaEmpresa(TSQLConnection &conexao, QWidget *parent = nullptr);

    QTableWidget *grid;
    // The chosen row's EMPRESA and NOME (valid after OK).
    QString empresa() const;
    QString nome() const;
    void carrega();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSQLConnection &m_conexao;
};

// ---------------------------------------------------------------- help form
class TfrmHelp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);
    ~TfrmHelp() override;
    // The help spreadsheet's web address ([W284] URL_AJUDA of ZORV.INI).
    static QString enderecoAjuda();

    QLabel *lblLink; // "Arquivo de Ajuda no Formato XLS (Excel)"
    // The link: the address goes to the desktop, or the user hears that
    // nothing here opens it.
    void LinkClick();

private:
    QString m_endereco;
};
extern TfrmHelp *frmHelp;

// Shows the help form; the topic is not used.
void MOSTRA_AJUDA(const QString &topico);

// ---------------------------------------------------------------- placeholder
// What a form still to come will hold; a window that only says so.
class TFrmEmConstrucao : public QDialog
{
    Q_OBJECT
public:
    TFrmEmConstrucao(const QString &nome, const QString &descricao, QWidget *parent = nullptr);
};
