/*
 * Builds XML data packets in memory and stores them as named rows in XMLFORFILES. One function
 * writes publication and actuarial records for state RO, the other a single link record for RO and
 * PI; both return at once for other states. Each packet's fields are declared first, and the row
 * values must follow that same order because they are matched by position. The packets are
 * complete before a transaction is opened, so the transactions stay short.
 */
#include "sqlset/demo/DemoSigap.h"

#include "platform/data/DataPacket.h"
#include "sqlset/demo/DemoCatalog.h"
#include "sqlset/fb/FbClient.h"

#include <QDate>

namespace sqlset::demo {

namespace {

// Plain insert within the caller's transaction: it does not look for, or replace, a row already
// stored under the same name.
void grava(fb::Attachment &att, fb::Transaction &tr, const QString &chave, const DataPacket &p)
{
    fb::Statement st(att, tr, QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"));
    st.setParams({chave, p.toXml()});
    st.execute(tr);
}

// Goes to the first of the next month and back one day, so leap years and the turn of the year
// need no special case: February 2024 gives the 29th.
QDate fimDoMes(int ano, int mes) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

} // namespace

void writeSigapRO(fb::Attachment &att, int year, const QString &state)
{
    if (state != QLatin1String("RO"))
        return;
    DataPacket pub;
    pub.fields.Add(QStringLiteral("pubCodigoEntidade"), ftInteger);
    pub.fields.Add(QStringLiteral("pubMesAnoMovimento"), ftDate);
    pub.fields.Add(QStringLiteral("pubDescricao"), ftString, 255);
    pub.fields.Add(QStringLiteral("pubExercicio"), ftString, 4);
    pub.fields.Add(QStringLiteral("pubDataPublicacao"), ftDate);
    pub.fields.Add(QStringLiteral("pubTipoMeioComunicacao"), ftString, 10);
    pub.fields.Add(QStringLiteral("pubTipoRelatorioFical"), ftString, 10);
    pub.fields.Add(QStringLiteral("pubPeriodo"), ftString, 10);
    pub.fields.Add(QStringLiteral("pubLinkTransparencia"), ftString, 300);

    // (report kind, court period code, last month)
    struct P { int tipo, periodo, mes; const char *nome; };
    // Kind 1 covers the six two-month periods with codes 1 to 6. Kind 2 continues the numbering,
    // with 7 to 9 for the four-month periods and 10 and 11 for the half-years. Code and last month
    // are separate because codes 6, 9 and 11 all end in December.
    const P periodos[] = {{1, 1, 2, "1º Bimestre"},      {1, 2, 4, "2º Bimestre"},     {1, 3, 6, "3º Bimestre"},
                          {1, 4, 8, "4º Bimestre"},      {1, 5, 10, "5º Bimestre"},    {1, 6, 12, "6º Bimestre"},
                          {2, 7, 4, "1º Quadrimestre"},  {2, 8, 8, "2º Quadrimestre"}, {2, 9, 12, "3º Quadrimestre"},
                          {2, 10, 6, "1º Semestre"},     {2, 11, 12, "2º Semestre"}};
    // Entities of other types get no records. Type 1 gets all eleven periods, type 2 only the five
    // of kind 2.
    for (const EntityDef &e : entities()) {
        if (e.tipo != 1 && e.tipo != 2)
            continue;
        const int codigo = 1000 + e.empresa; // the demo's CODAUDESP
        for (const P &p : periodos) {
            if (e.tipo == 2 && p.tipo == 1)
                continue; // a chamber publishes no RREO
            // Also the base of the publication date below: 25 days later, or 30 for periods ending
            // in December. The first two-month period of 2023 ends on 28 February and is published
            // on 25 March; the last is published on 30 January of the next year.
            const QDate fim = fimDoMes(year, p.mes);
            PacketRow r;
            r.values = {codigo, fim,
                        QStringLiteral("%1 - %2 de %3").arg(p.tipo == 1 ? QStringLiteral("RREO") : QStringLiteral("RGF"),
                                                            QString::fromUtf8(p.nome)).arg(year),
                        QString::number(year), fim.addDays(p.mes == 12 ? 30 : 25),
                        QString::number(e.tipo == 2 ? 11 : 10), QString::number(p.tipo), QString::number(p.periodo),
                        QStringLiteral("https://transparencia.santaaurora.ro.gov.br/lrf/%1/%2").arg(year).arg(p.periodo)};
            pub.rows.push_back(r);
        }
    }

    DataPacket prt;
    prt.fields.Add(QStringLiteral("prtCodigoEntidade"), ftInteger);
    prt.fields.Add(QStringLiteral("prtMesAnoMovimento"), ftDate);
    prt.fields.Add(QStringLiteral("prtPeriodo"), ftString, 10);
    prt.fields.Add(QStringLiteral("prtDataAvaliacao"), ftDate);
    prt.fields.Add(QStringLiteral("prtDataEnvioaoMPS"), ftDate);
    prt.fields.Add(QStringLiteral("prtProfResponsavel"), ftString, 150);
    prt.fields.Add(QStringLiteral("prtRegProfissional"), ftString, 6);
    prt.fields.Add(QStringLiteral("prtHipotese"), ftString, 200);
    prt.fields.Add(QStringLiteral("prtValor"), ftFloat);
    // These are the codes of the periods that end in December in the table above: the last
    // two-month, four-month and half-year ones. The three records differ only in this code, and
    // 1001 is the code that entity 1 gets from the 1000 + empresa rule.
    for (const char *periodo : {"6", "9", "11"}) {
        PacketRow r;
        r.values = {1001, fimDoMes(year, 12), QString::fromLatin1(periodo), QDate(year, 3, 31), QDate(year, 4, 15),
                    QStringLiteral("Marta Quintela Arruda"), QStringLiteral("1.482"),
                    QStringLiteral("Taxa de juros real de 6% a.a.; tábua de mortalidade IBGE %1").arg(year - 1),
                    18254731.47};
        prt.rows.push_back(r);
    }

    // Both documents go into one transaction, so a failure on the second also removes the first.
    fb::Transaction tr(att);
    grava(att, tr, QStringLiteral("PUBLICACAOSIGAP2013.XML"), pub);
    grava(att, tr, QStringLiteral("PROJECAOSIGAP2013.XML"), prt);
    tr.commit();
}

void writeCourtMethodLinks(fb::Attachment &att, const QString &state)
{
    // The link record is wanted for two states here, unlike the RO-only records above.
    if (state != QLatin1String("RO") && state != QLatin1String("PI"))
        return;
    DataPacket par;
    par.fields.Add(QStringLiteral("SEQ"), ftInteger);
    par.fields.Add(QStringLiteral("DESCRICAO"), ftString, 80);
    par.fields.Add(QStringLiteral("CONTAS"), ftString, 255);
    PacketRow r;
    // The health resource the demo's PSF and PACS revenues are linked to.
    r.values = {1, QStringLiteral("Receitas PSF e PACS"), QStringLiteral("002212")};
    par.rows.push_back(r);
    // Opened only once the packet is filled; if the insert throws, the transaction's destructor
    // rolls it back.
    fb::Transaction tr(att);
    grava(att, tr, QStringLiteral("DESPSA_PESSOAL_RO.XML"), par);
    tr.commit();
}

} // namespace sqlset::demo
