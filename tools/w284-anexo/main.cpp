// w284-anexo --config DIR --anexo RREO3 --periodo 2 [--unidade 1|1000] [--saida DIR] [--sigap]
//
// Prints a built statement headless, as the batch exports drive the annex
// forms: stores its tables, writes its PDF and import text file and lists
// what it wrote. See rreo/frame/FerramentaAnexo.h.

#include "exports/siconfi/Anexo101siconfi.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/ldo/UMenuLDO.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "shell/BaseDados.h"
#include "shell/Rotinas.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // The report engine writes PDFs through the GUI module (fonts, painter),
    // which needs a platform plugin; this program never opens a window, so it
    // runs the same with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("w284-anexo"));
        // The reports' footer carries the module's version, as when the program prints them.
        QCoreApplication::setApplicationVersion(QStringLiteral(W284_VERSAO));
        VersaoModulo = VERSAO_EXE();
        INICIA_CAMINHOS_MODULO();
        QTextStream saida(stdout), erros(stderr);
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
        rgf::RegistraRGF();
        rgf::RegistraLDO();
        siconfi::RegistraSiconfi();
        return rreo::ExecutaFerramentaAnexo(argumentos, saida, erros);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "w284-anexo: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "w284-anexo: erro inesperado.\n");
    }
    return 1;
}
