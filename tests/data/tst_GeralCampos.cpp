/*
 * Checks the general data module's helpers that add persistent fields to a client dataset, and the
 * field sets the parts data module builds with them at start-up. Each test gets a fresh
 * TGeralTeste from init. Inicia must succeed before CriaModulos creates the modules, and cleanup
 * drops everything, so no dataset or field carries over to the next test. Results are read back
 * through each dataset's own field list, field kinds, labels, sizes and lookup settings. Refusals
 * are checked by requiring the text ErroDe returns to be non-empty.
 */
#include "GeralTeste.h"

#include "TClientDataSet.h"
#include "TDataPacket.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The general data module's toolkit for persistent fields, and the parts
// data module's fields built with it at start-up.

class TestGeralCampos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    // Dereferences the fixture's general module. It is only valid between init and cleanup,
    // because cleanup resets t.
    TdmGeral &g() { return *t->geral; }

private slots:
    void init()
    {
        // The order is required: Inicia first, then CriaModulos. If Inicia fails, QVERIFY returns
        // from init, so the modules are never built on a fixture that did not start.
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
    }
    // Resetting the fixture destroys the modules and their datasets before the next init builds
    // new ones.
    void cleanup() { t.reset(); }

    // The rows pin down the expected matching. The name must equal a whole item, and case counts.
    // Quotes around items need not be typed. Items are separated by a comma plus a blank, so in
    // "A,B" only the leading "A" is found and "B" is not.
    void encontrouCampo_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("achou");
        QTest::newRow("first of a quoted list") << "'A', 'B', 'C'"
                                                << "A" << true;
        QTest::newRow("middle of a quoted list") << "'A', 'B', 'C'"
                                                 << "B" << true;
        QTest::newRow("last of a quoted list") << "'A', 'B', 'C'"
                                               << "C" << true;
        QTest::newRow("two items are not one") << "'A', 'B', 'C'"
                                               << "AB" << false;
        QTest::newRow("exact case") << "'A', 'B', 'C'"
                                    << "a" << false;
        QTest::newRow("no blank after the comma: first found") << "A,B"
                                                               << "A" << true;
        QTest::newRow("no blank after the comma: the next is lost") << "A,B"
                                                                    << "B" << false;
        QTest::newRow("unquoted with blanks") << "PECAS, OFICINA"
                                              << "OFICINA" << true;
        // An empty list gives false instead of raising.
        QTest::newRow("empty list") << ""
                                    << "A" << false;
        QTest::newRow("one item") << "VENDAS"
                                  << "VENDAS" << true;
    }
    void encontrouCampo()
    {
        QFETCH(QString, lista);
        QFETCH(QString, campo);
        QFETCH(bool, achou);
        // Each row's list and name go straight to the module, and only the boolean result is
        // compared.
        QCOMPARE(g().EncontrouCampo(lista, campo), achou);
    }

    // Adds one field with each helper to a dataset that already has a plain ID field and is still
    // closed. It then checks the order, type, kind, label and component name of every added field.
    void addedFieldsCarryTheirKindLabelAndName()
    {
        TClientDataSet ds;
        // The object name matters. Each added field's Name is expected to be this name followed by
        // the field name, for example cdsTesteQTD.
        ds.setObjectName(QStringLiteral("cdsTeste"));
        ds.CreateField(QStringLiteral("ID"), ftInteger);
        // Never opened here; the lookup field only has to point at it.
        TClientDataSet lookup;
        g().IncluiCampoInteiroCalculado(&ds, "QTD", "Quantidade");
        // The arguments are name, display format, label and precision. The format and the
        // precision 2 are checked after the loop.
        g().IncluiCampoFloatCalculado(&ds, "VALOR", "###,##0.00", "Valor", 2);
        // The trailing 3 is the string size, checked below as Size 3.
        g().IncluiCampoStringCalculado(&ds, "SITUACAO", "Situação", 3);
        g().IncluiCampoDataCalculado(&ds, "DIA", "Dia");
        g().IncluiCampoLargeIntCalculado(&ds, "GRANDE", "Grande");
        // Arguments in order: target, lookup dataset, name, label, key field in ds, key field in
        // the lookup, result field, and size 40. Each is checked after the loop.
        g().IncluiCampoStringLookUp(&ds, &lookup, "NOME", "Nome", "ID", "CODIGO", "DESCRICAO", 40);
        // The dataset field is the only added field expected to have kind fkData. All the others
        // are calculated or lookup fields.
        g().IncluiCampoDataSet(&ds, "ITENS", "Itens");

        // Fields come out in the order they were added, after the ID that was created directly.
        QCOMPARE(ds.FieldNames(),
                 (QStringList{"ID", "QTD", "VALOR", "SITUACAO", "DIA", "GRANDE", "NOME", "ITENS"}));
        // Expected values for each added field. A tamanho of 0 means the size is not checked for
        // that field.
        const struct {
            const char *nome;
            TFieldType tipo;
            TFieldKind kind;
            const char *rotulo;
            int tamanho;
        } esperados[] = {{"QTD", ftInteger, fkCalculated, "Quantidade", 0},
                         {"VALOR", ftFloat, fkCalculated, "Valor", 0},
                         {"SITUACAO", ftString, fkCalculated, "Situação", 3},
                         {"DIA", ftDate, fkCalculated, "Dia", 0},
                         {"GRANDE", ftLargeint, fkCalculated, "Grande", 0},
                         {"NOME", ftString, fkLookup, "Nome", 40},
                         {"ITENS", ftDataSet, fkData, "Itens", 0}};
        for (const auto &e : esperados) {
            const TField *f = ds.FieldByName(QLatin1String(e.nome));
            QCOMPARE(f->DataType(), e.tipo);
            QCOMPARE(f->FieldKind(), e.kind);
            QCOMPARE(f->DisplayLabel(), QString::fromUtf8(e.rotulo));
            // The component name is the dataset's object name joined to the field name with
            // nothing in between.
            QCOMPARE(f->Name(), QStringLiteral("cdsTeste") + QLatin1String(e.nome));
            if (e.tamanho)
                QCOMPARE(f->Size(), e.tamanho);
        }
        QCOMPARE(ds.FieldByName("VALOR")->Precision(), 2);
        QCOMPARE(ds.FieldByName("VALOR")->DisplayFormat(), QStringLiteral("###,##0.00"));
        const TField *nome = ds.FieldByName("NOME");
        QCOMPARE(nome->LookupDataSet(), &lookup);
        QCOMPARE(nome->KeyFields(), QStringLiteral("ID"));
        QCOMPARE(nome->LookupKeyFields(), QStringLiteral("CODIGO"));
        QCOMPARE(nome->LookupResultField(), QStringLiteral("DESCRICAO"));

        // Twice the same name, or a field on an open dataset, is refused.
        QVERIFY(!ErroDe([&] { g().IncluiCampoInteiroCalculado(&ds, "QTD", "Outra"); }).isEmpty());
        // A duplicate name is refused by the dataset-field helper too, not only by the
        // calculated-field helpers.
        QVERIFY(!ErroDe([&] { g().IncluiCampoDataSet(&ds, "ITENS", "Outros"); }).isEmpty());
        // Once the dataset is open, any further helper call must fail. The failed call must also
        // leave no PECAS field behind, which FindField returning null confirms.
        ds.CreateDataSet();
        QVERIFY(!ErroDe([&] { g().IncluiCampoDataSet(&ds, "PECAS", "Peças"); }).isEmpty());
        QVERIFY(!ds.FindField("PECAS"));
    }

    // An order with a dataset field of items: each record keeps its own
    // nested rows, in memory beside the order's stored values.
    void aDatasetFieldHoldsEachRecordsNestedRows()
    {
        TClientDataSet ds;
        ds.setObjectName(QStringLiteral("cdsPedido"));
        ds.CreateField(QStringLiteral("PEDIDO"), ftInteger);
        g().IncluiCampoDataSet(&ds, "ITENS", "Itens");
        TField *itens = ds.FieldByName("ITENS");
        // Child definitions are added before CreateDataSet, so the nested dataset opens with ITEM
        // and DESCRICAO as its columns.
        itens->ChildDefs().Add(QStringLiteral("ITEM"), ftInteger);
        itens->ChildDefs().Add(QStringLiteral("DESCRICAO"), ftString, 20);
        ds.CreateDataSet();
        // Appends an order and fills its nested rows through NestedDataSet while the parent is
        // still being inserted, then posts or cancels the parent. The nested dataset is fetched
        // again on each call so that it belongs to the current record.
        const auto pedido = [&](int numero, const QStringList &descricoes, bool grava) {
            ds.Append();
            ds.FieldByName("PEDIDO")->SetAsInteger(numero);
            TClientDataSet *n = itens->NestedDataSet();
            for (const QString &d : descricoes) {
                n->Append();
                // The row being appended is not yet counted. So Filtro gets 0 + 1 = 1, and Correia
                // gets 1 + 1 = 2 after Filtro is posted.
                n->FieldByName("ITEM")->SetAsInteger(int(n->RecordCount()) + 1);
                n->FieldByName("DESCRICAO")->SetAsString(d);
                n->Post();
            }
            grava ? ds.Post() : ds.Cancel();
        };
        // Returns the current order's nested rows as ITEM=DESCRICAO strings. It moves the nested
        // cursor, so later code must not rely on the cursor's position.
        const auto linhas = [&] {
            QStringList l;
            TClientDataSet *n = itens->NestedDataSet();
            for (n->First(); !n->Eof(); n->Next())
                l << n->FieldByName("ITEM")->AsString() + u'=' +
                         n->FieldByName("DESCRICAO")->AsString();
            return l;
        };
        pedido(1, {QStringLiteral("Filtro"), QStringLiteral("Correia")}, true);
        // An order with no items still posts, and later shows an empty nested list.
        pedido(2, {}, true);
        // A cancelled record takes its nested rows with it.
        pedido(3, {QStringLiteral("Vela")}, false);

        // Two records, because the third order was cancelled.
        QCOMPARE(ds.RecordCount(), 2);
        ds.First();
        QCOMPARE(ds.FieldByName("PEDIDO")->AsInteger(), 1);
        // The nested columns follow the ChildDefs in the order they were added.
        QCOMPARE(itens->NestedDataSet()->FieldNames(), (QStringList{"ITEM", "DESCRICAO"}));
        QCOMPARE(linhas(), (QStringList{"1=Filtro", "2=Correia"}));
        ds.Next();
        QCOMPARE(linhas(), QStringList{});
        // Moving back finds the same rows; a nested row added later stays.
        ds.First();
        // Deletes the last nested row of order 1 (Correia). The test then leaves order 1 and comes
        // back to show the deletion is kept with the record, not only in the open cursor.
        TClientDataSet *n = itens->NestedDataSet();
        n->Last();
        n->Delete();
        QCOMPARE(linhas(), QStringList{"1=Filtro"});
        ds.Last();
        ds.First();
        QCOMPARE(linhas(), QStringList{"1=Filtro"});

        // The field itself holds no value and takes none.
        QVERIFY(itens->IsNull());
        // The value is attempted while the parent is in edit, so the refusal comes from the field
        // itself and not from the dataset's state. Cancel then returns the dataset to browse.
        ds.Edit();
        QVERIFY(!ErroDe([&] { itens->SetAsString(QStringLiteral("x")); }).isEmpty());
        ds.Cancel();
        // The stored rows travel without the nested ones.
        const TDataPacket pacote = ds.Data();
        QCOMPARE(pacote.Fields.size(), 1);
        QCOMPARE(pacote.Fields.first().Name, QStringLiteral("PEDIDO"));
        QCOMPARE(int(pacote.Rows.size()), 2);
        // Closing drops every record's nested rows.
        ds.Close();
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("PEDIDO")->SetAsInteger(1);
        ds.Post();
        QCOMPARE(linhas(), QStringList{});
        // Another field is no dataset field.
        QVERIFY(!ErroDe([&] { ds.FieldByName("PEDIDO")->NestedDataSet(); }).isEmpty());
    }

    // PreparaCamposSds is expected to run the SQL in the module's cdsPreparaCampos probe. It then
    // copies each resulting column onto the destination as a data field, keeping type, size and
    // precision and naming the component after the destination.
    void theProbeCopiesItsColumnsAsDataFields()
    {
        // The schema is needed only for the column types. The where clause asks for USUARIO = -1,
        // so the outcome depends on the columns, not on any rows.
        t->Banco(); // the schema
        TClientDataSet destino;
        destino.setObjectName(QStringLiteral("cdsDestino"));
        // Passing false means the given SQL is run. The later call passes true with an empty
        // string and gets the same fields from the probe as it stands.
        g().PreparaCamposSds(QStringLiteral("select USUARIO, LOGIN, DTA_ULT_TROCA_SENHA, "
                                            "LIMITE_CREDITO from GER_USUARIO where USUARIO = -1"),
                             &destino, false);
        QCOMPARE(destino.FieldNames(),
                 (QStringList{"USUARIO", "LOGIN", "DTA_ULT_TROCA_SENHA", "LIMITE_CREDITO"}));
        for (int i = 0; i < destino.FieldCount(); ++i) {
            const TField *f = destino.Fields(i);
            // Each destination field is compared with the probe column of the same name, so the
            // copy must keep the probe's data type.
            const TField *sonda = g().cdsPreparaCampos->FieldByName(f->FieldName());
            QCOMPARE(f->DataType(), sonda->DataType());
            QCOMPARE(f->FieldKind(), fkData);
            QCOMPARE(f->Name(), QStringLiteral("cdsDestino") + f->FieldName());
        }
        // The size is copied as well: LOGIN is expected to be 30 long.
        QCOMPARE(destino.FieldByName("LOGIN")->Size(), 30);
        QCOMPARE(destino.FieldByName("LIMITE_CREDITO")->Precision(),
                 g().cdsPreparaCampos->FieldByName("LIMITE_CREDITO")->Precision());
        // The probe stays open for a second dataset.
        QVERIFY(g().cdsPreparaCampos->Active());
        TClientDataSet outro;
        // The probe was left active by the first call, so it can be reused without running SQL
        // again.
        g().PreparaCamposSds(QString(), &outro, true);
        QCOMPARE(outro.FieldNames(), destino.FieldNames());
    }

    // A probe column of a type the copy does not handle stops the copy at that column. CODIGO is
    // copied, ATIVO raises one error dialog, and NOME after it is never reached.
    void aColumnOfAnUnforeseenKindStopsTheCopy()
    {
        TDataPacket sonda;
        sonda.Fields = {{QStringLiteral("CODIGO"), ftInteger, 0},
                        {QStringLiteral("ATIVO"), ftBoolean, 0},
                        {QStringLiteral("NOME"), ftString, 20}};
        // SetData loads the column list straight into the probe without running any SQL.
        g().cdsPreparaCampos->SetData(sonda);
        TClientDataSet destino;
        g().PreparaCamposSds(QString(), &destino, true);
        QCOMPARE(destino.FieldNames(), QStringList{"CODIGO"});
        // Exactly one dialog is recorded. Its text names the field class of the unhandled column,
        // and its kind is an error.
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Text,
                 QStringLiteral("Campo do tipo [TBooleanField] encontrado e não previsto!"));
        QCOMPARE(t->dialogos.first().Kind, mtError);
    }

    // PreparaCampos on the parts database module fills its datasets' field lists. The
    // dtsspreparados flag goes from false to true on the first call.
    void preparaCamposBuildsThePartsAndMailFieldsOnce()
    {
        TdmGeralBD &bd = *t->geralBD;
        QVERIFY(!bd.dtsspreparados);
        bd.PreparaCampos();
        QVERIFY(bd.dtsspreparados);
        QCOMPARE(t->dialogos.size(), 0);

        QCOMPARE(bd.cdsAlternativa->FieldNames(),
                 (QStringList{"EMPRESA", "ITEM_ESTOQUE", "ITEM_ESTOQUE_REFERENCIADO",
                              "COD_REFERENCIA_MBB", "ITEM_ESTOQUE_PUB", "REVENDA", "PRECO",
                              "PRECO_ALTERNATIVO", "DISPONIVEL"}));
        QCOMPARE(bd.cdsAlternativa->FieldByName("DISPONIVEL")->FieldKind(), fkCalculated);
        QCOMPARE(bd.cdsAlternativa->FieldByName("DISPONIVEL")->DisplayLabel(),
                 QStringLiteral("Disponível"));

        // Only the first name, the total count and the last six names of cdsSelPeca are pinned.
        const QStringList selPeca = bd.cdsSelPeca->FieldNames();
        QCOMPARE(selPeca.first(), QStringLiteral("DRT_MBB"));
        QCOMPARE(selPeca.size(), 56 + 5);
        QCOMPARE(selPeca.mid(selPeca.size() - 6),
                 (QStringList{"ORIGEM_PECA", "PRECO_REAL", "PRC_CUSTO", "GIRO_IDEAL",
                              "PRAZO_ENTREGA", "CL_ABC123"}));
        QCOMPARE(bd.cdsSelPeca->FieldByName("PRECO")->FieldKind(), fkData);
        QCOMPARE(bd.cdsSelPeca->FieldByName("PRAZO_ENTREGA")->DisplayFormat(),
                 QStringLiteral("#####0"));
        QCOMPARE(bd.cdsSelPeca->FieldByName("CL_ABC123")->Size(), 2);

        // Both message datasets share the same first seven columns and have a calculated LIDA as
        // the eighth.
        for (TClientDataSet *mensagens : {bd.cdsMensagemRec, bd.cdsMensagemEnv}) {
            const QStringList campos = mensagens->FieldNames();
            QCOMPARE(campos.mid(0, 7),
                     (QStringList{"DTA_MENSAGEM", "USUARIO_ORIGEM", "USUARIO_DESTINO", "ASSUNTO",
                                  "MENSAGEM", "SITUACAO", "SITUACAO_ORIGEM"}));
            QCOMPARE(campos.at(7), QStringLiteral("LIDA"));
            QCOMPARE(mensagens->FieldByName("LIDA")->FieldKind(), fkCalculated);
        }
        // Received messages look up the sender through USUARIO_ORIGEM in the general module's
        // cdsUsuarioCon. Sent messages look up the recipient through USUARIO_DESTINO.
        const TField *de = bd.cdsMensagemRec->FieldByName("ENVIADOPOR");
        QCOMPARE(de->FieldKind(), fkLookup);
        QCOMPARE(de->DisplayLabel(), QStringLiteral("De"));
        QCOMPARE(de->KeyFields(), QStringLiteral("USUARIO_ORIGEM"));
        QCOMPARE(de->LookupDataSet(), t->geral->cdsUsuarioCon);
        const TField *para = bd.cdsMensagemEnv->FieldByName("ENVIADOPARA");
        QCOMPARE(para->DisplayLabel(), QStringLiteral("Para"));
        QCOMPARE(para->KeyFields(), QStringLiteral("USUARIO_DESTINO"));

        // A second call builds nothing more.
        const int antes = bd.cdsSelPeca->FieldCount();
        // Only cdsSelPeca's field count is compared as evidence that nothing was added again.
        bd.PreparaCampos();
        QCOMPARE(bd.cdsSelPeca->FieldCount(), antes);
    }
};

// Registers the class with the project's test runner. The moc include follows because the Q_OBJECT
// class is declared in this .cpp file.
OMBRIL_TEST(TestGeralCampos)
#include "tst_GeralCampos.moc"
