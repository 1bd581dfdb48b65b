#!/usr/bin/env python3
"""Known answers of the stored-password cipher (tests/platform/tst_ZDUtils01.cpp,
TestZDUtils01Cipher::knownAnswers).

AES-SIV of the Python "cryptography" package (pip install cryptography),
not OpenSSL's EVP interface that src/platform/ZDUtils01.cpp calls: key
SHA-512 of the key text, no associated data, message the format byte 1
followed by the UTF-8 text; the result is the 16-byte tag, then the
ciphertext, in base64.

Run: python3 scripts/known-answers/password-cipher.py
"""

import base64
import hashlib

from cryptography.hazmat.primitives.ciphers.aead import AESSIV

# The compiled-in key text (kChaveSenhaPadrao in src/platform/ZDUtils01.h).
DEFAULT_KEY = "cfd1edb569df9b02f9f016b4e8b3a74abef7c2a59f165a1646e5dcadf586b0e3"

CASES = [
    (DEFAULT_KEY, "SENHA123"),
    (DEFAULT_KEY, ""),
    (DEFAULT_KEY, "Ção€"),
    ("outra chave", "SENHA123"),
]


def seal(key_text: str, plain: str) -> str:
    key = hashlib.sha512(key_text.encode("utf-8")).digest()
    sealed = AESSIV(key).encrypt(b"\x01" + plain.encode("utf-8"), None)
    return base64.b64encode(sealed).decode("ascii")


if __name__ == "__main__":
    for key_text, plain in CASES:
        print(f"key {key_text!r} plain {plain!r} -> {seal(key_text, plain)}")
