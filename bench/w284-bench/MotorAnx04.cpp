// Annex IV against the plain grouped scans of the rows it reads: revenues,
// forecasts and their changes by revenue code, appropriations, their changes
// and liquidations by classification and modality (the unpaid commitments in
// the sixth bimester), cash entries by ledger account, on both exercises at
// once, as the engine reads them.

#include "Motores.h"

#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/frame/AmbosExercicios.h"
#include "rreo/frame/ConsultaSql.h"

using namespace rreo;

namespace {

int calculo(bench::Ambiente &a, int bimestre)
{
    TAnx4Parametros p;
    p.bimestre = bimestre;
    p.exercicio = a.ano;
    Anx4Estatisticas est;
    // The period goes in as bimester and exercise numbers, not as dates, and the prior exercise's
    // connection as a pointer beside the current one.
    TRREO_ANX4::Calcula(a.atual, &a.anterior, nullptr, p, &est);
    return est.consultas;
}

// Wraps a grouped select so that its groups are counted on the server. The text must be a complete
// select without a trailing semicolon, since it ends up inside parentheses.
qint64 grupos(TSQLConnection &c, const QString &sql)
{
    return bench::contaLinhas(c, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
}

qint64 pisoExercicio(bench::Ambiente &a, TSQLConnection *c, int bimestre)
{
    qint64 n = 0;
    {
        // The connection's address decides the exercise: anything other than a.atual is treated as
        // the prior one, with dates a year earlier. For 2013 and bimester 3, the prior side covers
        // May and June of 2012.
        const bool atual = c == &a.atual;
        const int ano = atual ? a.ano : a.ano - 1;
        const QString inicio = DataSql(bench::inicioBimestre(ano, bimestre)), fim = DataSql(bench::fimBimestre(ano, bimestre));
        // Ends in a WHERE clause, so whatever is appended must start with AND or GROUP BY. Its %1
        // is the alias of the table that holds EMPRESA, and it keeps the entities of TIPO 8.
        const QString empresa = QStringLiteral(" INNER JOIN TABEMPRESA T ON T.EMPRESA = %1.EMPRESA WHERE T.TIPO = 8");
        // Forecasts, appropriations and their changes are read on the current exercise alone; the
        // queries after this block run on both.
        if (atual) {
            n += grupos(*c, QStringLiteral("SELECT O.CODRE, SUM(O.TOTOR) A FROM RECORC O") + empresa.arg(QStringLiteral("O")) +
                                QStringLiteral(" GROUP BY 1"));
            // RECDIS is joined twice, for the revenue record and for the deducted one. The second
            // join is a left join, so changes without a deduction stay, under a null C2.
            n += grupos(*c, QStringLiteral("SELECT R.CODRE C1, F.CODRE C2, SUM(A.VALOR) A FROM RECALP A INNER JOIN RECDIS R ON R.FICHA = A.FICHA"
                                           " LEFT JOIN RECDIS F ON F.FICHA = A.FICHA_DEDUZ") +
                                empresa.arg(QStringLiteral("R")) + QStringLiteral(" AND A.DTLAN <= %1 GROUP BY 1, 2").arg(fim));
            n += grupos(*c, QStringLiteral("SELECT D.CATEC C1, D.MODALIDADE C2, SUM(D.DOTAC) A FROM DESDIS D") + empresa.arg(QStringLiteral("D")) +
                                QStringLiteral(" GROUP BY 1, 2"));
            n += grupos(*c, QStringLiteral("SELECT D.CATEC C1, D.MODALIDADE C2, SUM(A.VALOR) A FROM DESALD A INNER JOIN DESDIS D ON D.FICHA = A.FICHA") +
                                empresa.arg(QStringLiteral("D")) + QStringLiteral(" AND A.DTLAN <= %1 GROUP BY 1, 2").arg(fim));
        }
        // Each arg call fills its own fragment before the pieces are joined, so %1 can mean the
        // start date, the alias and the end date in turn. A receipt of 10 March, read for bimester
        // 3, adds 0 to A and its full value to B.
        n += grupos(*c, QStringLiteral("SELECT R.CODRE C1, F.CODRE C2, SUM(CASE WHEN E.DTLAN >= %1 THEN E.VAREC ELSE 0 END) A, SUM(E.VAREC) B"
                                       " FROM RECEIT E INNER JOIN RECDIS R ON R.FICHA = E.FICHA LEFT JOIN RECDIS F ON F.FICHA = E.FICHADEDUZ")
                                .arg(inicio) +
                            empresa.arg(QStringLiteral("R")) + QStringLiteral(" AND E.DTLAN <= %1 GROUP BY 1, 2").arg(fim));
        n += grupos(*c, QStringLiteral("SELECT P.CATEC C1, D.MODALIDADE C2, SUM(CASE WHEN L.DATAE >= %1 THEN L.VADEM ELSE 0 END) A, SUM(L.VADEM) B"
                                       " FROM VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA")
                                .arg(inicio) +
                            empresa.arg(QStringLiteral("D")) + QStringLiteral(" AND L.DATAE <= %1 GROUP BY 1, 2").arg(fim));
        // The year-end date is built from MEXER in the database being read, so each exercise
        // supplies its own year.
        if (bimestre == 6)
            n += grupos(*c, QStringLiteral("SELECT P.CATEC C1, D.MODALIDADE C2, SUM(A.NPROCESSADO) A FROM CALCULA_APAGAR('31.12.'||(SELECT MEXER FROM CADCLI)) A"
                                           " INNER JOIN DESPES P ON P.PKEMP = A.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA") +
                                empresa.arg(QStringLiteral("D")) + QStringLiteral(" AND P.DATAE <= %1 GROUP BY 1, 2").arg(fim));
        // The cut-off uses a.ano, not ano: on the prior database it falls a year after fim, at the
        // end of June 2013 instead of June 2012 in the example above.
        n += grupos(*c, QStringLiteral("SELECT D.BALCO, SUM(O.CREDI - O.DEBIT) A FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA") +
                            empresa.arg(QStringLiteral("D")) +
                            QStringLiteral(" AND O.DTLAN <= %1 GROUP BY 1").arg(DataSql(bench::fimBimestre(a.ano, bimestre))));
    }
    return n;
}

// Both databases at once, as the engine reads them.
qint64 piso(bench::Ambiente &a, int bimestre)
{
    qint64 anterior = 0, atual = 0;
    // Each side writes its own counter, so the two simultaneous reads share no result variable.
    const ErrosExercicios e = AmbosExercicios([&] { anterior = pisoExercicio(a, &a.anterior, bimestre); },
                                              [&] { atual = pisoExercicio(a, &a.atual, bimestre); });
    // Errors come back as stored exceptions and are rethrown here, before the counts are used. If
    // both sides failed, the current exercise's error is the one reported.
    for (const std::exception_ptr &x : {e.atual, e.anterior})
        if (x)
            std::rethrow_exception(x);
    return anterior + atual;
}

const bool registrado = bench::registraMotor({"anx4", {}, calculo, piso, QStringLiteral("RREO4"), {}});

} // namespace
