/*
 * Table-driven tests of three static functions of TfrmMenu, run with no window and no database.
 * LeOpcoes turns an argument list into a TOpcoes, LeProcessoLoginAutomatico picks out the
 * scheduled-run counter, and ImagemFundo maps a screen width to a bitmap name. Each checking slot
 * has a _data slot, and QTest runs it once per row.
 */
#include "Menu.h"
#include "TestRegistry.h"

#include <QTest>

// What the main window reads of its command line, and its background.

class TestMenuOpcoes : public QObject
{
    Q_OBJECT

private slots:
    void options_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        // The expected list is in the same order that options() builds from the TOpcoes fields, so
        // one QCOMPARE checks all five at once.
        QTest::addColumn<QStringList>("esperado"); // user, password, company, dealership, menu
        QTest::newRow("user and password upper-cased")
            << QStringList{"/usu=joao", "/sen=abc"} << QStringList{"JOAO", "ABC", "", "", ""};
        // Here "/EMP=2=3" gives "2": the value stops at the second equals sign. A /PRO value does
        // not stop there (see scheduledRun_data).
        QTest::newRow("value ends at the second equals sign")
            << QStringList{"/EMP=2=3", "/rev=4"} << QStringList{"", "", "2", "4", ""};
        QTest::newRow("a later argument wins")
            << QStringList{"/MEN=12000", "/men=15", "/usu=a", "/USU=b"}
            << QStringList{"B", "", "", "", "15"};
        QTest::newRow("whole names only")
            << QStringList{"/USUARIO=x", "/SENHA=y", "/EMPRESA=2", "x/MEN=3"}
            << QStringList{"", "", "", "", ""};
        // Only trailing blanks go: " s1 " becomes " S1", and its leading blank stays.
        QTest::newRow("trailing blanks trimmed")
            << QStringList{"/usu=maria ", "/sen= s1 "} << QStringList{"MARIA", " S1", "", "", ""};
    }
    void options()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QStringList, esperado);
        const TfrmMenu::TOpcoes o = TfrmMenu::LeOpcoes(argumentos);
        QCOMPARE((QStringList{o.Usuario, o.Senha, o.Empresa, o.Revenda, o.Menu}), esperado);
    }

    void scheduledRun_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("processo");
        QTest::newRow("counter") << QStringList{"/usu=a", "/PRO=15"} << "15";
        // Unlike the other options, "/pro=15=2" keeps everything after the first equals sign.
        QTest::newRow("lower case, text after the first equals sign")
            << QStringList{"/pro=15=2"} << "15=2";
        // An argument that is exactly "/PRO", with no equals sign, is returned whole.
        QTest::newRow("no equals sign: the whole argument") << QStringList{"/PRO"} << "/PRO";
        QTest::newRow("the last wins") << QStringList{"/PRO=1", "/PRO=2"} << "2";
        // A longer option name is another option, not a scheduled run.
        QTest::newRow("longer name") << QStringList{"/PROCESSO=15", "x/PRO=3"} << "";
        QTest::newRow("none") << QStringList{"/MEN=1"} << "";
    }
    void scheduledRun()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, processo);
        QCOMPARE(TfrmMenu::LeProcessoLoginAutomatico(argumentos), processo);
    }

    void background_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("imagem");
        // Widths up to 800 get Fundo800 and widths up to 1024 get Fundo1024. Larger widths get
        // Fundo1280. The rows sit on each limit and one past it.
        QTest::newRow("800") << 800 << "Fundo800.bmp";
        QTest::newRow("801") << 801 << "Fundo1024.bmp";
        QTest::newRow("1024") << 1024 << "Fundo1024.bmp";
        QTest::newRow("1025") << 1025 << "Fundo1280.bmp";
        QTest::newRow("1280") << 1280 << "Fundo1280.bmp";
    }
    void background()
    {
        QFETCH(int, largura);
        QFETCH(QString, imagem);
        QCOMPARE(TfrmMenu::ImagemFundo(largura), imagem);
    }
};

OMBRIL_TEST(TestMenuOpcoes)
#include "tst_MenuOpcoes.moc"
