/*
 * Checks the JSON text that ToJson gives for a filled TPropriedadesSelResgistro. Each member is
 * set to a distinct value, and the member names must appear in the text in a fixed order. The
 * parsed object must hold exactly twelve members, with the two datasets embedded as JSON strings
 * of their rows.
 */
#include "SelRegistro.h"
#include "SuperRttiContext.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestSelRegistro : public QObject
{
    Q_OBJECT

private slots:
    // Twelve members in declaration order, each in its type's form; the
    // datasets as JSON texts of their rows (an empty one as "[{}]").
    void toJson()
    {
        // linhas gets one field and one posted row; colunas is left with no fields and no data,
        // which gives the "[{}]" form checked at the end.
        TClientDataSet linhas, colunas;
        linhas.FieldDefs().Add(QStringLiteral("MARCA"), ftString, 5);
        linhas.CreateDataSet();
        linhas.Append();
        linhas.Fields(0)->SetAsString(QStringLiteral("VW"));
        linhas.Post();
        TPropriedadesSelResgistro p;
        p.SetIndice(3);
        p.setProperty("fCommandText", QStringLiteral("select MARCA from GER_MARCA"));
        p.SetSeparadorRegistros(QStringLiteral(","));
        p.SetCampoChave(QStringLiteral("MARCA"));
        p.SetCaption(QStringLiteral("Marcas"));
        p.SetMultiplaEscolha(true);
        p.SetChaveTipoString(true);
        p.SetCampoDescricao(QStringLiteral("DES_MARCA"));
        p.SetSeparadorCampos(QStringLiteral(";"));
        p.SetSelecionados(QStringLiteral("'VW'"));
        p.SetListaSelecao(&linhas);
        p.SetListaColunas(&colunas);
        TSuperRttiContext ctx;
        const QString json = p.ToJson(ctx);

        const QStringList nomes{"fIndice",          "fCommandText",    "fSeparadorRegistro",
                                "fCampoChave",      "fCaption",        "fMultiplaEscolha",
                                "fChaveTipoString", "fCampoDescricao", "fSeparadorCampo",
                                "fSelecionados",    "FTClientDataSet", "FListaColunas"};
        // Starts at -1, so a missing name, whose indexOf is also -1, fails the first comparison.
        // For example, positions 1, 14 and then 9 would fail at the third name, and the message
        // names it.
        qsizetype anterior = -1;
        for (const QString &n : nomes) {
            // The opening quote and the trailing ": make this match a whole key, not part of a
            // value or of a longer name.
            const qsizetype pos = json.indexOf(u'"' + n + QStringLiteral("\":"));
            QVERIFY2(pos > anterior, qPrintable(n));
            anterior = pos;
        }
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        QCOMPARE(o.size(), 12);
        QCOMPARE(o.value(QStringLiteral("fIndice")).toInt(), 3);
        QCOMPARE(o.value(QStringLiteral("fCommandText")).toString(),
                 QStringLiteral("select MARCA from GER_MARCA"));
        QCOMPARE(o.value(QStringLiteral("fMultiplaEscolha")).toBool(), true);
        QCOMPARE(o.value(QStringLiteral("fSelecionados")).toString(), QStringLiteral("'VW'"));
        // The rows arrive as a string holding a JSON array, so that string is parsed a second
        // time.
        const QJsonArray registros =
            QJsonDocument::fromJson(o.value(QStringLiteral("FTClientDataSet")).toString().toUtf8())
                .array();
        QCOMPARE(registros.size(), 1);
        // The JSON form of rows names members by the field in lower case.
        QCOMPARE(registros[0].toObject().value(QStringLiteral("marca")).toString(),
                 QStringLiteral("VW"));
        QCOMPARE(o.value(QStringLiteral("FListaColunas")).toString(), QStringLiteral("[{}]"));
    }
};

OMBRIL_TEST(TestSelRegistro)
#include "tst_SelRegistro.moc"
