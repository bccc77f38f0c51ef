/*
 * Supplies the fixed tables of a demo town's accounts: entities, resource links, yearly revenue
 * and expense, bank accounts, the chart of accounts, the names of the budget codes and the
 * accounts behind certain statement lines. Each accessor builds its vector on the first call and
 * returns the same read-only object until the program ends, so the calls need no order and the
 * references stay valid. The tables refer to one another by text codes, and nothing here checks
 * them: a code used in one table must be spelled identically in the table that names it.
 */
#include "sqlset/demo/DemoCatalog.h"

namespace sqlset::demo {

// The first column is the entity number that the revenue, expense and bank rows repeat, so
// renumbering an entity means changing those rows too. The third is its kind: writeAnexo11 finds
// the pension regime by kind 8, not by number 3, while it takes number 1 for the city directly.
const std::vector<EntityDef> &entities()
{
    static const std::vector<EntityDef> v = {
        {1, "PREFEITURA MUNICIPAL DE SANTA AURORA", 1, "D"},
        {2, "CÂMARA MUNICIPAL DE SANTA AURORA", 2, "D"},
        {3, "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA AURORA", 8, "I"},
    };
    return v;
}

// Other tables name a link by its first two columns joined with a slash: 002 and 118 give
// "002/118". Every link used by the revenue, expense and bank rows is listed here, and a new one
// has to be added here as well. The pair is the key, not the second code alone: writeAnexo11 adds
// a link 120/510 that shares its 510 with 004/510.
const std::vector<LinkDef> &links()
{
    // The last column is not a running number: 001/110 and 001/111 share 2, so fourteen links give
    // thirteen values. Links 001/110, 001/120 and 002/119 have expense rows but no revenue row.
    // The first two are shares of taxes and transfers recorded under 001/000, and the FUNDEB
    // income is recorded whole under 002/118.
    static const std::vector<LinkDef> v = {
        {"001", "000", "RECURSOS ORDINÁRIOS", "R", "1"},
        {"001", "110", "ENSINO - IMPOSTOS E TRANSFERÊNCIAS (25%)", "R", "2"},
        {"001", "111", "ENSINO - RENDIMENTOS DE APLICAÇÃO FINANCEIRA", "R", "2"},
        {"001", "120", "SAÚDE - IMPOSTOS E TRANSFERÊNCIAS (15%)", "R", "3"},
        {"002", "118", "FUNDEB - MAGISTÉRIO (60%)", "U", "4"},
        {"002", "119", "FUNDEB - OUTRAS DESPESAS (40%)", "U", "5"},
        {"002", "212", "SUS - TRANSFERÊNCIAS FUNDO A FUNDO", "U", "6"},
        {"002", "220", "SALÁRIO-EDUCAÇÃO", "U", "7"},
        {"002", "221", "PROGRAMAS DO FNDE", "U", "8"},
        {"002", "230", "CONVÊNIOS", "U", "9"},
        {"002", "240", "OPERAÇÕES DE CRÉDITO", "O", "10"},
        {"002", "250", "CONTRIBUIÇÃO DE ILUMINAÇÃO PÚBLICA", "U", "11"},
        {"003", "401", "REGIME PRÓPRIO DE PREVIDÊNCIA", "U", "12"},
        {"004", "510", "ALIENAÇÃO DE BENS", "O", "13"},
    };
    return v;
}

// Realised yearly amounts of a town of some 60 thousand inhabitants.
const std::vector<RevenueDef> &revenues()
{
    // After code, name, entity, kind, link and amount in reais come the deduction code and its
    // percentage. A deduction code is the revenue code with the leading 1 turned into 9, so
    // 1721.01.02 pairs with 9721.01.02. At 20 %, the FPM's 42,500,000 gives a deduction of
    // 8,500,000; the six transfers at 20 % add up to 88,440,000, hence 17,688,000. The chamber,
    // entity 2, has no revenue row, and the rows of entity 3 are exactly those on link 003/401.
    static const std::vector<RevenueDef> v = {
        // taxes; they and the constitutional transfers are of kind ED, the
        // revenue the education statement takes as the base of its 25 %
        {"1112.02.00", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU", 1, "ED", "001/000", 6200000, "9112.02.00", 3},
        {"1112.04.31.01", "IRRF - Trabalho Assalariado - Ativos", 1, "ED", "001/000", 2300000, "", 0},
        {"1112.04.31.02", "IRRF - Trabalho Assalariado - Inativos", 1, "ED", "001/000", 380000, "", 0},
        {"1112.04.34.00", "IRRF - Outros Rendimentos", 1, "ED", "001/000", 260000, "", 0},
        {"1112.08.00", "Imposto sobre Transmissão Inter Vivos - ITBI", 1, "ED", "001/000", 2150000, "", 0},
        {"1113.05.00", "Imposto sobre Serviços de Qualquer Natureza - ISS", 1, "ED", "001/000", 8400000, "9113.05.00", 2},
        {"1121.25.00", "Taxa de Licença para Funcionamento", 1, "NV", "001/000", 1100000, "", 0},
        {"1122.90.00", "Taxas pela Prestação de Serviços", 1, "NV", "001/000", 420000, "", 0},
        {"1131.00.00", "Contribuição de Melhoria", 1, "NV", "001/000", 180000, "", 0},
        // contributions
        {"1210.99.00", "Outras Contribuições Sociais", 1, "NV", "001/000", 95000, "", 0},
        {"1220.99.00", "Outras Contribuições Econômicas", 1, "NV", "001/000", 48000, "", 0},
        {"1230.00.00", "Contribuição para o Custeio do Serviço de Iluminação Pública", 1, "NV", "002/250", 3050000, "", 0},
        {"1210.29.07", "Contribuição do Servidor Ativo Civil para o RPPS", 3, "CS", "003/401", 4100000, "", 0},
        {"1210.29.09", "Contribuição do Servidor Inativo Civil para o RPPS", 3, "CS", "003/401", 310000, "", 0},
        {"1210.29.11", "Contribuição de Pensionista Civil para o RPPS", 3, "CS", "003/401", 95000, "", 0},
        {"1210.29.01", "Contribuição Patronal de Servidor Ativo Civil - Regime Especial", 3, "CS", "003/401", 150000, "", 0},
        // patrimonial
        {"1311.01.00", "Aluguéis", 1, "NV", "001/000", 310000, "", 0},
        {"1325.01.01", "Receita de Remuneração de Depósitos Bancários", 1, "NV", "001/000", 1180000, "", 0},
        // The yield of the education money has a link of its own: annex VIII
        // keeps what it pays apart from the 25 %.
        {"1325.01.05", "Remuneração de Depósitos de Recursos Vinculados ao Ensino", 1, "ED", "001/111", 160000, "", 0},
        {"1328.00.00", "Outras Receitas de Valores Mobiliários", 1, "NV", "001/000", 52000, "", 0},
        {"1322.00.00", "Rendimentos de Aplicações do RPPS", 3, "PR", "003/401", 3100000, "", 0},
        {"1330.01.00", "Receita de Concessões e Permissões", 1, "NV", "001/000", 98000, "", 0},
        {"1340.01.00", "Compensações Financeiras", 1, "NV", "001/000", 420000, "", 0},
        {"1360.00.00", "Receita da Cessão de Direitos", 1, "NV", "001/000", 83000, "", 0},
        {"1390.00.00", "Outras Receitas Patrimoniais", 1, "NV", "001/000", 31000, "", 0},
        // agricultural, industrial, services
        {"1410.00.00", "Receita da Produção Vegetal", 1, "NV", "001/000", 22000, "", 0},
        {"1420.00.00", "Receita da Produção Animal e Derivados", 1, "NV", "001/000", 14000, "", 0},
        {"1490.00.00", "Outras Receitas Agropecuárias", 1, "NV", "001/000", 9000, "", 0},
        {"1510.00.00", "Receita da Indústria Extrativa Mineral", 1, "NV", "001/000", 11000, "", 0},
        {"1520.00.00", "Receita da Indústria de Transformação", 1, "NV", "001/000", 27000, "", 0},
        {"1530.00.00", "Receita da Indústria de Construção", 1, "NV", "001/000", 19000, "", 0},
        {"1590.00.00", "Outras Receitas Industriais", 1, "NV", "001/000", 8000, "", 0},
        {"1600.13.00", "Serviços Administrativos", 1, "NV", "001/000", 640000, "", 0},
        {"1600.02.00", "Serviços de Previdência", 3, "PR", "003/401", 12000, "", 0},
        // current transfers
        {"1721.01.02", "Cota-Parte do Fundo de Participação dos Municípios - FPM", 1, "ED", "001/000", 42500000, "9721.01.02", 20},
        {"1721.01.05", "Cota-Parte do Imposto Territorial Rural - ITR", 1, "ED", "001/000", 310000, "9721.01.05", 20},
        {"1721.36.00", "Transferência Financeira do ICMS - Desoneração - LC 87/96", 1, "ED", "001/000", 520000, "9721.36.00", 20},
        {"1722.01.01", "Cota-Parte do ICMS", 1, "ED", "001/000", 38400000, "9722.01.01", 20},
        {"1722.01.02", "Cota-Parte do IPVA", 1, "ED", "001/000", 6100000, "9722.01.02", 20},
        {"1722.01.04", "Cota-Parte do IPI sobre Exportação", 1, "ED", "001/000", 610000, "9722.01.04", 20},
        {"1722.01.13", "Cota-Parte da CIDE", 1, "NV", "001/000", 105000, "", 0},
        {"1724.01.00", "Transferências de Recursos do FUNDEB", 1, "FU", "002/118", 28200000, "", 0},
        {"1721.33.00", "Transferências de Recursos do SUS - Fundo a Fundo", 1, "SD", "002/212", 14300000, "", 0},
        {"1721.35.01", "Transferência do Salário-Educação", 1, "QE", "002/220", 2450000, "", 0},
        {"1721.35.99", "Outras Transferências do FNDE", 1, "EF", "002/221", 1480000, "", 0},
        {"1730.00.00", "Transferências de Instituições Privadas", 1, "NV", "001/000", 52000, "", 0},
        {"1740.00.00", "Transferências do Exterior", 1, "NV", "001/000", 12000, "", 0},
        {"1750.00.00", "Transferências de Pessoas", 1, "NV", "001/000", 21000, "", 0},
        {"1761.00.00", "Transferências de Convênios da União", 1, "NV", "002/230", 1820000, "", 0},
        {"1770.00.00", "Transferências para o Combate à Fome", 1, "NV", "002/230", 48000, "", 0},
        // other current revenue
        {"1911.38.00", "Multas e Juros de Mora de Tributos", 1, "ED", "001/000", 410000, "", 0},
        {"1922.99.00", "Outras Restituições", 1, "NV", "001/000", 190000, "", 0},
        {"1922.10.00", "Compensação Financeira entre o RGPS e o RPPS", 3, "CF", "003/401", 1210000, "", 0},
        {"1931.11.00", "Receita da Dívida Ativa do IPTU", 1, "ED", "001/000", 1530000, "", 0},
        {"1990.99.00", "Outras Receitas Correntes Diversas", 1, "NV", "001/000", 290000, "", 0},
        // capital revenue
        {"2114.01.00", "Operações de Crédito Internas para Programas de Educação", 1, "EF", "002/240", 2900000, "", 0},
        {"2115.00.00", "Operações de Crédito Internas - Refinanciamento da Dívida Mobiliária", 1, "NV", "002/240", 450000, "", 0},
        {"2123.01.00", "Operações de Crédito Externas - Contratuais", 1, "NV", "002/240", 980000, "", 0},
        {"2210.00.00", "Alienação de Bens Móveis", 1, "NV", "004/510", 210000, "", 0},
        {"2220.00.00", "Alienação de Bens Imóveis", 1, "NV", "004/510", 380000, "", 0},
        {"2300.00.00", "Amortização de Empréstimos", 1, "NV", "001/000", 47000, "", 0},
        {"2421.01.00", "Transferências de Capital da União", 1, "NV", "002/230", 3950000, "", 0},
        {"2430.00.00", "Transferências de Capital de Instituições Privadas", 1, "NV", "002/230", 48000, "", 0},
        {"2471.00.00", "Transferências de Convênios para Obras", 1, "NV", "002/230", 2480000, "", 0},
        {"2590.00.00", "Outras Receitas de Capital Diversas", 1, "NV", "001/000", 21000, "", 0},
        // intra-budget revenue (the regime receives the employer's share)
        {"7210.29.01", "Contribuição Patronal - Ativo Civil (Intra-Orçamentária)", 3, "CS", "003/401", 5600000, "", 0},
        {"7210.29.03", "Contribuição Patronal - Inativo Civil (Intra-Orçamentária)", 3, "CS", "003/401", 290000, "", 0},
        {"7210.29.05", "Contribuição Patronal - Pensionista Civil (Intra-Orçamentária)", 3, "CS", "003/401", 98000, "", 0},
        {"7210.29.13", "Contribuição para Cobertura de Déficit Atuarial (Intra-Orçamentária)", 3, "CS", "003/401", 1950000, "", 0},
        {"7210.29.15", "Contribuição em Regime de Parcelamento de Débitos (Intra-Orçamentária)", 3, "CS", "003/401", 480000, "", 0},
        {"7310.00.00", "Receita Patrimonial Intra-Orçamentária", 1, "NV", "001/000", 18000, "", 0},
        {"7600.00.00", "Receita de Serviços Intra-Orçamentária", 1, "NV", "001/000", 96000, "", 0},
    };
    // The amounts are tied to those in expenses(), so keep the proportions when changing one. The
    // ED rows on 001/000 total 110,070,000, of which 25 % is 27,517,500. The ED and EI expenses on
    // 001/110 come to 12,620,000; with the 17,688,000 deducted from the transfers for FUNDEB that
    // makes 30,308,000, about 27.5 %, so on these figures the town passes the minimum for
    // education.
    return v;
}

// Each row is one appropriation. The columns before the amount are not a unique key: two hospital
// rows on subfunction 302, code 3.3.90.39.00 and link 001/120 differ only in amount, 6,050,000 and
// 3,020,000, so a lookup by those columns would lose one. The expense code reads category, group,
// modality, element and a last detail: 3.1.90.11.00 is 3, 1, 90, 11 and 00, and the name tables
// further down follow that split.
const std::vector<ExpenseDef> &expenses()
{
    // Kind and link belong together and have to be changed as a pair: FM goes with 002/118, FO
    // with 002/119, QE with 002/220 and PR with 003/401. The rows of function 10 are all of kind
    // SD, and none of function 12 is NV. The flag at the end is true exactly on the rows of
    // function 99, the reserves, which hold budget back instead of naming something to buy.
    static const std::vector<ExpenseDef> v = {
        // chamber
        {2, "01", "01", "031", "0001", "", "3.1.90.11.00", "NV", "001/000", 2850000, false},
        {2, "01", "01", "031", "0001", "", "3.1.90.13.00", "NV", "001/000", 310000, false},
        {2, "01", "01", "031", "0001", "", "3.1.91.13.00", "NV", "001/000", 240000, false},
        {2, "01", "01", "031", "0001", "", "3.3.90.14.00", "NV", "001/000", 52000, false},
        {2, "01", "01", "031", "0001", "", "3.3.90.30.00", "NV", "001/000", 105000, false},
        {2, "01", "01", "031", "0001", "", "3.3.90.39.00", "NV", "001/000", 480000, false},
        {2, "01", "01", "031", "0001", "", "4.4.90.52.00", "NV", "001/000", 95000, false},
        // office of the mayor and administration
        {1, "02", "04", "122", "0002", "", "3.1.90.11.00", "NV", "001/000", 1520000, false},
        {1, "02", "04", "122", "0002", "", "3.3.90.39.00", "NV", "001/000", 780000, false},
        {1, "03", "04", "122", "0002", "", "3.1.90.11.00", "NV", "001/000", 6100000, false},
        {1, "03", "04", "122", "0002", "", "3.1.90.13.00", "NV", "001/000", 620000, false},
        {1, "03", "04", "122", "0002", "", "3.1.91.13.00", "NV", "001/000", 1050000, false},
        {1, "03", "04", "122", "0002", "", "3.3.90.30.00", "NV", "001/000", 910000, false},
        {1, "03", "04", "122", "0002", "", "3.3.90.34.00", "NV", "001/000", 420000, false},
        {1, "03", "04", "122", "0002", "", "3.3.90.36.00", "NV", "001/000", 310000, false},
        {1, "03", "04", "122", "0002", "", "3.3.90.39.00", "NV", "001/000", 2480000, false},
        {1, "03", "04", "122", "0002", "", "3.3.91.39.00", "NV", "001/000", 110000, false},
        {1, "03", "04", "122", "0002", "", "4.4.90.52.00", "NV", "001/000", 610000, false},
        {1, "03", "04", "123", "0002", "", "3.3.90.39.00", "NV", "001/000", 520000, false},
        {1, "03", "04", "129", "0002", "", "3.3.90.39.00", "NV", "001/000", 310000, false},
        // education
        {1, "04", "12", "361", "0010", "", "3.1.90.11.00", "FM", "002/118", 16200000, false},
        {1, "04", "12", "361", "0010", "", "3.1.90.11.00", "ED", "001/110", 5100000, false},
        {1, "04", "12", "361", "0010", "", "3.1.90.13.00", "ED", "001/110", 1480000, false},
        {1, "04", "12", "361", "0010", "", "3.1.91.13.00", "ED", "001/110", 1820000, false},
        {1, "04", "12", "361", "0010", "", "3.3.90.30.00", "FO", "002/119", 2520000, false},
        {1, "04", "12", "361", "0010", "", "3.3.90.39.00", "QE", "002/220", 2010000, false},
        {1, "04", "12", "361", "0010", "", "3.3.90.39.00", "ED", "001/110", 1650000, false},
        {1, "04", "12", "361", "0010", "", "4.4.90.51.00", "ED", "001/110", 2050000, false},
        {1, "04", "12", "361", "0010", "", "4.4.90.51.00", "EF", "002/240", 1520000, false},
        {1, "04", "12", "365", "0011", "", "3.1.90.11.00", "FM", "002/118", 4100000, false},
        {1, "04", "12", "365", "0011", "", "3.3.90.39.00", "FO", "002/119", 3050000, false},
        {1, "04", "12", "365", "0011", "", "4.4.90.52.00", "EI", "001/110", 520000, false},
        {1, "04", "12", "366", "0010", "", "3.1.90.11.00", "FM", "002/118", 820000, false},
        {1, "04", "12", "367", "0010", "", "3.3.90.39.00", "FO", "002/119", 410000, false},
        {1, "04", "12", "306", "0010", "", "3.3.90.30.00", "EF", "002/221", 1220000, false},
        {1, "04", "12", "122", "0010", "", "3.3.90.39.00", "ED", "001/111", 610000, false},
        // health: the town's own money (001/120) pays most of it, the SUS
        // transfers (002/212) the family-health teams' payroll
        {1, "05", "10", "301", "0020", "", "3.1.90.11.00", "SD", "001/120", 8100000, false},
        {1, "05", "10", "301", "0020", "", "3.1.90.11.00", "SD", "002/212", 5050000, false},
        {1, "05", "10", "301", "0020", "", "3.1.91.13.00", "SD", "001/120", 1020000, false},
        {1, "05", "10", "301", "0020", "", "3.3.90.34.00", "SD", "001/120", 510000, false},
        {1, "05", "10", "301", "0020", "", "4.4.90.52.00", "SD", "001/120", 820000, false},
        {1, "05", "10", "302", "0021", "", "3.3.90.39.00", "SD", "001/120", 6050000, false},
        {1, "05", "10", "302", "0021", "", "3.3.90.39.00", "SD", "001/120", 3020000, false},
        {1, "05", "10", "303", "0020", "", "3.3.90.30.00", "SD", "001/120", 1510000, false},
        {1, "05", "10", "304", "0020", "", "3.3.90.39.00", "SD", "001/120", 305000, false},
        {1, "05", "10", "305", "0020", "", "3.3.90.39.00", "SD", "001/120", 410000, false},
        // works, urban services and other functions
        {1, "06", "15", "451", "0030", "", "4.4.90.51.00", "NV", "002/230", 5050000, false},
        {1, "06", "15", "451", "0030", "", "4.5.90.61.00", "NV", "001/000", 310000, false},
        {1, "06", "15", "452", "0030", "", "3.3.90.39.00", "NV", "001/000", 3020000, false},
        {1, "06", "26", "782", "0030", "", "4.4.90.51.00", "NV", "001/000", 1510000, false},
        {1, "06", "17", "512", "0030", "", "4.4.90.51.00", "NV", "002/230", 810000, false},
        {1, "06", "16", "482", "0030", "", "4.4.90.51.00", "NV", "001/000", 505000, false},
        {1, "06", "25", "752", "0030", "", "3.3.90.39.00", "NV", "002/250", 2810000, false},
        {1, "06", "18", "541", "0030", "", "3.3.90.39.00", "NV", "001/000", 205000, false},
        {1, "03", "20", "606", "0002", "", "3.3.90.30.00", "NV", "001/000", 210000, false},
        {1, "03", "27", "812", "0002", "", "3.3.90.39.00", "NV", "001/000", 305000, false},
        {1, "03", "13", "392", "0002", "", "3.3.90.39.00", "NV", "001/000", 410000, false},
        {1, "03", "23", "695", "0002", "", "3.3.90.39.00", "NV", "001/000", 105000, false},
        {1, "03", "06", "181", "0002", "", "3.3.90.39.00", "NV", "001/000", 210000, false},
        {1, "03", "11", "334", "0002", "", "3.3.90.39.00", "NV", "001/000", 102000, false},
        {1, "03", "22", "661", "0002", "", "3.3.90.39.00", "NV", "001/000", 52000, false},
        {1, "03", "19", "571", "0002", "", "3.3.90.39.00", "NV", "001/000", 51000, false},
        {1, "03", "14", "422", "0002", "", "3.3.90.39.00", "NV", "001/000", 53000, false},
        {1, "03", "24", "722", "0002", "", "3.3.90.39.00", "NV", "001/000", 54000, false},
        {1, "07", "08", "244", "0040", "", "3.3.90.39.00", "NV", "001/000", 1510000, false},
        {1, "07", "08", "244", "0040", "", "3.3.90.48.00", "NV", "001/000", 610000, false},
        {1, "07", "08", "243", "0040", "", "3.3.50.43.00", "NV", "001/000", 410000, false},
        // special charges and the debt
        {1, "08", "28", "843", "0090", "", "3.2.90.21.00", "NV", "001/000", 820000, false},
        {1, "08", "28", "843", "0090", "", "4.6.90.71.00", "NV", "001/000", 2050000, false},
        {1, "08", "28", "843", "0090", "", "4.6.90.76.00", "NV", "002/240", 420000, false},
        {1, "08", "28", "846", "0090", "", "3.3.90.47.00", "NV", "001/000", 905000, false},
        {1, "08", "28", "846", "0090", "", "3.3.90.91.00", "NV", "001/000", 310000, false},
        {1, "08", "28", "846", "0090", "", "4.5.90.66.00", "NV", "001/000", 52000, false},
        {1, "08", "99", "999", "9999", "", "9.9.99.99.00", "NV", "001/000", 1020000, true},
        // pension regime
        {3, "09", "09", "272", "0050", "", "3.1.90.01.00", "PR", "003/401", 7050000, false},
        {3, "09", "09", "272", "0050", "", "3.1.90.03.00", "PR", "003/401", 1820000, false},
        {3, "09", "09", "272", "0050", "", "3.1.90.05.00", "PR", "003/401", 205000, false},
        {3, "09", "09", "272", "0050", "", "3.1.90.09.00", "PR", "003/401", 52000, false},
        {3, "09", "09", "272", "0050", "", "3.3.20.01.01", "PR", "003/401", 310000, false},
        {3, "09", "09", "272", "0050", "", "3.3.20.03.01", "PR", "003/401", 25000, false},
        {3, "09", "09", "122", "0050", "", "3.1.90.11.00", "PR", "003/401", 610000, false},
        {3, "09", "09", "122", "0050", "", "3.3.90.39.00", "PR", "003/401", 305000, false},
        {3, "09", "09", "122", "0050", "", "3.3.91.39.00", "PR", "003/401", 21000, false},
        {3, "09", "09", "122", "0050", "", "4.4.90.52.00", "PR", "003/401", 52000, false},
        {3, "09", "99", "999", "9999", "", "7.7.99.99.00", "PR", "003/401", 4050000, true},
        {3, "09", "99", "999", "9999", "", "9.9.99.99.00", "PR", "003/401", 1010000, true},
    };
    // With 002/118 and 002/119 taken together as FUNDEB, spending on the links of groups 002 and
    // 003 stays below their revenue. FUNDEB receives 28,200,000; the FM rows take 21,120,000,
    // about 75 % against the 60 % in the link's name, and the FO rows 5,980,000, which leaves
    // 1,100,000. The nine health rows on 001/120 total 21,745,000, above 15 % of 110,070,000,
    // which is 16,510,500. The pension regime receives 17,395,000 and budgets 15,510,000, its two
    // reserves included.
    return v;
}

// The second nine-digit code is the chart account, and each one used here has its entry in
// courtChart(). It identifies neither the bank account nor its owner: 111110200 serves accounts 2,
// 11 and 12, which belong to the city, the chamber and the pension regime. Figures for one entity
// therefore have to be separated by the entity column.
const std::vector<BankDef> &banks()
{
    static const std::vector<BankDef> v = {
        {1, "CAIXA GERAL", 1, "311100001", "111110100", "", "001/000", 25000},
        {2, "BANCO DO BRASIL - MOVIMENTO", 1, "311200001", "111110200", "", "001/000", 4200000},
        {3, "BANCO DO BRASIL - ENSINO 25%", 1, "311200002", "111110300", "", "001/110", 610000},
        {4, "BANCO DO BRASIL - SAÚDE 15%", 1, "311200003", "111110300", "", "001/120", 420000},
        {5, "BANCO DO BRASIL - FUNDEB", 1, "311300001", "111110300", "FU", "002/118", 1250000},
        {6, "BANCO DO BRASIL - FUNDEB SUPERÁVIT", 1, "311300002", "111110300", "FA", "002/119", 310000},
        {7, "CAIXA ECONÔMICA - SUS", 1, "311300003", "111110300", "", "002/212", 880000},
        {8, "CAIXA ECONÔMICA - SALÁRIO-EDUCAÇÃO", 1, "311300004", "111110300", "", "002/220", 210000},
        {9, "CAIXA ECONÔMICA - CONVÊNIOS", 1, "311500001", "111110300", "", "002/230", 1520000},
        {10, "BANCO DO BRASIL - ALIENAÇÃO DE BENS", 1, "312100001", "111110300", "AA", "004/510", 150000},
        {11, "BANCO DO BRASIL - CÂMARA", 2, "311200004", "111110200", "", "001/000", 180000},
        {12, "BANCO DO BRASIL - RPPS MOVIMENTO", 3, "311200005", "111110200", "PR", "003/401", 920000},
        {13, "BANCO DO BRASIL - RPPS INVESTIMENTOS", 3, "311400001", "114110000", "PR", "003/401", 38500000},
    };
    return v;
}

// The first digit settles the nature of an account in this table: classes 1 and 3 are debit, D,
// and classes 2, 4 and 6 credit, C. Whether a balance adds or subtracts can only be told with that
// letter. On 237110000, a credit account, an accumulated deficit is therefore a debit balance.
const std::vector<ChartDef> &courtChart()
{
    // The last letter cuts across the classes: F is on cash, receivables, temporary investments,
    // short-term payables and deposits, P on the rest. Class 2 holds both, as 213110100 is F and
    // 222110100 is P. Suppliers have two accounts, 213110100 for processed commitments carried
    // over and 213110200 for those of the year; accountLists() names only the first, so the year's
    // own payables do not enter its lines.
    static const std::vector<ChartDef> v = {
        {"111110100", "CAIXA", "D", "F"},
        {"111110200", "BANCOS CONTA MOVIMENTO", "D", "F"},
        {"111110300", "BANCOS CONTA VINCULADA", "D", "F"},
        {"113410000", "CRÉDITOS A RECEBER - DEMAIS HAVERES FINANCEIROS", "D", "F"},
        {"114110000", "INVESTIMENTOS E APLICAÇÕES TEMPORÁRIAS", "D", "F"},
        {"123210000", "BENS IMÓVEIS", "D", "P"},
        {"211110100", "PESSOAL A PAGAR", "C", "F"},
        {"213110100", "FORNECEDORES A PAGAR - RESTOS PROCESSADOS", "C", "F"},
        {"213110200", "FORNECEDORES A PAGAR DO EXERCÍCIO", "C", "F"},
        {"218810100", "DEPÓSITOS E CAUÇÕES", "C", "F"},
        {"218910000", "OUTRAS OBRIGAÇÕES - PASSIVOS RECONHECIDOS", "C", "P"},
        {"221310000", "PRECATÓRIOS A PAGAR", "C", "P"},
        {"222110100", "EMPRÉSTIMOS INTERNOS - CONTRATUAIS", "C", "P"},
        {"222140100", "PARCELAMENTO DE TRIBUTOS", "C", "P"},
        {"222140200", "PARCELAMENTO DE CONTRIBUIÇÕES PREVIDENCIÁRIAS", "C", "P"},
        {"222140300", "PARCELAMENTO DO FGTS", "C", "P"},
        {"222210100", "EMPRÉSTIMOS EXTERNOS - CONTRATUAIS", "C", "P"},
        {"222310000", "DÍVIDA MOBILIÁRIA", "C", "P"},
        {"227210000", "PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS", "C", "P"},
        {"237110000", "SUPERÁVITS OU DÉFICITS ACUMULADOS", "C", "P"},
        {"331100000", "VARIAÇÃO PATRIMONIAL DIMINUTIVA - PESSOAL", "D", "P"},
        {"332100000", "VARIAÇÃO PATRIMONIAL DIMINUTIVA - SERVIÇOS", "D", "P"},
        {"473110000", "VARIAÇÃO PATRIMONIAL AUMENTATIVA - DOAÇÕES RECEBIDAS", "C", "P"},
        {"621200000", "RECEITA REALIZADA", "C", "P"},
    };
    return v;
}

// Codes are text, so the leading zero counts: "4" would not find "04". The list holds just the
// functions that occur in expenses() and leaves out others, such as 21; an expense row with a new
// function needs its name added here.
const std::vector<NamedCode> &functions()
{
    static const std::vector<NamedCode> v = {
        {"01", "Legislativa"}, {"04", "Administração"}, {"06", "Segurança Pública"},
        {"08", "Assistência Social"}, {"09", "Previdência Social"}, {"10", "Saúde"},
        {"11", "Trabalho"}, {"12", "Educação"}, {"13", "Cultura"},
        {"14", "Direitos da Cidadania"}, {"15", "Urbanismo"}, {"16", "Habitação"},
        {"17", "Saneamento"}, {"18", "Gestão Ambiental"}, {"19", "Ciência e Tecnologia"},
        {"20", "Agricultura"}, {"22", "Indústria"}, {"23", "Comércio e Serviços"},
        {"24", "Comunicações"}, {"25", "Energia"}, {"26", "Transporte"},
        {"27", "Desporto e Lazer"}, {"28", "Encargos Especiais"}, {"99", "Reserva de Contingência"},
    };
    return v;
}

// A subfunction has one name whatever function it stands under: 122 occurs with functions 04, 09
// and 12. The function can therefore not be worked out from the subfunction, and both have to be
// kept with the row. Each subfunction of expenses() has its entry.
const std::vector<NamedCode> &subfunctions()
{
    static const std::vector<NamedCode> v = {
        {"031", "Ação Legislativa"}, {"122", "Administração Geral"}, {"123", "Administração Financeira"},
        {"129", "Administração de Receitas"}, {"181", "Policiamento"}, {"243", "Assistência à Criança e ao Adolescente"},
        {"244", "Assistência Comunitária"}, {"272", "Previdência do Regime Estatutário"},
        {"301", "Atenção Básica"}, {"302", "Assistência Hospitalar e Ambulatorial"},
        {"303", "Suporte Profilático e Terapêutico"}, {"304", "Vigilância Sanitária"},
        {"305", "Vigilância Epidemiológica"}, {"306", "Alimentação e Nutrição"},
        {"334", "Fomento ao Trabalho"}, {"361", "Ensino Fundamental"}, {"365", "Educação Infantil"},
        {"366", "Educação de Jovens e Adultos"}, {"367", "Educação Especial"}, {"392", "Difusão Cultural"},
        {"422", "Direitos Individuais, Coletivos e Difusos"}, {"451", "Infra-Estrutura Urbana"},
        {"452", "Serviços Urbanos"}, {"482", "Habitação Urbana"}, {"512", "Saneamento Básico Urbano"},
        {"541", "Preservação e Conservação Ambiental"}, {"571", "Desenvolvimento Científico"},
        {"606", "Extensão Rural"}, {"661", "Promoção Industrial"}, {"695", "Turismo"},
        {"722", "Telecomunicações"}, {"752", "Energia Elétrica"}, {"782", "Transporte Rodoviário"},
        {"812", "Desporto Comunitário"}, {"843", "Serviço da Dívida Interna"}, {"846", "Outros Encargos Especiais"},
        {"999", "Reserva de Contingência"},
    };
    return v;
}

// Programmes do not follow the functions one to one. 0002 runs through administration,
// agriculture, culture and more, while education is split between 0010 and 0011 and health between
// 0020 and 0021. Totals by programme and by function thus group the same expense rows differently.
const std::vector<NamedCode> &programs()
{
    static const std::vector<NamedCode> v = {
        {"0001", "Processo Legislativo"}, {"0002", "Gestão Administrativa"},
        {"0010", "Ensino Fundamental de Qualidade"}, {"0011", "Educação Infantil"},
        {"0020", "Atenção Básica à Saúde"}, {"0021", "Média e Alta Complexidade"},
        {"0030", "Cidade Melhor"}, {"0040", "Proteção Social"}, {"0050", "Previdência do Servidor"},
        {"0090", "Encargos Especiais"}, {"9999", "Reserva de Contingência"},
    };
    return v;
}

// Keyed by the first digit of the expense code. The reserves have digits of their own,
// 7.7.99.99.00 under 7 and 9.9.99.99.00 under 9, which keeps them out of the current and capital
// totals. The pension regime has a row of each, the city only one under 9.
const std::vector<NamedCode> &categories()
{
    static const std::vector<NamedCode> v = {
        {"3", "DESPESAS CORRENTES"}, {"4", "DESPESAS DE CAPITAL"},
        {"7", "RESERVA DO RPPS"}, {"9", "RESERVA DE CONTINGÊNCIA"},
    };
    return v;
}

// Keyed by the second digit alone. That is enough because groups 1 to 3 occur only under category
// 3 and groups 4 to 6 only under category 4, while the reserves repeat their category digit. A
// group digit used under two categories would get the same name in both.
const std::vector<NamedCode> &groups()
{
    static const std::vector<NamedCode> v = {
        {"1", "PESSOAL E ENCARGOS SOCIAIS"}, {"2", "JUROS E ENCARGOS DA DÍVIDA"},
        {"3", "OUTRAS DESPESAS CORRENTES"}, {"4", "INVESTIMENTOS"},
        {"5", "INVERSÕES FINANCEIRAS"}, {"6", "AMORTIZAÇÃO DA DÍVIDA"},
        {"7", "RESERVA DO RPPS"}, {"9", "RESERVA DE CONTINGÊNCIA"},
    };
    return v;
}

// Keyed by the third part of the expense code. Modality 91 sets payments between bodies of the
// same budget apart from 90, so an element can occur under both, as in 3.1.90.13.00 and
// 3.1.91.13.00. The revenue codes that start with 7 are the receiving side; a consolidated total
// that keeps both sides counts that money twice.
const std::vector<NamedCode> &modalities()
{
    static const std::vector<NamedCode> v = {
        {"20", "TRANSFERÊNCIAS À UNIÃO"}, {"50", "TRANSFERÊNCIAS A INSTITUIÇÕES PRIVADAS SEM FINS LUCRATIVOS"},
        {"90", "APLICAÇÕES DIRETAS"},
        {"91", "APLICAÇÃO DIRETA DECORRENTE DE OPERAÇÃO ENTRE ÓRGÃOS, FUNDOS E ENTIDADES INTEGRANTES DOS ORÇAMENTOS FISCAL E DA SEGURIDADE SOCIAL"},
        {"99", "A DEFINIR"},
    };
    return v;
}

const std::vector<NamedCode> &elements()
{
    static const std::vector<NamedCode> v = {
        {"01", "APOSENTADORIAS E REFORMAS"}, {"03", "PENSÕES"}, {"05", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS"},
        {"09", "SALÁRIO-FAMÍLIA"}, {"11", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"},
        {"13", "OBRIGAÇÕES PATRONAIS"}, {"14", "DIÁRIAS - CIVIL"}, {"21", "JUROS SOBRE A DÍVIDA POR CONTRATO"},
        {"30", "MATERIAL DE CONSUMO"}, {"34", "OUTRAS DESPESAS DE PESSOAL DECORRENTES DE CONTRATOS DE TERCEIRIZAÇÃO"},
        {"36", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA"}, {"39", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"},
        {"43", "SUBVENÇÕES SOCIAIS"}, {"47", "OBRIGAÇÕES TRIBUTÁRIAS E CONTRIBUTIVAS"},
        {"48", "OUTROS AUXÍLIOS FINANCEIROS A PESSOAS FÍSICAS"}, {"51", "OBRAS E INSTALAÇÕES"},
        {"52", "EQUIPAMENTOS E MATERIAL PERMANENTE"}, {"61", "AQUISIÇÃO DE IMÓVEIS"},
        {"66", "CONCESSÃO DE EMPRÉSTIMOS E FINANCIAMENTOS"}, {"71", "PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO"},
        {"76", "PRINCIPAL CORRIGIDO DA DÍVIDA MOBILIÁRIA REFINANCIADO"}, {"91", "SENTENÇAS JUDICIAIS"},
        {"99", "RESERVA"},
    };
    return v;
}

// The last two digits are the organ column of expenses(), and the first two are 01 for the chamber
// and 02 for the others. Organ 05 of a health row is thus found as 0205 and the chamber's 01 as
// 0101. Searching with the two digits alone finds nothing.
const std::vector<NamedCode> &organs()
{
    static const std::vector<NamedCode> v = {
        {"0101", "CÂMARA MUNICIPAL"}, {"0202", "GABINETE DO PREFEITO"},
        {"0203", "SECRETARIA DE ADMINISTRAÇÃO E FINANÇAS"}, {"0204", "SECRETARIA DE EDUCAÇÃO"},
        {"0205", "FUNDO MUNICIPAL DE SAÚDE"}, {"0206", "SECRETARIA DE OBRAS E SERVIÇOS URBANOS"},
        {"0207", "SECRETARIA DE ASSISTÊNCIA SOCIAL"}, {"0208", "ENCARGOS GERAIS DO MUNICÍPIO"},
        {"0209", "INSTITUTO DE PREVIDÊNCIA"},
    };
    return v;
}

// Keys are leading digits of a revenue code without its dots, one for each level of the breakdown.
// 1112.02.00 passes through 1, 11, 111 and 1112, and all four have a name. The deductions are
// covered in the same way, 9721.01.02 by 9 and 97. The first digit and the first two digits of
// every code in revenues(), deduction codes included, have an entry.
const std::vector<NamedCode> &revenueLevelNames()
{
    // Deeper levels are named only in part: 1410.00.00 has names for 1 and 14 but none for 141. A
    // missing entry is therefore normal below the second digit. The rows are in text order, which
    // puts each level directly before its subdivisions.
    static const std::vector<NamedCode> v = {
        {"1", "RECEITAS CORRENTES"}, {"11", "RECEITA TRIBUTÁRIA"}, {"111", "IMPOSTOS"},
        {"1112", "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"}, {"1113", "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO"},
        {"112", "TAXAS"}, {"1121", "TAXAS PELO EXERCÍCIO DO PODER DE POLÍCIA"},
        {"1122", "TAXAS PELA PRESTAÇÃO DE SERVIÇOS"}, {"113", "CONTRIBUIÇÃO DE MELHORIA"},
        {"12", "RECEITA DE CONTRIBUIÇÕES"}, {"121", "CONTRIBUIÇÕES SOCIAIS"}, {"122", "CONTRIBUIÇÕES ECONÔMICAS"},
        {"123", "CONTRIBUIÇÃO DE ILUMINAÇÃO PÚBLICA"}, {"13", "RECEITA PATRIMONIAL"},
        {"131", "RECEITAS IMOBILIÁRIAS"}, {"132", "RECEITAS DE VALORES MOBILIÁRIOS"},
        {"133", "RECEITA DE CONCESSÕES E PERMISSÕES"}, {"134", "COMPENSAÇÕES FINANCEIRAS"},
        {"136", "RECEITA DA CESSÃO DE DIREITOS"}, {"139", "OUTRAS RECEITAS PATRIMONIAIS"},
        {"14", "RECEITA AGROPECUÁRIA"}, {"15", "RECEITA INDUSTRIAL"}, {"16", "RECEITA DE SERVIÇOS"},
        {"17", "TRANSFERÊNCIAS CORRENTES"}, {"172", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"},
        {"1721", "TRANSFERÊNCIAS DA UNIÃO"}, {"1722", "TRANSFERÊNCIAS DOS ESTADOS"},
        {"1724", "TRANSFERÊNCIAS MULTIGOVERNAMENTAIS"}, {"173", "TRANSFERÊNCIAS DE INSTITUIÇÕES PRIVADAS"},
        {"174", "TRANSFERÊNCIAS DO EXTERIOR"}, {"175", "TRANSFERÊNCIAS DE PESSOAS"},
        {"176", "TRANSFERÊNCIAS DE CONVÊNIOS"}, {"177", "TRANSFERÊNCIAS PARA O COMBATE À FOME"},
        {"19", "OUTRAS RECEITAS CORRENTES"}, {"191", "MULTAS E JUROS DE MORA"},
        {"192", "INDENIZAÇÕES E RESTITUIÇÕES"}, {"193", "RECEITA DA DÍVIDA ATIVA"},
        {"199", "RECEITAS DIVERSAS"}, {"2", "RECEITAS DE CAPITAL"}, {"21", "OPERAÇÕES DE CRÉDITO"},
        {"211", "OPERAÇÕES DE CRÉDITO INTERNAS"}, {"212", "OPERAÇÕES DE CRÉDITO EXTERNAS"},
        {"22", "ALIENAÇÃO DE BENS"}, {"221", "ALIENAÇÃO DE BENS MÓVEIS"}, {"222", "ALIENAÇÃO DE BENS IMÓVEIS"},
        {"23", "AMORTIZAÇÃO DE EMPRÉSTIMOS"}, {"24", "TRANSFERÊNCIAS DE CAPITAL"},
        {"242", "TRANSFERÊNCIAS INTERGOVERNAMENTAIS"}, {"243", "TRANSFERÊNCIAS DE INSTITUIÇÕES PRIVADAS"},
        {"247", "TRANSFERÊNCIAS DE CONVÊNIOS"}, {"25", "OUTRAS RECEITAS DE CAPITAL"},
        {"7", "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS"}, {"72", "RECEITA DE CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS"},
        {"73", "RECEITA PATRIMONIAL INTRA-ORÇAMENTÁRIA"}, {"76", "RECEITA DE SERVIÇOS INTRA-ORÇAMENTÁRIA"},
        {"9", "DEDUÇÕES DA RECEITA"}, {"91", "DEDUÇÕES DA RECEITA TRIBUTÁRIA"},
        {"97", "DEDUÇÕES DA RECEITA PARA FORMAÇÃO DO FUNDEB"},
    };
    return v;
}

// The elements point to string literals, so they stay valid without anyone owning or freeing them.
// The names contain accented letters, unlike the codes that writeAnexo11 reads with fromLatin1; in
// a UTF-8 source that call would turn each such letter into two wrong characters.
const std::vector<const char *> &supplierNames()
{
    static const std::vector<const char *> v = {
        "FOLHA DE PAGAMENTO - SERVIDORES", "CONSTRUTORA BOA VISTA LTDA", "PAPELARIA CENTRAL LTDA",
        "AUTO POSTO AURORA LTDA", "DISTRIBUIDORA DE ALIMENTOS SÃO JOSÉ LTDA", "COMPANHIA DE ENERGIA ELÉTRICA",
        "TELEFÔNICA REGIONAL S.A.", "INFORMÁTICA E SISTEMAS PÚBLICOS LTDA", "LABORATÓRIO SANTA CLARA LTDA",
        "HOSPITAL REGIONAL DE CARIDADE", "TRANSPORTES ESCOLARES UNIÃO LTDA", "MEDICAMENTOS DO VALE LTDA",
        "ENGENHARIA E PAVIMENTAÇÃO PROGRESSO LTDA", "INSTITUTO NACIONAL DO SEGURO SOCIAL", "BANCO DO BRASIL S.A.",
        "CAIXA ECONÔMICA FEDERAL", "ASSOCIAÇÃO DE PAIS E AMIGOS DOS EXCEPCIONAIS", "GRÁFICA E EDITORA AURORA LTDA",
        "LIMPEZA URBANA E SERVIÇOS LTDA", "MATERIAIS DE CONSTRUÇÃO IPÊ LTDA", "JOSÉ DA SILVA PEREIRA",
        "MARIA APARECIDA DOS SANTOS", "UNIÃO FEDERAL - PASEP", "TRIBUNAL DE JUSTIÇA - PRECATÓRIOS",
    };
    return v;
}

const std::vector<AccountListDef> &accountLists()
{
    static const std::vector<AccountListDef> v = {
        {"RREO05", 1, "222110100"}, {"RREO05", 1, "222210100"}, {"RREO05", 1, "222310000"},
        {"RREO05", 1, "221310000"}, {"RREO05", 1, "222140100"}, {"RREO05", 1, "222140200"},
        {"RREO05", 1, "222140300"},
        {"RREO05", 3, "111110100"}, {"RREO05", 3, "111110200"}, {"RREO05", 3, "111110300"},
        {"RREO05", 4, "113410000"}, {"RREO05", 5, "213110100"}, {"RREO05", 8, "218910000"},
        {"RREO05", 20, "227210000"},
        {"RGF02", 2, "222310000"}, {"RGF02", 4, "222110100"}, {"RGF02", 6, "221310000"},
        {"RGF02", 7, "218910000"},
        {"RGF02", 21, "111110100"}, {"RGF02", 21, "111110200"}, {"RGF02", 21, "111110300"},
        {"RGF02", 22, "113410000"}, {"RGF02", 23, "213110100"},
        {"RGF02", 91, "222140100"}, {"RGF02", 93, "222140200"}, {"RGF02", 95, "222140300"},
        {"RGF02", 97, "222110100"}, {"RGF02", 98, "222210100"}, {"RGF02", 140, "218810100"},
        {"RGF02", 150, "213110100"},
        {"RGF02_PR", 2, "227210000"}, {"RGF02_PR", 5, "111110200"}, {"RGF02_PR", 6, "114110000"},
        {"RGF02_PR", 8, "213110100"},
    };
    return v;
}

}  // namespace sqlset::demo
