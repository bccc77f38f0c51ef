#pragma once
// The net cash that annex VI sets beside the unpaid commitments: annex V's
// cash table for the same options, its rows with a net amount.
#include "rgf/anexo06/ClasseRGFRestosPagar.h"

namespace rgf {

FonteCaixaRestos CaixaDoAnexoV(TSQLConnection &conexao);

} // namespace rgf
