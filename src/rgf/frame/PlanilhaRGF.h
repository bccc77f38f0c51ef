#pragma once
// The Maranhão court workbook that an RGF print run fills after its preview:
// the RGF list names it, the user agrees to fill it, the file must exist.
#include "rreo/frame/AnnexRun.h"

#include <QString>

namespace rgf {

struct PlanilhaMaranhao {
    rreo::IWorkbookFiller *w = nullptr; // not opened yet
    QString arquivo;                    // the workbook's local path
    explicit operator bool() const { return w != nullptr; }
};

// Nothing when the state is not MA, the list names no workbook, the user
// declines, or the file is missing (the user told). Throws
// std::runtime_error when no spreadsheet program is available.
PlanilhaMaranhao EscolhePlanilhaMaranhao(const rreo::CabecalhoAnexo &cab, rreo::IAnnexUi &ui);

} // namespace rgf
