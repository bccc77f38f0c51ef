#include "Exportacoes.h"

#include <QMap>

#include <cstdio>

namespace bench {

namespace {

QMap<QString, ExecutaExportaBench> &registro()
{
    static QMap<QString, ExecutaExportaBench> r;
    return r;
}

} // namespace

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
