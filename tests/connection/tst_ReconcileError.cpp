#include "DialogResponder.h"
#include "EReconcileError.h"
#include "FormatSettings.h"
#include "ReconcileError.h"
#include "SettingsGuard.h"
#include "TClientDataSet.h"
#include "TDataSetProvider.h"
#include "TField.h"
#include "TLocalConnection.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>

namespace
{

const QString kNaoModificado = QStringLiteral("<Não Modificado>");

// A module with a SQLite file holding GER_IMPRESSORA (EMPRESA, IMPRESSORA,
// NOME, OBS, FOTO) with the rows (1,1,'A','obs a',x'00FF'), (1,2,'B',null,
// null), (1,3,'C','obs c',null); the client dataset "cdsImpressora" reads it
// through the provider "dspImpressora" and hands every refused row to the
// reconcile-error dialog, as the modules' datasets do.
struct Module {
    QTemporaryDir dir;
    QObject owner;
    TSQLiteConnection *conn = nullptr;
    TClientDataSet *cds = nullptr;
    QList<TReconcileAction> respostas; // what the dialog answered, per row

    Module()
    {
        conn = new TSQLiteConnection(&owner);
        conn->SetDatabase(dir.filePath(QStringLiteral("ombril.db")));
        conn->Open();
        conn->ExecuteDirect(QStringLiteral(
            "create table GER_IMPRESSORA (EMPRESA INTEGER not null, IMPRESSORA INTEGER not null, "
            "NOME VARCHAR(30), OBS VARCHAR(30), FOTO BLOB, primary key (EMPRESA, IMPRESSORA))"));
        conn->ExecuteDirect(QStringLiteral("insert into GER_IMPRESSORA values "
                                           "(1,1,'A','obs a',x'00FF'), (1,2,'B',null,null), "
                                           "(1,3,'C','obs c',null)"));
        auto *sds = new TSQLDataSet(&owner);
        sds->SetSQLConnection(conn);
        sds->SetCommandText(QStringLiteral("select * from GER_IMPRESSORA order by IMPRESSORA"));
        auto *dsp = new TDataSetProvider(&owner);
        dsp->setObjectName(QStringLiteral("dspImpressora"));
        dsp->SetDataSet(sds);
        auto *local = new TLocalConnection(&owner);
        cds = new TClientDataSet(&owner);
        cds->SetName(QStringLiteral("cdsImpressora"));
        cds->SetRemoteServer(local);
        cds->SetProviderName(QStringLiteral("dspImpressora"));
        cds->OnReconcileError = [this](TClientDataSet *DataSet, EReconcileError &E,
                                       TUpdateKind UpdateKind, TReconcileAction &Action) {
            Action = TrataErroReconciliacao(DataSet, UpdateKind, E);
            respostas << Action;
        };
        cds->Open();
    }

    void Sql(const char *sql) { conn->ExecuteDirect(QString::fromUtf8(sql)); }

    void SetNome(int impressora, const QString &nome)
    {
        QVERIFY(cds->Locate(QStringLiteral("IMPRESSORA"), impressora));
        cds->Edit();
        cds->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
        cds->Post();
    }

    void Remove(int impressora)
    {
        QVERIFY(cds->Locate(QStringLiteral("IMPRESSORA"), impressora));
        cds->Delete();
    }

    void Inclui(int impressora, const QString &nome)
    {
        cds->Append();
        cds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        cds->FieldByName(QStringLiteral("IMPRESSORA"))->SetAsInteger(impressora);
        cds->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
        cds->Post();
    }

    QString NomeGravado(int impressora)
    {
        auto c = conn->OpenCursor(
            QStringLiteral("select NOME from GER_IMPRESSORA where IMPRESSORA = %1").arg(impressora),
            nullptr);
        return c->Next() ? c->Value(0).toString() : QStringLiteral("-");
    }
};

// What the user sees in the dialog.
struct Tela {
    QString titulo, tipo, mensagem;
    QStringList colunas;
    QList<QStringList> linhas;
    bool conflitosHabilitado = false, conflitosMarcado = false;
    bool modificadosHabilitado = false, modificadosMarcado = false;
    bool acoesVisiveis = true;
    QStringList acoes;
    QString acaoMarcada;
};

Tela Le(const TReconcileErrorForm *f)
{
    Tela t;
    t.titulo = f->windowTitle();
    t.tipo = f->UpdateType->text();
    t.mensagem = f->ErrorMsg->toPlainText();
    const QTableWidget *grade = f->UpdateData;
    for (int c = 0; c < grade->columnCount(); ++c) {
        const QTableWidgetItem *h = grade->horizontalHeaderItem(c);
        t.colunas << (h ? h->text() : QString());
    }
    for (int r = 0; r < grade->rowCount(); ++r) {
        QStringList linha;
        for (int c = 0; c < grade->columnCount(); ++c) {
            const QTableWidgetItem *item = grade->item(r, c);
            linha << (item ? item->text() : QString());
        }
        t.linhas << linha;
    }
    t.conflitosHabilitado = f->ConflictsOnly->isEnabled();
    t.conflitosMarcado = f->ConflictsOnly->isChecked();
    t.modificadosHabilitado = f->ChangedOnly->isEnabled();
    t.modificadosMarcado = f->ChangedOnly->isChecked();
    t.acoesVisiveis = f->ActionGroup->isVisible();
    for (const QRadioButton *r : f->ActionGroup->findChildren<QRadioButton *>()) {
        t.acoes << r->text();
        if (r->isChecked())
            t.acaoMarcada = r->text();
    }
    return t;
}

QRadioButton *Acao(TReconcileErrorForm *f, const QString &nome)
{
    for (QRadioButton *r : f->ActionGroup->findChildren<QRadioButton *>())
        if (r->text() == nome)
            return r;
    return nullptr;
}

// The grid row that shows a field, -1 when none does.
int LinhaDoCampo(const TReconcileErrorForm *f, const QString &campo)
{
    for (int r = 0; r < f->UpdateData->rowCount(); ++r)
        if (const QTableWidgetItem *item = f->UpdateData->item(r, 0); item && item->text() == campo)
            return r;
    return -1;
}

// Plays the user: every reconcile-error dialog that comes up modally is
// handed to the next step, which looks at it and closes it; the responder
// cancels whatever a step leaves open or nobody expected.
class Usuario : public TDialogResponder
{
public:
    using Passo = std::function<void(TReconcileErrorForm *)>;

    explicit Usuario(const std::deque<Passo> &passos)
    {
        for (const Passo &passo : passos)
            Then<TReconcileErrorForm>(passo);
    }

    bool Concluiu() const { return Done(); }
};

enum Cenario {
    Alteracao,
    AlteracaoConflito,
    Exclusao,
    ExclusaoConflito,
    Inclusao,
    InclusaoConflito
};

// Makes one pending change whose apply the database refuses.
void Prepara(Module &m, Cenario cenario)
{
    switch (cenario) {
    case Alteracao:
        m.Sql("create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA "
              "when NEW.IMPRESSORA = 2 begin select raise(abort, 'impressora 2 bloqueada'); end");
        m.SetNome(2, QStringLiteral("B1"));
        break;
    case AlteracaoConflito:
        // Another user renamed printer 1 after this client read it.
        m.Sql("update GER_IMPRESSORA set NOME = 'X' where IMPRESSORA = 1");
        m.SetNome(1, QStringLiteral("Y"));
        break;
    case Exclusao:
        m.Sql("create trigger TRG_EM_USO before delete on GER_IMPRESSORA "
              "when OLD.IMPRESSORA = 1 begin select raise(abort, 'impressora em uso'); end");
        m.Remove(1);
        break;
    case ExclusaoConflito:
        m.Sql("update GER_IMPRESSORA set NOME = 'X' where IMPRESSORA = 3");
        m.Remove(3);
        break;
    case Inclusao:
        m.Sql("create trigger TRG_INCLUSAO before insert on GER_IMPRESSORA "
              "begin select raise(abort, 'inclusão recusada'); end");
        m.Inclui(4, QStringLiteral("D"));
        break;
    case InclusaoConflito:
        // The key is taken by printer 3.
        m.Inclui(3, QStringLiteral("outra"));
        break;
    }
}

} // namespace

class TestReconcileError : public QObject
{
    Q_OBJECT
    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init() { configuracoes.emplace(); }
    void cleanup() { configuracoes.reset(); }

    void columnsByKindOfChange_data()
    {
        QTest::addColumn<int>("cenario");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<bool>("conflito"); // ConflictsOnly enabled and ticked
        QTest::addColumn<bool>("modificados");
        QTest::addColumn<QStringList>("acoes");
        const QStringList semConflito{"Ignorar", "Cancelar", "Corrigir"};
        const QStringList comConflito{"Ignorar", "Cancelar", "Corrigir", "Reler", "Unir"};
        QTest::newRow("change") << int(Alteracao) << "Alteração"
                                << QStringList{"Nome do Campo", "Alteração Valor", "Valor Original"}
                                << false << true << semConflito;
        QTest::newRow("change of a row changed meanwhile")
            << int(AlteracaoConflito) << "Alteração"
            << QStringList{"Nome do Campo", "Alteração Valor", "Valor Conflitante",
                           "Valor Original"}
            << true << true << comConflito;
        QTest::newRow("delete") << int(Exclusao) << "Exclusão"
                                << QStringList{"Nome do Campo", "Valor Original"} << false << false
                                << semConflito;
        QTest::newRow("delete of a row changed meanwhile")
            << int(ExclusaoConflito) << "Exclusão"
            << QStringList{"Nome do Campo", "Valor Original", "Valor Conflitante"} << true << false
            << comConflito;
        QTest::newRow("insert") << int(Inclusao) << "Inclusão"
                                << QStringList{"Nome do Campo", "Inclusão Valor"} << false << true
                                << semConflito;
        QTest::newRow("insert of a key taken")
            << int(InclusaoConflito) << "Inclusão"
            << QStringList{"Nome do Campo", "Inclusão Valor", "Valor Conflitante"} << true << true
            << comConflito;
    }
    void columnsByKindOfChange()
    {
        QFETCH(int, cenario);
        QFETCH(QString, tipo);
        QFETCH(QStringList, colunas);
        QFETCH(bool, conflito);
        QFETCH(bool, modificados);
        QFETCH(QStringList, acoes);
        Module m;
        Prepara(m, Cenario(cenario));
        Tela t;
        Usuario u({[&](TReconcileErrorForm *f) {
            t = Le(f);
            f->OKBtn->click();
        }});
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.titulo, QStringLiteral("Problema na alteração - cdsImpressora"));
        QCOMPARE(t.tipo, tipo);
        QCOMPARE(t.colunas, colunas);
        QCOMPARE(t.conflitosHabilitado, conflito);
        QCOMPARE(t.conflitosMarcado, conflito);
        QCOMPARE(t.modificadosHabilitado, modificados);
        QCOMPARE(t.modificadosMarcado, false);
        QCOMPARE(t.acoesVisiveis, false);
        QCOMPARE(t.acoes, acoes);
        QCOMPARE(t.acaoMarcada, QStringLiteral("Ignorar"));
        QCOMPARE(m.respostas, QList<TReconcileAction>{raSkip});
        QCOMPARE(m.cds->ChangeCount(), 1); // skipped: still pending
    }

    void dialogTexts()
    {
        Module m;
        Prepara(m, Alteracao);
        QStringList rotulos, marcas, botoes;
        QString grupo;
        bool centrado = false;
        Usuario u({[&](TReconcileErrorForm *f) {
            for (const QLabel *l : f->findChildren<QLabel *>())
                if (!l->text().isEmpty() && l != f->UpdateType)
                    rotulos << l->text();
            for (const QCheckBox *c : f->findChildren<QCheckBox *>())
                marcas << c->text();
            for (const QPushButton *b : f->findChildren<QPushButton *>())
                botoes << b->text() + (b->isDefault() ? QStringLiteral(" (default)") : QString());
            grupo = f->ActionGroup->title();
            const QRect tela = f->screen()->availableGeometry();
            centrado = qAbs(f->frameGeometry().center().x() - tela.center().x()) <= 1 &&
                       qAbs(f->frameGeometry().center().y() - tela.center().y()) <= 1;
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(rotulos, (QStringList{"Tipo de alteração:", "Mensagem de erro:"}));
        QCOMPARE(marcas, (QStringList{"Exibir apenas campos em conflito",
                                      "Exibir apenas campos modificados"}));
        QCOMPARE(botoes, (QStringList{"OK (default)", "Cancelar"}));
        QCOMPARE(grupo, QStringLiteral(" Ação de Ajuste "));
        QVERIFY(centrado);
    }

    // Field by field: the new value the change wanted, the original, and
    // "<Não Modificado>" for what the change left alone; binary fields are
    // not shown as values; a field shows its display name.
    void failedChangeShowsEveryField()
    {
        Module m;
        m.cds->FieldByName(QStringLiteral("NOME"))->SetDisplayLabel(QStringLiteral("Nome"));
        Prepara(m, Alteracao);
        Tela t;
        int alturaLinha = 0, alturaEsperada = 0;
        QList<int> larguras, largurasEsperadas;
        Usuario u({[&](TReconcileErrorForm *f) {
            t = Le(f);
            QTableWidget *g = f->UpdateData;
            alturaLinha = g->rowHeight(0);
            alturaEsperada =
                QFontMetrics(g->font()).size(Qt::TextSingleLine, QStringLiteral("SWgjp")).height() +
                7;
            for (int c = 1; c < g->columnCount(); ++c) {
                larguras << g->columnWidth(c);
                largurasEsperadas << (g->viewport()->width() - g->columnWidth(0)) / 2 - 1;
            }
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.mensagem, QStringLiteral("impressora 2 bloqueada"));
        const QList<QStringList> esperado = {
            {"EMPRESA", kNaoModificado, "1"},
            {"IMPRESSORA", kNaoModificado, "2"},
            {"Nome", "B1", "B"},
            {"OBS", kNaoModificado, ""},
            {"FOTO", kNaoModificado, "(Binário)"},
        };
        QCOMPARE(t.linhas, esperado);
        QCOMPARE(alturaLinha, alturaEsperada);
        QCOMPARE(larguras, largurasEsperadas);
    }

    void failedDeleteShowsTheOriginalRow()
    {
        Module m;
        Prepara(m, Exclusao);
        Tela t;
        Usuario u({[&](TReconcileErrorForm *f) {
            t = Le(f);
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.mensagem, QStringLiteral("impressora em uso"));
        const QList<QStringList> esperado = {{"EMPRESA", "1"},
                                             {"IMPRESSORA", "1"},
                                             {"NOME", "A"},
                                             {"OBS", "obs a"},
                                             {"FOTO", "(Binário)"}};
        QCOMPARE(t.linhas, esperado);
    }

    // Every value of an insert is assigned (a null one too), so showing
    // only the changed fields hides none of them.
    void failedInsertShowsTheNewRow()
    {
        Module m;
        Prepara(m, Inclusao);
        Tela antes, depois;
        Usuario u({[&](TReconcileErrorForm *f) {
            antes = Le(f);
            f->ChangedOnly->click();
            depois = Le(f);
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(antes.mensagem, QStringLiteral("inclusão recusada"));
        const QList<QStringList> esperado = {{"EMPRESA", "1"},
                                             {"IMPRESSORA", "4"},
                                             {"NOME", "D"},
                                             {"OBS", ""},
                                             {"FOTO", "(Binário)"}};
        QCOMPARE(antes.linhas, esperado);
        QVERIFY(depois.modificadosMarcado);
        QCOMPARE(depois.linhas, esperado);
    }

    void changedOnlyHidesFieldsTheChangeLeftAlone()
    {
        Module m;
        Prepara(m, Alteracao);
        Tela marcado, desmarcado;
        Usuario u({[&](TReconcileErrorForm *f) {
            f->ChangedOnly->click();
            marcado = Le(f);
            f->ChangedOnly->click();
            desmarcado = Le(f);
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QVERIFY(marcado.modificadosMarcado);
        QCOMPARE(marcado.linhas, (QList<QStringList>{{"NOME", "B1", "B"}}));
        QVERIFY(!desmarcado.modificadosMarcado);
        QCOMPARE(desmarcado.linhas.size(), 5);
    }

    // The row changed meanwhile: at first only the conflicting field shows.
    void conflictsOnlyShowsTheConflictingFields()
    {
        Module m;
        Prepara(m, ExclusaoConflito);
        Tela marcado, desmarcado;
        Usuario u({[&](TReconcileErrorForm *f) {
            marcado = Le(f);
            f->ConflictsOnly->click();
            desmarcado = Le(f);
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(marcado.mensagem,
                 QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
        QCOMPARE(marcado.linhas, (QList<QStringList>{{"NOME", "C", "X"}}));
        const QList<QStringList> todos = {{"EMPRESA", "1", kNaoModificado},
                                          {"IMPRESSORA", "3", kNaoModificado},
                                          {"NOME", "C", "X"},
                                          {"OBS", "obs c", kNaoModificado},
                                          {"FOTO", "(Binário)", kNaoModificado}};
        QCOMPARE(desmarcado.linhas, todos);
    }

    // The change wanted NOME only, while the conflict is on OBS: with both
    // filters on, no field is left and the grid says so.
    void nothingToShow()
    {
        Module m;
        m.Sql("update GER_IMPRESSORA set OBS = 'outra obs' where IMPRESSORA = 2");
        m.SetNome(2, QStringLiteral("B1"));
        Tela conflitos, nenhum;
        Usuario u({[&](TReconcileErrorForm *f) {
            conflitos = Le(f);
            f->ChangedOnly->click();
            nenhum = Le(f);
            f->OKBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(conflitos.linhas, (QList<QStringList>{{"OBS", kNaoModificado, "outra obs", ""}}));
        QVERIFY(nenhum.conflitosMarcado);
        QVERIFY(nenhum.modificadosMarcado);
        QCOMPARE(nenhum.linhas, (QList<QStringList>{{"<Nenhum Registro>", "", "", ""}}));
    }

    // What the chosen action would do to the row, as the grid shows it.
    void actionsChangeTheShownValues_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QStringList>("nome"); // NOME: new, conflicting, original
        QTest::newRow("skip") << "Ignorar" << QStringList{"NOME", "Y", "X", "A"};
        QTest::newRow("cancel") << "Cancelar" << QStringList{"NOME", kNaoModificado, "X", "A"};
        QTest::newRow("correct") << "Corrigir" << QStringList{"NOME", "Y", "X", "A"};
        QTest::newRow("refresh") << "Reler" << QStringList{"NOME", kNaoModificado, "X", "X"};
        QTest::newRow("merge") << "Unir" << QStringList{"NOME", "Y", "X", "X"};
    }
    void actionsChangeTheShownValues()
    {
        QFETCH(QString, acao);
        QFETCH(QStringList, nome);
        Module m;
        Prepara(m, AlteracaoConflito);
        Tela t, todos;
        Usuario u({[&](TReconcileErrorForm *f) {
            QRadioButton *r = Acao(f, acao);
            QVERIFY(r);
            r->click();
            t = Le(f);
            f->ConflictsOnly->click();
            todos = Le(f);
            f->CancelBtn->click();
        }});
        m.cds->ApplyUpdates(-1);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.acaoMarcada, acao);
        QCOMPARE(t.linhas, QList<QStringList>{nome});
        // A field without a conflict keeps its original, whatever the action.
        QCOMPARE(todos.linhas.size(), 5);
        QCOMPARE(todos.linhas.at(3).at(0), QStringLiteral("OBS"));
        QCOMPARE(todos.linhas.at(3).at(2), kNaoModificado);
        QCOMPARE(todos.linhas.at(3).at(3), QStringLiteral("obs a"));
        QCOMPARE(m.respostas, QList<TReconcileAction>{raAbort});
    }

    // OK skips the row and the apply goes on to the next refused row; any
    // other close aborts: no further row is shown.
    void closingGivesTheAction_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QList<TReconcileAction>>("respostas");
        QTest::newRow("OK") << "ok" << QList<TReconcileAction>{raSkip, raSkip};
        QTest::newRow("Cancelar") << "cancel" << QList<TReconcileAction>{raAbort};
        QTest::newRow("Escape") << "escape" << QList<TReconcileAction>{raAbort};
        QTest::newRow("close box") << "close" << QList<TReconcileAction>{raAbort};
        QTest::newRow("Enter") << "enter" << QList<TReconcileAction>{raSkip, raSkip};
    }
    void closingGivesTheAction()
    {
        QFETCH(QString, fecha);
        QFETCH(QList<TReconcileAction>, respostas);
        Module m;
        m.Sql("create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA "
              "when NEW.IMPRESSORA > 1 begin select raise(abort, 'bloqueada'); end");
        m.SetNome(2, QStringLiteral("B1"));
        m.SetNome(3, QStringLiteral("C1"));
        const Usuario::Passo passo = [fecha](TReconcileErrorForm *f) {
            if (fecha == QStringLiteral("ok"))
                f->OKBtn->click();
            else if (fecha == QStringLiteral("cancel"))
                f->CancelBtn->click();
            else if (fecha == QStringLiteral("escape"))
                QTest::keyClick(f, Qt::Key_Escape);
            else if (fecha == QStringLiteral("enter"))
                QTest::keyClick(f, Qt::Key_Return);
            else
                f->close();
        };
        std::deque<Usuario::Passo> passos(size_t(respostas.size()), passo);
        Usuario u(passos);
        QCOMPARE(m.cds->ApplyUpdates(-1), 2);
        QVERIFY(u.Concluiu());
        QCOMPARE(u.Seen(), int(respostas.size()));
        QCOMPARE(m.respostas, respostas);
        QCOMPARE(m.cds->ChangeCount(), 2);
        QCOMPARE(m.NomeGravado(2), QStringLiteral("B"));
        QCOMPARE(m.NomeGravado(3), QStringLiteral("C"));
    }

    // With the correct action chosen, the text typed over a new value goes
    // into the row, which the next apply writes.
    void correctWritesTheEditedText()
    {
        Module m;
        m.Sql("create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA "
              "when NEW.NOME = 'B1' begin select raise(abort, 'nome recusado'); end");
        m.SetNome(2, QStringLiteral("B1"));
        Tela t;
        Usuario u({[&](TReconcileErrorForm *f) {
            Acao(f, QStringLiteral("Corrigir"))->click();
            const int linha = LinhaDoCampo(f, QStringLiteral("NOME"));
            QVERIFY(linha >= 0);
            f->UpdateData->item(linha, f->NewColIdx())->setText(QStringLiteral("B2"));
            f->DisplayFieldValues();
            t = Le(f);
            f->OKBtn->click();
        }});
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.linhas.at(2), (QStringList{"NOME", "B2", "B"}));
        QCOMPARE(m.respostas, QList<TReconcileAction>{raCorrect});
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B2"));
        QCOMPARE(m.cds->ChangeCount(), 1);
        m.cds->OnReconcileError = nullptr;
        QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        QCOMPARE(m.NomeGravado(2), QStringLiteral("B2"));
    }

    // An edit counts only with the correct action.
    void editIgnoredByOtherActions()
    {
        Module m;
        m.Sql("create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA "
              "when NEW.NOME = 'B1' begin select raise(abort, 'nome recusado'); end");
        m.SetNome(2, QStringLiteral("B1"));
        Usuario u({[&](TReconcileErrorForm *f) {
            const int linha = LinhaDoCampo(f, QStringLiteral("NOME"));
            QVERIFY(linha >= 0);
            f->UpdateData->item(linha, f->NewColIdx())->setText(QStringLiteral("B2"));
            f->OKBtn->click();
        }});
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QVERIFY(u.Concluiu());
        QCOMPARE(m.respostas, QList<TReconcileAction>{raSkip});
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B1"));
    }

    void errorContextOnASecondLine()
    {
        Module m;
        const EReconcileError erro(QStringLiteral("violação de chave"),
                                   QStringLiteral("tabela GER_IMPRESSORA"));
        TReconcileErrorForm f(m.cds, ukModify, erro);
        QCOMPARE(f.ErrorMsg->toPlainText(),
                 QStringLiteral("violação de chave\ntabela GER_IMPRESSORA"));
        QVERIFY(f.ErrorMsg->isReadOnly());
    }

    // Without a dataset the dialog keeps its design: nothing to show, and
    // OK still skips.
    void withoutADataset()
    {
        const EReconcileError erro(QStringLiteral("falhou"));
        Tela t;
        Usuario u({[&](TReconcileErrorForm *f) {
            t = Le(f);
            f->OKBtn->click();
        }});
        QCOMPARE(TrataErroReconciliacao(nullptr, ukModify, erro), raSkip);
        QVERIFY(u.Concluiu());
        QCOMPARE(t.titulo, QStringLiteral("Erro na Alteração"));
        QCOMPARE(t.colunas.size(), 4);
        QVERIFY(t.acoes.isEmpty());
    }
};

OMBRIL_TEST(TestReconcileError)
#include "tst_ReconcileError.moc"
