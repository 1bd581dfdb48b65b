#include "TestRegistry.h"
#include "TrocaNotaTeste.h"

#include <QSemaphore>
#include <QThread>

// The invoice key change, driven as a user drives the screen, against a
// real server over SQLite with foreign keys on.

class TestTrocaNota : public QObject
{
    Q_OBJECT
    std::unique_ptr<TTrocaNotaTeste> t;

    // Everything under the old key, per table, without its key columns.
    QList<QStringList> ConteudoSemChave(const QString &serie, const QString &contador)
    {
        QList<QStringList> c;
        for (const TTabelaRef &r : TabelasDaNota())
            c << t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"), contador);
        return c;
    }

private slots:
    void cleanup() { t.reset(); }

    void movesTheInvoiceAndEverythingThatRefersToIt_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("novaSerie");
        QTest::addColumn<QString>("novoContador");
        QTest::newRow("plain series") << "1"
                                      << ""
                                      << "";
        QTest::newRow("series with a quote") << "A'B"
                                             << "X'Y,Z"
                                             << "5";
        QTest::newRow("series with a comma") << "U,1"
                                             << ""
                                             << "3";
    }
    void movesTheInvoiceAndEverythingThatRefersToIt()
    {
        QFETCH(QString, serie);
        QFETCH(QString, novaSerie);
        QFETCH(QString, novoContador);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(serie));
        const QString ns = novaSerie.isEmpty() ? serie : novaSerie;
        const QString nc = novoContador.isEmpty() ? QStringLiteral("1") : novoContador;
        const QList<QStringList> antes = ConteudoSemChave(serie, QStringLiteral("1"));
        const QList<QStringList> outroContador = ConteudoSemChave(serie, QStringLiteral("2"));
        // Every table holds something to move.
        for (int i = 0; i < antes.size(); ++i)
            QVERIFY2(!antes[i].isEmpty(), TabelasDaNota()[i].Tabela);
        const int numero = t->ProximoNumeroLog();

        t->DigitaChave(serie);
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaSerie, novaSerie);
        TTrocaNotaTeste::Digita(t->tela->edtNovoContador, novoContador);
        t->Clica(t->tela->btnGerar);

        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});
        QVERIFY(!t->tela->Erro);
        // What was not given of the new key was filled in and stays shown.
        QCOMPARE(t->tela->edtNovaSerie->text(), ns);
        QCOMPARE(t->tela->edtNovaTransacao->text(), QStringLiteral("V21"));
        QCOMPARE(t->tela->edtNovoContador->text(), nc);

        for (int i = 0; i < TabelasDaNota().size(); ++i) {
            const TTabelaRef &r = TabelasDaNota()[i];
            // Every row moved whole, every value exactly as it was...
            QCOMPARE(t->SemChave(r, QStringLiteral("300"), ns, QStringLiteral("V21"), nc),
                     antes[i]);
            // ...nothing is left under the old key...
            QCOMPARE(t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"),
                                 QStringLiteral("1")),
                     QStringList());
            // ...or under a parking counter, and the other counter is untouched.
            QCOMPARE(t->Valor(QStringLiteral("select count(*) from %1 where %2 in (99999, 99998)")
                                  .arg(QLatin1String(r.Tabela), QLatin1String(r.Contador)))
                         .toInt(),
                     0);
            QCOMPARE(t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"),
                                 QStringLiteral("2")),
                     outroContador[i]);
        }
        // The invoice that referred to the old key refers to the new one.
        QCOMPARE(t->Linhas(QStringLiteral("select NF_REFERENCIAL_NOTA, NF_REFERENCIAL_SERIE, "
                                          "NF_REFERENCIAL_TRANSACAO, NF_REFERENCIAL_CONTADOR from "
                                          "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 200")),
                 QStringList{QStringLiteral("300|%1|V21|%2").arg(ns, nc)});
        // One audit record with the four fields, changed or not.
        const QString n = QString::number(numero);
        const QString chave = QStringLiteral("1-1-300-%1-V21-%2-Calunor").arg(ns, nc);
        QCOMPARE(t->Cabecalhos(), QStringList{n + "|3|4|42|A|FAT_MOVIMENTO_CAPA"});
        QCOMPARE(t->Itens(),
                 (QStringList{n + "|NUMERO_NOTA_FISCAL|100|300|" + chave,
                              n + "|SERIE_NOTA_FISCAL|" + serie + "|" + ns + "|" + chave,
                              n + "|TIPO_TRANSACAO|V21|V21|" + chave,
                              n + "|CONTADOR|1|" + nc + "|" + chave}));

        // Pressed again with the same texts: the new key is taken now.
        const QStringList depois = t->Foto();
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(),
                 QStringList{QStringLiteral("Nova Nota fiscal informada já existe.")});
        QCOMPARE(t->Foto(), depois);
    }

    void aFailureAnywhereLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<QString>("erro");
        // Early: the parking copy of an item.
        QTest::newRow("item copy")
            << "CREATE TRIGGER FALHA BEFORE INSERT ON FAT_MOVIMENTO_ITEM WHEN NEW.CONTADOR = 99999 "
               "BEGIN SELECT RAISE(ABORT, 'copia do item recusada'); END;"
            << "copia do item recusada";
        // Middle: a referring table moved to the new key.
        QTest::newRow("referring row moved")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON VWB_PEDIDO_TERCEIRO WHEN "
               "NEW.NUMERO_NOTA_FISCAL "
               "= 300 BEGIN SELECT RAISE(ABORT, 'pedido de terceiro recusado'); END;"
            << "pedido de terceiro recusado";
        // The audit record, written after the header moved.
        QTest::newRow("audit record")
            << "CREATE TRIGGER FALHA BEFORE INSERT ON GER_LOG_CADASTROS_ITENS WHEN NEW.CAMPO = "
               "'CONTADOR' BEGIN SELECT RAISE(ABORT, 'auditoria recusada'); END;"
            << "auditoria recusada";
        // The final delete of the old header.
        QTest::newRow("final delete")
            << "CREATE TRIGGER FALHA BEFORE DELETE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 1 AND "
               "OLD.NUMERO_NOTA_FISCAL = 100 BEGIN SELECT RAISE(ABORT, 'exclusao recusada'); END;"
            << "exclusao recusada";
        // Statements that succeed without touching the header: the count
        // after them catches it.
        QTest::newRow("header move touching nothing")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 99998 "
               "BEGIN SELECT RAISE(IGNORE); END;"
            << "não foi movida";
        QTest::newRow("final delete touching nothing")
            << "CREATE TRIGGER FALHA BEFORE DELETE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 1 AND "
               "OLD.NUMERO_NOTA_FISCAL = 100 BEGIN SELECT RAISE(IGNORE); END;"
            << "não foi excluída";
    }
    void aFailureAnywhereLeavesEveryTableAsItWas()
    {
        QFETCH(QString, gatilho);
        QFETCH(QString, erro);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"), gatilho));
        const QStringList antes = t->Foto();

        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);

        const QStringList m = t->Mensagens();
        QCOMPARE(m.size(), 2);
        QVERIFY2(m[0].startsWith(QStringLiteral("Erro ao efetuar troca: ")) && m[0].contains(erro),
                 qPrintable(m[0]));
        QCOMPARE(m[1], QStringLiteral("Processo Encerrado"));
        QVERIFY(t->tela->Erro);
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("chave"); // number, series, type, counter
        QTest::addColumn<QStringList>("nova");  // number, series, type, counter
        QTest::addColumn<QString>("mensagem");
        const QString todos = QStringLiteral("Todos os dados da nota devem ser informados.");
        QTest::newRow("no series")
            << QStringList{"100", "", "V21", "1"} << QStringList{"300", "", "", ""} << todos;
        QTest::newRow("no counter")
            << QStringList{"100", "1", "V21", ""} << QStringList{"300", "", "", ""} << todos;
        QTest::newRow("nothing new")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", ""}
            << QStringLiteral("Nova Nota, Série, Transação ou Contador devem ser informados.");
        QTest::newRow("same key") << QStringList{"100", "1", "V21", "1"}
                                  << QStringList{"", "", "", "1"}
                                  << QStringLiteral("Nova Nota fiscal informada já existe.");
        // The new key is taken by an invoice of any status.
        QTest::newRow("taken by a cancelled invoice")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"150", "", "", ""}
            << QStringLiteral("Nova Nota fiscal informada já existe.");
        QTest::newRow("cancelled invoice")
            << QStringList{"150", "1", "V21", "1"} << QStringList{"301", "", "", ""}
            << QStringLiteral("Nota fiscal informada não encontrada.");
        QTest::newRow("no such invoice")
            << QStringList{"100", "1", "V21", "7"} << QStringList{"301", "", "", ""}
            << QStringLiteral("Nota fiscal informada não encontrada.");
        const QString reservado =
            QStringLiteral("Os contadores 99999 e 99998 são reservados para a troca e não podem "
                           "ser usados.");
        QTest::newRow("new counter 99999")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", "99999"} << reservado;
        QTest::newRow("new counter 99998")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", "99998"} << reservado;
        QTest::newRow("current counter 99999") << QStringList{"100", "1", "V21", "99999"}
                                               << QStringList{"300", "", "", ""} << reservado;
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, chave);
        QFETCH(QStringList, nova);
        QFETCH(QString, mensagem);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"),
                          QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, "
                                         "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
                                         "CONTADOR, STATUS) VALUES (1, 1, 150, '1', 'V21', 1, "
                                         "'C');")));
        const QStringList antes = t->Foto();
        t->DigitaChave(chave[1], chave[3], chave[0], chave[2]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, nova[0]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaSerie, nova[1]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaTransacao, nova[2]);
        TTrocaNotaTeste::Digita(t->tela->edtNovoContador, nova[3]);
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{mensagem});
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    void editsTakeWhatTheUserMayType()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        TTrocaNotaTeste::Digita(t->tela->edtNota, QStringLiteral("1a2-3"));
        QCOMPARE(t->tela->edtNota->text(), QStringLiteral("123"));
        TTrocaNotaTeste::Digita(t->tela->edtTransacao, QStringLiteral("v2a"));
        QCOMPARE(t->tela->edtTransacao->text(), QStringLiteral("V2A"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaTransacao, QStringLiteral("s21"));
        QCOMPARE(t->tela->edtNovaTransacao->text(), QStringLiteral("S21"));
        TTrocaNotaTeste::Digita(t->tela->edtSerie, QStringLiteral("u,1'"));
        QCOMPARE(t->tela->edtSerie->text(), QStringLiteral("u,1'"));
        TTrocaNotaTeste::Digita(t->tela->edtContato, QStringLiteral("x7"));
        QCOMPARE(t->tela->edtContato->text(), QStringLiteral("7"));
        // "Sair" closes and frees the screen.
        QTest::mouseClick(t->tela->btnSair, Qt::LeftButton);
        QTRY_VERIFY(t->tela.isNull());
    }

    // Another session renumbers the same invoice while this one waits for
    // the write lock: this one then finds the invoice gone and changes
    // nothing; no key is doubled and nothing is left parked.
    void twoSessionsRenumberingTheSameInvoice()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        QSemaphore travado;
        QString erroOutra;
        std::unique_ptr<QThread> outra(QThread::create([&] {
            auto db = t->Banco();
            const auto executa = [&](const QString &sql) {
                if (!erroOutra.isEmpty())
                    return;
                try {
                    db->ExecuteNative(sql);
                } catch (const std::exception &e) {
                    erroOutra = sql + u' ' + QString::fromUtf8(e.what());
                }
            };
            executa(QStringLiteral("BEGIN IMMEDIATE"));
            executa(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            travado.release();
            // Gives this session's click time to reach the lock.
            QThread::msleep(300);
            for (const TTabelaRef &r : TabelasDaNota())
                executa(QStringLiteral("update %1 set %2 = 400 where %2 = 100 and %3 = 1")
                            .arg(QLatin1String(r.Tabela), QLatin1String(r.Numero),
                                 QLatin1String(r.Contador)));
            executa(QStringLiteral("update FAT_MOVIMENTO_CAPA set NF_REFERENCIAL_NOTA = 400 where "
                                   "NF_REFERENCIAL_NOTA = 100"));
            executa(QStringLiteral("COMMIT"));
        }));
        outra->start();
        QVERIFY(travado.tryAcquire(1, 10000));

        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QVERIFY(outra->wait(20000));
        QVERIFY2(erroOutra.isEmpty(), qPrintable(erroOutra));

        QCOMPARE(t->Mensagens(),
                 QStringList{QStringLiteral("Nota fiscal informada não encontrada.")});
        QCOMPARE(t->Linhas(QStringLiteral("select NUMERO_NOTA_FISCAL, CONTADOR from "
                                          "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL in (100, "
                                          "300, 400) order by 1, 2")),
                 (QStringList{"100|2", "400|1"}));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM where CONTADOR "
                                         "in (99999, 99998) or NUMERO_NOTA_FISCAL = 300"))
                     .toInt(),
                 0);
        QCOMPARE(t->Cabecalhos(), QStringList());
    }
};

OMBRIL_TEST(TestTrocaNota)
#include "tst_TrocaNota.moc"
