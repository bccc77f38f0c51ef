#include "sqlset/demo/DemoSiconfi.h"

#include "sqlset/fb/FbClient.h"

#include <vector>

namespace sqlset::demo {

namespace {

QString digitos(const QString &s)
{
    QString d;
    for (const QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// The digits laid into a dotted pattern ("9.9.9.9.99.99.99"), padded with zeros.
QString molde(const QString &codigo, const char *padrao)
{
    QString d = digitos(codigo);
    QString out;
    int i = 0;
    for (const char *p = padrao; *p; ++p) {
        if (*p == '.') {
            out += u'.';
        } else {
            out += i < d.size() ? d[i] : u'0';
            ++i;
        }
    }
    return out;
}

} // namespace

QString siconfiDeReceita(const QString &codre) { return molde(codre, "9.9.9.9.99.99.99"); }
QString siconfiDeNatureza(const QString &catec) { return molde(catec, "9.9.99.99.99.99"); }
QString siconfiDeConta(const QString &balco) { return molde(balco, "9.9.9.9.9.99.99"); }

void writeSiconfi(fb::Attachment &att)
{
    fb::Transaction tr(att);
    auto relaciona = [&](const QString &select, const QString &update, QString (*conta)(const QString &)) {
        std::vector<QString> chaves;
        {
            fb::Statement q(att, tr, select);
            q.execute(tr);
            while (q.fetch())
                chaves.push_back(q.value(0).toString());
        }
        fb::Statement u(att, tr, update);
        for (const QString &chave : chaves) {
            u.setParams({conta(chave), chave});
            u.execute(tr);
        }
    };
    relaciona(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '1%' OR BALCO LIKE '2%'"
                             " OR BALCO LIKE '3%' OR BALCO LIKE '4%'"),
              QStringLiteral("UPDATE CONPLA_TCE SET CONTA_SICONFI = ? WHERE BALCO = ?"), siconfiDeConta);
    // A revenue is related once, at the level the annual statement reads it
    // (its own code, a level-7 code at its level-6 parent): relating its upper
    // levels too would count its receipts once more in every upper row.
    relaciona(QStringLiteral("SELECT T.CODRE FROM RECTAB T WHERE T.CODRE NOT LIKE '9%' AND T.NIVEL <= 6 AND"
                             " (EXISTS (SELECT 1 FROM RECDIS D WHERE D.CODRE = T.CODRE) OR EXISTS (SELECT 1 FROM RECTAB F"
                             " JOIN RECDIS D ON D.CODRE = F.CODRE WHERE F.CODRE_ORIGEM = T.CODRE AND F.NIVEL > 6))"),
              QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = ? WHERE CODRE = ?"), siconfiDeReceita);
    relaciona(QStringLiteral("SELECT CATEC FROM TABCATEC"),
              QStringLiteral("UPDATE TABCATEC SET CONTA_SICONFI = ? WHERE CATEC = ?"), siconfiDeNatureza);
    // The pair's account is its function and subfunction ("10.301").
    fb::executeImmediate(att, tr, QStringLiteral("UPDATE TABFUNCAOSUBFUNCAO SET CONTA_SICONFI = FUNCAO || '.' || SUBFUNCAO"));
    tr.commit();
}

} // namespace sqlset::demo
