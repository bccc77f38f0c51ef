#pragma once
// The early-education line marks (DESDIS.EDCRECHE, DESDIS.EDPREESCOLA) as the
// marking dialog edits them: the list of the early-education expense lines,
// the click that marks a line "Creche" or "Pré-Escola", and the confirmation
// that writes the pending marks. Headless: the dialog (UEDInfantil) only
// shows the list and forwards its clicks.
//
// Every confirmation writes in a transaction of its own, begun and ended
// here: it never commits, nor rolls back, work another part of the program
// holds open on the same connection.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "sqlset/SQLDataSet.h"

#include <QString>

class TSQLConnection;

namespace rreo {

inline const QString kGravacaoEmAndamento = QStringLiteral(
    "Há outra gravação em andamento no banco de dados.\r\nAs marcas continuam na lista: confirme novamente quando ela terminar.");

class TEDInfantilDados {
public:
    explicit TEDInfantilDados(TSQLConnection &conexao);
    ~TEDInfantilDados();

    TSQLQuery SqlQ_FICHA{QStringLiteral("SqlQ_FICHA")};
    TDataSetProvider DspQ_FICHA{QStringLiteral("DspQ_FICHA")};
    TClientDataSet Q_FICHA{QStringLiteral("Q_FICHA")};

    // Close and reopen the list (FormShow).
    void Abre();
    // A click on a mark column ("EDCRECHE" or "EDPREESCOLA") of the current
    // row; clicks on other columns change nothing. The change stays pending.
    void Clica(const QString &campo);
    // "&Confirmar": writes the pending marks. True when written (the list is
    // reloaded); false when the database refused a row, or another write
    // holds the connection's transaction: the user is told, nothing is
    // written and the marks stay pending for another try.
    bool Confirma();
    bool TemPendentes() const;

    // The image of a mark cell: 0 neither mark, 1 not marked, 2 marked.
    static int ImagemMarca(const QString &valor, const QString &creche, const QString &preEscola);

private:
    TSQLConnection &m_conexao;
    QStringList m_erros;
};

} // namespace rreo
