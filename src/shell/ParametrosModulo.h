#pragma once

// The five report options of the module parameters dialog: one column of
// PARAMEDU and four of PARAMORC (each table keeps one row).

#include <QString>

class TSQLConnection;

struct ParametrosModulo
{
    bool rd = false;           // PARAMEDU.RD "T"/"F": show reserve commitments
    bool empenhadoStn = false; // PARAMORC.EMPENHADOSTN "S"/"N"
    bool elemento34 = false;   // PARAMORC.ANX_DP_ELEMENTO_34 "S"/"N"
    bool exportLrf = false;    // PARAMORC.EXPORTLRF "S"/"N"
    bool empenhadoPr = false;  // PARAMORC.EMPENHADOSPR "S"/"N"
};

// RD reads as ticked when it begins with T or Y in either case.
bool RD_MARCADO(const QString &valor);
// The other switches read as ticked only for exactly "S".
bool SN_MARCADO(const QString &valor);

// Reads the options; a missing row or a null reads as clear.
ParametrosModulo LE_PARAMETROS_MODULO(TSQLConnection &conexao);

// Writes all five options in one transaction, adding the table's row when it
// has none (so "OK" never silently stores nothing). Nothing is written when a
// statement fails; the error propagates. Uses the connection's open
// transaction when there is one (and leaves it open), else its own.
void GRAVA_PARAMETROS_MODULO(TSQLConnection &conexao, const ParametrosModulo &p);
