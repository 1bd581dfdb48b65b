#include "FormatFloat.h"
#include "IdiomaPrograma.h"
#include "LocaleCPtBr.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <memory>

// The program's language at start-up on a desktop that runs in pt_BR
// (LANG=pt_BR.UTF-8), where the application object has set the C
// library's locale from the environment: numbers written for SQL, for
// files and for the rounding keep "." as the decimal point.
class TestIdiomaPrograma : public QObject
{
    Q_OBJECT

    // Qt's translations and the default locale that the start-up set,
    // taken back so that later classes of this program see what they
    // expect.
    static void DesfazIdioma()
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            const std::unique_ptr<QTranslator> fim(t);
        }
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

private slots:
    void cleanup() { DesfazIdioma(); }

    void numbersStayInTheCFormUnderAPortugueseDesktop()
    {
        const TLocaleCPtBr portugues;
        if (!portugues.Ativo())
            QSKIP(qPrintable(QStringLiteral("no pt_BR C locale on this machine: ") +
                             portugues.Motivo()));
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.2f", 1234.5);
        QCOMPARE(QByteArray(texto), QByteArray("1234,50"));

        AdotaIdiomaDoPrograma(*qApp);

        std::snprintf(texto, sizeof texto, "%.2f", 1234.5);
        QCOMPARE(QByteArray(texto), QByteArray("1234.50"));
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        // Only the numbers: the rest of the desktop's locale stays.
        QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray("pt_BR.UTF-8"));
        // What reaches SQL text: Qt's own numbers and the SQL format.
        TFormatSettings sql;
        sql.DecimalSeparator = u'.';
        sql.ThousandSeparator = u',';
        QCOMPARE(FormatFloat(QStringLiteral("0.00"), 1234.5, sql), QStringLiteral("1234.50"));
        QCOMPARE(FloatToStr(0.1, sql), QStringLiteral("0.1"));
        QCOMPARE(QString::number(2.675, 'f', 3), QStringLiteral("2.675"));
    }

    void theServerKeepsItsNumbersInTheCForm()
    {
        const TLocaleCPtBr portugues;
        if (!portugues.Ativo())
            QSKIP(qPrintable(QStringLiteral("no pt_BR C locale on this machine: ") +
                             portugues.Motivo()));
        MantemNumerosDoC();
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.1f", 0.5);
        QCOMPARE(QByteArray(texto), QByteArray("0.5"));
    }

    void theDefaultLocaleIsBrazilianPortuguese()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AdotaIdiomaDoPrograma(*qApp);
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(QLocale().standaloneMonthName(1), QStringLiteral("janeiro"));
    }
};

OMBRIL_TEST(TestIdiomaPrograma)
#include "tst_IdiomaPrograma.moc"
