#include "SessaoTeste.h"
#include "TestRegistry.h"
#include "TextosGrade.h"
#include "UAplicacao.h"

#include <QTest>

using namespace sessaoteste;

// The Portuguese texts of the grids, filters, date editors and menus.
class TestTextosGrade : public QObject
{
    Q_OBJECT

private slots:
    void textosTraduzidos_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("portugues");
        auto linha = [](const char *nome, TTextoGrade id, const char *en, const char *pt) {
            QTest::newRow(nome) << int(id) << QString::fromUtf8(en) << QString::fromUtf8(pt);
        };
        linha("equals", TTextoGrade::FiltroIgual, "equals", "igual a");
        linha("like", TTextoGrade::FiltroLike, "like", "like (SQL)");
        linha("between", TTextoGrade::FiltroEntre, "between", "entre");
        linha("last 7 days", TTextoGrade::FiltroUltimos7Dias, "is last 7 days", "Últimos 7 días");
        linha("past", TTextoGrade::FiltroPassado, "is past", "Pasado");
        linha("(All)", TTextoGrade::ValorTodos, "(All)", "(Todos)");
        linha("(Custom...)", TTextoGrade::ValorPersonalizado, "(Custom...)", "(Filtro...)");
        linha("(Blanks)", TTextoGrade::ValorVazios, "(Blanks)", "(Vazios)");
        linha("(NonBlanks)", TTextoGrade::ValorNaoVazios, "(NonBlanks)", "(Não Vazios)");
        linha("Add Group", TTextoGrade::ConstrutorAdicionaGrupo, "Add &Group", "Agregar &Grupo");
        linha("Remove Row", TTextoGrade::ConstrutorRemoveLinha, "&Remove Row", "&Remover Coluna");
        linha("Show rows where", TTextoGrade::ConstrutorMostrarLinhas,
              "Show rows where:", "Mostrar coluna a onde:");
        linha("untitled.flt", TTextoGrade::ConstrutorSemNome, "untitled.flt", "semnome.flt");
        linha("Delete record", TTextoGrade::GradeApagarRegistro, "Delete record?",
              "Apagar registo?");
        linha("no data", TTextoGrade::GradeSemDados, "<No data to display>",
              "<Não existem dados para visualizar>");
        linha("group panel", TTextoGrade::GradePainelGrupo,
              "Drag a column header here to group by that column",
              "Arraste o título de uma coluna aqui para agrupar por essa coluna");
        linha("find panel", TTextoGrade::GradeBusca, "Enter text to search...",
              "Informe um texto para busca...");
        linha("intermediary component", TTextoGrade::GradeComponenteIntermediario,
              "Missing an intermediary component!", "Omitiu um componente intermediário!");
        linha("first", TTextoGrade::DataPrimeiro, "first", "1");
        linha("seventh", TTextoGrade::DataSetimo, "seventh", "7");
        linha("bom", TTextoGrade::DataInicioMes, "bom", "idm");
        linha("eom", TTextoGrade::DataFimMes, "eom", "fdm");
        linha("Invalid Date", TTextoGrade::DataInvalida, "Invalid Date", "Data inválida");
        linha("out of bounds", TTextoGrade::DataForaDosLimites, "Value out of bounds",
              "Valor não permitido");
        linha("printing", TTextoGrade::ImpressaoAguardando, "Printing: %d document(s) waiting",
              "Imprimindo: %d documento(s) esperando");
        linha("building", TTextoGrade::ImpressaoConstruindo, "Building report: Completed %d%%",
              "Construindo relatório: %d%% Completo");
        linha("for is", TTextoGrade::ImpressaoValorPara, "%s for %s is %s", "%s para %s é %s");
        linha("True", TTextoGrade::VerdadeiroGrade, "True", "Sim");
        linha("False", TTextoGrade::FalsoImpressao, "False", "Não");
        linha("OK", TTextoGrade::ConstrutorOk, "OK", "OK");
        linha("Cancel", TTextoGrade::ConstrutorCancelar, "Cancel", "Cancelar");
        linha("Paste", TTextoGrade::MenuColar, "&Paste", "Co&lar");
    }
    void textosTraduzidos()
    {
        QFETCH(int, id);
        QFETCH(QString, ingles);
        QFETCH(QString, portugues);
        TraduzTextosDevExpress();
        QCOMPARE(TextoGrade(TTextoGrade(id)), portugues);
        QCOMPARE(TextoGradeOriginal(TTextoGrade(id)), ingles);
    }

    // The placeholders survive: the numbers are formatted into the text.
    void textoComValores()
    {
        TraduzTextosDevExpress();
        QCOMPARE(QString::asprintf(qPrintable(TextoGrade(TTextoGrade::ImpressaoConstruindo)), 40),
                 QStringLiteral("Construindo relatório: 40% Completo"));
    }

    // The session object's creation puts the Portuguese texts in place.
    void criacaoDaSessaoTraduz()
    {
        AmbienteSessao ambiente;
        SubstituiTextoGrade(TTextoGrade::GradeSemDados,
                            TextoGradeOriginal(TTextoGrade::GradeSemDados));
        QCOMPARE(TextoGrade(TTextoGrade::GradeSemDados), QStringLiteral("<No data to display>"));
        TAplicacao aplicacao;
        QCOMPARE(TextoGrade(TTextoGrade::GradeSemDados),
                 QStringLiteral("<Não existem dados para visualizar>"));
    }

    // Date listeners are told after the date texts and before the editor
    // menu texts; a removed listener hears nothing.
    void ouvintesDosFormatos()
    {
        SubstituiTextoGrade(TTextoGrade::DataHoje, QStringLiteral("today"));
        SubstituiTextoGrade(TTextoGrade::MenuColar, QStringLiteral("&Paste"));
        QString hojeVisto;
        QString colarVisto;
        int chamadasRemovido = 0;
        const int id = AdicionaOuvinteFormatos([&] {
            hojeVisto = TextoGrade(TTextoGrade::DataHoje);
            colarVisto = TextoGrade(TTextoGrade::MenuColar);
        });
        const int removido = AdicionaOuvinteFormatos([&] { ++chamadasRemovido; });
        RemoveOuvinteFormatos(removido);
        TraduzTextosDevExpress();
        RemoveOuvinteFormatos(id);
        QCOMPARE(hojeVisto, QStringLiteral("hoje"));
        QCOMPARE(colarVisto, QStringLiteral("&Paste"));
        QCOMPARE(chamadasRemovido, 0);
    }
};

OMBRIL_TEST(TestTextosGrade)
#include "tst_TextosGrade.moc"
