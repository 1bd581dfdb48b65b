#pragma once

// The tables of the scrambled form in which "senhabd.dat" carries the
// database password. They are data of the file format: the tool that writes
// the file uses these same tables, so they never change independently.
//
// Writing a clear text of k characters (1 to 40, each from kAlfabetoClaro):
// the k lowest positions of kPosicoesSenhaBD receive its characters, the
// first character at the highest of those k positions and the last at the
// lowest; the character found at index p (1-based) of kAlfabetoClaro is
// written as the character at index p of kAlfabetoSubstituicao. Every other
// position up to the highest used one holds any character of the first 94 of
// kAlfabetoSubstituicao. The character at index k of kAlfabetoChave ends the
// line. These are scrambling tables, not a key: they hide the password from
// a casual glance only.
namespace TabelasSenhaBD
{

// 40 characters; the index of the line's last character is the clear length.
inline constexpr char kAlfabetoChave[] = "cqnLGp9Njmsw1EihJz73QMrl5BkxCK0ZtTfDX6yd";

// 40 distinct positions between 1 and 254, ascending.
inline constexpr int kPosicoesSenhaBD[40] = {8,   15,  25,  39,  56,  59,  64,  67,  72,  85,
                                             93,  95,  96,  97,  104, 106, 110, 133, 137, 147,
                                             170, 171, 176, 179, 182, 187, 192, 210, 214, 215,
                                             219, 220, 222, 226, 228, 237, 240, 242, 244, 254};

// 95 characters; only the first 94 stand for clear characters (the blank at
// the end never appears in a well-formed line).
inline constexpr char kAlfabetoSubstituicao[] =
    "V|YK(/in8zFJ;c\"{f#?@OPdW&3*ABp[1H^)w0g57=>9$%ey+k]r,oQMSDG~6RTvt.E}h!s<'`NjbUmqLCXIax:-"
    "Zlu_4\\2 ";

// The 94 printable characters of ASCII other than the blank, in the order
// the substitution alphabet maps onto.
inline constexpr char kAlfabetoClaro[] =
    "{f5,Gzb=7XRP9W\\$@!.Oj2IM?d[q#(lw~H\"xBioU;J3-mkgL_T^Q1re+'t6*sF|}0KvNh)VA%SZ8&:Ea`Y<pu4c]"
    "/nyCD>";

static_assert(sizeof(kAlfabetoChave) - 1 == 40);
static_assert(sizeof(kAlfabetoSubstituicao) - 1 == 95);
static_assert(sizeof(kAlfabetoClaro) - 1 == 94);

} // namespace TabelasSenhaBD
