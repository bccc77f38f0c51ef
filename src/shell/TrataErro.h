#pragma once

// Database-error translation: Portuguese explanations for the Firebird and
// dataset error texts users meet, the application-wide exception handler and
// the handlers the client datasets use for post and reconcile errors.

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <exception>
#include <functional>

// Throws EAbort (platform/data/DataSet.h), the silent abandonment.
[[noreturn]] void Abort();

// Shows one or more explanations of an error text (see TrataErro.cpp for the
// order of the tests); returns True. Never throws.
bool TRATA_ERRO_BANCO(const QString &mensagem);

// The Firebird client error codes the family explains. A code not in the table
// gets the general "O seguinte erro ocorreu..." box with the message, so no
// error goes unseen.
void MOSTRA_ERRO_IB(qint64 codigo, const QString &mensagem);

// The application-wide handler: shows an exception by its kind. EAbort is
// ignored.
class TfrmAppException
{
public:
    static void AppException(const std::exception &e);
    static void AppException(std::exception_ptr e);
};

// The application's handler for exceptions nobody caught. Until the handler
// above is installed (by the configuration-file locator's first call, once
// INSTALA_TRATADOR_EXCECAO has registered it), unhandled exceptions get the
// plain default box: the message in an "Erro" box.
void INSTALA_TRATADOR_EXCECAO();
bool TratadorExcecaoInstalado();
void MOSTRA_EXCECAO_NAO_TRATADA(std::exception_ptr e);

// Post errors: runs Post and, when it fails with a database error, shows the
// error through the translator and abandons the post (the record stays in
// edit or insert). Returns true when the post went through.
bool POST_TRATADO(TDataSet &ds);

// The post-error handler of the data module's datasets: the error is shown
// through the translator and the post abandoned silently (daAbort: the record
// stays in edit or insert, and no second message follows).
void TRATA_ERRO_POST(TDataSet &ds, const EDatabaseError &e, TDataAction &action);

// Reconcile errors of cdsClasse, cdsAUX and their kind: the error is shown
// through the translator; a failed delete is cancelled (the row comes back),
// any other failed change is skipped (it stays pending).
void TRATA_RECONCILE_ERRO(TClientDataSet &ds, const EReconcileError &e, TUpdateKind kind, TReconcileAction &action);
// Reconcile errors of cdsParamOrc: shown, the default action stands.
void TRATA_RECONCILE_ERRO_PADRAO(TClientDataSet &ds, const EReconcileError &e, TUpdateKind kind, TReconcileAction &action);
