/*
 * Checks the invoice contact change on the TTrocaNotaTeste screen. Each test builds a fresh
 * fixture from a series and optional extra SQL, types the invoice key and the new contact, and
 * clicks the change button. It then reads back the dialogs shown, the stored contact and the audit
 * rows. A success must change counter 1 only and write one audit header and one item. A refusal
 * must show at most one dialog, leave the Foto snapshot unchanged and leave no transaction open.
 */
#include "TestRegistry.h"
#include "TrocaNotaTeste.h"

// The invoice contact change, driven as a user drives the screen.

class TestTrocaContato : public QObject
{
    Q_OBJECT
    std::unique_ptr<TTrocaNotaTeste> t;

    // Reads counter 1's contact and gives 'nulo' when CONTATO is null, so a null is told apart
    // from any number; numero enters the query as it stands, while the series goes through Sq
    // first.
    QString Contato(const QString &numero, const QString &serie)
    {
        return t
            ->Valor(QStringLiteral("select ifnull(CONTATO, 'nulo') from FAT_MOVIMENTO_CAPA "
                                   "where NUMERO_NOTA_FISCAL = %1 and SERIE_NOTA_FISCAL = %2 "
                                   "and CONTADOR = 1")
                        .arg(numero, Sq(serie)))
            .toString();
    }

private slots:
    void cleanup() { t.reset(); }

    // Any status will do, and a series with a quote or a comma is found.
    void changesTheContactWithItsAuditRecord_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::newRow("plain") << "1";
        QTest::newRow("quote") << "A'B";
        QTest::newRow("comma") << "U,1";
    }
    void changesTheContactWithItsAuditRecord()
    {
        QFETCH(QString, serie);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(serie, QStringLiteral("UPDATE FAT_MOVIMENTO_CAPA SET STATUS = 'C' WHERE "
                                                "NUMERO_NOTA_FISCAL = 100;")));
        // The next audit number is read before the change, so the expected header and item rows
        // can begin with the number the change then takes.
        const int numero = t->ProximoNumeroLog();
        t->DigitaChave(serie);
        TTrocaNotaTeste::Digita(t->tela->edtContato, QStringLiteral("2"));
        t->Clica(t->tela->btnTrocCont);

        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Contato atualizado")});
        QCOMPARE(int(t->dialogos.first().Kind), int(mtInformation));
        QCOMPARE(Contato(QStringLiteral("100"), serie), QStringLiteral("2"));
        QCOMPARE(t->tela->iPvContatoAnt, 1);
        QCOMPARE(t->tela->iPvContatoNovo, 2);
        const QString n = QString::number(numero);
        // Exactly one audit header and one item are expected; the item holds the changed column,
        // old value 1, new value 2, and a key that carries the series as typed, with any quote or
        // comma.
        QCOMPARE(t->Cabecalhos(), QStringList{n + "|3|4|42|A|FAT_MOVIMENTO_CAPA"});
        QCOMPARE(t->Itens(), QStringList{n + "|CONTATO|1|2|1-1-100-" + serie + "-V21-1-Calunor"});
        // The other counter keeps its contact.
        QCOMPARE(t->Valor(QStringLiteral("select CONTATO from FAT_MOVIMENTO_CAPA where "
                                         "NUMERO_NOTA_FISCAL = 100 and CONTADOR = 2"))
                     .toInt(),
                 1);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("contador");
        QTest::addColumn<QString>("contato");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tipo");
        QTest::newRow("no counter")
            << ""
            << "2"
            << ""
            << "Todos os dados da nota fiscal devem ser informados" << int(mtWarning);
        QTest::newRow("no contact")
            << "1"
            << ""
            << ""
            << "O número do novo contato deve ser informado" << int(mtWarning);
        // Digits that no integer holds are named as too large.
        QTest::newRow("counter too large")
            << "12345678901234567890"
            << "2"
            << ""
            << "O número informado em \"Contador\" é grande demais." << int(mtWarning);
        QTest::newRow("contact too large")
            << "1"
            << "12345678901234567890"
            << ""
            << "O número informado em \"Novo Contato\" é grande demais." << int(mtWarning);
        // Counter 9 does not exist for invoice 100, so the lookup finds no invoice.
        QTest::newRow("no invoice") << "9"
                                    << "2"
                                    << ""
                                    << "Nota fiscal informada não existe" << int(mtWarning);
        // Contact 3 belongs to another customer and contact 8 in the next row does not exist; both
        // rows give the same warning.
        QTest::newRow("another customer's contact")
            << "1"
            << "3"
            << ""
            << "Novo contato não existe ou não pertence ao mesmo cliente da nota fiscal informada"
            << int(mtWarning);
        QTest::newRow("no such contact")
            << "1"
            << "8"
            << ""
            << "Novo contato não existe ou não pertence ao mesmo cliente da nota fiscal informada"
            << int(mtWarning);
        // An invoice without a contact: nothing shown, nothing written.
        QTest::newRow("invoice without a contact")
            << "1"
            << "2"
            << "UPDATE FAT_MOVIMENTO_CAPA SET CONTATO = NULL WHERE NUMERO_NOTA_FISCAL = 100;"
            << "" << 0;
        // Contact 0 is treated like NULL above: nothing is shown and nothing is written.
        QTest::newRow("invoice with contact 0")
            << "1"
            << "2"
            << "UPDATE FAT_MOVIMENTO_CAPA SET CONTATO = 0 WHERE NUMERO_NOTA_FISCAL = 100;"
            << "" << 0;
        // The new contact is checked all the same.
        QTest::newRow("invoice without a contact, another customer's contact")
            << "1"
            << "3"
            << "UPDATE FAT_MOVIMENTO_CAPA SET CONTATO = NULL WHERE NUMERO_NOTA_FISCAL = 100;"
            << "Novo contato não existe ou não pertence ao mesmo cliente da nota fiscal informada"
            << int(mtWarning);
        // A trigger makes the contact UPDATE abort, and the database's message is shown as an
        // error after the screen's own prefix.
        QTest::newRow("update refused")
            << "1"
            << "2"
            << "CREATE TRIGGER FALHA BEFORE UPDATE OF CONTATO ON FAT_MOVIMENTO_CAPA BEGIN SELECT "
               "RAISE(ABORT, 'contato recusado'); END;"
            << "Não foi possível atualizar o contato: contato recusado" << int(mtError);
        // Here the update passes and the audit insert aborts, so the unchanged snapshot checks
        // that nothing written before the failing insert remains.
        QTest::newRow("audit refused")
            << "1"
            << "2"
            << "CREATE TRIGGER FALHA BEFORE INSERT ON GER_LOG_CADASTROS_ITENS BEGIN SELECT "
               "RAISE(ABORT, 'auditoria recusada'); END;"
            << "Não foi possível atualizar o contato: auditoria recusada" << int(mtError);
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, contador);
        QFETCH(QString, contato);
        QFETCH(QString, extra);
        QFETCH(QString, mensagem);
        QFETCH(int, tipo);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"), extra));
        // Foto is taken after setup, so the extra SQL and any trigger belong to the baseline it is
        // compared with.
        const QStringList antes = t->Foto();
        t->DigitaChave(QStringLiteral("1"), contador);
        TTrocaNotaTeste::Digita(t->tela->edtContato, contato);
        t->Clica(t->tela->btnTrocCont);
        // An empty expected message means no dialog at all, and the type column is then not read.
        if (mensagem.isEmpty()) {
            QCOMPARE(t->Mensagens(), QStringList());
        } else {
            QCOMPARE(t->dialogos.size(), 1);
            // Only the start of the text is compared, because the shown text may continue past the
            // expected message.
            QVERIFY2(t->dialogos.first().Text.startsWith(mensagem),
                     qPrintable(t->dialogos.first().Text));
            QCOMPARE(int(t->dialogos.first().Kind), tipo);
        }
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }
};

OMBRIL_TEST(TestTrocaContato)
#include "tst_TrocaContato.moc"
