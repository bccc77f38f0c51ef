#pragma once
// Runs the headless print program (tools/w284-anexo) on a demo installation's
// configuration, as a user or a batch export starts it, and gives back what
// it printed. The program's own configuration variable is cleared so that
// --config alone decides where it reads.

#include "support/DemoFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QString ProgramaFerramentaAnexo() { return QStringLiteral(W284_BINARY_DIR "/tools/w284-anexo"); }
inline QString ProgramaExporta() { return QStringLiteral(W284_BINARY_DIR "/tools/w284-exporta"); }

// False when the program was not built (the test then skips).
inline bool FerramentaAnexoConstruida() { return QFileInfo(ProgramaFerramentaAnexo()).isExecutable(); }

struct SaidaFerramenta {
    bool terminou = false; // ended within the time allowed, normally
    int codigo = -1;
    QString saida, erros;
};

// `argumentos` follow "--config <the installation's folder>". With `semTela`
// the program also gets no display nor platform choice, as a batch export on
// a server starts it.
inline SaidaFerramenta RodaProgramaDemo(const QString &programa, const DemoInstallation &inst,
                                         const QStringList &argumentos, bool semTela = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("W284_CONFIG_DIR"));
    if (semTela)
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, QStringList{QStringLiteral("--config"), inst.configDir()} + argumentos);
    SaidaFerramenta r;
    r.terminou = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit;
    r.codigo = r.terminou ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline SaidaFerramenta RodaFerramentaAnexo(const DemoInstallation &inst, const QStringList &argumentos,
                                            bool semTela = false)
{
    return RodaProgramaDemo(ProgramaFerramentaAnexo(), inst, argumentos, semTela);
}

} // namespace testsupport
