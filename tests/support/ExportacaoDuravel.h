#pragma once
// What the durable-export tests share: an export run on a full file system
// of its own, a run killed at chosen moments of its writing, and the files of
// a folder read back.

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace testsupport {

// Every file under `pasta`, by its path relative to it; temporaries of an
// interrupted write ("*.tmp") apart.
QMap<QString, QByteArray> ArquivosDaPasta(const QString &pasta);

struct ResultadoDiscoCheio {
    bool montado = false;      // false: no private file system here (the test skips)
    QString motivo;            // why not
    int codigo = -1;           // the program's exit code
    QString saida, erros;      // what the program printed
    QMap<QString, QByteArray> arquivos; // the folder's files afterwards
    int temporarios = 0;       // temporaries left in it
};

// Runs `programa` with `argumentos` while `pasta`, for the program only (a
// private mount namespace), is a file system of `tamanhoKb` that holds a copy
// of every file under `anteriores` and is full but for `folgaKb`. `env` is the
// program's environment.
ResultadoDiscoCheio RodaComDiscoCheio(const QString &pasta, const QString &anteriores, int tamanhoKb, int folgaKb,
                                      const QString &programa, const QStringList &argumentos, QProcessEnvironment env);

// When the program is killed.
enum class MomentoMorte {
    PrimeiroTemporario, // as soon as a temporary file appears in the folder
    PrimeiraTroca,      // as soon as a file takes its final name there
};

// Waits, watching `pasta` (which must exist), for the moment, then kills `p`
// with SIGKILL; when the program ends first, it is not killed. True when it
// was killed.
bool MataNoMomento(QProcess &p, const QString &pasta, MomentoMorte momento);

} // namespace testsupport
