#include "DatePicker.h"
#include "FormatSettings.h"
#include "MenuTeste.h"
#include "MntAmbiente.h"
#include "TestRegistry.h"
#include "Unit1.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

// The change of working company, dealership and processing date, driven
// from the status bar as a user does it, against a real server.

namespace
{

// Dealership 1.2 shows its trade name; BETO sells in it and may change
// the processing date (function 247).
const QString kSemente = QStringLiteral(
    "INSERT INTO GER_FUNCAO (FUNCAO, DES_FUNCAO) VALUES (247, 'Data de processamento');"
    "INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (247, 20);"
    "UPDATE GER_REVENDA SET USA_NOME_FANTASIA_RODAPE = 'S' WHERE EMPRESA = 1 AND REVENDA = 2;"
    "UPDATE GER_USUARIO_REVENDA SET CAIXA = 4 WHERE USUARIO = 20 AND REVENDA = 2;"
    "INSERT INTO FAT_VENDEDOR (EMPRESA, REVENDA, VENDEDOR, USUARIO, DEPARTAMENTO) "
    "VALUES (1, 2, 55, 20, 3);");

} // namespace

class TestTrocaAmbiente : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMenuTeste> t;

    // The entries the dialog offers, its choice made by `escolha`, then OK.
    QStringList Troca(const QString &escolha, const QDate &data)
    {
        QStringList entradas;
        TMenuTeste::QuandoAbrir<TfrmMntAmbiente>([&](TfrmMntAmbiente *d) {
            for (int i = 0; i < d->cbxRevenda->count(); ++i)
                entradas << d->cbxRevenda->itemText(i);
            d->cbxRevenda->setCurrentIndex(d->cbxRevenda->findText(escolha));
            d->dtpData->SetDate(data);
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        // A double click on the status bar.
        QTest::mouseDClick(t->menu->painel[3], Qt::LeftButton);
        return entradas;
    }

    // Another day than the session's, in its month, with the stock closed
    // the month before: the change holds whether or not midnight ends the
    // month between the sign-in, the choice and the confirmation.
    QDate OutroDia()
    {
        const QDate sessao = Aplicacao->DataProcessamento().date();
        t->Executa(EncerramentoAntesDe(sessao));
        return OutroDiaDoMes(sessao);
    }

    QString Sessao()
    {
        return t
            ->Linhas(QStringLiteral("select EMPRESA, REVENDA from GER_SESSAO_USUARIO where "
                                    "USUARIO = 20"))
            .join(u',');
    }

private slots:
    void cleanup() { t.reset(); }

    void movesToAnotherDealershipAndDate()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(kSemente), qPrintable(t->Motivo()));
        // A new session has no dealership until the environment changes.
        QCOMPARE(Sessao(), QStringLiteral("|"));
        // Without a group: every dealership, the current one chosen first.
        const QDate outro = OutroDia();
        QCOMPARE(Troca(QStringLiteral("[1.2] Filial"), outro),
                 (QStringList{QStringLiteral("[1.1] Matriz SA"), QStringLiteral("[1.2] Filial"),
                              QStringLiteral("[2.1] Outra SA")}));
        QVERIFY2(t->dialogos.isEmpty(), qPrintable(t->Textos().join(u'\n')));
        QCOMPARE(Aplicacao->Empresa(), 1);
        QCOMPARE(Aplicacao->Revenda(), 2);
        QCOMPARE(Aplicacao->DataProcessamento().date(), outro);
        QCOMPARE(Sessao(), QStringLiteral("1|2"));
        QCOMPARE(Aplicacao->VendedorUsuario(), 55);
        QCOMPARE(Aplicacao->DepartamentoUsuario(), 3);
        QCOMPARE(Aplicacao->CaixaUsuarioRevenda(), 4);
        QCOMPARE(t->menu->painel[0]->text(), DateToStr(outro));
        QCOMPARE(t->menu->painel[3]->text(),
                 QStringLiteral("Empresa/Revenda [1.2] - ") + Aplicacao->RevendaRodape());
        // The screens were closed and the invoice screen opened anew.
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 1);
        QVERIFY(t->menu->Form1());
    }

    void cancellingShowsTheInvoiceScreenAgain()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(kSemente), qPrintable(t->Motivo()));
        const QString painel = t->menu->painel[3]->text();
        bool aberta = true;
        TMenuTeste::QuandoAbrir<TfrmMntAmbiente>([&](TfrmMntAmbiente *d) {
            // The screens were closed while the dialog is open.
            aberta = !t->menu->mdiArea()->subWindowList().isEmpty();
            QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
        });
        QTest::mouseDClick(t->menu->painel[3], Qt::LeftButton);
        QVERIFY(!aberta);
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 1);
        QVERIFY(t->menu->Form1());
        QVERIFY(t->menu->Form1()->isVisible());
        QCOMPARE(Aplicacao->Revenda(), 1);
        QCOMPARE(t->menu->painel[3]->text(), painel);
        QCOMPARE(Sessao(), QStringLiteral("|"));
        QVERIFY(t->dialogos.isEmpty());
    }

    void aUserWithAGroupSeesHisDealershipsOnly()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(kSemente +
                           QStringLiteral("INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (1, "
                                          "'Vendas'); UPDATE GER_USUARIO SET GRUPO = 1 WHERE "
                                          "USUARIO = 20;")),
                 qPrintable(t->Motivo()));
        QCOMPARE(Aplicacao->GrupoUsu(), 1);
        // Choosing the current dealership with another date: the session
        // stays, the date changes.
        const QDate outro = OutroDia();
        QCOMPARE(Troca(QStringLiteral("[1.1] Matriz SA"), outro),
                 (QStringList{QStringLiteral("[1.1] Matriz SA"), QStringLiteral("[1.2] Filial")}));
        QVERIFY2(t->dialogos.isEmpty(), qPrintable(t->Textos().join(u'\n')));
        QCOMPARE(Sessao(), QStringLiteral("1|1"));
        QCOMPARE(Aplicacao->DataProcessamento().date(), outro);
    }

    void anInventoryCountRefusesTheChange()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(kSemente +
                           QStringLiteral("UPDATE GER_SESSAO_USUARIO SET EMPRESA = 1, REVENDA = "
                                          "2, ACERTA_ESTOQUE = 'S' WHERE USUARIO = 12;")),
                 qPrintable(t->Motivo()));
        const QString painel = t->menu->painel[3]->text();
        Troca(QStringLiteral("[1.2] Filial"), Aplicacao->DataProcessamento().date());
        QCOMPARE(t->Textos(),
                 QStringList{QStringLiteral(
                     "O usuário Unica está executando o processo de Apuração de quantidades e "
                     "saldos do estoque, para todo o estoque. Troca de ambiente não permitida.")});
        QCOMPARE(Aplicacao->Revenda(), 1);
        QCOMPARE(Sessao(), QStringLiteral("|"));
        QCOMPARE(t->menu->painel[3]->text(), painel);
    }

    void aDateTheDealershipRefusesPutsEverythingBack()
    {
        t = std::make_unique<TMenuTeste>();
        // In the head office BETO has cash desk 2, salesman 11, department 5.
        QVERIFY2(t->Inicia(kSemente + QStringLiteral("UPDATE GER_USUARIO_REVENDA SET CAIXA = 2, "
                                                     "VENDEDOR = 11, DEPARTAMENTO = 5 WHERE "
                                                     "USUARIO = 20 AND REVENDA = 1;")),
                 qPrintable(t->Motivo()));
        QCOMPARE(Aplicacao->CaixaUsuarioRevenda(), 2);
        QCOMPARE(Aplicacao->VendedorUsuario(), 11);
        QCOMPARE(Aplicacao->DepartamentoUsuario(), 5);
        const QString painel = t->menu->painel[3]->text();
        const QDateTime data = Aplicacao->DataProcessamento();
        // The session's date, put back, holds also once midnight ended its
        // month; a day three months before it is before the stock closing.
        t->Executa(EncerramentoAntesDe(data.date()));
        const QDate fechado = data.date().addMonths(-3);
        Troca(QStringLiteral("[1.2] Filial"), fechado);
        QVERIFY(!t->dialogos.isEmpty());
        QCOMPARE(Aplicacao->Empresa(), 1);
        QCOMPARE(Aplicacao->Revenda(), 1);
        QCOMPARE(Aplicacao->DataProcessamento(), data);
        // Not the branch's cash desk 4, salesman 55 and department 3.
        QCOMPARE(Aplicacao->CaixaUsuarioRevenda(), 2);
        QCOMPARE(Aplicacao->VendedorUsuario(), 11);
        QCOMPARE(Aplicacao->DepartamentoUsuario(), 5);
        QCOMPARE(t->menu->painel[3]->text(), painel);
        // The server session goes back as well.
        QCOMPARE(Sessao(), QStringLiteral("1|1"));
        // The screens closed for the change: the invoice screen is back.
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 1);
        QVERIFY(t->menu->Form1());
        QVERIFY(t->menu->Form1()->isVisible());
    }

    void restoringTheMinimisedDialogKeepsTheChoice()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(kSemente), qPrintable(t->Motivo()));
        QString escolhida;
        QDate data;
        const QDate outro = OutroDia();
        TMenuTeste::QuandoAbrir<TfrmMntAmbiente>([&](TfrmMntAmbiente *d) {
            d->cbxRevenda->setCurrentIndex(d->cbxRevenda->findText(QStringLiteral("[1.2] Filial")));
            d->dtpData->SetDate(outro);
            // The user minimises the dialog and brings it back.
            d->setWindowState(Qt::WindowMinimized);
            d->setWindowState(Qt::WindowNoState);
            escolhida = d->cbxRevenda->currentText();
            data = d->dtpData->Date();
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        QTest::mouseDClick(t->menu->painel[3], Qt::LeftButton);
        QCOMPARE(escolhida, QStringLiteral("[1.2] Filial"));
        QCOMPARE(data, outro);
        QVERIFY2(t->dialogos.isEmpty(), qPrintable(t->Textos().join(u'\n')));
        QCOMPARE(Aplicacao->Revenda(), 2);
        QCOMPARE(Aplicacao->DataProcessamento().date(), outro);
    }

    void entryTexts_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::newRow("trade name") << "[1.2] ACME" << 1 << 2;
        QTest::newRow("larger numbers") << "[12.305] X" << 12 << 305;
        QTest::newRow("no pair") << "ACME" << 0 << 0;
    }
    void entryTexts()
    {
        QFETCH(QString, texto);
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        int e = 0, r = 0;
        QCOMPARE(TfrmMntAmbiente::LeEntrada(texto, e, r), empresa != 0);
        QCOMPARE(e, empresa);
        QCOMPARE(r, revenda);
    }
};

OMBRIL_TEST(TestTrocaAmbiente)
#include "tst_TrocaAmbiente.moc"
