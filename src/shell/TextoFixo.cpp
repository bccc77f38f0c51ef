/*
 * Builds fixed-width text records. Small formatters turn dates, amounts and names into fields,
 * CabecalhoPublica joins such fields into the header record, and MontaArquivoTexto turns the
 * finished records into the bytes of the file. No state is kept between calls. The fields have no
 * separators, so a field of the wrong width would shift every later one; missing dates therefore
 * become zeros, and names are cut or padded.
 */
#include "shell/TextoFixo.h"

#include "platform/text/Codecs.h"

#include <cmath>

QString FormataData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

QString FormataHora(const QTime &hora)
{
    return hora.isValid() ? hora.toString(QStringLiteral("HHmm")) : QStringLiteral("0000");
}

QString FormataValorSinal(double valor)
{
    if (!std::isfinite(valor))
        throw CampoTextoFixoError("Valor inválido para o arquivo texto.");
    // The cents are taken from the value's 15-significant-digit decimal text,
    // so 0.1 + 0.2 and a sum of cents kept in floating point give the
    // amount the user sees.
    const QString txt = QString::number(std::fabs(valor), 'e', 14);
    const int ePos = txt.indexOf(u'e');
    const int exp = txt.mid(ePos + 1).toInt();
    QString digits = txt.left(ePos).remove(u'.'); // d.ddd… as 15 digits, point after the first
    // Counts the digits before the decimal point: 1234.56 prints as 1.23456000000000e+03, so exp
    // is 3 and point is 4.
    int point = exp + 1;
    // Below 0.1 the point lies left of the first digit, so zeros go in front: 0.05 has point -1
    // and its digits become "05000...".
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    // Whole digits plus two for the cents; the digit at index keep decides the rounding, so the
    // text is padded until that digit exists.
    const int keep = point + 2;
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), u'0');
    const bool up = digits.at(keep) >= u'5';
    QString cents = digits.left(keep);
    if (up) {
        // Adds one cent in decimal text, carrying through nines. For 9.999 the kept "999" turns
        // into "000", i ends at -1, and the "1" put in front gives "1000", that is 10.00.
        int i = cents.size() - 1;
        for (; i >= 0; --i) {
            if (cents[i] == u'9') {
                cents[i] = u'0';
            } else {
                cents[i] = QChar(cents[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            cents.prepend(u'1');
    }
    while (cents.size() > 1 && cents.at(0) == u'0')
        cents.remove(0, 1);
    if (cents.isEmpty())
        cents = QStringLiteral("0");
    // ZerosEsquerda does not cut, so a longer amount would widen the field; the largest that fits
    // is 9999999999999.99.
    if (cents.size() > 15)
        throw CampoTextoFixoError(
            QStringLiteral("O valor %1 não cabe no campo de 15 dígitos do arquivo texto.").arg(valor, 0, 'f', 2).toStdString());
    // An amount that rounds to no cents takes "+", so -0.001 does not come out as a negative zero.
    const bool zero = cents == QLatin1String("0");
    return QString(valor < 0 && !zero ? u'-' : u'+') + ZerosEsquerda(cents, 15);
}

QString SoNumeros(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString RetiraAcentos(const QString &texto)
{
    static const struct {
        const char16_t *de;
        char16_t para;
    } tabela[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'}, {u"ÉÊÈË", u'E'}, {u"íîìï", u'i'},
        {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'},  {u"ÓÔÕÒÖ", u'O'}, {u"úûùü", u'u'}, {u"ÚÛÙÜ", u'U'},
        {u"ç", u'c'},      {u"Ç", u'C'},      {u"ñ", u'n'},     {u"Ñ", u'N'},   {u"ýÿ", u'y'},
        {u"Ý", u'Y'},
    };
    QString out = texto;
    for (QChar &c : out) {
        for (const auto &g : tabela) {
            if (QStringView(g.de).contains(c)) {
                c = QChar(g.para);
                break;
            }
        }
    }
    return out;
}

QString ZerosEsquerda(const QString &texto, int tamanho)
{
    if (texto.size() >= tamanho)
        return texto;
    return QString(tamanho - texto.size(), u'0') + texto;
}

QString EspacosDireita(int tamanho, const QString &texto)
{
    // Needed because QString::left returns the whole text for a negative count.
    if (tamanho <= 0)
        return QString();
    return texto.left(tamanho).leftJustified(tamanho, u' ');
}

QString LimpaTexto(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c == u'\'' || c == u'"' || c == u'\\' || c == u'/' || c == u'\r')
            c = u' ';
    // A hyphen is dropped without a blank, unlike the characters above: "São-José/SP" ends as
    // "SAOJOSE SP". Accents must go before the upper-casing below, which handles a to z alone.
    s.remove(u'-');
    s = RetiraAcentos(s);
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s.trimmed();
}

std::optional<QChar> CodigoTipoEntidade(std::optional<int> tipo)
{
    // Indexed by TIPO - 1, so TIPO 4 reads index 3 and gives '2'.
    static const char16_t codigos[] = u"1592439699"; // TIPO 1..10
    if (!tipo || *tipo < 1 || *tipo > 10)
        return std::nullopt;
    return QChar(codigos[*tipo - 1]);
}

QString CabecalhoPublica(const DadosCabecalhoPublica &dados, const QString &codigoRelatorio, const QDate &dataFinal,
                         const QDateTime &agora, const AvisoTextoFixo &aviso)
{
    std::optional<QChar> tipo = CodigoTipoEntidade(dados.tipo);
    if (!tipo) {
        tipo = kTipoEntidadePadrao;
        if (aviso)
            aviso(QStringLiteral("Tipo da entidade %1 não previsto no layout do arquivo texto; usado o código %2.")
                      .arg(dados.tipo ? QString::number(*dados.tipo) : QStringLiteral("não informado"))
                      .arg(kTipoEntidadePadrao));
    }
    const QString hoje = FormataData(agora.date());
    QString r;
    r.reserve(kTamanhoCabecalhoPublica);
    r += QStringLiteral("00   ");
    r += EspacosDireita(80, dados.nome);
    r += QStringLiteral("00000");
    r += EspacosDireita(4, dados.exercicio.trimmed());
    r += QStringLiteral("0112");
    r += EspacosDireita(3, codigoRelatorio);
    r += hoje;
    r += hoje;
    r += FormataHora(agora.time());
    r += hoje;
    r += QStringLiteral("00001");
    r += QStringLiteral("WIN");
    r += EspacosDireita(40, QStringLiteral("MASTER"));
    r += *tipo;
    r += EspacosDireita(40, dados.cidade);
    r += QStringLiteral("2NN");
    r += FormataData(dataFinal);
    r += FormataData(dataFinal);
    r += QStringLiteral("01");
    // The widths up to the city add up to 218; "2NN", two dates and "01" bring the total to 239. A
    // changed field must keep this sum.
    Q_ASSERT(r.size() == kTamanhoCabecalhoPublica);
    return r;
}

QString CabecalhoPublicaRREO(const DadosCabecalhoPublica &dados, const QDate &dataFinal, const QDateTime &agora,
                             const AvisoTextoFixo &aviso)
{
    return CabecalhoPublica(dados, QStringLiteral("575"), dataFinal, agora, aviso);
}

QString CabecalhoPublicaRGF(const DadosCabecalhoPublica &dados, const QDate &dataFinal, const QDateTime &agora,
                            const AvisoTextoFixo &aviso)
{
    return CabecalhoPublica(dados, QStringLiteral("574"), dataFinal, agora, aviso);
}

QByteArray MontaArquivoTexto(const QStringList &registros)
{
    QString all;
    for (const QString &r : registros) {
        all += r;
        all += QStringLiteral("\r\n");
    }
    return w284::text::toCp1252(all);
}
