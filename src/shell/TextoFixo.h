#pragma once
// Fixed-width fields of the import text files ("Layout COP  - LRF") and their
// header record. Pure functions: the entity's values come in as arguments.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <stdexcept>

// A value that does not fit its fixed-width field.
class CampoTextoFixoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString FormataData(const QDate &data);  // "DDMMYYYY"
QString FormataHora(const QTime &hora);  // "HHMM", 24 hours
// Signed amount: "+" or "-" then the amount in cents, 15 digits zero-padded
// ("+000000000123456" for 1234.56; 1234.5 gives "+000000000123450"). The
// amount is rounded to cents, half away from zero. A value whose cents need
// more than 15 digits throws CampoTextoFixoError.
QString FormataValorSinal(double valor);
QString SoNumeros(const QString &texto);
QString RetiraAcentos(const QString &texto);
QString ZerosEsquerda(const QString &texto, int tamanho);   // never cuts
QString EspacosDireita(int tamanho, const QString &texto);  // cuts and pads
QString LimpaTexto(const QString &texto);

// What the header record needs of the entity (TABEMPRESA, CADCLI).
struct DadosCabecalhoPublica {
    QString nome;             // TABEMPRESA.NOME
    std::optional<int> tipo;  // TABEMPRESA.TIPO (none when null)
    QString cidade;           // CADCLI.CID
    QString exercicio;        // CADCLI.MEXER
};

// Entity kind code of position 178: TIPO 1..10 per the layout; any other
// value, or none, gives std::nullopt.
std::optional<QChar> CodigoTipoEntidade(std::optional<int> tipo);
inline constexpr QChar kTipoEntidadePadrao = u'9';

using AvisoTextoFixo = std::function<void(const QString &)>;

// The 239-character header record; codigoRelatorio is "575" (RREO) or "574"
// (RGF). "agora" is the moment of issue (date and time fields). An unknown
// entity kind writes kTipoEntidadePadrao and calls aviso with the reason, so
// the record keeps its length and every later field its position.
QString CabecalhoPublica(const DadosCabecalhoPublica &dados, const QString &codigoRelatorio, const QDate &dataFinal,
                         const QDateTime &agora, const AvisoTextoFixo &aviso = {});
QString CabecalhoPublicaRREO(const DadosCabecalhoPublica &dados, const QDate &dataFinal, const QDateTime &agora,
                             const AvisoTextoFixo &aviso = {});
QString CabecalhoPublicaRGF(const DadosCabecalhoPublica &dados, const QDate &dataFinal, const QDateTime &agora,
                            const AvisoTextoFixo &aviso = {});
inline constexpr int kTamanhoCabecalhoPublica = 239;

// The file's bytes: records in Windows-1252, each ended by CR LF.
QByteArray MontaArquivoTexto(const QStringList &registros);
