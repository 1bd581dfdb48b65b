/*
 * Checks that RemoveCaracterEspecialEmail keeps only ASCII letters, digits and the characters _ .
 * @ -. Every other character is dropped rather than replaced, including accented and other
 * non-ASCII letters, blanks and punctuation.
 */
#include "TestRegistry.h"
#include "udmGeral.h"

#include <QTest>

class TestGeralEmail : public QObject
{
    Q_OBJECT
private slots:
    void removeCaracterEspecial_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("limpo") << "Ana.Souza_1-x@Vorn.com.br"
                               << "Ana.Souza_1-x@Vorn.com.br";
        // Accented letters are removed, not reduced to their base letter.
        QTest::newRow("acentos") << QStringLiteral("joão.conceição@exemplo.com")
                                 << "joo.conceio@exemplo.com";
        QTest::newRow("i sem ponto") << QStringLiteral("kadı@exemplo.com") << "kad@exemplo.com";
        QTest::newRow("s longo") << QStringLiteral("ſa@exemplo.com") << "a@exemplo.com";
        QTest::newRow("brancos") << " ana @ exemplo .com\t"
                                 << "ana@exemplo.com";
        QTest::newRow("sinais") << "a+b!#$%&'*/=?^`{|}~(),:;<>[]\"\\c@d.e"
                                << "abc@d.e";
        QTest::newRow("todos os permitidos") << "_.@-0123456789AZaz"
                                             << "_.@-0123456789AZaz";
        QTest::newRow("vazio") << ""
                               << "";
    }
    void removeCaracterEspecial()
    {
        QFETCH(QString, email);
        QFETCH(QString, esperado);
        // Called as a static member, so this class needs no fixture or module.
        QCOMPARE(TdmGeral::RemoveCaracterEspecialEmail(email), esperado);
    }
};

OMBRIL_TEST(TestGeralEmail)
#include "tst_GeralEmail.moc"
