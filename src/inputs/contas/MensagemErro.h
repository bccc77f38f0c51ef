#pragma once
// The text of a failure as the user reads it: a database error's own message.
#include "platform/data/DataSet.h"

#include <QString>

#include <exception>

namespace inputs {

inline QString mensagemErro(const std::exception &e)
{
    if (auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace inputs
