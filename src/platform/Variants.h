#pragma once

#include <QVariant>

// The two "no value" states of a field or parameter value, as the client's
// code tells them apart:
//  - Null: the value is known to be empty (a null column). Held as a QVariant
//    that contains nullptr: isValid() is true, isNull() is true.
//  - Unassigned: no value was given at all (an unchanged field of a modified
//    row in a change log, a server value that was not sent). Held as the
//    invalid QVariant().
// Everything that takes a value accepts both as "null"; a field's Value() of
// a null field is VarNull().
QVariant VarNull();
QVariant VarUnassigned();
bool VarIsNull(const QVariant &v);
bool VarIsEmpty(const QVariant &v);
// Null or unassigned.
bool VarIsClear(const QVariant &v);
