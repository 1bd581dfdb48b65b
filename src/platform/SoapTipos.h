#pragma once

// Flags and options shared by the remotable types, the registries and the
// writer of the SOAP runtime.

// How a property travels as an XML element. A property without
// efOptional is required and always written.
enum TElementoFlag {
    efOptional = 0x1,    // written only when its setter ran
    efNillable = 0x2,    // a missing object is written as xsi:nil
    efUnqualified = 0x4, // the element has no namespace
    efUnbounded = 0x8,   // an array repeats the element itself, with no wrapper
};
using TElementoFlags = int;

// Serialisation options of a remotable class.
enum TSerializationOption {
    xoLiteralParam = 0x1, // the object is the literal parameter itself
};
using TSerializationOptions = int;

// Invoke options of an interface; none means remote-procedure style.
enum TInvokeOption {
    ioDocument = 0x1,
    ioLiteral = 0x2,
};
using TInvokeOptions = int;
