/*
 * Exercises TVornTabelaORM, which copies values between the bound controls of a form and the
 * properties of a TTabela object. Abrir fills each control whose TabelaORM names the binder from
 * the property its NomeCampo names, and Salvar writes the controls back. The cases build their
 * controls in a nested panel and reset the formats so the expected texts with a decimal comma
 * apply. Shown messages are captured to check the paths for unknown names and for values that do
 * not convert. A last case checks which properties Fields lists from CampoORM class infos.
 */
#include "DatePicker.h"
#include "EditNumero.h"
#include "FormatSettings.h"
#include "TApplication.h"
#include "TBcd.h"
#include "TCalculadora.h"
#include "TMessageDialogService.h"
#include "TTabela.h"
#include "TVornEditORM.h"
#include "TVornTabelaORM.h"
#include "TestRegistry.h"
#include "cxCurrencyCalcEdit.h"

#include <QDate>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

// A model class with one property of each type the controls show.
class TCliente : public TTabela
{
    Q_OBJECT
    Q_CLASSINFO("CampoORM", "Codigo")
    Q_CLASSINFO("Outra", "Nome")
    Q_CLASSINFO("CampoORM", "Valor")
    Q_CLASSINFO("CampoORM", "Codigo")
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(int Codigo MEMBER Codigo)
    Q_PROPERTY(double Valor MEMBER Valor)
    Q_PROPERTY(TBcd Preco MEMBER Preco)
    Q_PROPERTY(QDate Nascimento MEMBER Nascimento)
    Q_PROPERTY(QString Observacao MEMBER Observacao)
public:
    // Each member is read and written by name through its MEMBER property, which is how
    // setProperty and property reach it in the cases.
    QString Nome;
    int Codigo = 0;
    double Valor = 0;
    TBcd Preco;
    QDate Nascimento;
    QString Observacao;
    void MoveToObj() override {}
};

// A descendant that marks a property of its base.
class TClienteEspecial : public TCliente
{
    Q_OBJECT
    Q_CLASSINFO("CampoORM", "Nascimento")
public:
    void MoveToObj() override {}
};

// Declares a property but no CampoORM class info, so its Fields list is empty.
class TSemMarcas : public TTabela
{
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome)
public:
    QString Nome;
    void MoveToObj() override {}
};

// Builds a TBcd from decimal text with a dot, as in the values "1234.56" used below.
TBcd Bcd(const char *texto)
{
    return TBcd::FromString(QString::fromLatin1(texto));
}

// The form of a case: controls in a nested panel, so the walk has to go
// below the form's own children.
struct Form {
    QWidget janela;
    QWidget *painel;
    // The panel is a child of janela, so it and every control added to it are destroyed with the
    // Form; the layout created here is the one Poe reaches through painel->layout().
    explicit Form() : painel(new QWidget(&janela))
    {
        // Formats are reset on entry and again on exit, so texts such as 1234,5 and 17/05/1990
        // match, and later cases start from the same settings.
        ResetFormatSettings();
        new QVBoxLayout(painel);
    }
    ~Form() { ResetFormatSettings(); }

    template <class T> T *Poe(TVornTabelaORM *binder, const QString &campo)
    {
        // The control is created on the panel, bound to the binder and the property name, and
        // appended to the layout; passing a null binder leaves the control bound to none.
        auto *c = new T(painel);
        c->TabelaORM = binder;
        c->NomeCampo = campo;
        painel->layout()->addWidget(c);
        return c;
    }
};

// Builds a bound control of the kind named by `tipo`.
QWidget *PoeControle(Form &f, TVornTabelaORM *binder, const QString &tipo, const QString &campo)
{
    if (tipo == u"edit")
        return f.Poe<TVornEditORM>(binder, campo);
    if (tipo == u"data")
        return f.Poe<TDatePicker>(binder, campo);
    if (tipo == u"numero") {
        auto *n = f.Poe<TEditNumero>(binder, campo);
        // Codigo gets a mask without decimals, so 42 shows as 42; Valor and Preco get two
        // decimals, so 1234.5 shows as 1234,50.
        n->SetMascaraEdicao(campo == u"Codigo" ? QStringLiteral("##0") : QStringLiteral("##0.00"));
        return n;
    }
    if (tipo == u"milhar") {
        auto *n = f.Poe<TEditNumero>(binder, campo);
        n->SetMascaraEdicao(QStringLiteral("#,##0.00"));
        return n;
    }
    // Any other kind, which is moeda in the data, falls through to a money edit with the currency
    // symbol, so 1234.56 shows as R$ 1.234,56.
    auto *m = f.Poe<TcxMoedaEdit>(binder, campo);
    m->SetSimboloMoeda(true);
    return m;
}

QString TextoDe(QWidget *w)
{
    // Date pickers are read through Text, which is empty when no date is set; every other kind
    // built here is read as a QLineEdit.
    if (auto *d = qobject_cast<TDatePicker *>(w))
        return d->Text();
    return static_cast<QLineEdit *>(w)->text();
}

// Collects the messages shown while it lives.
struct Mensagens {
    QList<TMessageDialog> vistas;
    // Answers every message with mrOk so none waits for a user, and keeps a copy of each for the
    // checks.
    TMessageDialogService::ScopedResponder responder{[this](const TMessageDialog &d) {
        vistas << d;
        return mrOk;
    }};
};

} // namespace

class TestTabelaORM : public QObject
{
    Q_OBJECT
private slots:
    // Abrir from one object, then Salvar into a fresh one.
    void idaEVolta_data()
    {
        // valor is put into the source object, texto is what the control must show after Abrir,
        // and depois is what Salvar must leave in a fresh object.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("depois");

        const QVariant data = QDate(1990, 5, 17);
        const QVariant bcd = QVariant::fromValue(Bcd("1234.56"));
        QTest::newRow("edit, text") << "edit"
                                    << "Nome" << QVariant("Maria") << "Maria" << QVariant("Maria");
        QTest::newRow("edit, integer") << "edit"
                                       << "Codigo" << QVariant(42) << "42" << QVariant(42);
        QTest::newRow("edit, double")
            << "edit"
            << "Valor" << QVariant(1234.5) << "1234,5" << QVariant(1234.5);
        QTest::newRow("edit, BCD") << "edit"
                                   << "Preco" << bcd << "1234,56" << bcd;
        QTest::newRow("edit, date") << "edit"
                                    << "Nascimento" << data << "17/05/1990" << data;
        QTest::newRow("picker, date") << "data"
                                      << "Nascimento" << data << "17/05/1990" << data;
        QTest::newRow("picker, no date")
            << "data"
            << "Nascimento" << QVariant(QDate()) << "" << QVariant(QDate());
        // A date picker bound to a text property shows the text and returns it unchanged.
        QTest::newRow("picker, text")
            << "data"
            << "Observacao" << QVariant("01/02/2003") << "01/02/2003" << QVariant("01/02/2003");
        QTest::newRow("number, integer") << "numero"
                                         << "Codigo" << QVariant(42) << "42" << QVariant(42);
        QTest::newRow("number, double")
            << "numero"
            << "Valor" << QVariant(1234.5) << "1234,50" << QVariant(1234.5);
        QTest::newRow("number, BCD") << "numero"
                                     << "Preco" << bcd << "1234,56" << bcd;
        QTest::newRow("grouped number, double")
            << "milhar"
            << "Valor" << QVariant(1234.5) << "1.234,50" << QVariant(1234.5);
        QTest::newRow("grouped number, BCD")
            << "milhar"
            << "Preco" << QVariant::fromValue(Bcd("1234567.89")) << "1.234.567,89"
            << QVariant::fromValue(Bcd("1234567.89"));
        // For a text property, Salvar stores the control's text, so the grouping added for display
        // stays: 1234,5 comes back as 1.234,50.
        QTest::newRow("grouped number, text")
            << "milhar"
            << "Observacao" << QVariant("1234,5") << "1.234,50" << QVariant("1.234,50");
        QTest::newRow("money, double")
            << "moeda"
            << "Valor" << QVariant(1234.56) << "R$ 1.234,56" << QVariant(1234.56);
        QTest::newRow("money, BCD") << "moeda"
                                    << "Preco" << bcd << "R$ 1.234,56" << bcd;
        QTest::newRow("money, integer") << "moeda"
                                        << "Codigo" << QVariant(7) << "R$ 7,00" << QVariant(7);
        // The money edit stores its text with the symbol but without grouping, so the result is R$
        // 1234,56.
        QTest::newRow("money, text")
            << "moeda"
            << "Observacao" << QVariant("1234,56") << "R$ 1.234,56" << QVariant("R$ 1234,56");
    }
    void idaEVolta()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QFETCH(QVariant, depois);

        Form f;
        TVornTabelaORM binder(&f.janela);
        QWidget *controle = PoeControle(f, &binder, tipo, campo);
        TCliente origem, destino;
        // The case fails if campo names no property of TCliente; setProperty takes the name as
        // Latin-1 bytes.
        QVERIFY(origem.setProperty(campo.toLatin1().constData(), valor));
        Mensagens m;

        binder.Abrir(&f.janela, &origem);
        QCOMPARE(TextoDe(controle), texto);
        // destino starts at its defaults, so the comparison shows that the value came from the
        // control.
        binder.Salvar(&f.janela, &destino);
        QCOMPARE(destino.property(campo.toLatin1().constData()), depois);
        // No message may appear during a successful round trip.
        QCOMPARE(m.vistas.size(), 0);
    }

    // Each control goes only through the binder its TabelaORM names.
    void doisBinders()
    {
        Form f;
        TVornTabelaORM um(&f.janela), dois(&f.janela);
        auto *e1 = f.Poe<TVornEditORM>(&um, QStringLiteral("Nome"));
        auto *e2 = f.Poe<TVornEditORM>(&dois, QStringLiteral("Nome"));
        // With no binder, this control is filled by neither Abrir call, so it keeps its empty
        // text.
        auto *solto = f.Poe<TVornEditORM>(nullptr, QStringLiteral("Nome"));
        TCliente a, b;
        a.Nome = QStringLiteral("primeiro");
        b.Nome = QStringLiteral("segundo");

        um.Abrir(&f.janela, &a);
        dois.Abrir(&f.janela, &b);
        QCOMPARE(e1->text(), QStringLiteral("primeiro"));
        QCOMPARE(e2->text(), QStringLiteral("segundo"));
        QCOMPARE(solto->text(), QString());

        e1->setText(QStringLiteral("um"));
        e2->setText(QStringLiteral("dois"));
        solto->setText(QStringLiteral("solto"));
        TCliente c, d;
        um.Salvar(&f.janela, &c);
        dois.Salvar(&f.janela, &d);
        QCOMPARE(c.Nome, QStringLiteral("um"));
        QCOMPARE(d.Nome, QStringLiteral("dois"));
    }

    // A NomeCampo the object lacks: one error message, the other controls
    // still copied.
    void campoInvalido_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("salvar");
        // Four kinds, each with a misspelt name and an empty name, in both directions, make
        // sixteen rows.
        for (const char *tipo : {"edit", "data", "numero", "moeda"}) {
            for (bool salvar : {false, true}) {
                const char *acao = salvar ? "Salvar" : "Abrir";
                QTest::addRow("%s, misspelt, %s", tipo, acao) << tipo << "Nomee" << salvar;
                QTest::addRow("%s, empty, %s", tipo, acao) << tipo << "" << salvar;
            }
        }
    }
    void campoInvalido()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, campo);
        QFETCH(bool, salvar);

        Form f;
        TVornTabelaORM binder(&f.janela);
        // Valid controls sit before and after the bad one, to show that the walk continues past
        // it.
        auto *antes = f.Poe<TVornEditORM>(&binder, QStringLiteral("Nome"));
        PoeControle(f, &binder, tipo, campo);
        auto *depois = f.Poe<TVornEditORM>(&binder, QStringLiteral("Observacao"));
        TCliente obj;
        obj.Nome = QStringLiteral("nome");
        obj.Observacao = QStringLiteral("obs");
        Mensagens m;

        if (salvar) {
            antes->setText(QStringLiteral("novo nome"));
            depois->setText(QStringLiteral("nova obs"));
            binder.Salvar(&f.janela, &obj);
            QCOMPARE(obj.Nome, QStringLiteral("novo nome"));
            QCOMPARE(obj.Observacao, QStringLiteral("nova obs"));
        } else {
            binder.Abrir(&f.janela, &obj);
            QCOMPARE(antes->text(), QStringLiteral("nome"));
            QCOMPARE(depois->text(), QStringLiteral("obs"));
        }
        QCOMPARE(m.vistas.size(), 1);
        // The name is inserted as given, so an empty name leaves two spaces after Campo.
        QCOMPARE(m.vistas[0].Text,
                 QStringLiteral("Campo %1 da integração ORM inválido.").arg(campo));
        QCOMPARE(m.vistas[0].Kind, mtError);
        QCOMPARE(m.vistas[0].Buttons.size(), 1);
        QCOMPARE(m.vistas[0].Buttons[0].Button, mbOK);
    }

    // A value that cannot convert: the guard shows the error, the controls
    // before it are copied and those after it are not.
    void naoConverte_data()
    {
        // For Salvar, texto goes into the bad control; for Abrir, it goes into Observacao. erro is
        // the message expected in each row.
        QTest::addColumn<bool>("salvar");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");
        QTest::newRow("text into an integer") << true << "edit"
                                              << "Codigo"
                                              << "abc"
                                              << "'abc' não é um valor inteiro válido.";
        QTest::newRow("decimal into an integer") << true << "edit"
                                                 << "Codigo"
                                                 << "1,5"
                                                 << "'1,5' não é um valor inteiro válido.";
        // Numbers are read with the reset formats' decimal comma, so a value written with a dot is
        // refused.
        QTest::newRow("C-locale number into a double")
            << true << "edit"
            << "Valor"
            << "1234.5"
            << "'1234.5' não é um valor numérico válido.";
        QTest::newRow("text into BCD") << true << "edit"
                                       << "Preco"
                                       << "x"
                                       << "'x' não é um valor numérico válido.";
        QTest::newRow("text property into a money edit") << false << "moeda"
                                                         << "Observacao"
                                                         << "abc"
                                                         << "'abc' não é um valor numérico válido.";
    }
    void naoConverte()
    {
        QFETCH(bool, salvar);
        QFETCH(QString, tipo);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, erro);

        Form f;
        TVornTabelaORM binder(&f.janela);
        auto *antes = f.Poe<TVornEditORM>(&binder, QStringLiteral("Nome"));
        auto *ruim = PoeControle(f, &binder, tipo, campo);
        // Bound to Nome like the first control: if the walk reached it, Salvar would leave depois
        // in obj.Nome, or Abrir would fill it with nome.
        auto *depois = f.Poe<TVornEditORM>(&binder, QStringLiteral("Nome"));
        TCliente obj;
        obj.Nome = QStringLiteral("nome");
        // Only the Abrir row reads Observacao, which is shown in the money edit.
        obj.Observacao = texto;
        Mensagens m;

        bool terminou = true;
        if (salvar) {
            antes->setText(QStringLiteral("antes"));
            // Every Salvar row uses an edit as the bad control, so it can be set as a QLineEdit.
            static_cast<QLineEdit *>(ruim)->setText(texto);
            depois->setText(QStringLiteral("depois"));
            // The conversion error is expected to stop the call, so GuardEvent must report that it
            // did not finish.
            terminou = GuardEvent([&] { binder.Salvar(&f.janela, &obj); });
            QCOMPARE(obj.Nome, QStringLiteral("antes"));
        } else {
            terminou = GuardEvent([&] { binder.Abrir(&f.janela, &obj); });
            QCOMPARE(antes->text(), QStringLiteral("nome"));
            QCOMPARE(depois->text(), QString());
        }
        QVERIFY(!terminou);
        QCOMPARE(m.vistas.size(), 1);
        QCOMPARE(m.vistas[0].Kind, mtError);
        QCOMPARE(m.vistas[0].Text, erro);
    }

    void tabela()
    {
        TCliente cliente;
        // A new object starts with operation C and without an old copy.
        QCOMPARE(cliente.OperacaoOrm, QStringLiteral("C"));
        QVERIFY(!cliente.Old());
        // Property order; a property marked twice is listed twice; other
        // class-info names do not count.
        QCOMPARE(cliente.Fields(), QStringList({"Codigo", "Codigo", "Valor"}));
        TClienteEspecial especial;
        QCOMPARE(especial.OperacaoOrm, QStringLiteral("C"));
        // The descendant's own mark comes after the marks inherited from TCliente.
        QCOMPARE(especial.Fields(), QStringList({"Codigo", "Codigo", "Valor", "Nascimento"}));
        // Asking again gives the same list, not a longer one.
        QCOMPARE(especial.Fields(), QStringList({"Codigo", "Codigo", "Valor", "Nascimento"}));
        TSemMarcas sem;
        QVERIFY(sem.Fields().isEmpty());
    }
};

OMBRIL_TEST(TestTabelaORM)
#include "tst_TabelaORM.moc"
