#include "FusoDoTeste.h"
#include "SuperRttiContext.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <cstdlib>
#include <memory>

// Model classes shaped as the client's models are: public fields as MEMBER
// properties.
namespace modelo
{
Q_NAMESPACE
enum TSituacao { sInicial, sMeio, sFim };
Q_ENUM_NS(TSituacao)
enum TOpcao { oA = 1, oB = 2, oC = 4 };
Q_DECLARE_FLAGS(TOpcoes, TOpcao)
Q_FLAG_NS(TOpcoes)
} // namespace modelo
Q_DECLARE_OPERATORS_FOR_FLAGS(modelo::TOpcoes)

struct TPonto {
    Q_GADGET
    Q_PROPERTY(int x MEMBER x)
    Q_PROPERTY(QString rotulo MEMBER rotulo)
    Q_CLASSINFO("JsonName:rotulo", "label")
public:
    int x = 0;
    QString rotulo;
    bool operator==(const TPonto &) const = default;
};

class TItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nome MEMBER nome)
    Q_PROPERTY(TItem *outro MEMBER outro)
public:
    Q_INVOKABLE explicit TItem(QObject *parent = nullptr) : QObject(parent) {}
    QString nome;
    TItem *outro = nullptr;
};

class TTodosOsTipos : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int inteiro MEMBER inteiro)
    Q_PROPERTY(modelo::TSituacao situacao MEMBER situacao)
    Q_PROPERTY(modelo::TOpcoes opcoes MEMBER opcoes)
    Q_PROPERTY(qint64 grande MEMBER grande)
    Q_PROPERTY(QChar letra MEMBER letra)
    Q_PROPERTY(double valor MEMBER valor)
    Q_PROPERTY(QString texto MEMBER texto)
    Q_PROPERTY(QString vazio MEMBER vazio)
    Q_PROPERTY(bool ativo MEMBER ativo)
    Q_PROPERTY(QDateTime quando MEMBER quando)
    Q_PROPERTY(QDateTime nunca MEMBER nunca)
    Q_PROPERTY(QDate dia MEMBER dia)
    Q_PROPERTY(QTime hora MEMBER hora)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(TItem *item MEMBER item)
    Q_PROPERTY(TItem *nenhum MEMBER nenhum)
    Q_PROPERTY(QList<int> numeros MEMBER numeros)
    Q_PROPERTY(QStringList nomes MEMBER nomes)
    Q_PROPERTY(TPonto ponto MEMBER ponto)
    Q_PROPERTY(QVariant variante MEMBER variante)
    Q_PROPERTY(QVariant varianteVazia MEMBER varianteVazia)
    Q_PROPERTY(QJsonValue json MEMBER json)
    Q_PROPERTY(QString renomeado MEMBER renomeado)
    Q_CLASSINFO("JsonName:renomeado", "OutroNome")
public:
    Q_INVOKABLE explicit TTodosOsTipos(QObject *parent = nullptr) : QObject(parent) {}
    int inteiro = 0;
    modelo::TSituacao situacao = modelo::sInicial;
    modelo::TOpcoes opcoes;
    qint64 grande = 0;
    QChar letra;
    double valor = 0;
    QString texto;
    QString vazio;
    bool ativo = false;
    QDateTime quando;
    QDateTime nunca;
    QDate dia;
    QTime hora;
    QUuid id;
    TItem *item = nullptr;
    TItem *nenhum = nullptr;
    QList<int> numeros;
    QStringList nomes;
    TPonto ponto;
    QVariant variante;
    QVariant varianteVazia;
    QJsonValue json;
    QString renomeado;
};

class TOmissao : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString texto MEMBER texto)
    Q_PROPERTY(QVariant variante MEMBER variante)
    Q_PROPERTY(QByteArray bytes MEMBER bytes)
    Q_PROPERTY(QString outro MEMBER outro)
public:
    QString texto = QStringLiteral("NaoGerarJson");
    QVariant variante = QStringLiteral("NaoGerarJson");
    QByteArray bytes = "NaoGerarJson";
    QString outro = QStringLiteral("naogerarjson");
};

class TCompartilha : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TItem *primeiro MEMBER primeiro)
    Q_PROPERTY(TItem *segundo MEMBER segundo)
public:
    TItem *primeiro = nullptr;
    TItem *segundo = nullptr;
};

class TComLista : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString titulo MEMBER titulo)
    Q_PROPERTY(QList<TItem *> itens MEMBER itens)
    Q_PROPERTY(QList<TPonto> pontos MEMBER pontos)
    Q_PROPERTY(TItem *principal MEMBER principal)
public:
    Q_INVOKABLE explicit TComLista(QObject *parent = nullptr) : QObject(parent) {}
    QString titulo;
    QList<TItem *> itens;
    QList<TPonto> pontos;
    TItem *principal = nullptr;
};

// Reading stops at the first field that does not fit: "meio" is an integer.
class TOrdemLeitura : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString antes MEMBER antes)
    Q_PROPERTY(int meio MEMBER meio)
    Q_PROPERTY(QString depois MEMBER depois)
public:
    QString antes = QStringLiteral("a0");
    int meio = 7;
    QString depois = QStringLiteral("d0");
};

class TComPadrao : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Status MEMBER Status)
    Q_PROPERTY(int Tentativas MEMBER Tentativas)
    Q_PROPERTY(QString Livre MEMBER Livre)
    Q_CLASSINFO("JsonDefault:Status", "\"00000\"")
    Q_CLASSINFO("JsonDefault:Tentativas", "3")
    Q_CLASSINFO("JsonDefault:Livre", "sem aspas")
public:
    QString Status;
    int Tentativas = 0;
    QString Livre;
};

// The record lookup control's shape: its four exchanged fields and others.
class TEditSelRegistro : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fListaRegsitros MEMBER fListaRegsitros)
    Q_PROPERTY(QString fCaption MEMBER fCaption)
    Q_PROPERTY(QString fFieldIndex MEMBER fFieldIndex)
    Q_PROPERTY(QString fFieldLabel MEMBER fFieldLabel)
    Q_PROPERTY(QString Tabela MEMBER Tabela)
    Q_PROPERTY(int Idioma MEMBER Idioma)
public:
    Q_INVOKABLE explicit TEditSelRegistro(QObject *parent = nullptr) : QObject(parent) {}
    QString fListaRegsitros = QStringLiteral("1<|>2");
    QString fCaption = QStringLiteral("Cliente");
    QString fFieldIndex = QStringLiteral("CLIENTE");
    QString fFieldLabel = QStringLiteral("NOME");
    QString Tabela = QStringLiteral("FAT_CLIENTE");
    int Idioma = 1;
};

class TDBEditSelRegistro : public TEditSelRegistro
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDBEditSelRegistro(QObject *parent = nullptr) : TEditSelRegistro(parent) {}
};

class TComSelRegistro : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TEditSelRegistro *controle MEMBER controle)
public:
    TEditSelRegistro *controle = nullptr;
};

namespace
{

QJsonObject Objeto(const QJsonValue &v)
{
    return v.toObject();
}

QJsonValue Json(const char *texto)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + texto + "]");
    return doc.array().at(0);
}

} // namespace

class TestJsonObjetos : public QObject
{
    Q_OBJECT
    // Date-time tests run at a fixed offset of three hours behind UTC, with
    // no summer time, whatever the machine's zone.
    std::unique_ptr<TFusoDoTeste> fuso;

private slots:
    void initTestCase() { fuso = std::make_unique<TFusoDoTeste>("BRT3"); }
    void cleanupTestCase() { fuso.reset(); }

    void escreveCadaTipoDeCampo()
    {
        TTodosOsTipos m;
        m.inteiro = 42;
        m.situacao = modelo::sFim;
        m.opcoes = modelo::oA | modelo::oC;
        m.grande = 9007199254740993LL;
        m.letra = u'S';
        m.valor = 1.5;
        m.texto = QStringLiteral("Ação");
        m.ativo = true;
        m.quando = QDateTime(QDate(2024, 1, 2), QTime(10, 0));
        m.dia = QDate(2024, 1, 2);
        m.hora = QTime(18, 0);
        m.id = QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
        auto *item = new TItem(&m);
        item->nome = QStringLiteral("filho");
        m.item = item;
        m.numeros = {1, 2, 3};
        m.nomes = {QStringLiteral("a"), QStringLiteral("b")};
        m.ponto = {5, QStringLiteral("p")};
        m.variante = 12;
        m.json = QJsonObject{{"k", true}};
        m.renomeado = QStringLiteral("r");

        const QJsonObject j = Objeto(ToJson(&m));
        QCOMPARE(j.value("inteiro"), QJsonValue(42));
        QCOMPARE(j.value("situacao"), QJsonValue(2));
        QCOMPARE(j.value("opcoes"), QJsonValue(5));
        QCOMPARE(j.value("grande").toInteger(), 9007199254740993LL);
        QCOMPARE(j.value("letra"), QJsonValue("S"));
        QCOMPARE(j.value("valor"), QJsonValue(1.5));
        QCOMPARE(j.value("texto"), QJsonValue(QStringLiteral("Ação")));
        QCOMPARE(j.value("vazio"), QJsonValue(""));
        QCOMPARE(j.value("ativo"), QJsonValue(true));
        // 10:00 at UTC-3 is 13:00 UTC.
        QCOMPARE(j.value("quando").toInteger(), 1704200400000LL);
        // Never set: the zero date-time 30/12/1899 00:00 local, 03:00 UTC.
        QCOMPARE(j.value("nunca").toInteger(), -2209150800000LL);
        QCOMPARE(j.value("dia"), QJsonValue(45293));
        QCOMPARE(j.value("hora"), QJsonValue(0.75));
        QCOMPARE(j.value("id"), QJsonValue("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        QCOMPARE(j.value("item"),
                 QJsonValue(QJsonObject{{"nome", "filho"}, {"outro", QJsonValue()}}));
        QCOMPARE(j.value("nenhum"), QJsonValue());
        QCOMPARE(j.value("numeros"), QJsonValue(QJsonArray{1, 2, 3}));
        QCOMPARE(j.value("nomes"), QJsonValue(QJsonArray{"a", "b"}));
        QCOMPARE(j.value("ponto"), QJsonValue(QJsonObject{{"x", 5}, {"label", "p"}}));
        QCOMPARE(j.value("variante"), QJsonValue(12));
        QVERIFY(j.contains("varianteVazia"));
        QCOMPARE(j.value("varianteVazia"), QJsonValue());
        QCOMPARE(j.value("json"), QJsonValue(QJsonObject{{"k", true}}));
        QCOMPARE(j.value("OutroNome"), QJsonValue("r"));
        QVERIFY(!j.contains("renomeado"));
        QVERIFY(!j.contains("objectName"));
        QCOMPARE(j.size(), 23);
    }

    void objetoAusenteENulo() { QCOMPARE(ToJson(nullptr), QJsonValue()); }

    void omiteNaoGerarJson()
    {
        TOmissao m;
        const QJsonObject j = Objeto(ToJson(&m));
        QVERIFY(!j.contains("texto"));
        QVERIFY(!j.contains("variante"));
        // Only texts and variants are checked, and only the exact marker.
        QCOMPARE(j.value("bytes"), QJsonValue("NaoGerarJson"));
        QCOMPARE(j.value("outro"), QJsonValue("naogerarjson"));
    }

    void objetoCompartilhadoECiclo()
    {
        TCompartilha m;
        TItem comum;
        comum.nome = QStringLiteral("comum");
        m.primeiro = &comum;
        m.segundo = &comum;
        const QJsonObject j = Objeto(ToJson(&m));
        const QJsonObject esperado{{"nome", "comum"}, {"outro", QJsonValue()}};
        QCOMPARE(j.value("primeiro"), QJsonValue(esperado));
        QCOMPARE(j.value("segundo"), QJsonValue(esperado));

        // a -> b -> a: the walk ends at the second meeting of a, which
        // carries what a had written before it.
        TItem a;
        TItem b;
        a.nome = QStringLiteral("a");
        b.nome = QStringLiteral("b");
        a.outro = &b;
        b.outro = &a;
        const QJsonObject ja = Objeto(ToJson(&a));
        QCOMPARE(ja.value("nome"), QJsonValue("a"));
        const QJsonObject jb = ja.value("outro").toObject();
        QCOMPARE(jb.value("nome"), QJsonValue("b"));
        QCOMPARE(jb.value("outro"), QJsonValue(QJsonObject{{"nome", "a"}}));

        // An object referring to itself.
        TItem s;
        s.nome = QStringLiteral("s");
        s.outro = &s;
        QCOMPARE(Objeto(ToJson(&s)).value("outro"), QJsonValue(QJsonObject{{"nome", "s"}}));
    }

    void controleDeSelecaoComQuatroMembros_data()
    {
        QTest::addColumn<bool>("vinculado");
        QTest::newRow("lookup control") << false;
        QTest::newRow("data-aware lookup control") << true;
    }
    void controleDeSelecaoComQuatroMembros()
    {
        QFETCH(bool, vinculado);
        TComSelRegistro m;
        std::unique_ptr<TEditSelRegistro> controle(vinculado ? new TDBEditSelRegistro
                                                             : new TEditSelRegistro);
        m.controle = controle.get();
        const QJsonObject esperado{{"fListaRegsitros", "1<|>2"},
                                   {"fCaption", "Cliente"},
                                   {"fFieldIndex", "CLIENTE"},
                                   {"fFieldLabel", "NOME"}};
        QCOMPARE(Objeto(ToJson(&m)).value("controle"), QJsonValue(esperado));
        QCOMPARE(ToJson(controle.get()), QJsonValue(esperado));
    }

    void controleVinculadoNaoELido()
    {
        TDBEditSelRegistro controle;
        FromJson(&controle, QJsonObject{{"fCaption", "outro"}, {"Tabela", "X"}});
        QCOMPARE(controle.fCaption, QStringLiteral("Cliente"));
        QCOMPARE(controle.Tabela, QStringLiteral("FAT_CLIENTE"));
    }

    void leValores_data()
    {
        QTest::addColumn<QMetaType>("tipo");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<QVariant>("esperado");

        const auto i = QMetaType::fromType<int>();
        QTest::newRow("int from integer") << i << QByteArray("12") << true << QVariant(12);
        QTest::newRow("int from true") << i << QByteArray("true") << true << QVariant(1);
        QTest::newRow("int from false") << i << QByteArray("false") << true << QVariant(0);
        QTest::newRow("int from text") << i << QByteArray("\"-5\"") << true << QVariant(-5);
        QTest::newRow("int too big") << i << QByteArray("2147483648") << false << QVariant();
        QTest::newRow("int from fraction") << i << QByteArray("1.5") << false << QVariant();
        QTest::newRow("int from word") << i << QByteArray("\"x\"") << false << QVariant();
        QTest::newRow("int from null") << i << QByteArray("null") << false << QVariant();
        QTest::newRow("short out of range")
            << QMetaType::fromType<short>() << QByteArray("40000") << false << QVariant();
        QTest::newRow("byte in range") << QMetaType::fromType<uchar>() << QByteArray("255") << true
                                       << QVariant::fromValue(uchar(255));
        QTest::newRow("byte negative")
            << QMetaType::fromType<uchar>() << QByteArray("-1") << false << QVariant();

        const auto e = QMetaType::fromType<modelo::TSituacao>();
        QTest::newRow("enum in range")
            << e << QByteArray("2") << true << QVariant::fromValue(modelo::sFim);
        QTest::newRow("enum from true")
            << e << QByteArray("true") << true << QVariant::fromValue(modelo::sMeio);
        QTest::newRow("enum out of range") << e << QByteArray("3") << false << QVariant();
        QTest::newRow("set from integer")
            << QMetaType::fromType<modelo::TOpcoes>() << QByteArray("6") << true
            << QVariant::fromValue(modelo::TOpcoes(6));

        const auto g = QMetaType::fromType<qint64>();
        QTest::newRow("int64 exact")
            << g << QByteArray("9007199254740993") << true << QVariant(9007199254740993LL);
        QTest::newRow("int64 from text")
            << g << QByteArray("\"-9007199254740993\"") << true << QVariant(-9007199254740993LL);
        QTest::newRow("int64 from true") << g << QByteArray("true") << false << QVariant();

        const auto c = QMetaType::fromType<QChar>();
        QTest::newRow("char one") << c << QByteArray("\"ç\"") << true << QVariant(QChar(u'ç'));
        QTest::newRow("char two") << c << QByteArray("\"ab\"") << false << QVariant();
        QTest::newRow("char empty") << c << QByteArray("\"\"") << false << QVariant();
        QTest::newRow("char number") << c << QByteArray("1") << false << QVariant();

        const auto d = QMetaType::fromType<double>();
        QTest::newRow("double number") << d << QByteArray("2.25") << true << QVariant(2.25);
        QTest::newRow("double text") << d << QByteArray("\"-0.5\"") << true << QVariant(-0.5);
        QTest::newRow("double bool") << d << QByteArray("true") << false << QVariant();

        const auto s = QMetaType::fromType<QString>();
        QTest::newRow("text") << s << QByteArray("\"abc\"") << true << QVariant("abc");
        QTest::newRow("text from integer") << s << QByteArray("12") << true << QVariant("12");
        QTest::newRow("text from fraction") << s << QByteArray("1.5") << true << QVariant("1.5");
        QTest::newRow("text from bool") << s << QByteArray("true") << true << QVariant("true");
        QTest::newRow("text from null") << s << QByteArray("null") << true << QVariant("");
        QTest::newRow("text from object") << s << QByteArray("{}") << false << QVariant();
        QTest::newRow("text from array") << s << QByteArray("[]") << false << QVariant();

        const auto b = QMetaType::fromType<bool>();
        QTest::newRow("bool") << b << QByteArray("true") << true << QVariant(true);
        QTest::newRow("bool from zero") << b << QByteArray("0") << true << QVariant(false);
        QTest::newRow("bool from seven") << b << QByteArray("7") << true << QVariant(true);
        QTest::newRow("bool from text") << b << QByteArray("\"False\"") << true << QVariant(false);
        QTest::newRow("bool from digit text") << b << QByteArray("\"1\"") << true << QVariant(true);
        QTest::newRow("bool from word") << b << QByteArray("\"sim\"") << false << QVariant();
        QTest::newRow("bool from null") << b << QByteArray("null") << false << QVariant();

        const auto t = QMetaType::fromType<QDateTime>();
        const QVariant dezHoras = QDateTime(QDate(2024, 1, 2), QTime(10, 0));
        QTest::newRow("date-time from ms") << t << QByteArray("1704200400000") << true << dezHoras;
        QTest::newRow("date-time from ISO UTC")
            << t << QByteArray("\"2024-01-02T13:00:00.000Z\"") << true << dezHoras;
        QTest::newRow("date-time from ISO offset")
            << t << QByteArray("\"2024-01-02T14:00:00+01:00\"") << true << dezHoras;
        QTest::newRow("date-time from ISO local")
            << t << QByteArray("\"2024-01-02T10:00:00\"") << true << dezHoras;
        QTest::newRow("date-time program format")
            << t << QByteArray("\"02/01/2024 10:00:00\"") << true << dezHoras;
        QTest::newRow("date-time date only") << t << QByteArray("\"02/01/2024\"") << true
                                             << QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        QTest::newRow("date-time bad text") << t << QByteArray("\"ontem\"") << false << QVariant();
        QTest::newRow("date-time fraction") << t << QByteArray("1.5") << false << QVariant();

        const auto u = QMetaType::fromType<QUuid>();
        QTest::newRow("guid") << u << QByteArray("\"6f9619ff-8b86-d011-b42d-00c04fc964ff\"") << true
                              << QVariant(
                                     QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")));
        QTest::newRow("guid from null") << u << QByteArray("null") << true << QVariant(QUuid());
        QTest::newRow("guid zero text")
            << u << QByteArray("\"00000000-0000-0000-0000-000000000000\"") << true
            << QVariant(QUuid());
        QTest::newRow("guid bad") << u << QByteArray("\"zz\"") << false << QVariant();

        const auto v = QMetaType::fromType<QVariant>();
        QTest::newRow("variant text") << v << QByteArray("\"a\"") << true << QVariant("a");
        QTest::newRow("variant integer") << v << QByteArray("3") << true << QVariant(qint64(3));
        QTest::newRow("variant fraction") << v << QByteArray("0.5") << true << QVariant(0.5);
        QTest::newRow("variant bool") << v << QByteArray("false") << true << QVariant(false);
        QTest::newRow("variant null") << v << QByteArray("null") << false << QVariant();
        QTest::newRow("variant object") << v << QByteArray("{}") << false << QVariant();

        const auto l = QMetaType::fromType<QList<int>>();
        QTest::newRow("list") << l << QByteArray("[1,\"2\",true]") << true
                              << QVariant::fromValue(QList<int>{1, 2, 1});
        QTest::newRow("list from null")
            << l << QByteArray("null") << true << QVariant::fromValue(QList<int>{});
        QTest::newRow("list from one value")
            << l << QByteArray("5") << true << QVariant::fromValue(QList<int>{5});
        QTest::newRow("list with bad element")
            << l << QByteArray("[1,\"x\"]") << false << QVariant();

        const auto r = QMetaType::fromType<TPonto>();
        QTest::newRow("record") << r << QByteArray("{\"x\":3,\"label\":\"L\"}") << true
                                << QVariant::fromValue(TPonto{3, QStringLiteral("L")});
        QTest::newRow("record from null") << r << QByteArray("null") << false << QVariant();

        const auto j = QMetaType::fromType<QJsonValue>();
        QTest::newRow("json value")
            << j << QByteArray("[1]") << true << QVariant::fromValue(QJsonValue(QJsonArray{1}));
        QTest::newRow("json from null")
            << j << QByteArray("null") << true << QVariant::fromValue(QJsonValue());

        QTest::newRow("no type") << QMetaType() << QByteArray("1") << false << QVariant();
    }
    void leValores()
    {
        QFETCH(QMetaType, tipo);
        QFETCH(QByteArray, json);
        QFETCH(bool, cabe);
        QFETCH(QVariant, esperado);
        TSuperRttiContext ctx;
        QVariant lido;
        QCOMPARE(ctx.FromJson(tipo, Json(json.constData()), lido), cabe);
        if (!cabe)
            return;
        QCOMPARE(lido.metaType(), esperado.metaType());
        QCOMPARE(lido, esperado);
    }

    void leObjetoCompleto()
    {
        TTodosOsTipos origem;
        origem.inteiro = -3;
        origem.situacao = modelo::sMeio;
        origem.opcoes = modelo::oB;
        origem.grande = -9007199254740993LL;
        origem.letra = u'x';
        origem.valor = 0.1;
        origem.texto = QStringLiteral("Ção");
        origem.ativo = true;
        origem.quando = QDateTime(QDate(2023, 7, 15), QTime(23, 59, 58, 250));
        origem.nunca = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        origem.dia = QDate(1999, 12, 31);
        origem.hora = QTime(6, 0);
        origem.id = QUuid::createUuid();
        auto *item = new TItem(&origem);
        item->nome = QStringLiteral("filho");
        origem.item = item;
        origem.numeros = {7};
        origem.nomes = {QStringLiteral("x")};
        origem.ponto = {1, QStringLiteral("um")};
        origem.variante = QStringLiteral("v");
        origem.varianteVazia = 1.25;
        origem.json = QJsonArray{1, "a"};
        origem.renomeado = QStringLiteral("novo");

        const QString texto = QString::fromUtf8(QJsonDocument(ToJson(&origem).toObject()).toJson());
        TTodosOsTipos destino;
        FromJson(&destino, texto);
        QCOMPARE(destino.inteiro, -3);
        QCOMPARE(destino.situacao, modelo::sMeio);
        QCOMPARE(destino.opcoes, modelo::TOpcoes(modelo::oB));
        QCOMPARE(destino.grande, -9007199254740993LL);
        QCOMPARE(destino.letra, QChar(u'x'));
        QCOMPARE(destino.valor, 0.1);
        QCOMPARE(destino.texto, QStringLiteral("Ção"));
        QCOMPARE(destino.ativo, true);
        QCOMPARE(destino.quando, origem.quando);
        QCOMPARE(destino.nunca, origem.nunca);
        QCOMPARE(destino.dia, origem.dia);
        QCOMPARE(destino.hora, origem.hora);
        QCOMPARE(destino.id, origem.id);
        QVERIFY(destino.item);
        QVERIFY(destino.item != item);
        QCOMPARE(destino.item->nome, QStringLiteral("filho"));
        QCOMPARE(destino.item->parent(), &destino);
        QCOMPARE(destino.nenhum, nullptr);
        QCOMPARE(destino.numeros, QList<int>{7});
        QCOMPARE(destino.nomes, QStringList{QStringLiteral("x")});
        QCOMPARE(destino.ponto, (TPonto{1, QStringLiteral("um")}));
        QCOMPARE(destino.variante, QVariant(QStringLiteral("v")));
        QCOMPARE(destino.varianteVazia, QVariant(1.25));
        QCOMPARE(destino.json, QJsonValue(QJsonArray{1, "a"}));
        QCOMPARE(destino.renomeado, QStringLiteral("novo"));
    }

    void leListasDeObjetosERegistros()
    {
        const QJsonObject j{
            {"titulo", "t"},
            {"itens", QJsonArray{QJsonObject{{"nome", "i1"}}, QJsonObject{{"nome", "i2"}}}},
            {"pontos", QJsonArray{QJsonObject{{"x", 1}}, QJsonObject{{"x", 2}, {"label", "b"}}}},
            {"principal", QJsonValue()}};
        TComLista m;
        m.principal = new TItem(&m);
        FromJson(&m, j);
        QCOMPARE(m.titulo, QStringLiteral("t"));
        QCOMPARE(m.itens.size(), 2);
        QCOMPARE(m.itens[0]->nome, QStringLiteral("i1"));
        QCOMPARE(m.itens[1]->nome, QStringLiteral("i2"));
        QCOMPARE(m.itens[0]->parent(), &m);
        QCOMPARE(m.pontos, (QList<TPonto>{{1, QString()}, {2, QStringLiteral("b")}}));
        QCOMPARE(m.principal, nullptr);

        // Written back, the lists are arrays.
        const QJsonObject escrito = Objeto(ToJson(&m));
        QCOMPARE(escrito.value("itens").toArray().size(), 2);
        QCOMPARE(escrito.value("itens").toArray().at(1).toObject().value("nome"), QJsonValue("i2"));
    }

    // A list of objects read from JSON never holds a null element, wherever
    // the null stands: the list does not fit, reading stops there and the
    // field keeps what it held.
    void listaDeObjetosComElementoNuloNaoCabe_data()
    {
        QTest::addColumn<QByteArray>("itens");
        QTest::newRow("only null") << QByteArray("[null]");
        QTest::newRow("null after an object") << QByteArray(R"([{"nome":"i1"},null])");
        QTest::newRow("null before an object") << QByteArray(R"([null,{"nome":"i2"}])");
    }
    void listaDeObjetosComElementoNuloNaoCabe()
    {
        QFETCH(QByteArray, itens);
        const QJsonObject j{{"titulo", "t"},
                            {"itens", Json(itens.constData())},
                            {"pontos", QJsonArray{QJsonObject{{"x", 1}}}}};
        TComLista m;
        TSuperRttiContext ctx;
        QVariant alvo = QVariant::fromValue<QObject *>(&m);
        QVERIFY(!ctx.FromJson(alvo.metaType(), j, alvo));
        QCOMPARE(m.titulo, QStringLiteral("t"));
        QVERIFY(m.itens.isEmpty());
        QVERIFY(m.pontos.isEmpty());

        // Read alone, the list does not fit either.
        QVariant lista;
        QVERIFY(!ctx.FromJson(QMetaType::fromType<QList<TItem *>>(), Json("[null]"), lista));
        // A null list is an empty one, as before.
        QVERIFY(ctx.FromJson(QMetaType::fromType<QList<TItem *>>(), Json("null"), lista));
        QVERIFY(lista.value<QList<TItem *>>().isEmpty());
    }

    void leituraParaNoPrimeiroCampoQueNaoCabe()
    {
        TOrdemLeitura m;
        FromJson(&m, QJsonObject{{"antes", "a1"}, {"meio", "nao e numero"}, {"depois", "d1"}});
        QCOMPARE(m.antes, QStringLiteral("a1"));
        QCOMPARE(m.meio, 7);
        QCOMPARE(m.depois, QStringLiteral("d0"));

        // A missing integer member reads as null, which no integer fits.
        TOrdemLeitura n;
        FromJson(&n, QJsonObject{{"antes", "a2"}, {"depois", "d2"}});
        QCOMPARE(n.antes, QStringLiteral("a2"));
        QCOMPARE(n.depois, QStringLiteral("d0"));
    }

    void objetoDeTipoErradoNaoCabe()
    {
        TSuperRttiContext ctx;
        QVariant v;
        QVERIFY(!ctx.FromJson(QMetaType::fromType<TItem *>(), QJsonValue("texto"), v));
        QCOMPARE(v.value<TItem *>(), nullptr);
        QVERIFY(ctx.FromJson(QMetaType::fromType<TItem *>(), QJsonValue(), v));
        QCOMPARE(v.value<TItem *>(), nullptr);

        // Read with no object being filled, the new object is the caller's.
        QVERIFY(ctx.FromJson(QMetaType::fromType<TItem *>(), QJsonObject{{"nome", "solto"}}, v));
        std::unique_ptr<TItem> solto(v.value<TItem *>());
        QVERIFY(solto);
        QCOMPARE(solto->nome, QStringLiteral("solto"));
        QCOMPARE(solto->parent(), nullptr);
    }

    void valoresPadrao_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tentativas");
        QTest::addColumn<QString>("livre");
        QTest::newRow("missing") << QByteArray("{}") << "00000" << 3 << "sem aspas";
        QTest::newRow("null") << QByteArray("{\"Status\":null,\"Tentativas\":null}") << "00000" << 3
                              << "sem aspas";
        QTest::newRow("given") << QByteArray("{\"Status\":\"1\",\"Tentativas\":0,\"Livre\":\"x\"}")
                               << "1" << 0 << "x";
    }
    void valoresPadrao()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, status);
        QFETCH(int, tentativas);
        QFETCH(QString, livre);
        TComPadrao m;
        FromJson(&m, QString::fromUtf8(json));
        QCOMPARE(m.Status, status);
        QCOMPARE(m.Tentativas, tentativas);
        QCOMPARE(m.Livre, livre);
    }

    void textoQueNaoEObjetoNaoMudaNada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("not JSON") << "{nome: sem aspas";
        QTest::newRow("array") << "[1,2]";
        QTest::newRow("empty") << "";
    }
    void textoQueNaoEObjetoNaoMudaNada()
    {
        QFETCH(QString, texto);
        TItem m;
        m.nome = QStringLiteral("antes");
        FromJson(&m, texto);
        QCOMPARE(m.nome, QStringLiteral("antes"));
    }

    void escritorRegistradoTemPrecedencia()
    {
        TSuperRttiContext ctx;
        ctx.SerialToJson.insert(QMetaType::Int,
                                [](TSuperRttiContext &, const QVariant &v, TIndiceJson &) {
                                    return QJsonValue(QStringLiteral("n%1").arg(v.toInt()));
                                });
        ctx.SerialFromJson.insert(QMetaType::Int,
                                  [](TSuperRttiContext &, const QJsonValue &j, QVariant &v) {
                                      v = j.toString().mid(1).toInt();
                                      return j.toString().startsWith(u'n');
                                  });
        TOrdemLeitura m;
        const QJsonObject j = Objeto(ToJson(&m, &ctx));
        QCOMPARE(j.value("meio"), QJsonValue("n7"));
        TOrdemLeitura n;
        FromJson(&n, QJsonObject{{"antes", "a"}, {"meio", "n9"}, {"depois", "d"}}, &ctx);
        QCOMPARE(n.meio, 9);
        QCOMPARE(n.depois, QStringLiteral("d"));
    }
};

OMBRIL_TEST(TestJsonObjetos)
#include "tst_JsonObjetos.moc"
