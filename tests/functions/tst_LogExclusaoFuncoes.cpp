#include "FuncoesTeste.h"

#include "EDatabaseError.h"
#include "TAggregate.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The general-function module's audit of a delete, attached to a dataset as
// a screen's module attaches it, against a real server: the row recorded is
// the one deleted, not the one the dataset stands on afterwards.

namespace
{

const QStringList kCampos{"ID", "NOME", "DEPARTAMENTO"};

// A dataset of people audited under T_PESSOA with the key ID, holding
// (1, Ana, 10), (2, Bia, 20) and (3, Caio, 30) as stored rows.
std::unique_ptr<TClientDataSet> Pessoas(const QString &tabela = QStringLiteral("T_PESSOA"))
{
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetName(QStringLiteral("cdsPessoa"));
    ds->CreateField(QStringLiteral("ID"), ftInteger);
    ds->CreateField(QStringLiteral("NOME"), ftString, 40);
    ds->CreateField(QStringLiteral("DEPARTAMENTO"), ftInteger);
    ds->CreateDataSet();
    ds->Aggregates().Add()->SetAggregateName(tabela);
    ds->Aggregates().Add()->SetAggregateName(QStringLiteral("CHAVE:ID"));
    const QList<QVariantList> linhas{{1, "Ana", 10}, {2, "Bia", 20}, {3, "Caio", 30}};
    for (const QVariantList &linha : linhas) {
        ds->Append();
        for (int i = 0; i < kCampos.size(); ++i)
            ds->FieldByName(kCampos[i])->SetValue(linha[i]);
        ds->Post();
    }
    ds->MergeChangeLog();
    return ds;
}

} // namespace

class TestLogExclusaoFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    void Anexa(TDataSet *ds)
    {
        ds->BeforeDelete = [this](TDataSet *d) { f().GravaLogAlteracaoBeforeDelete(d); };
        ds->AfterDelete = [this](TDataSet *d) { f().GravaLogAlteracaoAfterDelete(d); };
    }

    // Headers as "type|table", items as "field|old|new|key", in the order
    // they were written.
    QStringList Cabecalhos() const
    {
        return t->Linhas(QStringLiteral("select TIPO_ALTERACAO, TABELA from GER_LOG_CADASTROS "
                                        "order by LOG_CADASTROS"));
    }
    QStringList Itens() const
    {
        return t->Linhas(QStringLiteral("select CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, CONTEUDO_CHAVE "
                                        "from GER_LOG_CADASTROS_ITENS order by rowid"));
    }

    // The items a delete of the row (id, nome, departamento) writes.
    static QStringList ItensDaExclusao(int id, const QString &nome, int departamento)
    {
        const QString chave = QString::number(id);
        return {QStringLiteral("ID|%1|<null>|%2").arg(id).arg(chave),
                QStringLiteral("NOME|%1|<null>|%2").arg(nome, chave),
                QStringLiteral("DEPARTAMENTO|%1|<null>|%2").arg(departamento).arg(chave)};
    }

private slots:
    void init()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        QVERIFY(t->geral->ConexaoOK());
        t->aplicacao->SetUsuario(42);
        t->aplicacao->SetEmpresa(3);
        t->aplicacao->SetRevenda(4);
    }
    void cleanup() { t.reset(); }

    void theRowDeletedIsAudited_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QString>("depois"); // the row the dataset stands on then
        QTest::newRow("first") << 1 << ItensDaExclusao(1, "Ana", 10) << "Bia";
        QTest::newRow("middle") << 2 << ItensDaExclusao(2, "Bia", 20) << "Caio";
        QTest::newRow("last") << 3 << ItensDaExclusao(3, "Caio", 30) << "Bia";
    }
    void theRowDeletedIsAudited()
    {
        QFETCH(int, registro);
        QFETCH(QStringList, itens);
        QFETCH(QString, depois);
        auto ds = Pessoas();
        Anexa(ds.get());
        ds->SetRecNo(registro);
        ds->Delete();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), depois);
        QCOMPARE(Cabecalhos(), QStringList{QStringLiteral("E|T_PESSOA")});
        QCOMPARE(Itens(), itens);
    }

    // A delete inside another dataset's delete: each after-delete audits
    // its own dataset's row.
    void nestedDeletesKeepTheirOwnRows()
    {
        auto pessoas = Pessoas();
        auto outras = Pessoas(QStringLiteral("T_OUTRA"));
        Anexa(pessoas.get());
        Anexa(outras.get());
        pessoas->BeforeDelete = [&](TDataSet *d) {
            f().GravaLogAlteracaoBeforeDelete(d);
            outras->Delete();
        };
        pessoas->SetRecNo(1);
        outras->SetRecNo(3);
        pessoas->Delete();
        QCOMPARE(Cabecalhos(),
                 (QStringList{QStringLiteral("E|T_OUTRA"), QStringLiteral("E|T_PESSOA")}));
        QCOMPARE(Itens(), ItensDaExclusao(3, "Caio", 30) + ItensDaExclusao(1, "Ana", 10));
    }

    // Attached alone, as a module may attach it, the after-delete audits
    // the row deleted, which the dataset's change log still holds, under
    // the values it was stored with.
    void theAfterDeleteAloneAuditsTheRowDeleted_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<bool>("editada"); // a pending change to the row first
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QString>("depois");
        QTest::newRow("first") << 1 << false << ItensDaExclusao(1, "Ana", 10) << "Bia";
        QTest::newRow("middle") << 2 << false << ItensDaExclusao(2, "Bia", 20) << "Caio";
        QTest::newRow("last") << 3 << false << ItensDaExclusao(3, "Caio", 30) << "Bia";
        QTest::newRow("changed, not yet applied")
            << 2 << true << ItensDaExclusao(2, "Bia", 20) << "Caio";
    }
    void theAfterDeleteAloneAuditsTheRowDeleted()
    {
        QFETCH(int, registro);
        QFETCH(bool, editada);
        QFETCH(QStringList, itens);
        QFETCH(QString, depois);
        auto ds = Pessoas();
        ds->AfterDelete = [this](TDataSet *d) { f().GravaLogAlteracaoAfterDelete(d); };
        // An earlier delete, already audited, is still in the change log.
        ds->SetRecNo(registro == 1 ? 3 : 1);
        ds->Delete();
        QCOMPARE(Cabecalhos().size(), 1);
        ds->SetRecNo(registro == 1 ? 1 : registro - 1);
        if (editada) {
            ds->Edit();
            ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Beatriz"));
            ds->Post();
        }
        QCOMPARE(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), registro);
        ds->Delete();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), depois);
        QCOMPARE(Cabecalhos(),
                 (QStringList{QStringLiteral("E|T_PESSOA"), QStringLiteral("E|T_PESSOA")}));
        QCOMPARE(Itens().mid(3), itens);
    }

    // A dataset that keeps no change log has nothing of the row deleted:
    // the delete's caller is told, and nothing is recorded in its place.
    void withoutAChangeLogTheAfterDeleteAloneRecordsNoOtherRow()
    {
        auto ds = Pessoas();
        ds->SetLogChanges(false);
        ds->AfterDelete = [this](TDataSet *d) { f().GravaLogAlteracaoAfterDelete(d); };
        ds->SetRecNo(2);
        try {
            ds->Delete();
            QFAIL("a delete was audited without the row deleted");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(u"T_PESSOA"), qPrintable(e.Message()));
        }
        QCOMPARE(Cabecalhos(), QStringList());
        QCOMPARE(Itens(), QStringList());
    }
};

OMBRIL_TEST(TestLogExclusaoFuncoes)
#include "tst_LogExclusaoFuncoes.moc"
