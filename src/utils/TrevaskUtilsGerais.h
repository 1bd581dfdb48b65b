#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

// General routines of the utility unit: texts, numbers and dates, Brazilian
// check digits and the retained-ICMS calculations, password strength and the
// password-file de-scrambler, and the process, memory and file housekeeping.
// Texts are compared exactly (case-sensitive) unless a routine says otherwise.

// ---- Texts, numbers and dates ---------------------------------------------

// Replaces every occurrence of sPfAntigo in sPfTexto by sPfNovo, left to
// right, occurrences never overlapping. An empty sPfAntigo changes nothing.
void SubstituiTexto(const QString &sPfAntigo, const QString &sPfNovo, QString &sPfTexto);

// Occurrences of sPfProcurado in sPfTexto, overlapping ones counted ("aa"
// occurs twice in "aaa"); 0 for an empty sPfProcurado.
int ContaOcorrencias(const QString &sPfTexto, const QString &sPfProcurado);

// Field iPfCampo (from 1) of a text split at cPfSeparador; empty past the
// last field.
QString ExtraiCampo(const QString &sPfTexto, int iPfCampo, QChar cPfSeparador);

// The text cut or padded to iPfTamanho: a text at least that long gives its
// first iPfTamanho characters; a shorter one gets blanks after it for kind
// "A" and zeros before it for kind "N"; any other kind gives an empty text.
QString CompletaTexto(const QString &sPfTexto, const QString &sPfTipo, int iPfTamanho);

// Lays a value into a mask (the value is trimmed and cut to the mask's
// length first):
// - a mask with "#": the value fills the "#" positions left to right; "#"
//   positions left over become blanks;
// - else a mask with "9": every "9" becomes a blank and the value fills the
//   blank positions right to left, right-aligned;
// - else a mask with "0": the value fills the "0" positions right to left,
//   zero-padded; a negative integer is laid without its sign and the
//   result's first character becomes "-";
// - any other mask comes back unchanged.
QString AplicaMascara(const QString &sPfValor, const QString &sPfMascara);

// True only for exactly "True".
bool StrEhTrue(const QString &sPfTexto);

// Reads a number written with the process's decimal separator; the other
// convention's separator is taken for a thousands separator and dropped. An
// empty text gives 0; a text that is no number raises EConvertError.
double ConverteStrFloat(const QString &sPfTexto);

// The value rounded to a multiple of 10^iPfExpoente: the nearest integer
// (ties to even) to value / 10^e + 10^e x 0.0001, times 10^e. The small bias
// makes exact halves of positive values go up (2.675 -> 2.68 with e = -2).
double ArredondaCasas(int iPfExpoente, double dPfValor);

// The value cut to iPfCasas decimals: its fraction is written with one
// decimal more (rounded there, which absorbs binary noise such as
// 0.28999999...) and that text is cut to iPfCasas decimals. A negative value
// is cut towards zero the same way (-1.239 -> -1.23). Negative iPfCasas counts
// as 0.
double TruncaCasas(int iPfCasas, double dPfValor);

// Day 1 of the date's month, at midnight; an invalid date gives an invalid
// date.
QDateTime PrimeiroDiaMes(const QDateTime &tPfData);

// Sets sPfTexto to the weekday's name of the date and returns it: language 1
// gives "Domingo", "Segunda" ... "Sábado", language 2 "Domingo", "Lunes" ...
// "Sábado". Any other language leaves sPfTexto as it was.
QString NomeDiaSemana(int iPfIdioma, QString &sPfTexto, const QDateTime &tPfData);

// Removes the accents of Portuguese letters and turns every character outside
// letters, digits and ".:;-\/[]()*,@_" into a blank; the length is kept. Used
// to turn captions into field names.
QString RemoveAcentos(const QString &sPfTexto);

// Upper case for "a".."z" and U+00E0..U+00FC (32 code points down, their
// Latin-1 capitals); all other characters stay.
QString MaiusculasAcentos(const QString &sPfTexto);

// True for the brand code "LEAP", or also "FIAT" when bPfAceitaFiat is set.
bool EhMarcaLeap(const QString &sPfMarca, bool bPfAceitaFiat);

// ---- Check digits and fiscal calculations ---------------------------------
// Money results are rounded to two decimals with halves away from zero
// (RoundHalfAwayFromZero) where the routines say so.

// The CNPJ's two check digits (modulo 11, weights 2..9 from the right) are
// right. The text is left-padded with zeros to 14 digits; longer than 14, or
// holding anything but digits, it is invalid.
bool ValidaCNPJ(const QString &sPfCNPJ);

// Modulo-11 check digit of a digit text: weights from the right start at 2
// and rise to iPfPesoMaximo, then start again at 2. A remainder of 0 or 1
// gives "0"; otherwise bPfRetornaResto gives the remainder itself and its
// absence 11 minus the remainder. A character that is not a digit raises
// EConvertError.
QString DigitoModulo11(const QString &sPfDigitos, int iPfPesoMaximo, bool bPfRetornaResto);

// Average km per month since the sale: the whole days between the sale date
// and the reference date over 30, at least one month; no sale date (invalid,
// or not after 30/12/1899) counts as one month. A mileage of 0 or less gives
// 0. Rounded to the nearest integer, ties to even.
int MediaKmMes(int KmAtual, const QDateTime &DtaVenda, const QDateTime &tPfDataReferencia);

// Retained ICMS (ICMS-ST) of an item, in one of four forms: average tax load
// (PPctCargaTribMedia above 0), the Paraná/Suframa form, the margin or
// given-base form, and the tax-difference gross-up for a customer state with
// no margin. BaseF_ICMS_Retido, Valor_ICMS_Retido and
// Valor_ICMS_Operacao_Propria start at 0; PValFCP is written only where the
// fund share is computed. A calculation whose divisor is zero (no interstate
// rate in the average-load form, a total rate of 100% in the gross-up) gives
// 0 for the outputs derived from that division instead of an infinite value.
// PEhOrgaoPublico, PbSomaICMSSTBasePCC, PNroOS and PConsumidorFinal are taken
// for the callers' sake and not used.
void CalculaICMSRetido(const QString &PPara_ICMS_Retido, double Quantidade, double Valor_IPI,
                       double Pct_Margem_Lucro, double Base_ICMS_Retido, double Valor_Total_Item,
                       double Aliquota_ICMS, double Aliq_ICMS_Retido, double ICMS_Interestadual,
                       double &BaseF_ICMS_Retido, double &Valor_ICMS_Retido,
                       double &Valor_ICMS_Operacao_Propria, double &PValFCP,
                       const QString &PUFRevenda, const QString &PSuframa,
                       double ValTotItemICMSNormal, double PPctCargaTribMedia,
                       bool PUtilizaSuframaNordeste, const QString &PSomaIPIICMSCalcST,
                       double PctBaseICMSRetido, const QString &PUFCliente, double PPctFECP,
                       double PAliqFCPST, bool PbFCPCompoeICMSSTDIFAL,
                       const QString &PEhOrgaoPublico, bool PbSomaICMSSTBasePCC,
                       double PValICMSComoDesconto, int PNroOS, const QString &PConsumidorFinal);

// Retained ICMS in its simple form: own operation = rate x item value; base =
// (1 + margin) x own-operation base x quantity; retained = rate x base - own
// operation (each product rounded to cents). The retained tax is the tax on
// the substitution base less what the seller already pays on its own
// operation, as in every case of CalculaICMSRetido; the reverse subtraction
// would give the same amount with the wrong sign.
void CalculaICMSRetidoSimples(double quantidade, double Base_ICMS_Operacao_Propria,
                              double Valor_Total_Item, double Pct_Margem_Lucro,
                              double Aliquota_ICMS_Ret, double &Basef_ICMS_Retido,
                              double &Valor_ICMS_Retido, double &Valor_ICMS_Operacao_Propria);

// ---- Passwords -------------------------------------------------------------

// At least one character of the class: special "!-,.@#$%¨&*()_;:?/\]}{[=+",
// digit, unaccented upper-case letter, unaccented lower-case letter.
bool TemCaracterEspecial(const QString &sPfTexto);
bool TemDigito(const QString &sPfTexto);
bool TemMaiuscula(const QString &sPfTexto);
bool TemMinuscula(const QString &sPfTexto);

// Password strength: 0 weak, 1 medium, 2 strong. Shorter than 7 characters
// is weak; otherwise 10 points, 10 more from 8 characters, and 20 for each
// class present; 100 is strong, above 69 medium.
int ForcaSenha(const QString &sPfSenha);

// The clear text of a line scrambled with the tables of TabelasSenhaBD.h (the
// form of "senhabd.dat"). A line that is not of that form (empty, an unknown
// final character, too short for its length, a character outside the
// substitution alphabet) gives an empty text. The result is a password: the
// caller never logs or shows it.
QString DesembaralhaTexto(const QString &sPfTexto);

// ---- Process, memory and file housekeeping --------------------------------

// Gives the process's free memory back to the system, then processes the
// pending events once.
void LiberaMemoriaProcesso();

// The process's resident memory in KB; 0 when it cannot be read.
int MemoriaUsadaKB();

// Starts sPfPrograma with slPfArgumentos (an argument list, never a command
// line through a shell) and waits for it to end, at most one hour. Returns 0
// once started (also when the hour runs out) or the system's error number
// when it cannot be started (ENOENT, 2, for a missing program).
// iPfModoJanela (1: a normal window) is accepted for the callers' sake; this
// platform sets no window mode for another program.
int ExecutaEAguarda(const QString &sPfPrograma, const QStringList &slPfArgumentos,
                    int iPfModoJanela);

// Keeps at most iPfQtdeManter entries matching the mask (a folder and a file
// pattern with "*" and "?"; no folder means the current one) by deleting the
// oldest by modification time (ties by name) first. Entries that cannot be
// deleted, folders among them, are skipped silently.
void LimpaArquivosAntigos(const QString &sPfMascara, int iPfQtdeManter);
