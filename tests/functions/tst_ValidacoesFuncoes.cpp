/*
 * Tests the static postcode, chassis and brand checks of TdmFuncoesGerais with Qt Test data-driven
 * slots. Each `_data` slot builds named rows, and its partner slot fetches one row and compares
 * the result. `init` and `cleanup` wrap every row in a fresh TAplicacao, published through the
 * global `Aplicacao`. `ChassiValido` and `ValidaMarca` read the brand type or brand set on that
 * object.
 */
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <memory>

// The chassis, postcode and brand checks of the general-function module,
// which read only the session's brand.

namespace
{

// One state's expected postcode rules. A range holds three-digit prefixes, that is `cep / 100000`.
// `texto` is the exact string FaixaCEPValidos must return.
struct TEstadoCEP {
    const char *uf;
    QList<QPair<int, int>> faixas; // prefix ranges, inclusive
    const char *texto;
};

// The states' postcode prefixes as the post office assigns them.
const QList<TEstadoCEP> &Estados()
{
    // Built once on first call and shared by `checaCEP_data` and `faixaCEPValidos`. AM, DF and GO
    // have two ranges, and each gap between them belongs to another state (693 to RR, 728–729 to
    // GO, 730–736 to DF).
    static const QList<TEstadoCEP> e = {
        {"SP", {{10, 199}}, "01000-000 a 19999-999"},
        {"RJ", {{200, 289}}, "20000-000 a 28999-999"},
        {"ES", {{290, 299}}, "29000-000 a 29999-999"},
        {"MG", {{300, 399}}, "30000-000 a 39999-999"},
        {"BA", {{400, 489}}, "40000-000 a 48999-999"},
        {"SE", {{490, 499}}, "49000-000 a 49999-999"},
        {"PE", {{500, 569}}, "50000-000 a 56999-999"},
        {"AL", {{570, 579}}, "57000-000 a 57999-999"},
        {"PB", {{580, 589}}, "58000-000 a 58999-999"},
        {"RN", {{590, 599}}, "59000-000 a 59999-999"},
        {"CE", {{600, 639}}, "60000-000 a 63999-999"},
        {"PI", {{640, 649}}, "64000-000 a 64999-999"},
        {"MA", {{650, 659}}, "65000-000 a 65999-999"},
        {"PA", {{660, 688}}, "66000-000 a 68899-999"},
        {"AM", {{690, 692}, {694, 698}}, "69000-000 a 69299-999 e 69400-000 a 69899-999"},
        {"AP", {{689, 689}}, "68900-000 a 68999-999"},
        {"RR", {{693, 693}}, "69300-000 a 69399-999"},
        {"AC", {{699, 699}}, "69900-000 a 69999-999"},
        {"DF", {{700, 727}, {730, 736}}, "70000-000 a 72799-999 e 73000-000 a 73699-999"},
        {"GO", {{728, 729}, {737, 767}}, "72800-000 a 72999-999 e 73700-000 a 76799-999"},
        {"TO", {{770, 779}}, "77000-000 a 77999-999"},
        {"MT", {{780, 788}}, "78000-000 a 78899-999"},
        {"MS", {{790, 799}}, "79000-000 a 79999-999"},
        {"RO", {{768, 769}}, "76800-000 a 76999-999"},
        {"PR", {{800, 879}}, "80000-000 a 87999-999"},
        {"SC", {{880, 899}}, "88000-000 a 89999-999"},
        {"RS", {{900, 999}}, "90000-000 a 99999-999"},
    };
    return e;
}

// A chassis of 17 valid characters.
const QString kChassi = QStringLiteral("9BWZZZ377VT004251");

} // namespace

class TestValidacoesFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;

private slots:
    void init()
    {
        // Qt Test calls `init` before every data row, so a brand set by one row never carries into
        // the next.
        aplicacao = std::make_unique<TAplicacao>();
        Aplicacao = aplicacao.get();
    }
    void cleanup()
    {
        // Clears the global only if it still points at this object. It is cleared before the reset
        // so it never points at a destroyed application.
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
    }

    void checaCEP_data()
    {
        QTest::addColumn<int>("cep");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<bool>("valido");
        for (const TEstadoCEP &e : Estados()) {
            for (const auto &f : e.faixas) {
                // The lowest postcode of SP's first prefix is 1000000, which
                // the lower bound refuses; its next one stands for that end.
                const int baixo = qMax(f.first * 100000, 1000001);
                // Each range gives both ends as valid. For RJ, prefix 200 gives 20000000 and
                // prefix 289 gives 28999999.
                QTest::addRow("%s %03d low end", e.uf, f.first) << baixo << e.uf << true;
                QTest::addRow("%s %03d high end", e.uf, f.second)
                    << f.second * 100000 + 99999 << e.uf << true;
            }
            // Picks a prefix just past the state's last range, or just below its first when the
            // last ends at 999. RJ gets 290 (a row of 29000500), and RS gets 899 (89900500). The
            // +500 keeps the value inside that prefix.
            const int fora = e.faixas.last().second < 999 ? e.faixas.last().second + 1
                                                          : e.faixas.first().first - 1;
            QTest::addRow("%s outside at %03d", e.uf, fora) << fora * 100000 + 500 << e.uf << false;
        }
        // Each gap value falls in a prefix owned by another state, so the state's own ranges must
        // not span it.
        QTest::newRow("AM gap") << 69300000 << "AM" << false;
        QTest::newRow("DF gap") << 72850000 << "DF" << false;
        QTest::newRow("GO gap") << 73000000 << "GO" << false;
        QTest::newRow("SP 1000000") << 1000000 << "SP" << false;
        QTest::newRow("SP 1000001") << 1000001 << "SP" << true;
        // "EX" has no ranges: any value from 1000001 up is accepted, and 1000000 is refused as for
        // SP. Zero and negative numbers are refused for a listed state. State codes are matched
        // case-sensitively, so "XX" and "rj" fail.
        QTest::newRow("EX 1000000") << 1000000 << "EX" << false;
        QTest::newRow("EX 1000001") << 1000001 << "EX" << true;
        QTest::newRow("EX any") << 99999999 << "EX" << true;
        QTest::newRow("zero") << 0 << "RS" << false;
        QTest::newRow("negative") << -90000000 << "RS" << false;
        QTest::newRow("XX") << 20000000 << "XX" << false;
        QTest::newRow("lower case state") << 20000000 << "rj" << false;
    }
    void checaCEP()
    {
        QFETCH(int, cep);
        QFETCH(QString, uf);
        QFETCH(bool, valido);
        QCOMPARE(TdmFuncoesGerais::ChecaCEP(cep, uf), valido);
    }

    void faixaCEPValidos()
    {
        for (const TEstadoCEP &e : Estados())
            QCOMPARE(TdmFuncoesGerais::FaixaCEPValidos(QLatin1String(e.uf)),
                     QString::fromLatin1(e.texto));
        // "EX" yields an empty string, unlike an unknown or lower-case code, which gets the "not
        // defined" message.
        QCOMPARE(TdmFuncoesGerais::FaixaCEPValidos("EX"), QString());
        QCOMPARE(TdmFuncoesGerais::FaixaCEPValidos("XX"), QStringLiteral("Intervalo não definido"));
        QCOMPARE(TdmFuncoesGerais::FaixaCEPValidos("sp"), QStringLiteral("Intervalo não definido"));
    }

    void chassiValido_data()
    {
        QTest::addColumn<QString>("tipoMarca");
        QTest::addColumn<QString>("chassi");
        QTest::addColumn<int>("esperado");
        // The QCOMPARE proves the literal gives 36 QChars. This holds only while each non-ASCII
        // sign stays a single UTF-16 unit.
        const QString proibidos = QStringLiteral("!@#$%\"&¨*()<>,.;:] }[{?/°ª=§´`^~+-_|");
        QCOMPARE(proibidos.size(), 36);
        for (const QChar c : proibidos) {
            QString chassi = kChassi;
            // Overwrites the ninth character of the valid chassis. Row names use the code point,
            // because some signs are unfit for a row name.
            chassi[8] = c;
            QTest::addRow("forbidden U+%04X", c.unicode()) << "A" << chassi << 3;
        }
        QString noFim = kChassi;
        noFim[16] = u'-';
        QTest::newRow("forbidden last") << "A" << noFim << 3;
        // Result codes seen here: 0 is valid, 2 is a wrong length (16, 18 or empty) and 3 is a
        // forbidden character. Lower-case and accented letters are not forbidden.
        QTest::newRow("valid") << "A" << kChassi << 0;
        QTest::newRow("lower case and accented letters")
            << "A" << QStringLiteral("9bwzzz377vt00425Ç") << 0;
        QTest::newRow("16 characters") << "A" << kChassi.left(16) << 2;
        QTest::newRow("18 characters") << "A" << kChassi + u'1' << 2;
        QTest::newRow("empty") << ""
                               << "" << 2;
        // Brand type "Q" skips the length check and "T" skips the character check. The match is
        // case-sensitive, so "q" is still length-checked.
        QTest::newRow("brand type Q, 16 characters") << "Q" << kChassi.left(16) << 0;
        QTest::newRow("brand type T, forbidden") << "T" << QStringLiteral("9BWZZZ377 T004251") << 0;
        QTest::newRow("brand type q is checked") << "q" << kChassi.left(16) << 2;
    }
    void chassiValido()
    {
        QFETCH(QString, tipoMarca);
        QFETCH(QString, chassi);
        QFETCH(int, esperado);
        // ChassiValido takes only the chassis; the brand type reaches it through the global
        // application set up in `init`.
        aplicacao->SetTipoMarca(tipoMarca);
        QCOMPARE(TdmFuncoesGerais::ChassiValido(chassi), esperado);
    }

    void validaMarca_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("esperado");
        // The first list is accepted and the second refused. "vw" and "Fiat" show the comparison
        // is case-sensitive, and an empty brand is refused under the row name "empty".
        for (const char *m : {"LEAP", "FIAT", "CHRY", "JEEP", "PEUG", "CITR", "VW"})
            QTest::newRow(m) << m << true;
        for (const char *m : {"FORD", "AUDI", "MBB", "vw", "Fiat", ""})
            QTest::newRow(*m ? m : "empty") << m << false;
    }
    void validaMarca()
    {
        QFETCH(QString, marca);
        QFETCH(bool, esperado);
        // ValidaMarca has no parameter and judges the brand stored on the application.
        aplicacao->SetMarca(marca);
        QCOMPARE(TdmFuncoesGerais::ValidaMarca(), esperado);
    }
};

OMBRIL_TEST(TestValidacoesFuncoes)
#include "tst_ValidacoesFuncoes.moc"
