/*
 * Tests BuscaCOD_CLASSIF_CBSIBS of TdmFuncoesGerais against a seeded GER_CST table. initTestCase
 * seeds the table and builds the modules once for every slot, and cleanupTestCase drops them. Each
 * slot queues a TDialogResponder step for the TfrmBuscaUmRegistro the lookup opens; the step reads
 * the picker's rows and presses a button, and the slot then checks the array the lookup returned.
 */
#include "../functions/FuncoesTeste.h"
#include "BuscaTeste.h"
#include "BuscaUmRegistro.h"
#include "DialogResponder.h"
#include "TField.h"
#include "TJanelaSelecaoRegistros.h"
#include "TestRegistry.h"

#include <QPushButton>
#include <QTest>

// The tax classification lookup of the tax reform, with the record picker
// answered as a user answers it, over GER_CST on the real server.

namespace
{

// Two rows for tax CI, with classifications 1 and 410001, and one for SI, so a lookup on CI is
// expected to list two rows.
const char *const kSemente = R"(
INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB,
    DESCRICAO_CLASSIF_TRIB) VALUES
  (1, 'CI', '000', 'Tributada', 1, 'Integral'),
  (2, 'CI', '410', 'Imune', 410001, 'Imunidade'),
  (3, 'SI', '000', 'Seletivo', 7, 'Seletivo');
)";

} // namespace

class TestClassifCBSIBS : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Dereferences the harness without a check, so it is only usable between initTestCase and
    // cleanupTestCase.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        RegistraJanelasFuncoes();
        t = std::make_unique<TFuncoesTeste>();
        // The seed runs inside Inicia; if it fails, the whole test case stops here.
        QVERIFY(t->Inicia(QString::fromUtf8(kSemente)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    void escolha_data()
    {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QStringList>("esperado");
        // The result holds a flag, the chosen classification, its CST and an empty fourth entry:
        // picking Imunidade while holding 1 gives "S", "410001", "410", "".
        QTest::newRow("a new classification")
            << "1"
            << "Imunidade" << true << QStringList{"S", "410001", "410", ""};
        // Confirming the classification already held gives the same "N" and blanks as cancelling.
        QTest::newRow("the current one") << "410001"
                                         << "Imunidade" << true << QStringList{"N", "", "", ""};
        QTest::newRow("cancelled") << "1"
                                   << "Imunidade" << false << QStringList{"N", "", "", ""};
    }
    void escolha()
    {
        QFETCH(QString, atual);
        QFETCH(QString, linha);
        QFETCH(bool, confirma);
        QFETCH(QStringList, esperado);
        QString titulo;
        QStringList descricoes;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            titulo = j->windowTitle();
            TDataSet &d = j->cdsConsRegistro;
            // Every row's description is collected, then the cursor goes back to the first row
            // before a row is clicked.
            for (d.First(); !d.Eof(); d.Next())
                descricoes << d.FieldByName(QStringLiteral("Descrição Classif.Trib"))->AsString();
            d.First();
            // A button is pressed only when ClicaLinha reports it found the row with that
            // description.
            if (ClicaLinha(j->cxgrdtvConsulta, QStringLiteral("Descrição Classif.Trib"), linha))
                QTest::mouseClick(confirma ? j->btnOk : j->btnCancel, Qt::LeftButton);
        });
        const TdmFuncoesGerais::TResultArray resultado =
            f().BuscaCOD_CLASSIF_CBSIBS(QStringLiteral("CI"), atual, QString());
        QVERIFY(r.Done());
        QCOMPARE(titulo, QStringLiteral("Seleção de CST e Cód.Classf.Tributária"));
        // Only the tax group's rows, in classification order.
        QCOMPARE(descricoes, (QStringList{"Integral", "Imunidade"}));
        QCOMPARE(QStringList(resultado.cbegin(), resultado.cend()), esperado);
    }

    void filtroDoPrograma()
    {
        TDialogResponder r;
        int linhas = -1;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            linhas = j->cdsConsRegistro.RecordCount();
            QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // The only row left is the one the caller holds already.
        const TdmFuncoesGerais::TResultArray resultado = f().BuscaCOD_CLASSIF_CBSIBS(
            QStringLiteral("CI"), QStringLiteral("1"), QStringLiteral("and COD_CST = '000'"));
        QVERIFY(r.Done());
        QCOMPARE(linhas, 1);
        QCOMPARE(resultado[0], QStringLiteral("N"));
    }
};

OMBRIL_TEST(TestClassifCBSIBS)
#include "tst_ClassifCBSIBS.moc"
