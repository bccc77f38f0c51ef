#pragma once

#include <QString>

// Installation settings that the family's programs share and that the code
// must not spell out anywhere else. Each one is read from the configuration
// file ZORV.INI, section [W284], with a built-in default; secrets among them
// are never logged or shown.
namespace Configuracoes {

// The family's text-cipher key ([W284] CHAVE_CRIPTO, in the folder of PASTA_INI).
QString chaveCriptografia();

// The maker's own Windows domain name ([W284] DOMINIO_FABRICANTE, read from
// the copy of ZORV.INI in the installation folder); empty by default, which
// turns the per-domain configuration folder off.
QString dominioFabricante();

// The family server program's executable base name, under which the
// application-wide exception handler is not installed.
QString nomeServidorFamilia();

} // namespace Configuracoes
