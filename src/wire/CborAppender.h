#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstring>

// CBOR items appended straight to a byte array, written as the codecs read
// them: shortest heads, definite lengths, doubles in 64 bits, text as
// UTF-8. A general stream writer costs a device write per item, which for
// small messages and for the largest answers alike is most of the time
// spent encoding.
class TCborAppender
{
public:
    // Appends after what `out` already holds; Finish() trims the spare room
    // the appender grows into. `grain` is the least room it grows by.
    explicit TCborAppender(QByteArray &out, qsizetype grain = 4096)
        : m_out(out), m_size(out.size()), m_grain(grain)
    {
    }
    ~TCborAppender() { Finish(); }
    TCborAppender(const TCborAppender &) = delete;
    TCborAppender &operator=(const TCborAppender &) = delete;

    void Finish() { m_out.resize(m_size); }
    qsizetype Size() const { return m_size; }
    const char *Data() const { return m_out.constData(); }
    // Keeps only the bytes from `from` on, moved to the front.
    void KeepFrom(qsizetype from)
    {
        const qsizetype rest = m_size - from;
        if (rest > 0)
            std::memmove(m_out.data(), m_out.constData() + from, size_t(rest));
        m_size = rest;
        // Room a large item grew it to goes back once that item is gone,
        // rather than staying with the array as long as it is written to.
        if (m_out.size() > 1024 * 1024 && rest < m_out.size() / 4) {
            m_out.resize(rest + m_grain);
            m_out.squeeze();
        }
    }

    void Head(quint8 major, quint64 n)
    {
        char *p = Room(9);
        const char m = char(major << 5);
        if (n < 24) {
            p[0] = char(m | char(n));
            m_size += 1;
        } else if (n <= 0xff) {
            p[0] = char(m | 24);
            p[1] = char(n);
            m_size += 2;
        } else if (n <= 0xffff) {
            p[0] = char(m | 25);
            Big(p + 1, n, 2);
            m_size += 3;
        } else if (n <= 0xffffffffu) {
            p[0] = char(m | 26);
            Big(p + 1, n, 4);
            m_size += 5;
        } else {
            p[0] = char(m | 27);
            Big(p + 1, n, 8);
            m_size += 9;
        }
    }
    void Array(quint64 n) { Head(4, n); }
    void Integer(qint64 v)
    {
        if (v >= 0)
            Head(0, quint64(v));
        else
            Head(1, quint64(-(v + 1)));
    }
    void Unsigned(quint64 v) { Head(0, v); }
    void Double(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        char *p = Room(9);
        p[0] = char(0xfb);
        Big(p + 1, bits, 8);
        m_size += 9;
    }
    void Text(QByteArrayView utf8) { Chunk(3, utf8); }
    // Text held as UTF-16: plain ASCII, the usual case, is narrowed in
    // place; anything else goes through the UTF-8 conversion.
    void Text(QStringView text)
    {
        const qsizetype n = text.size();
        const char16_t *u = text.utf16();
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i)
            ascii = u[i] < 0x80;
        if (!ascii) {
            Text(QByteArrayView(text.toUtf8()));
            return;
        }
        Head(3, quint64(n));
        char *p = Room(n);
        for (qsizetype i = 0; i < n; ++i)
            p[i] = char(u[i]);
        m_size += n;
    }
    void Bytes(QByteArrayView bytes) { Chunk(2, bytes); }
    void Bool(bool b) { Simple(b ? 0xf5 : 0xf4); }
    void Null() { Simple(0xf6); }
    void Undefined() { Simple(0xf7); }
    void Tag(quint64 tag) { Head(6, tag); }

private:
    void Simple(quint8 byte)
    {
        *Room(1) = char(byte);
        m_size += 1;
    }
    char *Room(qsizetype n)
    {
        if (m_size + n > m_out.size())
            m_out.resize(qMax(m_out.size() * 2, m_size + n + m_grain));
        return m_out.data() + m_size;
    }
    void Chunk(quint8 major, QByteArrayView bytes)
    {
        Head(major, quint64(bytes.size()));
        // An empty view may carry no data pointer at all.
        if (!bytes.isEmpty())
            std::memcpy(Room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_size += bytes.size();
    }
    static void Big(char *p, quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            p[i] = char((v >> (8 * (bytes - 1 - i))) & 0xff);
    }

    QByteArray &m_out;
    qsizetype m_size;
    qsizetype m_grain;
};

// The bytes a TCborAppender would write for the same items, counted without
// writing them: what an encoding will take is known before it is made.
class TCborSize
{
public:
    qint64 Size() const { return m_size; }

    void Head(quint8, quint64 n) { m_size += HeadSize(n); }
    void Array(quint64 n) { Head(4, n); }
    void Integer(qint64 v) { m_size += HeadSize(v >= 0 ? quint64(v) : quint64(-(v + 1))); }
    void Unsigned(quint64 v) { Head(0, v); }
    void Double(double) { m_size += 9; }
    void Text(QByteArrayView utf8) { Chunk(utf8.size()); }
    void Text(QStringView text) { Chunk(Utf8Size(text)); }
    void Bytes(QByteArrayView bytes) { Chunk(bytes.size()); }
    void Bool(bool) { m_size += 1; }
    void Null() { m_size += 1; }
    void Undefined() { m_size += 1; }
    void Tag(quint64 tag) { Head(6, tag); }

    static int HeadSize(quint64 n)
    {
        return n < 24 ? 1 : n <= 0xff ? 2 : n <= 0xffff ? 3 : n <= 0xffffffffu ? 5 : 9;
    }
    // The length of the UTF-8 form of `text` as QString::toUtf8() makes it,
    // where a lone surrogate becomes a question mark.
    static qint64 Utf8Size(QStringView text)
    {
        const char16_t *u = text.utf16();
        const qsizetype n = text.size();
        qint64 size = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c < 0x80) {
                size += 1;
            } else if (c < 0x800) {
                size += 2;
            } else if (c >= 0xd800 && c < 0xdc00 && i + 1 < n && u[i + 1] >= 0xdc00 &&
                       u[i + 1] < 0xe000) {
                size += 4;
                ++i;
            } else if (c >= 0xd800 && c < 0xe000) {
                size += 1;
            } else {
                size += 3;
            }
        }
        return size;
    }

private:
    void Chunk(qint64 bytes) { m_size += HeadSize(quint64(bytes)) + bytes; }

    qint64 m_size = 0;
};
