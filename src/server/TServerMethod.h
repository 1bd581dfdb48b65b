#pragma once

#include "WireMessage.h"
#include "WireValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TServerCall;

// One declared parameter of a server method.
struct TServerParam {
    QString Name;
    TWireKind Kind = TWireKind::Text;
    TWireDirection Direction = TWireDirection::In;
};

// A server method as the dispatcher sees it: its declared parameters, in
// order (their ordinals are their places), the kind of its result (none
// for a procedure) and the body, bound to the module instance of the
// session. The dispatcher checks the slots against the declaration before
// the body runs, so a body reads its arguments without checking kinds.
struct TServerMethod {
    QList<TServerParam> Params;
    std::optional<TWireKind> Result;
    std::function<void(TServerCall &call)> Run;
    // False for a method that refuses every call: its refusal is the
    // answer whatever the slots hold.
    bool CheckArguments = true;

    // Empty when the call's slots fit the declaration, else why not.
    QString CheckSlots(const TWireMethodCall &call) const;
};
