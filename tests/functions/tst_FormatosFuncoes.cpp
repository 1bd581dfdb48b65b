/*
 * Checks the general-function module's format and validation helpers as QtTest data-driven pairs:
 * each _data slot builds a table of rows, and the matching slot fetches a row and compares one
 * static TdmFuncoesGerais call against it. For every row, init installs a responder that records
 * each message dialog and answers mrOk, and makes a fresh TAplicacao the global Aplicacao. Session
 * brand changes made through SetMarca therefore start clean on each row. cleanup undoes both, and
 * the dialog-count asserts depend on the recorder being emptied per row.
 */
#include "EConvertError.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <memory>

// The general-function module's checks and formats that need no server:
// forbidden texts, ICMS exemption reasons per CST, dealer numbers,
// year-months, document numbers and the code strippers. Dialogs are seen
// through the scripted message dialog service.

namespace
{

// The module label handed to ValidarNumeroDN; every expected DN message fragment ends with it, so
// the tests can rebuild the returned text piece by piece.
const QString S = QStringLiteral("[Código da concessionária]");

// The message of a refused exemption reason, laid out as the screens show
// it: the given reason's text, then the accepted ones one per line.
QString MensagemMotivo(const QString &motivoTexto, const QString &cst, const QStringList &aceitos)
{
    // The separators are carriage returns, not newlines, and the CST is inserted exactly as the
    // row gives it, so "20/40" or "2030" appears unchanged inside the quotes;
    // aRefusedReasonIsToldInFull spells out one full result.
    return QStringLiteral("Motivo da Desoneração informada \"") + motivoTexto +
           QStringLiteral("\" Incorreta.\r\rInforme os seguintes motivos aceitos para esta(s) "
                          "CST(s) \"") +
           cst + QStringLiteral("\":\r") + aceitos.join(u'\r');
}

// Each reason text is its code, an equals sign and a description, and the expected messages quote
// these texts verbatim.
const QString M1 = QStringLiteral("1=Táxi");
const QString M3 = QStringLiteral("3=Produtor Agropecuário");
const QString M4 = QStringLiteral("4=Frotista/Locadora");
const QString M5 = QStringLiteral("5=Diplomático/Consular");
const QString M6 = QStringLiteral("6=Utilitários e Motocicletas da Amazônia Ocidental e Áreas de "
                                  "Livre Comércio (Resolução 714/88 e 790/94 - CONTRAN e suas "
                                  "alterações)");
const QString M7 = QStringLiteral("7=SUFRAMA");
const QString M8 = QStringLiteral("8=Venda a Órgão Público");
const QString M9 = QStringLiteral("9=Outros");
const QString M10 = QStringLiteral("10=Deficiente Condutor (Convênio ICMS 38/12)");
const QString M11 = QStringLiteral("11=Deficiente Não Condutor (Convênio ICMS 38/12)");
const QString M12 = QStringLiteral("12=Órgão de fomento e desenvolvimento agropecuário");
// This text puts a dash after its code instead of an equals sign, and the "40 refuses 90" row
// expects it written that way.
const QString M90 = QStringLiteral("90-Solicitado Pelo Fisco");

} // namespace

// QtTest runs init before and cleanup after every data row of every slot, so no row sees another
// row's dialogs or session brand.
class TestFormatosFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;
    // Holds the responder for the duration of a row; cleanup resets it, which ends the recording.
    std::unique_ptr<TMessageDialogService::ScopedResponder> responde;
    // Every dialog raised during the current row, in order; the asserts read only its size and
    // first entry.
    QList<TMessageDialog> dialogos;

private slots:
    void init()
    {
        // Emptied first so the counts the slots compare are for this row alone.
        dialogos.clear();
        // The lambda captures this, which is why cleanup resets the responder, which is owned by
        // the test object. Answering mrOk to every dialog means no row waits on input.
        responde = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                dialogos << d;
                return mrOk;
            });
        aplicacao = std::make_unique<TAplicacao>();
        // The module reads session state such as the brand through the global, so it must point at
        // this row's instance before any call is made.
        Aplicacao = aplicacao.get();
    }
    void cleanup()
    {
        // Clears the global only if it still points at our instance, leaving any other value
        // alone, and does this before reset so the global never outlives the object it names.
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
        responde.reset();
    }

    void procuraStringEmString_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("proibido");
        QTest::addColumn<bool>("achou");
        QTest::newRow("semicolon inside") << "Rua A; 10"
                                          << ";" << true;
        QTest::newRow("semicolon absent") << "Rua A, 10"
                                          << ";" << false;
        QTest::newRow("longer forbidden text") << "a<>b"
                                               << "<>" << true;
        QTest::newRow("its characters apart") << "a<b>"
                                              << "<>" << false;
        // An empty forbidden text never matches, not even in an empty field, so no dialog is
        // raised.
        QTest::newRow("empty forbidden text") << "Rua A; 10"
                                              << "" << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
    }
    void procuraStringEmString()
    {
        QFETCH(QString, campo);
        QFETCH(QString, proibido);
        QFETCH(bool, achou);
        QCOMPARE(TdmFuncoesGerais::ProcuraStringEmString(campo, proibido), achou);
        // A hit raises exactly one warning and a miss raises none; the text quotes the forbidden
        // string inside brackets.
        QCOMPARE(dialogos.size(), achou ? 1 : 0);
        if (achou) {
            QCOMPARE(dialogos.first().Kind, mtWarning);
            QCOMPARE(dialogos.first().Text,
                     QStringLiteral("Campo não pode conter o(s) caracter(es) [") + proibido +
                         QStringLiteral("]."));
        }
    }

    void verificaMotivoDesoneracaoPorCST_data()
    {
        QTest::addColumn<QString>("cst");
        QTest::addColumn<QString>("motivo");
        // Empty when the reason is accepted; otherwise the given reason's
        // text and the accepted reasons' texts.
        QTest::addColumn<QString>("motivoTexto");
        QTest::addColumn<QStringList>("aceitos");
        // The reasons accepted for CST 20, which also serve for 70, 200 and 0200 in the rows
        // below.
        const QStringList de20{M3, M9, M12};
        QTest::newRow("020 accepts 9") << "020"
                                       << "9" << QString() << QStringList();
        QTest::newRow("020 refuses 1") << "020"
                                       << "1" << M1 << de20;
        // Several CSTs narrow the choice to the reasons that every one of them accepts: 20 alone
        // takes 3, 9 and 12, but combined with 30 only 9 is left.
        QTest::newRow("20 and 30 accept 9") << "020 030"
                                            << "9" << QString() << QStringList();
        QTest::newRow("20 and 30 refuse 3") << "020 030"
                                            << "3" << M3 << QStringList{M9};
        // The digits "2030", written without a separator, give the same narrowing to 9 as "020
        // 030".
        QTest::newRow("20 and 30 refuse 6") << "2030"
                                            << "6" << M6 << QStringList{M9};
        // Under 000 any reason passes, and an empty CST with an empty reason passes too.
        QTest::newRow("000 accepts anything") << "000"
                                              << "1" << QString() << QStringList();
        QTest::newRow("041 accepts 90") << "041"
                                        << "90" << QString() << QStringList();
        QTest::newRow("no CST accepts an empty reason") << ""
                                                        << "" << QString() << QStringList();
        // The list for 40 holds ten reasons, 1 and 3 through 11, in that order; 90 is not in it,
        // although 041 accepts 90.
        QTest::newRow("40 refuses 90")
            << "40"
            << "90" << M90 << QStringList{M1, M3, M4, M5, M6, M7, M8, M9, M10, M11};
        QTest::newRow("40 accepts 11") << "40"
                                       << "11" << QString() << QStringList();
        QTest::newRow("30 accepts 7") << "030"
                                      << "7" << QString() << QStringList();
        QTest::newRow("70 refuses 6") << "070"
                                      << "6" << M6 << de20;
        // "200" and "0200" are refused with CST 20's list, so they are read as holding 20.
        QTest::newRow("200 holds 20") << "200"
                                      << "1" << M1 << de20;
        QTest::newRow("0200 holds 20") << "0200"
                                       << "4" << M4 << de20;
        // With 20 and 40 the accepted set is the reasons common to both lists, 3 and 9, so 12
        // (only in 20's list) and 1 (only in 40's list) are refused.
        QTest::newRow("20 with 40 accepts 3") << "20/40"
                                              << "3" << QString() << QStringList();
        QTest::newRow("20 with 40 accepts 9") << "20/40"
                                              << "9" << QString() << QStringList();
        QTest::newRow("20 with 40 refuses 12") << "20/40"
                                               << "12" << M12 << QStringList{M3, M9};
        QTest::newRow("20 with 40 refuses 1") << "20/40"
                                              << "1" << M1 << QStringList{M3, M9};
        // An empty reason is refused and quoted as an empty text, yet the message still lists 70's
        // accepted reasons.
        QTest::newRow("an empty reason is refused") << "70"
                                                    << "" << QString() << de20;
        // A code with no text in the table, such as 2, is quoted empty but still refused with the
        // CST's list.
        QTest::newRow("a code outside the table") << "20"
                                                  << "2" << QString() << de20;
        QTest::newRow("a part of a code") << "20"
                                          << "1" << M1 << de20;
    }
    void verificaMotivoDesoneracaoPorCST()
    {
        QFETCH(QString, cst);
        QFETCH(QString, motivo);
        QFETCH(QString, motivoTexto);
        QFETCH(QStringList, aceitos);
        // Seeded with a value so that the compare proves the call overwrites erro, leaving it
        // empty when the reason is accepted.
        QString erro = QStringLiteral("anterior");
        const bool aceito = TdmFuncoesGerais::VerificaMotivoDesoneracaoPorCST(cst, motivo, erro);
        // A row counts as accepting exactly when its accepted list is empty, so the data needs no
        // separate flag.
        QCOMPARE(aceito, aceitos.isEmpty());
        QCOMPARE(erro, aceito ? QString() : MensagemMotivo(motivoTexto, cst, aceitos));
        // This check reports only through erro and raises no dialog in any row.
        QCOMPARE(dialogos.size(), 0);
    }

    // The expected text is written out literally rather than built with MensagemMotivo, so an
    // error in that helper cannot hide the same error in the module.
    void aRefusedReasonIsToldInFull()
    {
        QString erro;
        QVERIFY(!TdmFuncoesGerais::VerificaMotivoDesoneracaoPorCST("020", "1", erro));
        QCOMPARE(erro, QStringLiteral("Motivo da Desoneração informada \"1=Táxi\" Incorreta.\r\r"
                                      "Informe os seguintes motivos aceitos para esta(s) CST(s) "
                                      "\"020\":\r3=Produtor Agropecuário\r9=Outros\r"
                                      "12=Órgão de fomento e desenvolvimento agropecuário"));
    }

    void validarFormatoAnoMes_data()
    {
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<bool>("valido");
        // An empty value is valid, and the rows show that only the dash is checked: "abcd-xy"
        // passes, while "202603", "2026/03" and "2026" fail.
        QTest::newRow("four digits, dash, two digits") << "2026-03" << true;
        QTest::newRow("six digits") << "202603" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("slash") << "2026/03" << false;
        QTest::newRow("short") << "2026" << false;
        QTest::newRow("only the dash is looked at") << "abcd-xy" << true;
    }
    void validarFormatoAnoMes()
    {
        QFETCH(QString, anoMes);
        QFETCH(bool, valido);
        // A valid value yields an empty string; otherwise the message quotes the input in brackets
        // and gives the expected layout after a carriage return.
        QCOMPARE(TdmFuncoesGerais::ValidarFormatoAnoMes(anoMes),
                 valido ? QString()
                        : QStringLiteral("Formato inválido [") + anoMes +
                              QStringLiteral("].\rO formato correto é AAAA-MM"));
    }

    void validarNumeroDN_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("digito");
        QTest::addColumn<bool>("exibe");
        QTest::addColumn<QString>("marcaSessao");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("mostrado");
        // Each fragment begins with a newline and four blanks and ends with S. Several failures
        // join in order: brand rule, then number, then digit; "CITR all empty" gives lc + dn + dg.
        const QString d9 = QStringLiteral("\n    Código DN deve começar com dígito 9. ") + S;
        const QString d7 = QStringLiteral("\n    Código DN deve começar com dígito 7. ") + S;
        const QString d8 = QStringLiteral("\n    Código DN deve começar com dígito 8. ") + S;
        const QString lp =
            QStringLiteral("\n    Código DN SINCOM deve terminar com a letra \"P\". ") + S;
        const QString lc =
            QStringLiteral("\n    Código DN SINCOM deve terminar com a letra \"C\". ") + S;
        const QString dn = QStringLiteral("\n    Código DN ") + S;
        const QString dg = QStringLiteral("\n    Digito DN ") + S;
        // The brand argument is matched regardless of case: "fiat" with a number starting with 8
        // fails the FIAT rule that requires 9.
        QTest::newRow("fiat in lower case, starts with 8") << "fiat"
                                                           << "812345"
                                                           << "1" << true << "VW" << d9 << false;
        QTest::newRow("FIAT right") << "FIAT"
                                    << "912345"
                                    << "1" << true << "FIAT"
                                    << "" << false;
        // An empty FIAT number fails both the first-digit rule and the required-number check, so
        // two fragments come back.
        QTest::newRow("FIAT empty number") << "FIAT"
                                           << ""
                                           << "1" << false << "" << d9 + dn << false;
        QTest::newRow("FIAT wrong, signed in under FIAT") << "FIAT"
                                                          << "812345"
                                                          << "1" << true << "FIAT" << d9 << true;
        QTest::newRow("FIAT wrong, not asked to show") << "FIAT"
                                                       << "812345"
                                                       << "1" << false << "FIAT" << d9 << false;
        // JEEP needs a digit, while LEAP accepts an empty one; a JEEP number starting with 7
        // passes the first-digit rule, since "JEEP without digit" gets only dg.
        QTest::newRow("JEEP without digit") << "JEEP"
                                            << "712345"
                                            << "" << true << "" << dg << true;
        QTest::newRow("chry starts with 9") << "chry"
                                            << "912345"
                                            << "3" << true << "" << d7 << true;
        // Whether a dialog is shown depends on exibe and on the session brand, not only on a
        // failure: this row fails but has exibe false, and "CITR all empty" fails yet shows
        // nothing until the session brand is FIAT.
        QTest::newRow("CHRY starts with 9, not shown") << "CHRY"
                                                       << "912345"
                                                       << "3" << false << "JEEP" << d7 << false;
        QTest::newRow("LEAP empty digit accepted") << "LEAP"
                                                   << "812345"
                                                   << "" << true << "LEAP"
                                                   << "" << false;
        QTest::newRow("LEAP starts with 7") << "LEAP"
                                            << "712345"
                                            << "" << true << "" << d8 << false;
        QTest::newRow("LEAP starts with 7, signed in under LEAP")
            << "LEAP"
            << "712345"
            << "" << true << "LEAP" << d8 << true;
        // PEUG numbers must end in P and CITR numbers in C, so "1234P" passes for PEUG but fails
        // for CITR.
        QTest::newRow("PEUG ends with P") << "PEUG"
                                          << "1234P"
                                          << "1" << true << ""
                                          << "" << false;
        QTest::newRow("PEUG ends otherwise") << "peug"
                                             << "1234X"
                                             << "1" << true << "" << lp << true;
        QTest::newRow("PEUG empty number") << "PEUG"
                                           << ""
                                           << "1" << true << "" << lp + dn << true;
        QTest::newRow("CITR ends with P") << "CITR"
                                          << "1234P"
                                          << "1" << true << "" << lc << false;
        QTest::newRow("CITR all empty") << "CITR"
                                        << ""
                                        << "" << true << "" << lc + dn + dg << false;
        QTest::newRow("CITR empty, signed in under FIAT")
            << "CITR"
            << ""
            << "" << true << "FIAT" << lc + dn + dg << true;
        QTest::newRow("other brand, all empty") << "VW"
                                                << ""
                                                << "" << true << "JEEP" << dn + dg << false;
        QTest::newRow("other brand, signed in under LEAP") << "VW"
                                                           << ""
                                                           << "1" << true << "LEAP" << dn << true;
        // A brand without a rule of its own accepts any non-empty number along with a digit, so
        // "x" passes.
        QTest::newRow("other brand, any number") << "VW"
                                                 << "x"
                                                 << "1" << true << "FIAT"
                                                 << "" << false;
    }
    void validarNumeroDN()
    {
        QFETCH(QString, marca);
        QFETCH(QString, numero);
        QFETCH(QString, digito);
        QFETCH(bool, exibe);
        QFETCH(QString, marcaSessao);
        QFETCH(QString, esperado);
        QFETCH(bool, mostrado);
        // The session brand reaches the module through the global Aplicacao that init points at
        // this row's instance.
        aplicacao->SetMarca(marcaSessao);
        QCOMPARE(TdmFuncoesGerais::ValidarNumeroDN(numero, digito, marca, exibe, S), esperado);
        QCOMPARE(dialogos.size(), mostrado ? 1 : 0);
        if (mostrado) {
            const TMessageDialog &d = dialogos.first();
            QCOMPARE(d.Kind, mtWarning);
            // The dialog text is the returned fragments after a fixed prefix, so the returned text
            // and the shown text always match; the dialog offers a single OK button.
            QCOMPARE(d.Text, QStringLiteral("Informações Obrigatórias no Módulo: ") + esperado);
            QCOMPARE(d.Buttons.size(), 1);
            QCOMPARE(d.Buttons.first().Button, mbOK);
        }
    }

    void formataNumeroDN_data()
    {
        QTest::addColumn<QString>("marcaSessao");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("formata");
        QTest::addColumn<QString>("esperado");
        // Under the JEEP, CHRY, FIAT and LEAP session brands the number is padded with leading
        // zeros to six characters: "7" under FIAT becomes "000007". Longer numbers are left as
        // they are.
        QTest::newRow("JEEP, three digits") << "JEEP"
                                            << "123" << true << "000123";
        QTest::newRow("CHRY, five digits") << "CHRY"
                                           << "12345" << true << "012345";
        QTest::newRow("FIAT, one digit") << "FIAT"
                                         << "7" << true << "000007";
        QTest::newRow("LEAP, six digits") << "LEAP"
                                          << "123456" << true << "123456";
        QTest::newRow("LEAP, seven digits") << "LEAP"
                                            << "1234567" << true << "1234567";
        // With formata false, or under any other session brand, the number comes back unchanged.
        QTest::newRow("JEEP, not asked") << "JEEP"
                                         << "123" << false << "123";
        QTest::newRow("other brand") << "VW"
                                     << "123" << true << "123";
        // The session brand is compared as stored, so "jeep" gets no padding.
        QTest::newRow("brand compared as stored") << "jeep"
                                                  << "123" << true << "123";
        QTest::newRow("no brand") << ""
                                  << "123" << true << "123";
    }
    void formataNumeroDN()
    {
        QFETCH(QString, marcaSessao);
        QFETCH(QString, numero);
        QFETCH(bool, formata);
        QFETCH(QString, esperado);
        aplicacao->SetMarca(marcaSessao);
        // The digit takes part in nothing.
        QCOMPARE(TdmFuncoesGerais::FormataNumeroDN(numero, QStringLiteral("9"), formata), esperado);
        QCOMPARE(TdmFuncoesGerais::FormataNumeroDN(numero, QString(), formata), esperado);
    }

    void extraiDigito7DoNumeroDN_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("recusa");
        // Blanks at the ends are trimmed, and leading zeros and a leading 7 or 8 are removed: "
        // 0712345" gives "12345". Zeros after the prefix stay, as "800123" gives "00123".
        QTest::newRow("blank, zero, prefix 7") << " 0712345"
                                               << "12345" << false;
        QTest::newRow("prefix 8 before zeros") << "800123"
                                               << "00123" << false;
        QTest::newRow("no prefix") << "912345 "
                                   << "912345" << false;
        // Zeros alone keep one zero, while a lone prefix, a blank or an empty value gives an empty
        // string.
        QTest::newRow("zeros only") << "000"
                                    << "0" << false;
        QTest::newRow("the prefix alone") << "7"
                                          << "" << false;
        QTest::newRow("blank") << "   "
                               << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // A letter, or a blank between digits that trimming cannot reach, makes the conversion
        // throw EConvertError.
        QTest::newRow("a letter") << "12a"
                                  << "" << true;
        QTest::newRow("a blank inside") << "71 2"
                                        << "" << true;
    }
    void extraiDigito7DoNumeroDN()
    {
        QFETCH(QString, numero);
        QFETCH(QString, esperado);
        QFETCH(bool, recusa);
        // QVERIFY_THROWS_EXCEPTION fails the row if nothing is thrown or a different type is
        // thrown, so the refused rows pin the exception type.
        if (recusa)
            QVERIFY_THROWS_EXCEPTION(EConvertError,
                                     TdmFuncoesGerais::ExtraiDigito7DoNumeroDN(numero));
        else
            QCOMPARE(TdmFuncoesGerais::ExtraiDigito7DoNumeroDN(numero), esperado);
    }

    void incluiDigito7NoNumeroDN_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("esperado");
        // The number is trimmed, then the table name picks the prefix: CHR_PARAMETROS adds 7 and
        // LEAPMOTOR adds 8, so " 12345 " becomes "712345".
        QTest::newRow("brand parameters") << " 12345 "
                                          << "CHR_PARAMETROS"
                                          << "712345";
        QTest::newRow("other maker's table") << "12345"
                                             << "LEAPMOTOR"
                                             << "812345";
        // Any other table, and a table name in lower case, adds no prefix and only trims.
        QTest::newRow("any other table") << " 12345"
                                         << "GER_REVENDA"
                                         << "12345";
        QTest::newRow("table in lower case") << "12345"
                                             << "chr_parametros"
                                             << "12345";
    }
    void incluiDigito7NoNumeroDN()
    {
        QFETCH(QString, numero);
        QFETCH(QString, tabela);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::IncluiDigito7NoNumeroDN(numero, tabela), esperado);
    }

    void formataCNPJCPF_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("esperado");
        // Up to eleven characters are padded to eleven and masked as a CPF: "12345" becomes
        // "000.000.123-45".
        QTest::newRow("CPF") << "12345678909"
                             << "123.456.789-09";
        // Twelve to fifteen characters are padded to fifteen and masked in groups of 3.3.3/4-2:
        // the fourteen-digit "12345678000195" gains a leading zero.
        QTest::newRow("CNPJ") << "12345678000195"
                              << "012.345.678/0001-95";
        QTest::newRow("short") << "12345"
                               << "000.000.123-45";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("twelve digits") << "123456789012"
                                       << "000.123.456/7890-12";
        QTest::newRow("fifteen digits") << "123456789012345"
                                        << "123.456.789/0123-45";
        // Characters past the fifteenth are dropped before masking, so a sixteen-digit input
        // formats the same as its first fifteen.
        QTest::newRow("longer, cut") << "1234567890123456"
                                     << "123.456.789/0123-45";
        // Punctuated input follows the same steps.
        QTest::newRow("formatted CNPJ") << "12.345.678/0001-95"
                                        << "12.345.678/0001";
        QTest::newRow("formatted CPF") << "123.456.789-09"
                                       << "0123.456.789-09";
    }
    void formataCNPJCPF()
    {
        QFETCH(QString, documento);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::FormataCNPJCPF(documento), esperado);
    }

    void strippers_data()
    {
        QTest::addColumn<int>("rotina");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        // RetiraZeros removes leading zeros but keeps one when nothing else is left: "000" gives
        // "0" and "00120" gives "120". A leading blank stops it, so " 01" is unchanged.
        QTest::newRow("zeros: three zeros") << 0 << "000"
                                            << "0";
        QTest::newRow("zeros: two zeros then 120") << 0 << "00120"
                                                   << "120";
        QTest::newRow("zeros: none in front") << 0 << "100"
                                              << "100";
        QTest::newRow("zeros: one zero") << 0 << "0"
                                         << "0";
        QTest::newRow("zeros: empty") << 0 << ""
                                      << "";
        QTest::newRow("zeros: blank first") << 0 << " 01"
                                            << " 01";
        // The other strippers each remove every occurrence of one mark, anywhere in the text.
        QTest::newRow("slashes") << 1 << "/12/34/"
                                 << "1234";
        QTest::newRow("blanks") << 2 << " 1 2  3 "
                                << "123";
        QTest::newRow("points") << 3 << "1.2.3."
                                << "123";
        QTest::newRow("dashes") << 4 << "-1-2-3"
                                << "123";
        // The dash stripper removes only dashes; points, slashes and blanks stay.
        QTest::newRow("dashes: other marks stay") << 4 << "1./ 2"
                                                  << "1./ 2";
        QTest::newRow("points: empty") << 3 << ""
                                       << "";
    }
    void strippers()
    {
        QFETCH(int, rotina);
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        // The rotina column indexes this array, so row numbers must follow its order: 0 zeros, 1
        // slashes, 2 blanks, 3 points, 4 dashes.
        QString (*const rotinas[])(const QString &) = {
            &TdmFuncoesGerais::RetiraZeros, &TdmFuncoesGerais::RetiraBarras,
            &TdmFuncoesGerais::RetiraEspacos, &TdmFuncoesGerais::RetiraPontos,
            &TdmFuncoesGerais::Retiratraco};
        QCOMPARE(rotinas[rotina](codigo), esperado);
    }
};

OMBRIL_TEST(TestFormatosFuncoes)
#include "tst_FormatosFuncoes.moc"
