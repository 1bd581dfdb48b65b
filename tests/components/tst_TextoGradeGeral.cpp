/*
 * Drives the general module's GeraTexto export of a grid through its three overloads, using
 * temporary folders and answering the export window when one must open. geraTexto_data gives each
 * case: the folder, extension and export folder passed in, the name typed into the window, and the
 * file, bytes and single message expected. geraTexto swaps the placeholders for real paths and
 * builds a three-column, two-row grid. It then runs the chosen overload under a wait cursor and
 * checks the cursor, the message, the folder's files and their bytes. dadosQueNaoSaoDeCliente
 * checks that a plain dataset is refused.
 */
#include "../data/GeralTeste.h"
#include "BuscaDiretorioExportacao.h"
#include "DialogResponder.h"
#include "EInvalidCast.h"
#include "GradeGeralTeste.h"
#include "TControlesGeralRegistro.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The general data module's text export of a grid's visible columns.
class TestTextoGradeGeral : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

private slots:
    void initTestCase()
    {
        RegistraControlesGeral();
        t = std::make_unique<TGeralTeste>();
        // A fixture that fails to start ends the test case here, before any module is made.
        QVERIFY(t->Inicia());
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    // "<p>" stands for the test's folder. forma: 1 the short form, 2 the
    // one with the extension, 3 the full one. janela: the file typed in
    // the export window, "cancela" to cancel it, empty when no window may
    // open.
    void geraTexto_data()
    {
        // geraTexto fetches these columns by name and type, so its QFETCH lines must match them
        // exactly.
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("extensao");
        QTest::addColumn<QString>("exportacao");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem");

        // One value holds a ";" and a line break; "Ação" is written in
        // Windows-1252.
        const QByteArray todas = QByteArrayLiteral("C\xF3"
                                                   "digo;Nome;Valor;\r\n"
                                                   "1;A\xE7\xE3o;10;\r\n"
                                                   "2;AB C;20;\r\n");
        // Expected bytes when Valor is hidden: its title and values drop out, and each line still
        // ends in ';' and CRLF.
        const QByteArray semValor = QByteArrayLiteral("C\xF3"
                                                      "digo;Nome;\r\n"
                                                      "1;A\xE7\xE3o;\r\n"
                                                      "2;AB C;\r\n");
        // %1 gets the path after the placeholder swap, so the message is compared with the file
        // actually written.
        const QString gerado = QStringLiteral("Arquivo Texto [%1] gerado.");
        const QString requerido = QStringLiteral(
            "Campo requerido não informado. [Diretorio/Nome do arquivo de exportação]");
        const QString semPasta = QStringLiteral(
            "O diretório para geração do arquivo, definido em Configuração > Cadastro > Empresas "
            "e Revendas > Aba Arquivos, não existe nesta máquina. Por favor, altere-o ou "
            "configure o diretório conforme parametrizado.");

        // Folder '<p>' has no trailing slash, so a separator is added; with no extension given,
        // the file ends in '.txt'.
        QTest::newRow("coluna oculta")
            << 3 << "<p>"
            << ""
            << ""
            << "" << true << "<p>/rel.txt" << semValor << gerado.arg("<p>/rel.txt");
        // A folder already ending in '/' gets no second separator, and 'csv' replaces the default
        // extension.
        QTest::newRow("csv") << 3 << "<p>/"
                             << "csv"
                             << ""
                             << "" << false << "<p>/rel.csv" << todas << gerado.arg("<p>/rel.csv");
        // The short form takes its folder from the export folder set on the application.
        QTest::newRow("forma curta")
            << 1 << ""
            << ""
            << "<p>"
            << "" << false << "<p>/rel.txt" << todas << gerado.arg("<p>/rel.txt");
        QTest::newRow("forma com extensão")
            << 2 << ""
            << "csv"
            << "<p>"
            << "" << false << "<p>/rel.csv" << todas << gerado.arg("<p>/rel.csv");
        // The general files folder given as the folder is replaced by the export folder:
        // '<arquivos>' in, '<p>/rel.txt' out.
        QTest::newRow("pasta de arquivos")
            << 3 << "<arquivos>"
            << ""
            << "<p>"
            << "" << false << "<p>/rel.txt" << todas << gerado.arg("<p>/rel.txt");
        // With no folder and no export folder the window opens, and the typed name is kept as is:
        // its '.dat' wins over the 'csv' passed.
        QTest::newRow("janela") << 3 << ""
                                << "csv"
                                << ""
                                << "<p>/escolhido.dat" << false << "<p>/escolhido.dat" << todas
                                << gerado.arg("<p>/escolhido.dat");
        QTest::newRow("forma curta sem pasta")
            << 1 << ""
            << ""
            << ""
            << "<p>/escolhido.dat" << false << "<p>/escolhido.dat" << todas
            << gerado.arg("<p>/escolhido.dat");
        // Cancelling leaves no name, so a warning is shown and no file is written.
        QTest::newRow("janela cancelada") << 3 << ""
                                          << ""
                                          << ""
                                          << "cancela" << false << "" << QByteArray() << requerido;
        // A folder that does not exist gives a warning without opening the window.
        QTest::newRow("pasta inexistente") << 3 << "<p>/falta"
                                           << ""
                                           << ""
                                           << "" << false << "" << QByteArray() << semPasta;
    }
    void geraTexto()
    {
        QFETCH(int, forma);
        QFETCH(QString, pasta);
        QFETCH(QString, extensao);
        QFETCH(QString, exportacao);
        QFETCH(QString, janela);
        QFETCH(bool, oculta);
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        // A separate files folder means a file written there instead of '<p>' fails the file count
        // below.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QTemporaryDir arquivos;
        QVERIFY(arquivos.isValid());
        // s is taken by value, so each call rewrites its own copy.
        const auto troca = [&](QString s) {
            return s.replace(QStringLiteral("<arquivos>"), arquivos.path())
                .replace(QStringLiteral("<p>"), dir.path());
        };
        // Both folders are set on every row, so nothing carries over from the row before; an empty
        // exportacao leaves no export folder.
        t->aplicacao->SetDirArquivos(arquivos.path());
        t->aplicacao->SetDirArquivosExportacao(troca(exportacao));

        // The second name holds ';' and CRLF and is written as 'AB C': the ';' is dropped and the
        // line break becomes a space.
        TTelaGradeGeral tela(QStringLiteral("DBGrid1"), {"CODIGO", "NOME", "VALOR"},
                             {{1, QStringLiteral("Ação"), "10"}, {2, "A;B\r\nC", "20"}});
        const QString titulos[] = {QStringLiteral("Código"), QStringLiteral("Nome"),
                                   QStringLiteral("Valor")};
        for (int i = 0; i < 3; ++i)
            tela.grade->SetColumnTitle(i, titulos[i]);
        tela.grade->setColumnHidden(2, oculta);

        // A window answer is queued only for rows that expect the window to open.
        TDialogResponder usuario;
        if (!janela.isEmpty())
            usuario.Then<TfrmBuscaDiretorioExportacao>([&](TfrmBuscaDiretorioExportacao *j) {
                if (janela == u"cancela") {
                    j->BitBtn2->click();
                    return;
                }
                j->edtArquivo->setText(troca(janela));
                j->BitBtn1->click();
            });
        t->dialogos.clear();
        // Setting the cursor beforehand lets the test see whether GeraTexto restores it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (forma == 1)
            t->geral->GeraTexto(tela.grade, QStringLiteral("rel"));
        else if (forma == 2)
            t->geral->GeraTexto(extensao, tela.grade, QStringLiteral("rel"));
        else
            t->geral->GeraTexto(troca(pasta), extensao, tela.grade, QStringLiteral("rel"));
        // Only the missing name puts the cursor back.
        const bool restaurado = !QGuiApplication::overrideCursor();
        // Pops every override left, before any check that could return early, so no wait cursor
        // leaks into later rows.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        QVERIFY(usuario.Done());

        QCOMPARE(restaurado, janela == u"cancela");
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Text, troca(mensagem));
        // Rows that write nothing expect a warning; rows that write a file expect an information
        // message.
        QCOMPARE(t->dialogos[0].Kind, arquivo.isEmpty() ? mtWarning : mtInformation);
        const QStringList escritos = QDir(dir.path()).entryList(QDir::Files);
        if (arquivo.isEmpty()) {
            QCOMPARE(escritos, QStringList());
            return;
        }
        QCOMPARE(escritos.size(), 1);
        QFile f(troca(arquivo));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
        // The export walks the grid's dataset and leaves it at its end.
        QVERIFY(tela.dados.Eof());
    }

    // A grid over a dataset that is not a client dataset is refused before
    // any file is made.
    void dadosQueNaoSaoDeCliente()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TTelaGradeGeral tela;
        TDataSet simples;
        simples.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        simples.CreateDataSet();
        tela.fonte.SetDataSet(&simples);
        t->dialogos.clear();
        // The throw must come before any file is written or any message shown; both are checked
        // below.
        QVERIFY_THROWS_EXCEPTION(
            EInvalidCast,
            t->geral->GeraTexto(dir.path(), QString(), tela.grade, QStringLiteral("rel")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(t->dialogos.isEmpty());
        // The source is detached because simples, declared after tela, is destroyed first.
        tela.fonte.SetDataSet(nullptr);
    }
};

OMBRIL_TEST(TestTextoGradeGeral)
#include "tst_TextoGradeGeral.moc"
