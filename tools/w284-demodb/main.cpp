// w284-demodb --dir DIR --year YYYY [--scale N] [--state UF] [--replace]
// Creates the demo family databases of an exercise and of the one before it.

#include "exports/tcems/LayoutMS.h"
#include "exports/tcems/LayoutsDemoMS.h"
#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "shell/Criptografa.h"
#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("w284-demodb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria as bases de demonstração ZORV<ano>.FDB do exercício e do anterior."));
    parser.addHelpOption();
    const QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("Pasta das bases."), QStringLiteral("DIR"));
    const QCommandLineOption yearOpt(QStringLiteral("year"), QStringLiteral("Exercício (ano)."), QStringLiteral("YYYY"));
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("Escala do volume de lançamentos (1 a 1000)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption stateOpt(QStringLiteral("state"), QStringLiteral("UF da entidade."), QStringLiteral("UF"),
                                      QStringLiteral("SP"));
    const QCommandLineOption replaceOpt(QStringLiteral("replace"), QStringLiteral("Substitui bases existentes."));
    parser.addOptions({dirOpt, yearOpt, scaleOpt, stateOpt, replaceOpt});
    parser.process(app);

    auto fail = [](const QString &msg) {
        std::fprintf(stderr, "w284-demodb: %s\n", msg.toLocal8Bit().constData());
        return 1;
    };
    if (!parser.isSet(dirOpt) || !parser.isSet(yearOpt))
        return fail(QStringLiteral("informe --dir e --year (veja --help)."));
    bool okYear = false, okScale = false;
    sqlset::demo::DemoOptions o;
    o.dir = parser.value(dirOpt);
    o.year = parser.value(yearOpt).toInt(&okYear);
    o.scale = parser.value(scaleOpt).toInt(&okScale);
    o.state = parser.value(stateOpt);
    o.replace = parser.isSet(replaceOpt);
    // SENHA keeps user codes and permissions in the family cipher's raw form,
    // under the installation's key (the default one when no configuration names it).
    o.encipher = [cripto = TEvCriptografa()](const QString &plain) { return cripto.TextToCriptoBin(plain); };
    if (!okYear)
        return fail(QStringLiteral("exercício inválido: \"%1\".").arg(parser.value(yearOpt)));
    if (!okScale)
        return fail(QStringLiteral("escala inválida: \"%1\".").arg(parser.value(scaleOpt)));

    QElapsedTimer t;
    t.start();
    try {
        const sqlset::demo::DemoResult r = sqlset::demo::createDemoDatabases(o);
        const sqlset::demo::DemoCounts *counts[] = {&r.previous, &r.current};
        for (int i = 0; i < r.files.size(); ++i)
            std::printf("%s: %lld lançamentos de receita, %lld de despesa\n", r.files[i].toLocal8Bit().constData(),
                        static_cast<long long>(counts[i]->revenuePostings), static_cast<long long>(counts[i]->expensePostings));
        // The court layouts of the TCE-MS export, in the TABDEF folder beside
        // the exercise folders, where a local installation reads them.
        const QString tabdef = QDir::cleanPath(QDir(o.dir).absoluteFilePath(QStringLiteral("../TABDEF")));
        const QStringList layouts = tcems::GravaLayoutsDemoMS(tabdef);
        std::printf("%s: %lld layouts do TCE-MS\n", QDir::toNativeSeparators(tabdef).toLocal8Bit().constData(),
                    static_cast<long long>(layouts.size()));
        // The SICONFI account lists and an annual-statement workbook made from the demo's relationships.
        QStringList siconfi = siconfi::EscreveArquivosDemoSiconfi(r.files.last(), o.year, tabdef);
        siconfi << siconfi::EscreveModelosPaginasDemo(tabdef, o.year);
        std::printf("%s: %lld arquivos do SICONFI\n", QDir::toNativeSeparators(tabdef).toLocal8Bit().constData(),
                    static_cast<long long>(siconfi.size()));
        std::printf("Concluído em %.1f s.\n", double(t.elapsed()) / 1000.0);
    } catch (const tcems::ErroMS &e) {
        return fail(e.mensagem());
    } catch (const fb::Error &e) {
        return fail(e.text());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
