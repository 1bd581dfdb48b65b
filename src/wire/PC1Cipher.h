#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// The 128-bit Pukall Cipher 1 (PC1): a byte stream cipher whose 16-byte key
// is mixed with every plaintext byte, so each keystream byte depends on the
// key and on all plaintext before it. One object is one cipher state: the
// wire makes a fresh one for every frame (see TWireFrameFilter).
//
// Keys shorter than 16 bytes are padded at the end with zero bytes; longer
// keys are refused (EWireError, Usage). A key text becomes bytes as UTF-8.
//
// PC1 hides the traffic from casual reading; it authenticates nothing and is
// no substitute for TLS.
class TPC1Cipher
{
public:
    static constexpr int KeySize = 16;

    explicit TPC1Cipher(const QByteArray &key);

    void Encipher(char *data, qsizetype size);
    void Decipher(char *data, qsizetype size);
    void Encipher(QByteArray &data) { Encipher(data.data(), data.size()); }
    void Decipher(QByteArray &data) { Decipher(data.data(), data.size()); }

    // What one key makes of every state its words can be in (see the
    // source); shared by every cipher of that key.
    struct TSchedule;

private:
    std::shared_ptr<const TSchedule> m_schedule;
    quint8 m_fold = 0; // every plaintext byte so far, xor-ed together
    quint16 m_si = 0;
    quint16 m_x1a2 = 0;
};
