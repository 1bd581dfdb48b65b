/*
 * Signs a test user in against a seeded database and checks what Aplicacao answers about the
 * working dealership: whether its brand is in a fixed list, who takes part in the serial revision
 * programme, which window a revision date falls in and the message stating it, which revision a
 * workshop request names, two integration switches, the closing date and the web documents folder.
 * Every test calls Entra first, which builds a new TEntradaTeste from kSemente plus the test's own
 * SQL and signs in; cleanup drops it.
 */
#include "EntradaTeste.h"

#include "Exception.h"
#include "FusoDoTeste.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The session's questions about the working dealership, asked of the real
// server once a user has signed in there (company 1, dealership 1): the
// brand family, the web documents folder, the car maker's serial revisions
// and the integration switches.

namespace
{

// Two model editions (the Polo's in the serial-revision programme), four
// chassis records and the workshop requests of contact 50.
const QString kSemente = QStringLiteral(R"(
INSERT INTO VEI_MODELO (EMPRESA, MODELO, DES_MODELO) VALUES (1, 'POLO', 'Polo'), (1, 'GOL', 'Gol');
INSERT INTO VEI_MODELO_EDICAO (EMPRESA, MODELO, ANO_MODELO, EDICAO, PROG_REVISAO_SERIE) VALUES
  (1, 'POLO', 2023, 'TSI', 'S'), (1, 'GOL', 2023, 'MPI', 'N');
INSERT INTO OFI_FICHA_SEGUIMENTO (CHASSI, EMPRESA, MODELO, ANO_MODELO, EDICAO, PROG_REVISAO_SERIE,
  DTA_PRIMEIRA_VENDA, DTA_VENDA) VALUES
  ('CHASSIPROPRIO', 1, 'GOL', 2023, 'MPI', 'S', julianday('2023-01-10'), julianday('2020-05-05')),
  ('CHASSIEDICAO', 1, 'POLO', 2023, 'TSI', 'N', NULL, julianday('2023-01-10')),
  ('CHASSIFORA', 1, 'GOL', 2023, 'MPI', 'N', julianday('2022-11-30'), NULL),
  ('CHASSIOUTRA', 2, 'GOL', 2023, 'MPI', 'S', julianday('2023-01-10'), NULL);
INSERT INTO OFI_SOLICITACAO (EMPRESA, REVENDA, CONTATO, NRO_SOLICITACAO, DES_SOLICITACAO)
  VALUES (1, 1, 50, 1, 'PRIMEIRA REVISAO'), (1, 1, 50, 2, 'COMPONENTES DA REVISAO'),
         (1, 1, 50, 3, 'SEGUNDA REVISAO'), (1, 1, 50, 4, 'COMPONENTES DA REVISAO'),
         (1, 1, 50, 5, 'Primeira Revisao'), (1, 1, 50, 6, 'COMPONENTES DA REVISAO'),
         (1, 1, 50, 7, 'TERCEIRA REVISAO '), (1, 1, 50, 8, 'COMPONENTES DA REVISAO'),
         (1, 1, 50, 9, 'COMPONENTES DA REVISAO'), (1, 1, 50, 10, 'TERCEIRA REVISAO'),
         (1, 1, 50, 11, 'COMPONENTES DA REVISAO'), (1, 1, 50, 20, 'COMPONENTES DA REVISAO'),
         (1, 1, 50, 30, 'TROCA DE OLEO'), (1, 2, 50, 40, 'SEGUNDA REVISAO'),
         (1, 1, 50, 41, 'COMPONENTES DA REVISAO');
)");

QDateTime Dia(int ano, int mes, int dia)
{
    // Local midnight of that day, so windows are counted from whole days.
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

} // namespace

class TestChecagensMarca : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEntradaTeste> t;

    // The server with the rows of the test, and ANA signed in on the
    // command line's road, which loads company 1, dealership 1.
    void Entra(const QString &extra = QString())
    {
        // A new entry fixture per test; the previous one was released in cleanup.
        t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara(kSemente + extra));
        // A password sign-in, which loads company 1 and dealership 1 before any Aplicacao question
        // is asked.
        QVERIFY(t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {}, {}, {}));
        QCOMPARE(Aplicacao->Empresa(), 1);
        QCOMPARE(Aplicacao->Revenda(), 1);
    }

private slots:
    void cleanup() { t.reset(); }

    void theHyundaiBrandsAreWholeEntries_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("hyundai");
        // Entries match regardless of case, but only whole: "HY" and "HYUNDAI" are not entries.
        QTest::newRow("lower case") << "hyun" << true;
        QTest::newRow("last entry") << "HMB" << true;
        QTest::newRow("mixed case") << "Hyd" << true;
        QTest::newRow("longer name") << "HYUNDAI" << false;
        QTest::newRow("part of an entry") << "HY" << false;
        QTest::newRow("another brand") << "VW" << false;
        QTest::newRow("no brand") << "" << false;
    }
    void theHyundaiBrandsAreWholeEntries()
    {
        QFETCH(QString, marca);
        QFETCH(bool, hyundai);
        // The brand as the dealership load reads it from the dealership.
        Entra(marca.isEmpty()
                  ? QStringLiteral("UPDATE GER_REVENDA SET MARCA = NULL WHERE EMPRESA = 1 AND "
                                   "REVENDA = 1;")
                  : QStringLiteral("INSERT INTO GER_MARCA (MARCA) VALUES ('%1');"
                                   "UPDATE GER_REVENDA SET MARCA = '%1' WHERE EMPRESA = 1 AND "
                                   "REVENDA = 1;")
                        .arg(marca));
        QCOMPARE(Aplicacao->Marca(), marca);
        QCOMPARE(Aplicacao->IsHyundai(), hyundai);
    }

    void theRevisionProgrammeNeedsItsProjectAndAFlag_data()
    {
        QTest::addColumn<QString>("projeto");
        QTest::addColumn<QString>("chassi");
        QTest::addColumn<bool>("participa");
        // Project P417 active; every row but two uses it.
        const QString ligado = QStringLiteral("INSERT INTO GER_PROJETOS (PROJETO, ATIVO) VALUES "
                                              "('P417', 'S');");
        QTest::newRow("own flag") << ligado << "CHASSIPROPRIO" << true;
        // The chassis row's own flag is 'N' here, but its model edition's flag is 'S', which is
        // enough.
        QTest::newRow("edition's flag") << ligado << "CHASSIEDICAO" << true;
        QTest::newRow("neither flag") << ligado << "CHASSIFORA" << false;
        // A chassis of company 2 still qualifies, since its own flag is 'S'.
        QTest::newRow("another company's chassis") << ligado << "CHASSIOUTRA" << true;
        QTest::newRow("unknown chassis") << ligado << "NENHUM" << false;
        // A chassis holding quotes matches no row and gives false.
        QTest::newRow("a quote in the chassis") << ligado << "X' OR '1' = '1" << false;
        QTest::newRow("project inactive")
            << QStringLiteral("INSERT INTO GER_PROJETOS (PROJETO, ATIVO) VALUES ('P417', 'N');")
            << "CHASSIPROPRIO" << false;
        // Without a P417 row, even a flagged chassis does not take part.
        QTest::newRow("no project") << QString() << "CHASSIEDICAO" << false;
    }
    void theRevisionProgrammeNeedsItsProjectAndAFlag()
    {
        QFETCH(QString, projeto);
        QFETCH(QString, chassi);
        QFETCH(bool, participa);
        Entra(projeto);
        QCOMPARE(Aplicacao->VeiculoValidaRevisaoSerieVW(chassi), participa);
    }

    // Sold on 10/01/2023: whole months by the mean month of 30.4375 days.
    void theRevisionWindows_data()
    {
        QTest::addColumn<QString>("chassi");
        QTest::addColumn<QDateTime>("solicitacao");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("valido");
        const QString vendido = QStringLiteral("CHASSIPROPRIO");
        // 2024-04-09 is 455 days after 2023-01-10, 14.9 mean months, so 14 whole months fall in
        // the first window.
        QTest::newRow("14 months, 1st") << vendido << Dia(2024, 4, 9) << 1 << true;
        QTest::newRow("14 months, 2nd") << vendido << Dia(2024, 4, 9) << 2 << false;
        QTest::newRow("16 months, 2nd") << vendido << Dia(2024, 6, 10) << 2 << true;
        QTest::newRow("16 months, 1st") << vendido << Dia(2024, 6, 10) << 1 << false;
        QTest::newRow("the sale day, 1st") << vendido << Dia(2023, 1, 10) << 1 << true;
        // 486 days is 15.97 mean months, still 15, the first window's last day; 487 days is
        // exactly 16 × 30.4375 and opens the second.
        QTest::newRow("last day of the 1st") << vendido << Dia(2024, 5, 10) << 1 << true;
        QTest::newRow("first day of the 2nd, 1st") << vendido << Dia(2024, 5, 11) << 1 << false;
        QTest::newRow("first day of the 2nd") << vendido << Dia(2024, 5, 11) << 2 << true;
        // 943 days is 30.98 mean months, the second window's end; 944 days gives 31, the third
        // window.
        QTest::newRow("last day of the 2nd") << vendido << Dia(2025, 8, 10) << 2 << true;
        QTest::newRow("first day of the 3rd") << vendido << Dia(2025, 8, 11) << 3 << true;
        QTest::newRow("last day of the 3rd") << vendido << Dia(2026, 11, 10) << 3 << true;
        // 1400 days gives 45 months, the third window's last day; 1401 days gives 46, past every
        // window.
        QTest::newRow("after the 3rd") << vendido << Dia(2026, 11, 11) << 3 << false;
        // A date before the sale gives negative months and still counts as the first window.
        QTest::newRow("a year before the sale") << vendido << Dia(2022, 1, 10) << 1 << true;
        QTest::newRow("a 4th revision") << vendido << Dia(2024, 4, 9) << 4 << false;
        QTest::newRow("period 0") << vendido << Dia(2023, 1, 10) << 0 << false;
        // No first sale: the sale's date counts.
        QTest::newRow("sale date only") << "CHASSIEDICAO" << Dia(2024, 6, 10) << 2 << true;
        // The chassis is another company's: no sale date, no window.
        QTest::newRow("another company") << "CHASSIOUTRA" << Dia(2024, 4, 9) << 1 << false;
    }
    void theRevisionWindows()
    {
        QFETCH(QString, chassi);
        QFETCH(QDateTime, solicitacao);
        QFETCH(int, periodo);
        QFETCH(bool, valido);
        Entra();
        // Entra is called without extra rows; the windows do not depend on the P417 project row.
        QCOMPARE(Aplicacao->PeriodoValidoRevisaoSerieVW(chassi, periodo, solicitacao), valido);
    }

    // Whole months count on the wall clock. In a zone with summer time the
    // 487 days from the sale to 11/05/2024 (one summer time begun in
    // between, so an hour less of elapsed time) are still 16 months.
    void theMonthsCountOnTheWallClock()
    {
        const TFusoDoTeste fuso("Europe/Berlin");
        Entra();
        const QString vendido = QStringLiteral("CHASSIPROPRIO");
        // At 487 days, one hour less of elapsed time would fall just under 16 mean months, so
        // counting elapsed time instead of calendar days would move the date back into the first
        // window.
        QVERIFY(Aplicacao->PeriodoValidoRevisaoSerieVW(vendido, 2, Dia(2024, 5, 11)));
        QVERIFY(!Aplicacao->PeriodoValidoRevisaoSerieVW(vendido, 1, Dia(2024, 5, 11)));
        QVERIFY(Aplicacao->PeriodoValidoRevisaoSerieVW(vendido, 1, Dia(2024, 5, 10)));
        QVERIFY(!Aplicacao->PeriodoValidoRevisaoSerieVW(vendido, 2, Dia(2024, 5, 10)));
    }

    void withoutARequestDateTheProcessingDateCounts()
    {
        // An invalid QDateTime makes the session's processing date count; after sign-in that is
        // today, long past the first window.
        Entra();
        // The sale was long before the signed-in processing date (today).
        QVERIFY(!Aplicacao->PeriodoValidoRevisaoSerieVW(QStringLiteral("CHASSIPROPRIO"), 1,
                                                        QDateTime()));
        Aplicacao->SetDataProcessamento(Dia(2024, 4, 9));
        QVERIFY(Aplicacao->PeriodoValidoRevisaoSerieVW(QStringLiteral("CHASSIPROPRIO"), 1,
                                                       QDateTime()));
        QVERIFY(!Aplicacao->PeriodoValidoRevisaoSerieVW(QStringLiteral("CHASSIPROPRIO"), 2,
                                                        QDateTime()));
    }

    void theMessageStatesTheWindow_data()
    {
        QTest::addColumn<QString>("chassi");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("mensagem");
        const QString texto =
            QStringLiteral("Data da %1º revisão não está dentro do período valido de %2 a %3");
        QTest::newRow("1st") << "CHASSIPROPRIO" << 1
                             << texto.arg(QStringLiteral("1"), QStringLiteral("10/01/2023"),
                                          QStringLiteral("10/04/2024"));
        QTest::newRow("2nd") << "CHASSIPROPRIO" << 2
                             << texto.arg(QStringLiteral("2"), QStringLiteral("10/04/2024"),
                                          QStringLiteral("10/07/2025"));
        QTest::newRow("3rd") << "CHASSIPROPRIO" << 3
                             << texto.arg(QStringLiteral("3"), QStringLiteral("10/07/2025"),
                                          QStringLiteral("10/10/2026"));
        // There is no fourth window, and the message is empty.
        QTest::newRow("4th") << "CHASSIPROPRIO" << 4 << QString();
        // Sold on 30/11/2022: February 2024 has no 30th, its last day
        // stands in; each end is counted from the sale.
        QTest::newRow("a month without the day")
            << "CHASSIFORA" << 2
            << texto.arg(QStringLiteral("2"), QStringLiteral("29/02/2024"),
                         QStringLiteral("30/05/2025"));
    }
    void theMessageStatesTheWindow()
    {
        QFETCH(QString, chassi);
        QFETCH(int, periodo);
        QFETCH(QString, mensagem);
        Entra();
        QCOMPARE(Aplicacao->RetornaMsgPeriodoInvalidoRevisaoSerieVW(chassi, periodo), mensagem);
    }

    void theRevisionOfARequest_data()
    {
        QTest::addColumn<int>("solicitacao");
        QTest::addColumn<int>("faixa");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("components after the first") << 2 << 1;
        QTest::newRow("second") << 3 << 2;
        QTest::newRow("components after the second") << 4 << 2;
        // The description must match exactly, upper case and without trailing blanks; "Primeira
        // Revisao" and "TERCEIRA REVISAO " name no revision.
        QTest::newRow("mixed case") << 5 << 0;
        QTest::newRow("components after mixed case") << 6 << 0;
        QTest::newRow("a trailing blank") << 7 << 0;
        QTest::newRow("components after a trailing blank") << 8 << 0;
        // Only one step back: components after components name nothing.
        QTest::newRow("components after components") << 9 << 0;
        QTest::newRow("third") << 10 << 3;
        // Request 11 takes the revision of request 10 before it, the third.
        QTest::newRow("components after the third") << 11 << 3;
        QTest::newRow("components with nothing before") << 20 << 0;
        QTest::newRow("another service") << 30 << 0;
        // Request 40 is another dealership's.
        QTest::newRow("another dealership's request") << 40 << 0;
        // Request 40 belongs to dealership 2, so neither it nor the components after it count.
        QTest::newRow("components after another dealership's") << 41 << 0;
        QTest::newRow("no such request") << 99 << 0;
    }
    void theRevisionOfARequest()
    {
        QFETCH(int, solicitacao);
        QFETCH(int, faixa);
        Entra();
        QCOMPARE(Aplicacao->RetornaFaixaSolicitacaoRevisaoVW(50, solicitacao), faixa);
        // Another contact has no requests.
        QCOMPARE(Aplicacao->RetornaFaixaSolicitacaoRevisaoVW(51, solicitacao), 0);
    }

    void theFordIntegrationSwitch_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("usa");
        // Both 'S' and 'X' turn the integration on; 'N', NULL and a missing row leave it off.
        QTest::newRow("S") << "'S'" << true;
        QTest::newRow("X") << "'X'" << true;
        QTest::newRow("N") << "'N'" << false;
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("no row") << QString() << false;
    }
    void theFordIntegrationSwitch()
    {
        QFETCH(QString, linha);
        QFETCH(bool, usa);
        Entra(linha.isEmpty() ? QString()
                              : QStringLiteral("INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, "
                                               "UTILIZA_FORDSEIS) VALUES (1, 1, %1);")
                                    .arg(linha));
        QCOMPARE(Aplicacao->VerificaFordSEIS(), usa);
    }

    void theGwmSwitch_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("S") << "'S'" << false << true;
        QTest::newRow("N") << "'N'" << true << false;
        QTest::newRow("null") << "NULL" << true << false;
        // With no parameter row, VerificaGWM leaves whatever value SetLiberadoGWM put there; a row
        // with 'N' or NULL turns it off, and 'S' turns it on.
        QTest::newRow("no row keeps it on") << QString() << true << true;
        QTest::newRow("no row keeps it off") << QString() << false << false;
    }
    void theGwmSwitch()
    {
        QFETCH(QString, linha);
        QFETCH(bool, antes);
        QFETCH(bool, liberado);
        Entra(linha.isEmpty() ? QString()
                              : QStringLiteral("INSERT INTO GMC_PARAMETRO (EMPRESA, REVENDA, "
                                               "UTILIZA_GWM) VALUES (1, 1, %1);")
                                    .arg(linha));
        // Set after sign-in so the check below starts from a known value.
        Aplicacao->SetLiberadoGWM(antes);
        Aplicacao->VerificaGWM();
        QCOMPARE(Aplicacao->LiberadoGWM(), liberado);
    }

    void aDealershipWithoutPartsParametersKeepsItsClosingDate()
    {
        // The seed closes the month of the day it is written; midnight may
        // pass (and the month turn) between that and this reading, so the
        // day is read on both sides of the sign-in and the closing date the
        // sign-in loaded is the one checked after the change.
        const auto fimDoMes = [](QDate dia) {
            return QDate(dia.year(), dia.month(), dia.daysInMonth());
        };
        const QDate antes = QDate::currentDate();
        // Dealership 1's parameters allow more than one taxation; dealership 2's parameter row is
        // removed.
        Entra(QStringLiteral("UPDATE PEC_PARAMETRO SET PECA_MAIS_DE_UMA_TRIBUTACAO = 'S' WHERE "
                             "EMPRESA = 1 AND REVENDA = 1;"
                             "DELETE FROM PEC_PARAMETRO WHERE EMPRESA = 1 AND REVENDA = 2;"));
        const QDate depois = QDate::currentDate();
        const QDate encerramento = Aplicacao->DataEncerramento().date();
        // The closing date must be the last day of the month on either side of the sign-in.
        QVERIFY2(encerramento == fimDoMes(antes) || encerramento == fimDoMes(depois),
                 qPrintable(encerramento.toString(Qt::ISODate)));
        QVERIFY(Aplicacao->Bitributacao());
        // Moving to dealership 2, which has no parameter row, keeps both the closing date and the
        // taxation flag already loaded.
        Aplicacao->SetRevenda(2);
        Aplicacao->VerificaDataEncerramento();
        QCOMPARE(Aplicacao->DataEncerramento().date(), encerramento);
        QVERIFY(Aplicacao->Bitributacao());
    }

    void theWebFoldersAreMade()
    {
        QTemporaryDir web;
        // The dealership names its web folder; the load takes it.
        Entra(QStringLiteral("UPDATE GER_REVENDA SET DIR_ARQUIVOS_WEB = '%1/' WHERE EMPRESA = 1 "
                             "AND REVENDA = 1;")
                  .arg(web.path()));
        QCOMPARE(Aplicacao->DirArquivosWeb(), web.path() + u'/');
        // The answer is relative, with backslashes, built as company.dealership ("1.1"), and the
        // folder is made under the dealership's web folder.
        QCOMPARE(Aplicacao->VerificaDiretorioWeb(), QStringLiteral("DocumentosWeb\\1.1\\"));
        QVERIFY(QDir(web.filePath(QStringLiteral("DocumentosWeb/1.1"))).exists());
        // Made once; asked again, the same answer.
        QCOMPARE(Aplicacao->VerificaDiretorioWeb(), QStringLiteral("DocumentosWeb\\1.1\\"));

        // A folder that cannot be made is passed over.
        QFile arquivo(web.filePath(QStringLiteral("ocupado")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        // A file sits where the base folder should be, so the subfolder cannot be made.
        Aplicacao->SetDirArquivosWeb(arquivo.fileName() + u'/');
        Aplicacao->SetRevenda(2);
        // The path for dealership 2 ("1.2") is still returned, but nothing is created under the
        // file.
        QCOMPARE(Aplicacao->VerificaDiretorioWeb(), QStringLiteral("DocumentosWeb\\1.2\\"));
        QVERIFY(!QDir(arquivo.fileName() + QStringLiteral("/DocumentosWeb")).exists());

        // No folder at all: the caller hears of it.
        Aplicacao->SetDirArquivosWeb(QString());
        // With no base folder set, the call raises an error instead of returning a path.
        QVERIFY(!ErroDe([] { Aplicacao->VerificaDiretorioWeb(); }).isEmpty());
    }
};

OMBRIL_TEST(TestChecagensMarca)
#include "tst_ChecagensMarca.moc"
