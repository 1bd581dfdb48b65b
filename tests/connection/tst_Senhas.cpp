#include "TabelasSenhaBD.h"
#include "TestRegistry.h"
#include "TrevaskUtilsGerais.h"

#include <QTest>

#include <cstring>

namespace
{

// The writing side of "senhabd.dat", as the outside tool does it, so that the
// de-scrambler can be checked on many texts. Filler positions take the
// substitution character at `filler` (0-based, below 94).
QString embaralha(const QString &claro, int filler = 0)
{
    using namespace TabelasSenhaBD;
    const int k = int(claro.size());
    const int maior = kPosicoesSenhaBD[k - 1];
    QString linha(maior, QChar(char16_t(kAlfabetoSubstituicao[filler])));
    for (int i = 0; i < k; ++i) {
        const int posicao = kPosicoesSenhaBD[k - 1 - i];
        const char *p = std::strchr(kAlfabetoClaro, char(claro[i].unicode()));
        Q_ASSERT(p);
        linha[posicao - 1] = QChar(char16_t(kAlfabetoSubstituicao[p - kAlfabetoClaro]));
    }
    return linha + QChar(char16_t(kAlfabetoChave[k - 1]));
}

} // namespace

class TestSenhas : public QObject
{
    Q_OBJECT
private slots:
    void classes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("especial");
        QTest::addColumn<bool>("digito");
        QTest::addColumn<bool>("maiuscula");
        QTest::addColumn<bool>("minuscula");
        QTest::newRow("empty") << "" << false << false << false << false;
        QTest::newRow("one of each") << "aB3#" << true << true << true << true;
        QTest::newRow("diaeresis sign is special") << "abc¨" << true << false << false << true;
        QTest::newRow("brackets and backslash") << "\\" << true << false << false << false;
        QTest::newRow("blank is no class") << "   " << false << false << false << false;
        QTest::newRow("other punctuation is not special")
            << "<>'\"|~^`" << false << false << false << false;
        QTest::newRow("accented letters have no case class")
            << "ÁÉÍÓÚáéíóúçÇ" << false << false << false << false;
        QTest::newRow("last character counts") << "abcdefgh1" << false << true << false << true;
    }
    void classes()
    {
        QFETCH(QString, texto);
        QFETCH(bool, especial);
        QFETCH(bool, digito);
        QFETCH(bool, maiuscula);
        QFETCH(bool, minuscula);
        QCOMPARE(TemCaracterEspecial(texto), especial);
        QCOMPARE(TemDigito(texto), digito);
        QCOMPARE(TemMaiuscula(texto), maiuscula);
        QCOMPARE(TemMinuscula(texto), minuscula);
    }

    void everySpecialCharacterCounts()
    {
        const QString especiais = QStringLiteral("!-,.@#$%¨&*()_;:?/\\]}{[=+");
        for (const QChar c : especiais)
            QVERIFY2(TemCaracterEspecial(QString(c)), qPrintable(QString(c)));
    }

    void forcaSenha_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("esperado");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("six characters, four classes") << "aB3#xY" << 0;
        QTest::newRow("seven characters, four classes (90)") << "aB3#xYz" << 1;
        QTest::newRow("seven characters, three classes (70)") << "aB3xYzw" << 1;
        QTest::newRow("seven characters, two classes (50)") << "abc1234" << 0;
        QTest::newRow("eight characters, two classes (60)") << "abcd1234" << 0;
        QTest::newRow("eight characters, three classes (80)") << "abcD1234" << 1;
        QTest::newRow("eight characters, four classes (100)") << "abC#1234" << 2;
        QTest::newRow("long, four classes") << "Uma-Senha-Longa-2024" << 2;
        QTest::newRow("long, accents do not count as letters") << "ÁÉÍÓÚáéíóú#1" << 0;
    }
    void forcaSenha()
    {
        QFETCH(QString, senha);
        QFETCH(int, esperado);
        QCOMPARE(ForcaSenha(senha), esperado);
    }

    // Worked from the tables: "Ab1" has length 3, so its key character is
    // the third of the key alphabet, "n"; the three lowest positions are 8,
    // 15 and 25, holding "1", "b" and "A" as "o", "i" and "'".
    void desembaralhaExemploTrabalhado()
    {
        const QString linha = QStringLiteral("VVVVVVVoVVVVVViVVVVVVVVV'n");
        QCOMPARE(DesembaralhaTexto(linha), QStringLiteral("Ab1"));
    }

    void desembaralhaIdaEVolta_data()
    {
        QTest::addColumn<QString>("claro");
        QTest::addColumn<int>("filler");
        QTest::newRow("one character") << "x" << 0;
        QTest::newRow("typical") << "Senha#2024" << 17;
        QTest::newRow("forty characters") << "0123456789abcdefghijABCDEFGHIJ!@#$%^&*()" << 93;
        // The 94 clear characters in three lines of at most 40.
        const QString todos = QString::fromLatin1(TabelasSenhaBD::kAlfabetoClaro);
        QTest::newRow("clear alphabet 1") << todos.mid(0, 40) << 5;
        QTest::newRow("clear alphabet 2") << todos.mid(40, 40) << 50;
        QTest::newRow("clear alphabet 3") << todos.mid(80) << 80;
    }
    void desembaralhaIdaEVolta()
    {
        QFETCH(QString, claro);
        QFETCH(int, filler);
        QCOMPARE(DesembaralhaTexto(embaralha(claro, filler)), claro);
    }

    void desembaralhaLinhaMalFormada_data()
    {
        QTest::addColumn<QString>("linha");
        const QString boa = embaralha(QStringLiteral("Senha#2024"));
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown key character") << QString(boa).replace(boa.size() - 1, 1, u'!');
        QTest::newRow("too short for its length") << boa.right(20);
        QTest::newRow("blank in a used position")
            << QString(boa).replace(7, 1, u' '); // position 8 holds the last character
        QTest::newRow("character beyond ASCII") << QString(boa).replace(7, 1, u'é');
    }
    void desembaralhaLinhaMalFormada()
    {
        QFETCH(QString, linha);
        QCOMPARE(DesembaralhaTexto(linha), QString());
    }
};

OMBRIL_TEST(TestSenhas)
#include "tst_Senhas.moc"
