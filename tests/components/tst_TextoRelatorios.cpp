/*
 * Exercises the functions module's report text export. SelecionaCamposArquivo fills quoted field
 * lists from the record picker. The GeraTextoRelatorios overloads write the chosen master fields
 * to a ';'-separated file, optionally followed by detail rows loaded for each master row.
 * TRelatorio supplies the rows, MarcaLinha ticks a picker row by mouse, and Conteudo reads back
 * what was written. init gives every test a fresh folder, clears the field lists, file name and
 * export folder, and fixes the user and processing date so the default file name is predictable.
 */
#include "../functions/FuncoesTeste.h"
#include "BuscaDiretorioExportacao.h"
#include "BuscaTeste.h"
#include "BuscaUmRegistro.h"
#include "DialogResponder.h"
#include "EAbort.h"
#include "EInOutError.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TJanelaSelecaoRegistros.h"
#include "TcxGridDBColumn.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The report text export: the choice of fields in the record picker and
// the ";"-separated file, with the windows answered as a user answers them.

namespace
{

// Ticks, as a user does, the check box of the row whose field shows texto.
bool MarcaLinha(TfrmBuscaUmRegistro *f, const QString &campo, const QString &texto)
{
    TcxGridDBTableView *v = f->cxgrdtvConsulta;
    TcxGridDBColumn *coluna = v->ColumnByFieldName(campo);
    QTableView *tabela = v->Table();
    // A missing column ends the loop at once, so the function returns false instead of using a
    // null column.
    for (int i = 0; coluna && i < v->ShownRowCount(); ++i) {
        // Matching is on the text the view shows, not on the stored value.
        if (v->ShownText(i, coluna) != texto)
            continue;
        // The click targets the 'Sel' column of the matched row, whose position is looked up
        // through the model.
        const QModelIndex indice =
            tabela->model()->index(i, v->Model()->ColumnOfField(QStringLiteral("Sel")));
        // Scrolling first lets visualRect return an on-screen rectangle for rows outside the
        // viewport.
        tabela->scrollTo(indice);
        const QRect celula = tabela->visualRect(indice);
        // Clicks 10 pixels in from the cell's left edge at mid-height, as a user ticking the box
        // would.
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          QPoint(celula.left() + 10, celula.center().y()));
        return true;
    }
    // No shown row carries that text.
    return false;
}

QByteArray Conteudo(const QString &nome)
{
    QFile f(nome);
    // An absent or unreadable file yields the marker '<missing>' instead of empty bytes, so a file
    // never written matches no expected content.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// A report's rows: a group break, the customer, its name and a value the
// report keeps to itself.
struct TRelatorio {
    TClientDataSet master;
    TClientDataSet detalhe;
    // Counts Carrega calls, so tests can check how often the loader ran and that it did not run.
    int cargas = 0;

    TRelatorio()
    {
        master.FieldDefs().Add(QStringLiteral("QUEBRA_GRUPO"), ftString, 10);
        master.FieldDefs().Add(QStringLiteral("CLIENTE"), ftInteger);
        master.FieldDefs().Add(QStringLiteral("NOME"), ftString, 40);
        master.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        master.CreateDataSet();
        // VALOR carries this message; camposOferecidos expects the picker to offer neither it nor
        // QUEBRA_GRUPO.
        master.FieldByName(QStringLiteral("VALOR"))
            ->SetConstraintErrorMessage(QStringLiteral("NAO MOSTRA"));
        // 'A;B' comes out as 'AB' in the files, and the second name's line break as a space.
        Linha(QStringLiteral("G1"), 10, QStringLiteral("A;B"), 5);
        Linha(QStringLiteral("G1"), 11, QStringLiteral("Ação\r\nSul"), 7);
        // Rewinds after the appends so exports start at the first row.
        master.First();

        detalhe.FieldDefs().Add(QStringLiteral("CLIENTE"), ftInteger);
        detalhe.FieldDefs().Add(QStringLiteral("ITEM"), ftString, 10);
        detalhe.CreateDataSet();
        // Customer 10 has two items and 11 has none; 12 is no master customer, so P3 never appears
        // in an export.
        for (const auto &[cliente, item] :
             {std::pair{10, "P1"}, std::pair{10, "P2"}, std::pair{12, "P3"}}) {
            detalhe.Append();
            detalhe.FieldByName(QStringLiteral("CLIENTE"))->SetAsInteger(cliente);
            detalhe.FieldByName(QStringLiteral("ITEM"))->SetAsString(QString::fromLatin1(item));
            detalhe.Post();
        }
    }
    void Linha(const QString &quebra, int cliente, const QString &nome, double valor)
    {
        master.Append();
        master.FieldByName(QStringLiteral("QUEBRA_GRUPO"))->SetAsString(quebra);
        master.FieldByName(QStringLiteral("CLIENTE"))->SetAsInteger(cliente);
        master.FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
        master.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor);
        master.Post();
    }
    // The screen's loader: the detail rows of the current customer.
    void Carrega()
    {
        // Counted before filtering, so a call that finds no detail rows is still seen.
        ++cargas;
        // Filters on the master's current CLIENTE; for customer 11 the filter leaves the detail
        // empty.
        detalhe.SetFilter(QStringLiteral("CLIENTE = %1")
                              .arg(master.FieldByName(QStringLiteral("CLIENTE"))->AsInteger()));
        detalhe.SetFiltered(true);
        detalhe.First();
    }
};

// Expected bytes when CLIENTE and NOME are chosen: a header of field names, then one line per
// master row, each ending in ';' and CRLF.
const QByteArray kLinhasMaster = QByteArrayLiteral("CLIENTE;NOME;\r\n"
                                                   "10;AB;\r\n"
                                                   "11;A\xE7\xE3o Sul;\r\n");

} // namespace

class TestTextoRelatorios : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    // init recreates this for every test; replacing it removes the previous test's folder.
    std::unique_ptr<QTemporaryDir> pasta;

    TdmFuncoesGerais &f() { return *t->funcoes; }
    // Message texts in the order the dialogs were shown.
    QStringList Mensagens() const
    {
        QStringList r;
        for (const TMessageDialog &d : t->dialogos)
            r << d.Text;
        return r;
    }

private slots:
    void initTestCase()
    {
        RegistraJanelasFuncoes();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        ResetFormatSettings();
    }
    void init()
    {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        t->dialogos.clear();
        // The field lists and file name persist in the module between tests, so each test starts
        // them empty.
        f().CamposTabelaMaster.clear();
        f().CamposTabelaDetalhe.clear();
        f().CaminhoeNomeArquivo.clear();
        // An empty export folder makes the forms that fall back on it open the window unless a
        // test sets one.
        t->aplicacao->SetDirArquivosExportacao(QString());
        // With this user and processing date, nomePadrao and detalhesDesligados expect the default
        // name '050320267.txt'.
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 5), QTime()));
    }
    void cleanupTestCase() { t.reset(); }

    void camposOferecidos()
    {
        TRelatorio rel;
        // NOME starts in the list, so the picker must show it already ticked.
        f().CamposTabelaMaster = QStringLiteral("'NOME'");
        f().CriaDatasetCamposArquivo();
        QString titulo;
        QStringList ordens, campos, marcados;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            titulo = j->windowTitle();
            TDataSet &d = j->cdsConsRegistro;
            // Every row is read before anything is ticked, so the lists hold the picker's starting
            // state.
            for (d.First(); !d.Eof(); d.Next()) {
                ordens << d.FieldByName(QStringLiteral("Ordem"))->AsString();
                campos << d.FieldByName(QStringLiteral("Campo"))->AsString();
                if (d.FieldByName(QStringLiteral("Sel"))->AsBoolean())
                    marcados << d.FieldByName(QStringLiteral("Campo"))->AsString();
            }
            // OK is clicked only once the CLIENTE row has been found and ticked.
            if (MarcaLinha(j, QStringLiteral("Campo"), QStringLiteral("CLIENTE")))
                QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // With true the choice lands in CamposTabelaMaster; escolhaCancelada passes false and gets
        // CamposTabelaDetalhe.
        f().SelecionaCamposArquivo(&rel.master, true, QStringLiteral("Clientes"));
        QVERIFY(r.Done());
        QCOMPARE(titulo, QStringLiteral("Selecione os Campos Clientes"));
        QCOMPARE(ordens, (QStringList{"1", "2"}));
        QCOMPARE(campos, (QStringList{"CLIENTE", "NOME"}));
        QCOMPARE(marcados, QStringList{"NOME"});
        // Ticked fields come back quoted and comma-separated in picker order: CLIENTE before NOME,
        // though NOME was marked first.
        QCOMPARE(f().CamposTabelaMaster, QStringLiteral("'CLIENTE','NOME'"));
        QCOMPARE(f().CamposTabelaDetalhe, QString());
        QVERIFY(!f().cdsCamposArquivo->Active());
    }

    void escolhaCancelada()
    {
        TRelatorio rel;
        f().CamposTabelaDetalhe = QStringLiteral("'ITEM'");
        f().CriaDatasetCamposArquivo();
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>(
            [&](TfrmBuscaUmRegistro *j) { QTest::mouseClick(j->btnCancel, Qt::LeftButton); });
        f().SelecionaCamposArquivo(&rel.detalhe, false, QStringLiteral("Itens"));
        QVERIFY(r.Done());
        // Cancelling replaces the detail list 'ITEM' with the word 'Cancelou'.
        QCOMPARE(f().CamposTabelaDetalhe, QStringLiteral("Cancelou"));

        // A cancelled choice matches no field: only line ends are written.
        f().CamposTabelaMaster = QStringLiteral("Cancelou");
        f().CaminhoeNomeArquivo = pasta->filePath(QStringLiteral("vazio.txt"));
        f().GeraTextoRelatorios(&rel.master, false);
        // Three CRLFs: the header and the two master rows, each with no field written.
        QCOMPARE(Conteudo(f().CaminhoeNomeArquivo), QByteArrayLiteral("\r\n\r\n\r\n"));
    }

    void arquivoDoNomeDado()
    {
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE','NOME'");
        f().CaminhoeNomeArquivo = pasta->filePath(QStringLiteral("clientes.txt"));
        // A set export folder does not override the name given.
        t->aplicacao->SetDirArquivosExportacao(pasta->path());
        f().GeraTextoRelatorios(&rel.master, true);
        QCOMPARE(Conteudo(f().CaminhoeNomeArquivo), kLinhasMaster);
        QCOMPARE(
            Mensagens(),
            QStringList{QStringLiteral("Arquivo Texto [%1] gerado.").arg(f().CaminhoeNomeArquivo)});
        // A successful export reports with an information message.
        QCOMPARE(t->dialogos.at(0).Kind, mtInformation);
    }

    void nomePadrao_data()
    {
        QTest::addColumn<bool>("separador");
        QTest::newRow("folder with its separator") << true;
        QTest::newRow("folder without it") << false;
    }
    void nomePadrao()
    {
        QFETCH(bool, separador);
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE','NOME'");
        // Both folder spellings must give the same file, so the separator is added only when
        // missing.
        t->aplicacao->SetDirArquivosExportacao(pasta->path() +
                                               (separador ? QStringLiteral("/") : QString()));
        TDialogResponder r;
        // With false as the third argument no window opens, and the name comes from the export
        // folder.
        f().GeraTextoRelatorios(&rel.master, false, false);
        QCOMPARE(r.Seen(), 0);
        const QString nome = pasta->filePath(QStringLiteral("050320267.txt"));
        QCOMPARE(Conteudo(nome), kLinhasMaster);
        // The wait cursor is gone once the export returns.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void pedeNomeArquivo()
    {
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'NOME'");
        t->aplicacao->SetDirArquivosExportacao(pasta->path());
        const QString nome = pasta->filePath(QStringLiteral("pedido.txt"));
        QString titulo;
        TDialogResponder r;
        r.Then<TfrmBuscaDiretorioExportacao>([&](TfrmBuscaDiretorioExportacao *j) {
            titulo = j->windowTitle();
            j->edtArquivo->setText(nome);
            QTest::mouseClick(j->BitBtn1, Qt::LeftButton);
        });
        // With true the window opens even though an export folder is set.
        f().GeraTextoRelatorios(&rel.master, false, true);
        QVERIFY(r.Done());
        // The title ends in a space and is compared with it.
        QCOMPARE(titulo, QStringLiteral("Seleciona Diretório de exportação "));
        // Only NOME was chosen, so CLIENTE appears nowhere.
        QCOMPARE(Conteudo(nome), QByteArrayLiteral("NOME;\r\nAB;\r\nA\xE7\xE3o Sul;\r\n"));
    }

    void detalhes()
    {
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE','NOME'");
        f().CamposTabelaDetalhe = QStringLiteral("'ITEM'");
        const QString nome = pasta->filePath(QStringLiteral("detalhe.txt"));
        TDialogResponder r;
        r.Then<TfrmBuscaDiretorioExportacao>([&](TfrmBuscaDiretorioExportacao *j) {
            j->edtArquivo->setText(nome);
            QTest::mouseClick(j->BitBtn1, Qt::LeftButton);
        });
        // The detail form calls the loader for master rows to fill the detail dataset before its
        // lines are written.
        f().GeraTextoRelatorios(&rel.master, true, &rel.detalhe, [&rel] { rel.Carrega(); });
        QVERIFY(r.Done());
        // Customer 11 has no detail rows; the detail header comes once.
        QCOMPARE(Conteudo(nome), QByteArrayLiteral("CLIENTE;NOME;\r\n"
                                                   "ITEM;\r\n"
                                                   "10;AB;\r\n"
                                                   "P1;\r\n"
                                                   "P2;\r\n"
                                                   "11;A\xE7\xE3o Sul;\r\n"));
        // Three loads for the two master rows.
        QCOMPARE(rel.cargas, 3);
        // The loader stays stored in the module after the export returns.
        QVERIFY(f().vGetFuncaoCarregaTabelaDetalhe);
    }

    void detalhesDesligados()
    {
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE','NOME'");
        f().CamposTabelaDetalhe = QStringLiteral("'ITEM'");
        t->aplicacao->SetDirArquivosExportacao(pasta->path());
        // With false the detail dataset and loader are ignored: default name, master lines only,
        // no loads.
        f().GeraTextoRelatorios(&rel.master, false, &rel.detalhe, [&rel] { rel.Carrega(); });
        QCOMPARE(Conteudo(pasta->filePath(QStringLiteral("050320267.txt"))), kLinhasMaster);
        QCOMPARE(rel.cargas, 0);
    }

    void arquivoQueNaoSeCria()
    {
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE'");
        // A folder of that name cannot be opened as a file, not even by root.
        f().CaminhoeNomeArquivo = pasta->path();
        bool abortou = false;
        try {
            // The form that uses the preset name reports the failure as an error message and then
            // aborts with EAbort.
            f().GeraTextoRelatorios(&rel.master, false);
        } catch (const EAbort &) {
            abortou = true;
        }
        QVERIFY(abortou);
        // %1 is the folder path given as the file name.
        QCOMPARE(Mensagens(),
                 QStringList{QStringLiteral("[Erro 2633] Erro na verificação de Permissão de "
                                            "Leitura e Escrita. O usuário logado não tem "
                                            "permissão para efetuar gravações em : [%1]. \r\n "
                                            "Verifique a permissão e tente novamente.")
                                 .arg(pasta->path())});
        QCOMPARE(t->dialogos.at(0).Kind, mtError);
    }

    void arquivoQueNaoSeCriaNasOutrasFormas_data()
    {
        QTest::addColumn<bool>("comDetalhe");
        QTest::newRow("asked name") << false;
        QTest::newRow("detail form") << true;
    }
    void arquivoQueNaoSeCriaNasOutrasFormas()
    {
        QFETCH(bool, comDetalhe);
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE'");
        TDialogResponder r;
        r.Then<TfrmBuscaDiretorioExportacao>([&](TfrmBuscaDiretorioExportacao *j) {
            j->edtArquivo->setText(pasta->path());
            QTest::mouseClick(j->BitBtn1, Qt::LeftButton);
        });
        bool erro = false;
        try {
            if (comDetalhe)
                f().GeraTextoRelatorios(&rel.master, true, &rel.detalhe, [&rel] { rel.Carrega(); });
            else
                f().GeraTextoRelatorios(&rel.master, false, true);
        } catch (const EInOutError &) {
            erro = true;
        }
        QVERIFY(r.Done());
        QVERIFY(erro);
        QCOMPARE(Mensagens(), QStringList{});
        // The cursor is restored even when the export throws.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void nomeVazio_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<bool>("confirma");
        // After init, form 1 has neither a name nor an export folder, so it opens the window too.
        QTest::newRow("guarded form, cancelled") << 1 << false;
        QTest::newRow("asked name, confirmed empty") << 2 << true;
        QTest::newRow("detail form, cancelled") << 3 << false;
    }
    void nomeVazio()
    {
        QFETCH(int, forma);
        QFETCH(bool, confirma);
        TRelatorio rel;
        f().CamposTabelaMaster = QStringLiteral("'CLIENTE'");
        TDialogResponder r;
        r.Then<TfrmBuscaDiretorioExportacao>([&](TfrmBuscaDiretorioExportacao *j) {
            // Cancel, or OK with the name field left empty; neither gives a name.
            QTest::mouseClick(confirma ? j->BitBtn1 : j->BitBtn2, Qt::LeftButton);
        });
        if (forma == 1)
            f().GeraTextoRelatorios(&rel.master, false);
        else if (forma == 2)
            f().GeraTextoRelatorios(&rel.master, false, true);
        else
            f().GeraTextoRelatorios(&rel.master, true, &rel.detalhe, [&rel] { rel.Carrega(); });
        QVERIFY(r.Done());
        // All three forms give the same warning.
        QCOMPARE(Mensagens(), QStringList{QStringLiteral("Campo requerido não informado. "
                                                         "[Diretorio/Nome do arquivo de "
                                                         "exportação]")});
        QCOMPARE(t->dialogos.at(0).Kind, mtWarning);
        // The loader never runs when no name is chosen.
        QCOMPARE(rel.cargas, 0);
        QCOMPARE(QDir(pasta->path()).entryList(QDir::Files), QStringList{});
    }
};

OMBRIL_TEST(TestTextoRelatorios)
#include "tst_TextoRelatorios.moc"
