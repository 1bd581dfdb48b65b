#pragma once

#include "WireMessage.h"

#include <QString>

// The lines the connection hands to an attached SQL monitor: one for each
// opening and one for each server-method call or provider request, in a
// form a person reads. No secret of the connection appears in them: a pair
// with a secret name (MascaraSegredos: the authentication password) and the
// cipher key of the filters are written as "*****". What the statements
// themselves hold is the application's to mask.

QString TraceTextOfOpen(const QString &host, quint16 port, const TWireNameValueList &params);
// "Class.Method(arguments)": texts quoted (inner quotes doubled), numbers
// and Booleans plainly, data packets, streams and callbacks by their kind,
// out slots as "out"; the slots of `secretSlots` (by ordinal) as "*****".
QString TraceTextOfCall(const TWireMethodCall &call, const QList<int> &secretSlots = {});
// "Class.Provider operation: command text [NAME=value, ...]".
QString TraceTextOfRequest(const TWireProviderRequest &request);
