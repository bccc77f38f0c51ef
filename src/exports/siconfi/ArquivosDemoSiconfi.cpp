#include "exports/siconfi/ArquivosDemoSiconfi.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>

#include <map>

namespace siconfi {

namespace {

QString col(TSQLQuery &q, int i)
{
    const TField *f = q.Fields().at(size_t(i)).get();
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

// The code with every group after the first `grupos` set to zeros ("1.1.1.2.02.00.00", 1 -> "1.0.0.0.00.00.00").
QString pai(const QString &codigo, int grupos)
{
    QStringList p = codigo.split(u'.');
    for (int i = grupos; i < p.size(); ++i)
        p[i].fill(u'0');
    return p.join(u'.');
}

} // namespace

QStringList EscreveListasDemo(TSQLConnection &c, const QString &pastaTD)
{
    QDir().mkpath(pastaTD);
    QStringList escritos;
    auto escreve = [&](AnexoLista anexo, const QString &sql, int niveisPai) {
        std::map<QString, ContaSiconfi> contas;
        rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
            const QString codigo = col(q, 0);
            if (codigo.isEmpty())
                return;
            contas[codigo] = {codigo, col(q, 1), col(q, 2).isEmpty() ? QStringLiteral("A") : col(q, 2)};
            for (int g = 1; g <= niveisPai; ++g) {
                const QString p = pai(codigo, g);
                if (p != codigo && !contas.count(p))
                    contas[p] = {p, QStringLiteral("GRUPO ") + p, QStringLiteral("S")};
            }
        });
        std::vector<ContaSiconfi> lista;
        for (auto &[k, v] : contas)
            lista.push_back(v);
        const QString arq = QDir(pastaTD).filePath(Definicao(anexo).arquivo);
        GravaLista(arq, lista);
        escritos << arq;
    };
    escreve(AnexoLista::AB, QStringLiteral("SELECT CONTA_SICONFI, TITCO, TIPO FROM CONPLA_TCE WHERE BALCO LIKE '1%' OR BALCO LIKE '2%'"), 2);
    escreve(AnexoLista::C, QStringLiteral("SELECT CONTA_SICONFI, NOMRE, TIPO FROM RECTAB WHERE CODRE NOT LIKE '9%'"), 1);
    escreve(AnexoLista::DF, QStringLiteral("SELECT CONTA_SICONFI, NOME, TIPO_CAT FROM TABCATEC"), 2);
    escreve(AnexoLista::EG, QStringLiteral("SELECT CONTA_SICONFI, NOMESUBFUNCAO, 'A' FROM TABFUNCAOSUBFUNCAO"), 0);
    escreve(AnexoLista::HI, QStringLiteral("SELECT CONTA_SICONFI, TITCO, TIPO FROM CONPLA_TCE WHERE BALCO LIKE '3%' OR BALCO LIKE '4%'"), 2);
    return escritos;
}

} // namespace siconfi
