/*
 * Tests TfrmBuscaUmRegistro, a record picker, against a fresh test database for each test, seeded
 * with kSemente. init also installs a message-dialog responder that records every message text and
 * answers with m_resposta. Clientes and Numeros build pickers in the order the form needs: options
 * and SQL first, then the fields, then the dataset, then the index. The tests then show the picker
 * or run it with exec, drive it with clicks and keys, and read its datasets through Codigos.
 */
#include "../connection/ConexaoTeste.h"
#include "BuscaTeste.h"
#include "BuscaUmRegistro.h"
#include "ComponentesTeste.h"
#include "DialogResponder.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TcxGridDBColumn.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

// T_CLIENTE includes a name with a quote, O'BRIEN, to test quote doubling. T_FONE links phones by
// SIGLA, with two for JOA and none for JQ. T_NUMERO holds 1 to 100 through a recursive query, for
// the select-all threshold.
const char *const kSemente =
    "CREATE TABLE T_CLIENTE (CODIGO NUMBER(5) NOT NULL PRIMARY KEY, SIGLA VARCHAR2(10), "
    "NOME VARCHAR2(40));"
    "INSERT INTO T_CLIENTE VALUES (1, 'JOA', 'JOAO');"
    "INSERT INTO T_CLIENTE VALUES (2, 'O''B', 'O''BRIEN');"
    "INSERT INTO T_CLIENTE VALUES (3, 'JQ', 'JOAQUINA');"
    "INSERT INTO T_CLIENTE VALUES (12, 'MAR', 'MARIA');"
    "CREATE TABLE T_FONE (SIGLA VARCHAR2(10), FONE VARCHAR2(10));"
    "INSERT INTO T_FONE VALUES ('JOA', '111');"
    "INSERT INTO T_FONE VALUES ('JOA', '112');"
    "INSERT INTO T_FONE VALUES ('O''B', '221');"
    "INSERT INTO T_FONE VALUES ('MAR', '331');"
    "CREATE TABLE T_NUMERO (NUMERO NUMBER(5) NOT NULL PRIMARY KEY);"
    "INSERT INTO T_NUMERO WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
    "WHERE x < 100) SELECT x FROM n;";

// Lists the integer in campo for every row, or only for rows whose "Sel" field is true; that field
// must exist when soMarcados is set. The cursor is restored through a bookmark, so callers keep
// their position. An inactive or empty dataset gives an empty list.
QList<int> Codigos(TDataSet &d, const QString &campo = QStringLiteral("CODIGO"),
                   bool soMarcados = false)
{
    QList<int> r;
    if (!d.Active() || d.IsEmpty())
        return r;
    const auto atual = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        if (!soMarcados || d.FieldByName(QStringLiteral("Sel"))->AsBoolean())
            r << d.FieldByName(campo)->AsInteger();
    d.GotoBookmark(atual);
    return r;
}

} // namespace

class TestBuscaUmRegistro : public QObject
{
    Q_OBJECT

    std::unique_ptr<TConexaoTeste> m_con;
    // Text of each message dialog shown during the current test, in order.
    QStringList m_dialogos;
    // Answer given to every message dialog, set per test before the action that asks.
    TModalResult m_resposta = mrOk;
    std::unique_ptr<TMessageDialogService::ScopedResponder> m_responder;

    // A picker over T_CLIENTE (CODIGO, SIGLA, NOME), keyed by CODIGO.
    std::unique_ptr<TfrmBuscaUmRegistro> Clientes(bool multipla, const QString &busca = QString(),
                                                  bool detalhes = false)
    {
        // Fields are declared before CriaDataSet and indexed after it.
        auto p = std::make_unique<TfrmBuscaUmRegistro>();
        p->SelecaoMultipla = multipla;
        p->TemDetalhes = detalhes;
        p->CampoBUSCA = busca;
        p->LinhaSELECT = QStringLiteral("SELECT CODIGO, SIGLA, NOME FROM T_CLIENTE");
        p->LinhaORDEM = QStringLiteral(" ORDER BY CODIGO");
        p->CriaCampos(QStringLiteral("CODIGO"), ftInteger, QStringLiteral("CODIGO"), 0);
        p->CriaCampos(QStringLiteral("SIGLA"), ftString, QStringLiteral("SIGLA"), 10);
        p->CriaCampos(QStringLiteral("NOME"), ftString, QStringLiteral("NOME"), 40);
        // Details add a second query on T_FONE with the fields it shares with the client query.
        if (detalhes) {
            p->LinhaSELECT_Detalhe = QStringLiteral("SELECT SIGLA, FONE FROM T_FONE");
            p->CriaCamposDetalhe(QStringLiteral("SIGLA"), ftString, QStringLiteral("SIGLA"), 10);
            p->CriaCamposDetalhe(QStringLiteral("FONE"), ftString, QStringLiteral("FONE"), 10);
        }
        p->CriaDataSet();
        p->CriaIndice(QStringLiteral("CODIGO"));
        return p;
    }

    // A collecting picker over the first `linhas` numbers.
    std::unique_ptr<TfrmBuscaUmRegistro> Numeros(int linhas)
    {
        // Collecting mode with select-all allowed; the row count is limited in the SQL itself.
        auto p = std::make_unique<TfrmBuscaUmRegistro>();
        p->EscolhaSelecao = true;
        p->PermiteSelTodos = true;
        p->LinhaSELECT =
            QStringLiteral("SELECT NUMERO FROM T_NUMERO WHERE NUMERO <= %1").arg(linhas);
        p->CriaCampos(QStringLiteral("NUMERO"), ftInteger, QStringLiteral("NUMERO"), 0);
        p->CriaDataSet();
        p->CriaIndice(QStringLiteral("NUMERO"));
        return p;
    }

private slots:
    void init()
    {
        // A new connection for each test, so changes from one test never reach the next.
        m_con = std::make_unique<TConexaoTeste>();
        QVERIFY(m_con->Inicia(QLatin1String(kSemente)));
        m_dialogos.clear();
        m_resposta = mrOk;
        m_responder = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                m_dialogos << d.Text;
                return m_resposta;
            });
    }
    void cleanup()
    {
        // The responder is released before the connection, in the reverse order of creation.
        m_responder.reset();
        m_con.reset();
    }

    void criacao()
    {
        TfrmBuscaUmRegistro p;
        QCOMPARE(p.windowTitle(), QStringLiteral("Selecione um registro"));
        QCOMPARE(p.size(), QSize(631, 623));
        QVERIFY(!p.SpdBuscaCli->isEnabled());
        QVERIFY(!p.btnSelecionar->isEnabled() && !p.btnSelTodos->isEnabled());
        QCOMPARE(p.columnCheck->Width(), 34);
    }

    // The typed text becomes a LIKE prefix with its quotes doubled, and the WHERE clause goes
    // between LinhaSELECT and LinhaORDEM. For example, O'BRIEN becomes 'O''BRIEN%'.
    void busca_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QList<int>>("codigos");
        QTest::newRow("JOA") << "JOA"
                             << "SELECT CODIGO, SIGLA, NOME FROM T_CLIENTE WHERE NOME LIKE 'JOA%' "
                                "ORDER BY CODIGO"
                             << QList<int>{1, 3};
        QTest::newRow("O'BRIEN") << "O'BRIEN"
                                 << "SELECT CODIGO, SIGLA, NOME FROM T_CLIENTE WHERE NOME LIKE "
                                    "'O''BRIEN%' ORDER BY CODIGO"
                                 << QList<int>{2};
        QTest::newRow("nothing found") << "ZZ"
                                       << "SELECT CODIGO, SIGLA, NOME FROM T_CLIENTE WHERE NOME "
                                          "LIKE 'ZZ%' ORDER BY CODIGO"
                                       << QList<int>{};
    }
    void busca()
    {
        QFETCH(QString, texto);
        QFETCH(QString, comando);
        QFETCH(QList<int>, codigos);
        // A search field makes the window single selection.
        auto p = Clientes(true, QStringLiteral("NOME"));
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QVERIFY(!p->SelecaoMultipla);
        QVERIFY(!p->columnCheck->Visible());
        QVERIFY(p->pnlSELECAO->isVisible());
        QApplication::setActiveWindow(p.get());
        p->edtSeleciona->setFocus();
        QTest::keyClicks(p->edtSeleciona, texto);
        // The search button is enabled only once the box holds text.
        QVERIFY(p->SpdBuscaCli->isEnabled());
        QTest::keyClick(p->edtSeleciona, Qt::Key_Return);
        QCOMPARE(dmConexao->cdsAux->CommandText(), comando);
        QCOMPARE(Codigos(p->cdsConsRegistro), codigos);
        // An empty result shows exactly one message, and in every case the window stays open.
        QCOMPARE(m_dialogos,
                 codigos.isEmpty()
                     ? QStringList{"Nenhum registro foi encontrado para as opções informadas."}
                     : QStringList{});
        QCOMPARE(p->btnSelecionar->isEnabled(), !codigos.isEmpty());
        QVERIFY(p->isVisible());
    }

    // Text made only of blanks leaves the search button disabled. Return then runs no query, so
    // the command text stays "antes", and shows no message.
    void enterEmBranco()
    {
        auto p = Clientes(false, QStringLiteral("NOME"));
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QApplication::setActiveWindow(p.get());
        p->edtSeleciona->setFocus();
        dmConexao->cdsAux->SetCommandText(QStringLiteral("antes"));
        QTest::keyClicks(p->edtSeleciona, QStringLiteral("   "));
        QVERIFY(!p->SpdBuscaCli->isEnabled());
        QTest::keyClick(p->edtSeleciona, Qt::Key_Return);
        QCOMPARE(dmConexao->cdsAux->CommandText(), QStringLiteral("antes"));
        QVERIFY(p->isVisible());
        QVERIFY(m_dialogos.isEmpty());
    }

    // With 99 rows, everything is collected without asking. With 100 rows the user is asked first,
    // and answering No collects nothing.
    void selecionaTodos_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("coletadas");
        QTest::newRow("99 rows") << 99 << int(mrYes) << false << 99;
        QTest::newRow("100 rows, No") << 100 << int(mrNo) << true << 0;
        QTest::newRow("100 rows, Yes") << 100 << int(mrYes) << true << 100;
    }
    void selecionaTodos()
    {
        QFETCH(int, linhas);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(int, coletadas);
        m_resposta = TModalResult(resposta);
        auto p = Numeros(linhas);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QVERIFY(p->btnSelTodos->isVisible() && p->btnSelTodos->isEnabled());
        QCOMPARE(p->pnlButtons->width(), 441);
        QTest::mouseClick(p->btnSelTodos, Qt::LeftButton);
        QCOMPARE(m_dialogos,
                 pergunta ? QStringList{"A Consulta atual tem 100 registros. Selecionar todos eles "
                                        "é uma operação que pode ser demorada.\r\nContinuar mesmo "
                                        "assim?"}
                          : QStringList{});
        QCOMPARE(p->cdsSelecionado.RecordCount(), coletadas);
        QVERIFY(p->isEnabled());
    }

    void coletaERemove()
    {
        auto p = Numeros(5);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QVERIFY(ClicaLinha(p->cxgrdtvConsulta, QStringLiteral("NUMERO"), QStringLiteral("2")));
        // Selecting the same row twice collects it only once.
        QTest::mouseClick(p->btnSelecionar, Qt::LeftButton);
        QTest::mouseClick(p->btnSelecionar, Qt::LeftButton);
        QCOMPARE(Codigos(p->cdsSelecionado, QStringLiteral("NUMERO")), QList<int>{2});
        QVERIFY(ClicaLinha(p->cxgrdtvConsulta, QStringLiteral("NUMERO"), QStringLiteral("4")));
        QTest::mouseClick(p->btnSelecionar, Qt::LeftButton);
        QCOMPARE(Codigos(p->cdsSelecionado, QStringLiteral("NUMERO")), (QList<int>{2, 4}));
        QVERIFY(ClicaLinha(p->cxgrdSelecionado, QStringLiteral("NUMERO"), QStringLiteral("2")));
        // Removes the current row of the collected grid, here 2.
        QTest::mouseClick(p->btnRemover, Qt::LeftButton);
        QCOMPARE(Codigos(p->cdsSelecionado, QStringLiteral("NUMERO")), QList<int>{4});
        QTest::mouseClick(p->BitBtn2, Qt::LeftButton);
        QCOMPARE(p->cdsSelecionado.RecordCount(), 0);
        // Removing from no rows does nothing.
        QTest::mouseClick(p->btnRemover, Qt::LeftButton);
        QCOMPARE(p->cdsSelecionado.RecordCount(), 0);
    }

    // CamposChave names the field linking the details. Quotes, blanks and a trailing semicolon
    // around it are ignored. Each row expects the phones for the client row that was clicked.
    void detalhes_data()
    {
        QTest::addColumn<QString>("chaves");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("fones");
        QTest::newRow("first row") << "SIGLA"
                                   << "JOA" << QStringList{"111", "112"};
        QTest::newRow("a key with a quote") << "SIGLA"
                                            << "O'B" << QStringList{"221"};
        // JQ has no phones, so the detail list is empty.
        QTest::newRow("quoted name, no phones") << " 'SIGLA' ;"
                                                << "JQ" << QStringList{};
        // A name that is only part of a field name links nothing.
        QTest::newRow("part of a name") << "SIG"
                                        << "O'B" << QStringList{"111", "112", "221", "331"};
    }
    void detalhes()
    {
        QFETCH(QString, chaves);
        QFETCH(QString, sigla);
        QFETCH(QStringList, fones);
        auto p = Clientes(false, QString(), true);
        p->CamposChave = chaves;
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        QVERIFY(p->pnlDetalhe->isVisible());
        QVERIFY(ClicaLinha(p->cxgrdtvConsulta, QStringLiteral("SIGLA"), sigla));
        QCOMPARE(p->cdsConsRegistro.FieldByName(QStringLiteral("SIGLA"))->AsString(), sigla);
        QStringList lidos;
        for (p->cdsConsDetalhe.First(); !p->cdsConsDetalhe.Eof(); p->cdsConsDetalhe.Next())
            lidos << p->cdsConsDetalhe.FieldByName(QStringLiteral("FONE"))->AsString();
        QCOMPARE(lidos, fones);
    }

    // Values are split on commas or semicolons, with quotes and blanks removed, and each one must
    // match a whole value. "12" ticks 12 but not 1.
    void preMarcacao_data()
    {
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QList<int>>("marcados");
        QTest::newRow("12 ticks only 12") << "12" << QList<int>{12};
        QTest::newRow("quoted items") << "'1';'3'" << QList<int>{1, 3};
        QTest::newRow("blanks around") << " 1 , 12 " << QList<int>{1, 12};
        QTest::newRow("none") << "" << QList<int>{};
    }
    void preMarcacao()
    {
        QFETCH(QString, valores);
        QFETCH(QList<int>, marcados);
        auto p = Clientes(true);
        p->NomeCampoSelecionados = QStringLiteral("CODIGO");
        p->CamposSelecionados = valores;
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        // Multiple selection shows the tick column and the tick-all button and hides the bottom
        // button panel.
        QVERIFY(p->columnCheck->Visible() && p->btnMarcaTodos->isVisible());
        QVERIFY(!p->PanelBotoes->isVisible());
        QCOMPARE(Codigos(p->cdsConsRegistro, QStringLiteral("CODIGO"), true), marcados);
        // Every row has its tick set, ticked or not.
        for (p->cdsConsRegistro.First(); !p->cdsConsRegistro.Eof(); p->cdsConsRegistro.Next())
            QVERIFY(!p->cdsConsRegistro.FieldByName(QStringLiteral("Sel"))->IsNull());
    }

    // Leading and trailing commas are ignored: ",1,12," ticks 1 and 12 and sets SelecaoString to
    // "1,12". btnNenhum then clears every tick.
    void selecionaRegistros()
    {
        auto p = Clientes(true);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        // The key field has to be listed before SelecaoString can be built from the ticked rows.
        p->ListaCamposChave->Add(QStringLiteral("CODIGO"));
        p->SelecionaRegistros(QStringLiteral(",1,12,"));
        QCOMPARE(Codigos(p->cdsConsRegistro, QStringLiteral("CODIGO"), true), (QList<int>{1, 12}));
        QCOMPARE(p->SelecaoString, QStringLiteral("1,12"));
        QTest::mouseClick(p->btnNenhum, Qt::LeftButton);
        QCOMPARE(Codigos(p->cdsConsRegistro, QStringLiteral("CODIGO"), true), QList<int>{});
    }

    void resultadoModal_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancelar") << false;
    }
    // exec returns Accepted for OK and Rejected for Cancel. The clicked row (MAR, code 12) stays
    // current either way. FinalizaSelecao then closes the dataset.
    void resultadoModal()
    {
        QFETCH(bool, ok);
        auto p = Clientes(false);
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
            ClicaLinha(f->cxgrdtvConsulta, QStringLiteral("SIGLA"), QStringLiteral("MAR"));
            QTest::mouseClick(ok ? f->btnOk : f->btnCancel, Qt::LeftButton);
        });
        const int resultado = p->exec();
        QVERIFY(r.Done());
        QCOMPARE(resultado, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(p->cdsConsRegistro.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 12);
        p->FinalizaSelecao();
        QVERIFY(!p->cdsConsRegistro.Active());
    }

    // A caller that keeps one window: once FinalizaSelecao has ended a
    // selection, the window is shown again, and built again for another
    // kind of selection, as a new one would be.
    void janelaReutilizada()
    {
        // First use: a search field and details linked by SIGLA.
        auto p = Clientes(false, QStringLiteral("NOME"), true);
        p->CamposChave = QStringLiteral("SIGLA");
        {
            TDialogResponder r;
            r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
                f->edtSeleciona->setFocus();
                QTest::keyClicks(f->edtSeleciona, QStringLiteral("MA"));
                QTest::keyClick(f->edtSeleciona, Qt::Key_Return);
                QVERIFY(
                    ClicaLinha(f->cxgrdtvConsulta, QStringLiteral("SIGLA"), QStringLiteral("MAR")));
                QTest::mouseClick(f->btnOk, Qt::LeftButton);
            });
            QCOMPARE(p->exec(), int(QDialog::Accepted));
            QVERIFY(r.Done());
        }
        QCOMPARE(p->cdsConsRegistro.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 12);
        p->FinalizaSelecao();

        // Shown again as it is: an empty window without the last one's
        // search, columns or details.
        {
            int colunas = -1;
            bool busca = true, detalhe = true;
            TDialogResponder r;
            r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
                colunas = f->cxgrdtvConsulta->ColumnCount();
                busca = f->pnlSELECAO->isVisible();
                detalhe = f->pnlDetalhe->isVisible();
                QTest::mouseClick(f->btnCancel, Qt::LeftButton);
            });
            QCOMPARE(p->exec(), int(QDialog::Rejected));
            QVERIFY(r.Done());
            // After FinalizaSelecao, showing the window again runs no query.
            QCOMPARE(colunas, 1); // the tick column
            QVERIFY(!busca && !detalhe);
            QVERIFY(!p->cdsConsRegistro.Active());
        }
        p->FinalizaSelecao();

        // Built again for a collecting selection.
        p->EscolhaSelecao = true;
        p->LinhaSELECT = QStringLiteral("SELECT NUMERO FROM T_NUMERO WHERE NUMERO <= 5");
        p->CriaCampos(QStringLiteral("NUMERO"), ftInteger, QStringLiteral("NUMERO"), 0);
        p->CriaDataSet();
        p->CriaIndice(QStringLiteral("NUMERO"));
        QStringList titulos;
        {
            TDialogResponder r;
            r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
                for (int i = 0; i < f->cxgrdtvConsulta->ColumnCount(); ++i)
                    titulos << f->cxgrdtvConsulta->Columns(i)->Caption();
                QVERIFY(!f->pnlSELECAO->isVisible());
                QVERIFY(f->pnlSelecionado->isVisible());
                QVERIFY(
                    ClicaLinha(f->cxgrdtvConsulta, QStringLiteral("NUMERO"), QStringLiteral("3")));
                QTest::mouseClick(f->btnSelecionar, Qt::LeftButton);
                QTest::mouseClick(f->btnOk, Qt::LeftButton);
            });
            QCOMPARE(p->exec(), int(QDialog::Accepted));
            QVERIFY(r.Done());
        }
        // The tick column, captioned "Sel.", comes before the data column.
        QCOMPARE(titulos, (QStringList{QStringLiteral("Sel."), QStringLiteral("NUMERO")}));
        QCOMPARE(Codigos(p->cdsConsRegistro, QStringLiteral("NUMERO")),
                 (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(Codigos(p->cdsSelecionado, QStringLiteral("NUMERO")), QList<int>{3});
        // The last query is exactly the new SELECT, with no ORDER BY or search carried over from
        // the first build.
        QCOMPARE(dmConexao->cdsAux->CommandText(),
                 QStringLiteral("SELECT NUMERO FROM T_NUMERO WHERE NUMERO <= 5"));
        p->FinalizaSelecao();
    }
};

OMBRIL_TEST(TestBuscaUmRegistro)
#include "tst_BuscaUmRegistro.moc"
