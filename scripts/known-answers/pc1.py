#!/usr/bin/env python3
"""Known answers of the PC1 transport cipher (tests/wire/tst_WireFraming.cpp,
TestPC1Cipher::knownAnswers and longStreamKnownAnswer).

A transcription of the published PC1 description with 128-bit key: the
16-byte key (shorter keys padded with zero bytes) taken as eight big-endian
16-bit words, four 16-bit registers moved as the description moves them,
both conditional multiplications included, and every key byte xor-ed with
each plaintext byte. It shares no code with src/wire/PC1Cipher.cpp.

Run: python3 scripts/known-answers/pc1.py
"""

M = 0xFFFF


class PC1:
    def __init__(self, key: bytes):
        assert len(key) <= 16
        self.cle = list(key.ljust(16, b"\0"))
        self.si = 0
        self.x1a2 = 0
        self.x1a0 = [0] * 8

    def _code(self, i):
        dx = (self.x1a2 + i) & M
        ax = self.x1a0[i]
        cx = 0x015A
        bx = 0x4E35
        ax, self.si = self.si, ax
        ax, dx = dx, ax
        if ax != 0:
            ax = (ax * bx) & M
        ax, cx = cx, ax
        if ax != 0:
            ax = (ax * self.si) & M
            cx = (ax + cx) & M
        ax, self.si = self.si, ax
        ax = (ax * bx) & M
        dx = (cx + dx) & M
        ax = (ax + 1) & M
        self.x1a2 = dx
        self.x1a0[i] = ax
        return ax ^ dx

    def _assemble(self):
        inter = 0
        for i in range(8):
            word = (self.cle[2 * i] << 8) | self.cle[2 * i + 1]
            self.x1a0[i] = word if i == 0 else (self.x1a0[i - 1] ^ word)
            inter ^= self._code(i)
        return inter

    def encipher(self, data: bytes) -> bytes:
        out = bytearray()
        for c in data:
            inter = self._assemble()
            mask = (inter >> 8) ^ (inter & 0xFF)
            self.cle = [k ^ c for k in self.cle]
            out.append(c ^ mask)
        return bytes(out)


CASES = [
    (b"abcdefghijklmnop", b"Hello, PC1!"),
    (b"Ombril-Chave-01", bytes(8)),
    (b"k", b"abc"),
]

if __name__ == "__main__":
    for key, plain in CASES:
        print(f"key {key!r} plain {plain!r} -> {PC1(key).encipher(plain).hex()}")
    # The long stream: 1000 bytes (7 i + 3) mod 256.
    import hashlib
    long = PC1(b"Ombril-Chave-01").encipher(bytes((i * 7 + 3) & 0xFF for i in range(1000)))
    print(f"long stream: first 16 {long[:16].hex()}, sha256 {hashlib.sha256(long).hexdigest()}")
