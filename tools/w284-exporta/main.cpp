// w284-exporta --config DIR <export> [options of the export]
//
// The audit courts' and the treasury's exports headless, as a batch or a
// test runs them: each export is a subcommand in a source file of its own
// (tcems.cpp, ...). --config names the configuration folder (ZORV.INI,
// parSTN.ini), else W284_CONFIG_DIR or the program's folder as for W284.
// Result 0 done, 1 the export failed (message on the error output), 2 a
// wrong request.

#include "Subcomandos.h"

#include "rreo/frame/InterfaceLote.h"
#include "shell/BaseDados.h"
#include "shell/ConexaoBanco.h"
#include "shell/Exercicio.h"
#include "shell/FerramentaLote.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace exporta {

QList<Subcomando> &Subcomandos()
{
    static QList<Subcomando> lista;
    return lista;
}

void EscreveMensagens(rreo::TInterfaceLote &ui, QTextStream &erros)
{
    for (const rreo::TInterfaceLote::Mensagem &m : ui.mensagens())
        erros << rreo::TInterfaceLote::linha(m) << "\n";
    ui.limpaMensagens();
}

std::unique_ptr<Tdm> ConectaModulo(rreo::TInterfaceLote &ui, QTextStream &erros)
{
    std::unique_ptr<Tdm> modulo;
    try {
        modulo = std::make_unique<Tdm>();
    } catch (const std::exception &e) {
        erros << "w284-exporta: " << QString::fromUtf8(e.what()) << "\n";
        return nullptr;
    }
    if (!modulo->Conexao.Connected()) {
        EscreveMensagens(ui, erros);
        erros << "w284-exporta: não foi possível conectar com a base de dados do exercício " << ConexaoBanco::anoConfigurado()
              << ".\n";
        return nullptr;
    }
    // A file of another exercise under this year's name: refused before the
    // export reads anything from it.
    if (const std::optional<QString> divergente = EXERCICIO_DIVERGENTE_EXECUCAO(ExercicioConexao)) {
        erros << "w284-exporta: " << *divergente << "\n";
        return nullptr;
    }
    return modulo;
}

} // namespace exporta

namespace {

QString usoGeral()
{
    QList<exporta::Subcomando> lista = exporta::Subcomandos();
    std::sort(lista.begin(), lista.end(), [](const auto &a, const auto &b) { return a.nome < b.nome; });
    QString r = QStringLiteral("uso: w284-exporta [--config PASTA] EXPORTACAO [opções]\nexportações:\n");
    for (const auto &s : lista)
        r += QStringLiteral("  ") + s.uso + QLatin1Char('\n');
    return r;
}

int executa(QStringList args, QTextStream &out, QTextStream &err)
{
    QString config;
    // --config before the export's name.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << usoGeral();
            return 0;
        }
        if (a.startsWith(QLatin1String("--config="))) {
            config = a.mid(9);
        } else if (a == QLatin1String("--config") && !args.isEmpty()) {
            config = args.takeFirst();
        } else {
            err << "w284-exporta: opção desconhecida ou sem valor: \"" << a << "\".\n" << usoGeral();
            return 2;
        }
    }
    if (args.isEmpty()) {
        err << "w284-exporta: informe a exportação.\n" << usoGeral();
        return 2;
    }
    const QString nome = args.takeFirst().toLower();
    const auto &lista = exporta::Subcomandos();
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const auto &s) { return s.nome == nome; });
    if (it == lista.end()) {
        err << "w284-exporta: exportação desconhecida: \"" << nome << "\".\n" << usoGeral();
        return 2;
    }
    if (!config.isEmpty()) {
        if (!QFileInfo(config).isDir()) {
            err << "w284-exporta: a pasta de configuração \"" << config << "\" não existe.\n";
            return 2;
        }
        qputenv("W284_CONFIG_DIR", QFile::encodeName(QFileInfo(config).absoluteFilePath()));
    }
    // No exercise configured (the INI itself missing included) is no wrong
    // request but an export that cannot be made: told with the file and the key.
    if (const std::optional<QString> problema = PROBLEMA_ANO_CONFIGURADO()) {
        err << "w284-exporta: " << *problema << "\n";
        return 1;
    }
    return it->executa(args, out, err);
}

} // namespace

int main(int argc, char **argv)
{
    // The annex prints write PDFs, with the module's version in their footer.
    return EXECUTA_FERRAMENTA_LOTE(argc, argv, QStringLiteral("w284-exporta"), QStringLiteral(W284_VERSAO), executa);
}
