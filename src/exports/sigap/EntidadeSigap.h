#pragma once
// What the SIGAP export reads of the entity when it opens: the court's entity
// code, the exercise and whether the entity is a municipal chamber.

#include <QString>

class TSQLConnection;

namespace sigap {

struct EntidadeSigap {
    QString CodEntidade; // TABEMPRESA.CODAUDESP (empty: none)
    QString Exercicio;   // CADCLI.MEXER
    bool camara = false;
};

// `entidadeSelecionada`: the chamber chosen on the main window (EMPRESA code;
// empty for the entity of CADCLI). The code and the chamber test are those
// of the chosen entity when there is one.
EntidadeSigap LeEntidadeSigap(TSQLConnection &conexao, const QString &entidadeSelecionada);

// The chamber rule on a TIPO read with COALESCE(TABEMPRESA.TIPO, CADCLI.CLNT1):
// "2" after trimming, or a first character "C"/"c" (an entity without a type
// whose name begins with C).
bool EhCamara(const QString &tipoOuNome);

} // namespace sigap
