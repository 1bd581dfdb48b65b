#include "../connection/JanelasErroTeste.h"
#include "../connection/LogTeste.h"
#include "GradeGeralTeste.h"
#include "TControlesGeralRegistro.h"
#include "TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

// Each user's column layouts of a grid, saved, read back and removed by
// the general data module on the real server.

namespace
{

const char *const kSemente = "INSERT OR IGNORE INTO GER_USUARIO (USUARIO, LOGIN) VALUES (42, "
                             "'ANA'); INSERT OR IGNORE INTO GER_USUARIO (USUARIO, LOGIN) VALUES "
                             "(43, 'BIA');";

// A saved row of user 42 on the unit, named columns.
QString Linha(const QString &unit, const QString &grade, const QString &campo, int posicao,
              int largura, const QString &fixo, const QString &titulo)
{
    return QStringLiteral(
               "INSERT INTO GER_USUARIO_GRID (USUARIO, NOME_UNIT, NOME_GRID, NOME_CAMPO, "
               "POSICAO, LARGURA, FIXO, TITULO_CAMPO) VALUES (42, '%1', '%2', '%3', "
               "%4, %5, '%6', '%7');")
        .arg(unit, grade, campo)
        .arg(posicao)
        .arg(largura)
        .arg(fixo, QString(titulo).replace(u'\'', QStringLiteral("''")));
}

} // namespace

class TestLayoutGradeGeral : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

    TdmGeral &g() { return *t->geral; }
    bool Inicia(const QString &linhas = QString())
    {
        t = std::make_unique<TLogTeste>();
        return t->IniciaLog(QLatin1String(kSemente) + linhas);
    }
    // The saved rows of user 42's grid on the unit as
    // "FIELD|POSITION|WIDTH|FIXED|TITLE", by position.
    QStringList Salvas(const QString &unit, const QString &grade = QStringLiteral("DBGRID1"))
    {
        return t->Linhas(QStringLiteral("select NOME_CAMPO, POSICAO, LARGURA, FIXO, TITULO_CAMPO "
                                        "from GER_USUARIO_GRID where USUARIO = 42 and NOME_UNIT "
                                        "= '%1' and NOME_GRID = '%2' order by POSICAO")
                             .arg(unit, grade));
    }
    // The reads of GER_USUARIO_GRID in the session's SQL trace.
    int LeiturasNoRastro() const
    {
        int n = 0;
        QDirIterator it(QFileInfo(t->servidor->DatabaseFile()).absolutePath(),
                        {QStringLiteral("monitor_*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                return -1;
            for (const QByteArray &l : f.readAll().split('\n'))
                if (l.toUpper().contains("SELECT") && l.toUpper().contains("GER_USUARIO_GRID"))
                    ++n;
        }
        return n;
    }

private slots:
    void initTestCase() { RegistraControlesGeral(); }
    void cleanup() { t.reset(); }

    // The layout of a grid with its columns moved, resized, retitled and
    // frozen is saved as rows and comes back whole on a fresh grid.
    void idaEVolta_data()
    {
        QTest::addColumn<int>("fixas");
        QTest::addColumn<QStringList>("fixo");
        QTest::addColumn<int>("fixasLidas");
        // A fresh grid starts with one frozen data column (fixed count 2).
        QTest::newRow("duas congeladas") << 3 << QStringList{"S", "S", "N", "N"} << 3;
        QTest::newRow("nenhuma congelada") << 1 << QStringList{"N", "N", "N", "N"} << 2;
    }
    void idaEVolta()
    {
        QFETCH(int, fixas);
        QFETCH(QStringList, fixo);
        QFETCH(int, fixasLidas);
        QVERIFY(Inicia());
        TTelaGradeGeral tela;
        QCOMPARE(tela.grade->ColumnCount(), 4);
        tela.grade->MoveColumn(3, 0);
        const int larguras[] = {50, 60, 70, 80};
        for (int i = 0; i < 4; ++i)
            tela.grade->SetColumnWidth(i, larguras[i]);
        tela.grade->SetColumnTitle(1, QStringLiteral("Cód d'Ana"));
        tela.grade->SetColumnTitle(3, QStringLiteral("Valor [*]"));
        tela.grade->SetFixedCols(fixas);
        g().SalvaGrid(QStringLiteral("frmTeste"), tela.grade);
        QCOMPARE(
            Salvas(QStringLiteral("FRMTESTE")),
            (QStringList{"EMPRESA|0|50|" + fixo[0] + "|EMPRESA",
                         "CODIGO|1|60|" + fixo[1] + "|Cód d'Ana", "NOME|2|70|" + fixo[2] + "|NOME",
                         "VALOR|3|80|" + fixo[3] + "|Valor "}));

        TTelaGradeGeral nova;
        nova.grade->SetFixedCols(2);
        g().LeGrid(QStringLiteral("frmTeste"), nova.grade);
        QCOMPARE(nova.Colunas(), (QStringList{"EMPRESA 50 EMPRESA", "CODIGO 60 Cód d'Ana",
                                              "NOME 70 NOME", "VALOR 80 Valor "}));
        QCOMPARE(nova.grade->FixedCols(), fixasLidas);
    }

    // A saved position at or past the column count leaves the column where
    // it is; its width is still taken.
    void posicaoForaDaGrade_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::newRow("igual ao total") << 4;
        QTest::newRow("acima do total") << 9;
    }
    void posicaoForaDaGrade()
    {
        QFETCH(int, posicao);
        QVERIFY(Inicia(Linha("FRMTESTE", "DBGRID1", "NOME", posicao, 90, "N", "")));
        TTelaGradeGeral tela;
        g().LeGrid(QStringLiteral("frmTeste"), tela.grade);
        QCOMPARE(tela.Colunas(), (QStringList{"CODIGO 64 CODIGO", "NOME 90 NOME", "VALOR 64 VALOR",
                                              "EMPRESA 64 EMPRESA"}));
    }

    // The stored title replaces the grid's unless it is blank, or the
    // column is a period column of the demand grid.
    void titulos_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("demanda mantém") << "GridDemanda"
                                        << "DEMANDA_01"
                                        << "Jan"
                                        << "DEMANDA_01";
        QTest::newRow("demanda, outro campo") << "GridDemanda"
                                              << "CODIGO"
                                              << "Cód"
                                              << "Cód";
        QTest::newRow("outra grade") << "DBGrid1"
                                     << "DEMANDA_01"
                                     << "Jan"
                                     << "Jan";
        QTest::newRow("em branco") << "DBGrid1"
                                   << "CODIGO"
                                   << "   "
                                   << "CODIGO";
    }
    void titulos()
    {
        QFETCH(QString, grade);
        QFETCH(QString, campo);
        QFETCH(QString, salvo);
        QFETCH(QString, esperado);
        QVERIFY(Inicia(Linha("FRMTESTE", grade.toUpper(), campo, 0, 70, "N", salvo)));
        TTelaGradeGeral tela(grade, {"CODIGO", "DEMANDA_01"});
        g().LeGrid(QStringLiteral("frmTeste"), tela.grade);
        const int i = tela.grade->ColumnIndexOfField(campo);
        QCOMPARE(i, 0);
        QCOMPARE(tela.grade->Columns(i)->Title.Caption, esperado);
        QCOMPARE(tela.grade->Columns(i)->Width, 70);
    }

    // The rows of one user and unit are read once while they stay the same;
    // another unit or another user reads again.
    void cache_data()
    {
        QTest::addColumn<QStringList>("leituras");
        QTest::addColumn<int>("consultas");
        QTest::newRow("A A B A") << QStringList{"FRMA:42", "FRMA:42", "FRMB:42", "FRMA:42"} << 3;
        QTest::newRow("outro usuário") << QStringList{"FRMA:42", "FRMA:42", "FRMA:43"} << 2;
    }
    void cache()
    {
        QFETCH(QStringList, leituras);
        QFETCH(int, consultas);
        QVERIFY(Inicia());
        TTelaGradeGeral tela;
        t->conexao->HabilitaMonitor(true);
        for (const QString &l : leituras) {
            t->aplicacao->SetUsuario(l.section(u':', 1).toInt());
            g().LeGrid(l.section(u':', 0, 0), tela.grade);
        }
        t->conexao->HabilitaMonitor(false);
        QCOMPARE(LeiturasNoRastro(), consultas);
    }

    // A save drops the rows kept; the next read of another unit must be
    // recorded, or a later read of the first unit would take the other
    // unit's layout for a grid of the same name.
    void cacheAposSalvar()
    {
        QVERIFY(Inicia(Linha("FRMA", "DBGRID1", "NOME", 1, 111, "N", "") +
                       Linha("FRMB", "DBGRID1", "NOME", 1, 222, "N", "")));
        TTelaGradeGeral a;
        g().LeGrid(QStringLiteral("frmA"), a.grade);
        g().LeGrid(QStringLiteral("frmA"), a.grade);
        g().SalvaGrid(QStringLiteral("frmA"), a.grade);
        TTelaGradeGeral b;
        g().LeGrid(QStringLiteral("frmB"), b.grade);
        QCOMPARE(b.grade->Columns(1)->Width, 222);
        TTelaGradeGeral outraA;
        g().LeGrid(QStringLiteral("frmA"), outraA.grade);
        QCOMPARE(outraA.grade->Columns(1)->Width, 111);
    }

    // A row the database refuses is left out; the rest is saved.
    void insercaoRecusada()
    {
        QVERIFY(Inicia(QStringLiteral(
            "CREATE TRIGGER RECUSA_NOME BEFORE INSERT ON GER_USUARIO_GRID WHEN NEW.NOME_CAMPO = "
            "'NOME' BEGIN SELECT RAISE(ABORT, 'nome recusado'); END;")));
        TTelaGradeGeral tela;
        g().SalvaGrid(QStringLiteral("frmTeste"), tela.grade);
        QCOMPARE(
            Salvas(QStringLiteral("FRMTESTE")),
            (QStringList{"CODIGO|0|64|N|CODIGO", "VALOR|2|64|N|VALOR", "EMPRESA|3|64|N|EMPRESA"}));
        QVERIFY(t->dialogos.isEmpty());
    }

    // A refused delete shows the error window, which logs it; a save goes
    // on with its inserts.
    void remocaoRecusada()
    {
        QVERIFY(Inicia(Linha("FRMTESTE", "DBGRID1", "ANTIGO", 5, 30, "N", "Antigo") +
                       QStringLiteral("CREATE TRIGGER RECUSA_APAGAR BEFORE DELETE ON "
                                      "GER_USUARIO_GRID BEGIN SELECT RAISE(ABORT, 'apagar "
                                      "recusado'); END;")));
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 5), QTime()));
        TTelaGradeGeral tela(QStringLiteral("DBGrid1"), {"CODIGO", "NOME"});
        JanelasErroTeste usuario;
        g().SalvaGrid(QStringLiteral("frmTeste"), tela.grade);
        QVERIFY(usuario.Espera(1));
        QVERIFY(!usuario.Expirou());
        QCOMPARE(usuario.vistas.size(), 1);
        QVERIFY2(usuario.vistas[0].startsWith(u"dmGeral|05/03/2026 "),
                 qPrintable(usuario.vistas[0]));
        const QStringList log = t->Linhas(QStringLiteral(
            "select FORMULARIO, MENSAGEM, SQL, EMESSAGE, USUARIO, EMPRESA, REVENDA from "
            "GER_LOG_ERRO"));
        QCOMPARE(log.size(), 1);
        const QStringList campos = log[0].split(u'|');
        QCOMPARE(campos.size(), 7);
        QCOMPARE(campos[0], QStringLiteral("dmGeral"));
        QCOMPARE(campos[1], QStringLiteral("Erro ao apagar configuração da grade."));
        QCOMPARE(campos[2], QStringLiteral("DELETE FROM GER_USUARIO_GRID  WHERE USUARIO = 42   AND "
                                           "NOME_UNIT = 'FRMTESTE'    AND NOME_GRID = 'DBGRID1' "));
        QVERIFY2(campos[3].contains(QLatin1String("apagar recusado")), qPrintable(campos[3]));
        QCOMPARE(campos.mid(4), (QStringList{"42", "3", "4"}));
        QCOMPARE(Salvas(QStringLiteral("FRMTESTE")),
                 (QStringList{"CODIGO|0|64|N|CODIGO", "NOME|1|64|N|NOME", "ANTIGO|5|30|N|Antigo"}));
    }
};

OMBRIL_TEST(TestLayoutGradeGeral)
#include "tst_LayoutGradeGeral.moc"
