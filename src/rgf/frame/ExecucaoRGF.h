#pragma once
// How every RGF print run ends, whatever happened in it; the SIGAP switch
// that a batch run holds while it lasts.
#include "rreo/frame/AnnexRun.h"

#include <functional>

namespace rgf {

// Runs `corpo`, the run's work (true when it completed). A cancelled run
// ends quietly; a database or any other error closes the wait form and is
// told through TRATA_ERRO_BANCO. Then the wait form closes, the bar goes
// back to 0 of `partes`, the hourglass goes, and a completed run driven by
// an export (`tag` 2, read once the work is done) closes its form.
bool ExecutaImpressao(rreo::IAnnexUi &ui, const int &tag, int partes, const std::function<bool()> &corpo);

// The program's GeraSIGAP as a batch request sets it, given back as it was
// when the run ends.
class SigapDoPedido {
public:
    explicit SigapDoPedido(bool liga) : m_antes(GeraSIGAP) { GeraSIGAP = liga; }
    ~SigapDoPedido() { GeraSIGAP = m_antes; }
    SigapDoPedido(const SigapDoPedido &) = delete;
    SigapDoPedido &operator=(const SigapDoPedido &) = delete;

private:
    bool m_antes;
};

} // namespace rgf
