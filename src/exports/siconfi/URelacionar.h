#pragma once
// The relationships form "(ZORV - SICONFI)": one page per group of annexes,
// F2 to pick the SICONFI account of a row from the treasury's list, clearing,
// the automatic relationship and saving, each under the shared wait form.
// "&Fechar" and Esc offer to save the balance sheet's page when it is the one
// shown and has unsaved edits; the window's close box saves nothing.

#include "exports/siconfi/Relacionamentos.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TSQLConnection;

namespace siconfi {

class TFListasiconfi;

class TFRelacionar : public QDialog {
public:
    // `pastaTD`: the table-definitions folder with the list files; `pcasp`:
    // the entity keeps the PCASP chart (the balance-sheet pages need it).
    TFRelacionar(TSQLConnection &conexao, int exercicio, const QString &pastaTD, bool pcasp, QWidget *parent = nullptr);
    ~TFRelacionar() override;

    bool PENDENTES = false;

    TRelacionamentos &Dados() { return m_dados; }
    AnexoLista PaginaAtual() const;
    QTableWidget *Grade(AnexoLista p) const { return m_grades[size_t(p)]; }

    void FormShow();
    void RzPageControlRChange();
    void PickF2();                  // F2 in the grid of the active page
    void LimparCampo();
    void LimparTodos();
    void BitRelacionarClick();
    void btnOKClick();

    QTabWidget *RzPageControlR;
    QLabel *lblRegistros;
    QPushButton *BitRelacionar;
    QPushButton *btnOK;
    QPushButton *btncancelar;

protected:
    // Shows the look-up modally; tests replace it.
    virtual int mostraLista(TFListasiconfi &dlg);
    void showEvent(QShowEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    void reject() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    bool exigePcasp(AnexoLista p);
    // The page's list, read from the TD folder the first time; nothing when the file is missing.
    const std::optional<std::vector<ContaSiconfi>> &lista(AnexoLista p);
    // The page's list for the look-up or the automatic relationship: nothing
    // (the user told why) when the page needs PCASP or the list is missing.
    const std::vector<ContaSiconfi> *listaParaAcao(AnexoLista p);
    void mostraPagina(AnexoLista p);
    bool podeFechar();

    TSQLConnection &m_c;
    TRelacionamentos m_dados;
    QString m_pastaTD;
    bool m_pcasp;
    bool m_mostrado = false;
    bool m_fechando = false;
    AnexoLista m_pagina = AnexoLista::AB;
    std::array<QTableWidget *, 5> m_grades{};
    std::array<std::optional<std::vector<ContaSiconfi>>, 5> m_listas;
};

} // namespace siconfi
