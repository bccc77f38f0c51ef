#include "shell/FerramentaLote.h"

#include "shell/BaseDados.h"
#include "shell/Rotinas.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int EXECUTA_FERRAMENTA_LOTE(int &argc, char **argv, const QString &nome, const QString &versao,
                            const CorpoFerramentaLote &corpo)
{
    // The GUI module needs a platform plugin; with offscreen the tool runs
    // the same with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray prefixo = nome.toLocal8Bit();
    try {
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(nome);
        // The reports' footer carries the module's version, as when the program prints them.
        QCoreApplication::setApplicationVersion(versao);
        VersaoModulo = VERSAO_EXE();
        INICIA_CAMINHOS_MODULO();
        QTextStream saida(stdout), erros(stderr);
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
        const int r = corpo(std::move(argumentos), saida, erros);
        saida.flush();
        erros.flush();
        return r;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", prefixo.constData(), e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: erro inesperado.\n", prefixo.constData());
    }
    return 1;
}
