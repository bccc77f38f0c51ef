#include "Exportacoes.h"

#include "sqlset/SQLConnection.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace bench {

namespace {

QMap<QString, ExecutaExportaBench> &registro()
{
    static QMap<QString, ExecutaExportaBench> r;
    return r;
}

} // namespace

std::unique_ptr<TSQLConnection> ConectaBanco(const InstalacaoExporta &inst)
{
    auto c = std::make_unique<TSQLConnection>();
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), inst.banco);
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c->LoginPrompt = false;
    c->Open();
    return c;
}

int ExecutaFerramenta(const QStringList &args, const EntradaFerramenta &executa)
{
    QTemporaryDir saida;
    QStringList a = args;
    if (!a.contains(QStringLiteral("--saida")))
        a << QStringLiteral("--saida") << saida.path();
    QTextStream out(stdout), err(stderr);
    const int r = executa(a, out, err);
    out.flush();
    err.flush();
    return r;
}

RegistroExportaBench::RegistroExportaBench(const QString &nome, ExecutaExportaBench executa)
{
    registro().insert(nome, std::move(executa));
}

int ExecutaExporta(const QString &nome, const QStringList &args, const InstalacaoExporta &inst)
{
    const auto it = registro().constFind(nome.toLower());
    if (it == registro().constEnd()) {
        std::fprintf(stderr, "w284-bench: exportação desconhecida: \"%s\" (%s).\n", nome.toLocal8Bit().constData(),
                     registro().keys().join(QStringLiteral(", ")).toLocal8Bit().constData());
        return 2;
    }
    return (*it)(args, inst);
}

} // namespace bench
