#pragma once

// The exercise the configuration names, checked once before anything opens
// it: a wrong year in ZORV.INI is one clear message, not a cascade of
// connection errors.

#include <QString>
#include <optional>

// What is wrong with ZORV.INI [ZORV] "Ano" (the file missing, the key
// missing, a value that is no year from 1900 to 9999), as a message naming
// the file and the key; nothing when it names a year.
std::optional<QString> PROBLEMA_ANO_CONFIGURADO();

// What is wrong with the configured exercise, as a message for the user
// (naming the year and the missing file or the value found) that ends with
// the program's end; nothing when the program may go on. In server mode
// only the year is checked here: the server alone knows its files, and its
// connection reports them.
std::optional<QString> PROBLEMA_EXERCICIO();

// The open database's own exercise (CADCLI.MEXER, `exercicioBase`) against
// the configured one (ZORV.INI [ZORV] Ano). A file that holds another year
// under this year's name would print that year's statements, full of zeros,
// as if they were this one's, so nothing may run on it. What is wrong, naming
// both years and the file, for the caller to follow with what it did not do;
// nothing when they agree or when no year is configured (that is told by
// PROBLEMA_ANO_CONFIGURADO).
std::optional<QString> EXERCICIO_DIVERGENTE(const QString &exercicioBase);
// The same, closed with what a run that stops says: nothing was done, and
// what to put right.
std::optional<QString> EXERCICIO_DIVERGENTE_EXECUCAO(const QString &exercicioBase);
