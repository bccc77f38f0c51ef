// w284-anexo --config DIR --anexo RREO3 --periodo 2 [--unidade 1|1000] [--saida DIR] [--sigap]
//
// Prints a built statement headless, as the batch exports drive the annex
// forms: stores its tables, writes its PDF and import text file and lists
// what it wrote. See rreo/frame/FerramentaAnexo.h.

#include "exports/siconfi/Anexo101siconfi.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/ldo/UMenuLDO.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "shell/FerramentaLote.h"

#include <QTextStream>

int main(int argc, char **argv)
{
    return EXECUTA_FERRAMENTA_LOTE(argc, argv, QStringLiteral("w284-anexo"), QStringLiteral(W284_VERSAO),
                                   [](QStringList argumentos, QTextStream &saida, QTextStream &erros) {
                                       rgf::RegistraRGF();
                                       rgf::RegistraLDO();
                                       siconfi::RegistraSiconfi();
                                       return rreo::ExecutaFerramentaAnexo(argumentos, saida, erros);
                                   });
}
