#pragma once

#include "ESqliteError.h"

#include <QTest>

#include <optional>

// The failure `step` raises on the server's database, or nothing when it
// succeeds.
template <typename F> std::optional<ESqliteError> SqlFailure(F &&step)
{
    try {
        step();
        return std::nullopt;
    } catch (const ESqliteError &e) {
        return e;
    }
}

// Fails the calling test, with the database's text, when `step` raises.
#define VERIFY_SQL(step)                                                                           \
    do {                                                                                           \
        if (const auto failure_ = SqlFailure([&] { step; }))                                       \
            QFAIL(qPrintable(failure_->Message()));                                                \
    } while (false)
