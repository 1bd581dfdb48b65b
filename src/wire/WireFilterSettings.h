#pragma once

#include <QString>
#include <QtGlobal>

// The transport filters of a connection, as the "Filters" connection
// parameter states them, e.g.
//   {"PC1":{"Key":"..."},"ZLibCompression":{"CompressMoreThan":"1024"}}
// Both ends act on the same settings: the client parses the text it sends in
// its hello, the server parses its own configured text and refuses a hello
// whose filters differ.
struct TWireFilterSettings {
    bool Cipher = false;            // "PC1"
    QString CipherKey;              // "Key": 1 to 16 bytes as UTF-8
    bool Compression = false;       // "ZLibCompression"
    qint64 CompressMoreThan = 1024; // payloads larger than this are deflated

    // Empty text means no filter. Throws EWireError (Usage) on text that is
    // not such an object: bad JSON, an unknown filter, a missing, empty or
    // too long key, a threshold that is not a non-negative whole number.
    static TWireFilterSettings FromFiltersText(const QString &text);
    // The compact JSON text, filters in the order "PC1", "ZLibCompression",
    // the threshold written as text.
    QString ToFiltersText() const;

    bool operator==(const TWireFilterSettings &) const = default;
};
