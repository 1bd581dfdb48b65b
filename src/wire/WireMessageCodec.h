#pragma once

#include "WireMessage.h"

#include <QByteArray>

// Messages as CBOR. Every message is one array: a protocol mark, the kind
// number (the message's place in TWireMessage) and the kind's fields in a
// fixed order. A value is an array of its kind number and its payload.
//
// The mark comes first so that a payload deciphered with the wrong key, or
// bytes of another protocol, are told apart from a message at once.
//
// Decoding trusts nothing: every count, kind, direction and type is checked,
// trailing bytes are refused, and a failure throws EWireError (BadMessage)
// with a text that says what was wrong.
namespace WireMessageCodec
{

QByteArray Encode(const TWireMessage &message);
// The size of Encode(message), counted without making it.
qint64 EncodedSize(const TWireMessage &message);
TWireMessage Decode(const QByteArray &payload);
// The same through the general CBOR reader alone, which takes every valid
// form. Decode reads the forms Encode writes by itself, and leaves anything
// else, refusals included, to the general reader: the two always agree.
TWireMessage DecodeGeneral(const QByteArray &payload);

} // namespace WireMessageCodec
