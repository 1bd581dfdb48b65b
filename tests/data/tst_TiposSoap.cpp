/*
 * Tests the SOAP type and interface registries and the writer that turns registered objects into
 * XML. Serialization rows store a factory lambda in a static vector and pass only its index
 * through the data table, so each run of serializacao builds a fresh object and compares the
 * TEscritorSoap output with hand-written XML. The other tests query TRemClassRegistry for XML-name
 * lookups and literal options, and TInvRegistry for SOAP actions, operation order and parameter
 * metadata. initTestCase must register everything before any query, and the fixed counts and
 * orders checked later depend on that single registration.
 */
#include "FiStatus.h"
#include "FiVenda.h"
#include "Human_Sms.h"
#include "NamespacesSoap.h"
#include "RegistroSoap.h"
#include "TEscritorSoap.h"
#include "TInvRegistry.h"
#include "TRemClassRegistry.h"
#include "TestRegistry.h"
#include "uIVornOssGM.h"

#include <QTest>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <functional>

namespace
{

// Serializes one object into a string owned here and returns exactly what Escreve emitted for it;
// each expected string is compared against this text as a whole.
QString Xml(const TRemotable &objeto)
{
    QString texto;
    QXmlStreamWriter xml(&texto);
    TEscritorSoap(xml).Escreve(objeto);
    return texto;
}

// Converted once from the Latin-1 constant and reused both to build the expected xmlns attributes
// and as the namespace key for registry lookups.
const QString kSms = QString::fromLatin1(kNsGatewaySms);

// Only the id is set, so the remaining optional fields stay unset and are left out of the output,
// as the array row expects with bare <mo><id>…</id></mo> items.
std::unique_ptr<Human_Sms::mo> Mensagem(qint64 id)
{
    auto m = std::make_unique<Human_Sms::mo>();
    m->Setid(id);
    return m;
}

// Setto_ fills the field that the expected XML writes as the element "to", with no trailing
// underscore.
std::unique_ptr<Human_Sms::sendSmsRequest2> Envio(const QString &para, const QString &texto)
{
    auto r = std::make_unique<Human_Sms::sendSmsRequest2>();
    r->Setto_(para);
    r->Setmsg(texto);
    return r;
}

// Each case builds its object; the XML is worked out by hand from the
// element rules (unqualified gateway elements, qualified financing ones).
struct TCaso {
    // Returns an owning base pointer, so each row may build a different concrete class while
    // serializacao handles them all the same way.
    std::function<std::unique_ptr<TRemotable>()> Cria;
};

// Function-local static: it is built on first use and outlives serializacao_data, so the factories
// are still there when serializacao runs each row.
std::vector<TCaso> &Casos()
{
    static std::vector<TCaso> casos;
    return casos;
}

// Returns the new entry's position, size minus one, so the first row gets 0 and the second gets 1;
// an int column needs no metatype registration, which a std::function column would.
int Caso(std::function<std::unique_ptr<TRemotable>()> cria)
{
    Casos().push_back({std::move(cria)});
    return int(Casos().size()) - 1;
}

} // namespace

class TestTiposSoap : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot; segundoRegistro later calls the same function again to
    // check that repeating it adds nothing.
    void initTestCase() { RegistraServicosSoap(); }

    void serializacao_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("xml");
        // The writer declares the gateway namespace as prefix n1 on the root element only; gateway
        // child elements carry no prefix.
        const QString sms = QStringLiteral(" xmlns:n1=\"%1\"").arg(kSms);

        // Both required strings are set and appear in declaration order; the accented text shows
        // that non-ASCII characters are written unescaped.
        QTest::newRow("only the required elements")
            << Caso([] {
                   auto r = std::make_unique<Human_Sms::simpleSendSmsRequest2>();
                   r->Setto_(QStringLiteral("5511999990000"));
                   r->Setmsg(QStringLiteral("Revisão agendada"));
                   return r;
               })
            << "<n1:simpleSendSmsRequest" + sms +
                   "><to>5511999990000</to><msg>Revisão agendada</msg></n1:simpleSendSmsRequest>";
        // A default-constructed request still writes both required elements, as empty start/end
        // pairs rather than self-closing tags, while every optional field is omitted.
        QTest::newRow("required elements written empty")
            << Caso([] { return std::make_unique<Human_Sms::simpleSendSmsRequest2>(); })
            << "<n1:simpleSendSmsRequest" + sms + "><to></to><msg></msg></n1:simpleSendSmsRequest>";
        // Setting timeToLive to 0 still writes it, so an optional field appears because it was
        // set, not because it is nonzero; the enumeration travels by its name FINAL and the signed
        // 8-bit value as -8.
        QTest::newRow("optional zero, enumeration, 8-bit number")
            << Caso([] {
                   auto r = std::make_unique<Human_Sms::simpleSendSmsRequest2>();
                   r->Setto_(QStringLiteral("1"));
                   r->Setmsg(QStringLiteral("a"));
                   r->SettimeToLive(0);
                   r->SetcallbackOption(Human_Sms::callbackOption::FINAL);
                   r->SetdataCoding(-8);
                   return r;
               })
            << "<n1:simpleSendSmsRequest" + sms +
                   "><to>1</to><msg>a</msg><timeToLive>0</timeToLive>"
                   "<callbackOption>FINAL</callbackOption><dataCoding>-8</dataCoding>"
                   "</n1:simpleSendSmsRequest>";
        // 9000000001 is above the 32-bit maximum 2147483647, so it only survives intact as a
        // 64-bit value; the zone offset -3 * 3600 = -10800 seconds is written as -03:00, with
        // milliseconds included.
        QTest::newRow("64-bit number and date-time with its offset")
            << Caso([] {
                   auto m = Mensagem(9000000001);
                   m->SetdateReceived(std::make_unique<TXSDateTime>(
                       QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), QTimeZone(-3 * 3600))));
                   return m;
               })
            << "<n1:mo" + sms +
                   "><id>9000000001</id><dateReceived>2024-03-05T10:20:30.000-03:00"
                   "</dateReceived></n1:mo>";
        // The field set through Setmessage_ travels as the element "message".
        QTest::newRow("message_ travels as message")
            << Caso([] {
                   auto e = std::make_unique<Human_Sms::InvalidRequestException2>();
                   e->Setmessage_(QStringLiteral("número inválido"));
                   return e;
               })
            << "<n1:InvalidRequestException" + sms +
                   "><message>número inválido</message></n1:InvalidRequestException>";
        // Each item of mos is wrapped in its own <mo> element inside a single <mos> wrapper.
        QTest::newRow("array items named mo")
            << Caso([] {
                   auto r = std::make_unique<Human_Sms::getMoResp2>();
                   r->Setstatus(QStringLiteral("00"));
                   Human_Sms::mos lista;
                   lista.push_back(Mensagem(1));
                   lista.push_back(Mensagem(2));
                   r->Setmos(std::move(lista));
                   return r;
               })
            << "<n1:getMoResp" + sms +
                   "><status>00</status><mos><mo><id>1</id></mo><mo><id>2</id></mo></mos>"
                   "</n1:getMoResp>";
        // Unlike mos, this unbounded array has no wrapper element: each item repeats the element
        // sendSmsReq directly under the root.
        QTest::newRow("unbounded array repeats its element")
            << Caso([] {
                   auto r = std::make_unique<Human_Sms::sendSmsMultiReq2>();
                   Human_Sms::Array_Of_sendSmsRequest lista;
                   lista.push_back(Envio(QStringLiteral("1"), QStringLiteral("a")));
                   lista.push_back(Envio(QStringLiteral("2"), QStringLiteral("b")));
                   r->SetsendSmsReq(std::move(lista));
                   return r;
               })
            << "<n1:sendSmsMultiReq" + sms +
                   "><sendSmsReq><to>1</to><msg>a</msg></sendSmsReq>"
                   "<sendSmsReq><to>2</to><msg>b</msg></sendSmsReq></n1:sendSmsMultiReq>";
        // Financing elements are qualified, so the child statusCode carries the n1 prefix as well,
        // here bound to the result namespace.
        QTest::newRow("result with only its status code")
            << Caso([] {
                   auto r = std::make_unique<FiVenda::FIResult>();
                   r->SetstatusCode(0);
                   return r;
               })
            << QStringLiteral("<n1:FIResult xmlns:n1=\"%1\"><n1:statusCode>0</n1:statusCode>"
                              "</n1:FIResult>")
                   .arg(QString::fromLatin1(kNsFiResultado));
        // A null array entry is written as a self-closing element with nil="true"; the
        // schema-instance namespace is declared as n2 on that element itself, not on the root.
        QTest::newRow("a result's message, a nil sale")
            << Caso([] {
                   auto r = std::make_unique<FiVenda::FechamentoVendaResult>();
                   r->Setmessage_(QStringLiteral("ok"));
                   FiVenda::Array_Of_VendaCompletaOut vendas;
                   vendas.push_back(nullptr);
                   r->Setvendas(std::move(vendas));
                   return r;
               })
            << QStringLiteral(
                   "<n1:FechamentoVendaResult xmlns:n1=\"%1\"><n1:message>ok</n1:message>"
                   "<n1:vendas xmlns:n2=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "n2:nil=\"true\"/></n1:FechamentoVendaResult>")
                   .arg(QString::fromLatin1(kNsFiResultado));
    }
    // at() throws on an out-of-range index instead of reading past the vector, and each row gets
    // its own newly built object.
    void serializacao()
    {
        QFETCH(int, caso);
        QFETCH(QString, xml);
        const std::unique_ptr<TRemotable> objeto = Casos().at(size_t(caso)).Cria();
        QCOMPARE(Xml(*objeto), xml);
    }

    // Each row maps an XML name within a namespace to the registered class name that the lookup
    // must return.
    void aliases_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("classe");
        QTest::newRow("moNotification") << kSms << "moNotification"
                                        << "Human_Sms::mo";
        QTest::newRow("sendSmsReq") << kSms << "sendSmsReq"
                                    << "Human_Sms::simpleSendSmsRequest2";
        QTest::newRow("getStatusSmsReq") << kSms << "getStatusSmsReq"
                                         << "Human_Sms::getSmsStatusReq";
        QTest::newRow("cancelSmsResp") << kSms << "cancelSmsResp"
                                       << "Human_Sms::cancelSmsResponse2";
        // An XML name shared by two classes finds the first registered.
        QTest::newRow("InvalidRequestException") << kSms << "InvalidRequestException"
                                                 << "Human_Sms::InvalidRequestException";
        QTest::newRow("sale in the output namespace")
            << QString::fromLatin1(kNsFiSaida) << "VendaCompletaOut"
            << "FiVenda::VendaCompletaOut";
    }
    // TipoDoXml returns null for an unknown name, so QVERIFY stops the row before t is
    // dereferenced.
    void aliases()
    {
        QFETCH(QString, ns);
        QFETCH(QString, nome);
        QFETCH(QString, classe);
        const TTipoSoap *t = TRemClassRegistry::Instancia().TipoDoXml(ns, nome);
        QVERIFY(t);
        QCOMPARE(t->Nome, classe);
    }

    // Walks every registered type by index in registration order and collects those whose options
    // include the xoLiteralParam bit.
    void literais()
    {
        const TRemClassRegistry &r = TRemClassRegistry::Instancia();
        QStringList literais;
        for (int i = 0; i < r.Count(); ++i)
            if (r.Items(i).Opcoes & xoLiteralParam)
                literais << r.Items(i).Nome;
        const QStringList esperados{"Human_Sms::sendSmsMultiResponse",
                                    "Human_Sms::cancelSmsReq2",
                                    "Human_Sms::getMoReq2",
                                    "Human_Sms::cancelSmsResponse2",
                                    "Human_Sms::getMoResp2",
                                    "Human_Sms::getSmsStatusResp2",
                                    "Human_Sms::getSmsStatusReq",
                                    "Human_Sms::sendSmsResponse2",
                                    "Human_Sms::simpleSendSmsRequest2",
                                    "Human_Sms::sendSmsMultiReq2"};
        // Comparing whole lists checks registration order as well as membership.
        QCOMPARE(literais, esperados);
        // The constructor of a literal class sets the option itself.
        QCOMPARE(Human_Sms::simpleSendSmsRequest2().SerializationOptions(), int(xoLiteralParam));
        QCOMPARE(Human_Sms::sendSmsRequest2().SerializationOptions(), 0);
    }

    // Each row gives an interface, one of its operations, the expected SOAP action and the
    // interface's option bits; the gateway's action is empty and IVornOssGM uses neither document
    // nor literal style.
    void interfaces_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("opcoes");
        QTest::newRow("car maker") << "IVornOssGM"
                                   << "EnviaAgendamento"
                                   << "urn:VornOssGMIntf-IVornOssGM#EnviaAgendamento" << 0;
        QTest::newRow("sale port") << "VendaPortType"
                                   << "fechaVenda"
                                   << "urn:fechaVenda" << int(ioDocument);
        QTest::newRow("status port") << "StatusPortType"
                                     << "getVersion"
                                     << "urn:getVersion" << int(ioDocument);
        QTest::newRow("SMS gateway") << "SmsService"
                                     << "sendSms"
                                     << "" << int(ioDocument | ioLiteral);
    }
    void interfaces()
    {
        QFETCH(QString, interface);
        QFETCH(QString, operacao);
        QFETCH(QString, acao);
        QFETCH(int, opcoes);
        // Interface returns null for an unregistered name, and the QVERIFY calls guard both that
        // pointer and the operation lookup before the action is read.
        const TInterfaceSoap *i = TInvRegistry::Instancia().Interface(interface);
        QVERIFY(i);
        QVERIFY(i->Operacao(operacao));
        QCOMPARE(i->AcaoSoap(operacao), acao);
        QCOMPARE(i->Opcoes, opcoes);
    }

    // Checks the gateway's operations in registration order, which is not alphabetical, plus
    // per-parameter metadata of the sale port.
    void operacoes()
    {
        const TInvRegistry &r = TInvRegistry::Instancia();
        QStringList ordem;
        for (const TOperacaoSoap &o : r.Interface(QStringLiteral("SmsService"))->Operacoes)
            ordem << o.Nome;
        QCOMPARE(ordem,
                 (QStringList{"cancelSms", "getMo", "sendSms", "sendSmsMulti", "getSmsStatus"}));
        QCOMPARE(r.Interface(QStringLiteral("SmsService"))->Namespace, kSms);
        QVERIFY(kSms.endsWith(QStringLiteral("/services/soap/v1/sms")));
        // IVornOssGM declares no WSDL encoding, so the value is an empty string.
        QCOMPARE(r.Interface(QStringLiteral("IVornOssGM"))->CodificacaoWsdl, QString());

        const TInterfaceSoap *venda = r.Interface(QStringLiteral("VendaPortType"));
        // Parameters are reached by position, so this relies on faturaPedido having at least four;
        // index 3 must be the registered, nillable dataFaturamento with no namespace of its own.
        const TParametroSoap &data = venda->Operacao(QStringLiteral("faturaPedido"))->Parametros[3];
        QCOMPARE(data.Nome, QStringLiteral("dataFaturamento"));
        QVERIFY(data.Registrado);
        QCOMPARE(data.Flags, int(efNillable));
        QCOMPARE(data.Namespace, QString());
        const TParametroSoap &numero =
            venda->Operacao(QStringLiteral("faturaPedido"))->Parametros[1];
        // Parameter 1 of the same operation is marked as not registered.
        QVERIFY(!numero.Registrado);
        const TOperacaoSoap *inicia = venda->Operacao(QStringLiteral("iniciaVenda"));
        // iniciaVenda's header and veiculo parameters each carry a different namespace, and its
        // return value is both optional and nillable in the result namespace.
        QCOMPARE(inicia->Parametros[0].Nome, QStringLiteral("header"));
        QCOMPARE(inicia->Parametros[0].Namespace, QString::fromLatin1(kNsFiHeader));
        QCOMPARE(inicia->Parametros[1].Nome, QStringLiteral("veiculo"));
        QCOMPARE(inicia->Parametros[1].Namespace, QString::fromLatin1(kNsFiEntrada));
        QCOMPARE(inicia->Parametros[1].Flags, int(efNillable));
        QCOMPARE(inicia->Retorno.Nome, QStringLiteral("return"));
        QCOMPARE(inicia->Retorno.Flags, int(efOptional | efNillable));
        QCOMPARE(inicia->Retorno.Namespace, QString::fromLatin1(kNsFiResultado));
        // The sale port must expose exactly ten operations.
        QCOMPARE(venda->Operacoes.size(), 10);
    }

    // Takes the interface, type and registration counts, runs both registration functions again,
    // and expects every count unchanged, so repeated registration is a no-op; 4 matches the four
    // interfaces checked in interfaces_data.
    void segundoRegistro()
    {
        const int interfaces = TInvRegistry::Instancia().Count();
        const int tipos = TRemClassRegistry::Instancia().Count();
        const int registros = TRemClassRegistry::Instancia().CountRegistros();
        QCOMPARE(interfaces, 4);
        RegistraServicosSoap();
        Human_Sms::RegistraTipos();
        QCOMPARE(TInvRegistry::Instancia().Count(), interfaces);
        QCOMPARE(TRemClassRegistry::Instancia().Count(), tipos);
        QCOMPARE(TRemClassRegistry::Instancia().CountRegistros(), registros);
    }

    // A gateway fault is one of the program's exceptions that carries its
    // detail: thrown, it is caught as any error of the program with the
    // detail it was given; written, the detail travels in the element
    // "message" of the gateway's namespace, and only when it was set; read,
    // the fault's XML name finds the exception class.
    void falha()
    {
        // A new fault has no message set, so the writer emits only a self-closing root element.
        auto falha = std::make_unique<Human_Sms::SmsServiceException>();
        QVERIFY(!falha->message__Specified());
        QCOMPARE(Xml(*falha),
                 QStringLiteral("<n1:SmsServiceException xmlns:n1=\"%1\"/>").arg(kSms));
        falha->Setmessage_(QStringLiteral("Saldo insuficiente"));
        QVERIFY(falha->message__Specified());
        QCOMPARE(Xml(*falha), QStringLiteral("<n1:SmsServiceException xmlns:n1=\"%1\"><message>"
                                             "Saldo insuficiente</message>"
                                             "</n1:SmsServiceException>")
                                  .arg(kSms));

        QString detalhe;
        try {
            // Throws a copy of the fault with static type SmsServiceException; catching it as the
            // base Exception and casting back shows that the copy keeps its class and its detail.
            throw *falha;
        } catch (const Exception &e) {
            const auto *sms = dynamic_cast<const Human_Sms::SmsServiceException *>(&e);
            QVERIFY(sms);
            detalhe = sms->message_();
        }
        QCOMPARE(detalhe, QStringLiteral("Saldo insuficiente"));

        // The fault's XML name in the gateway namespace must resolve to the exception class
        // itself.
        const TTipoSoap *tipo =
            TRemClassRegistry::Instancia().TipoDoXml(kSms, QStringLiteral("SmsServiceException"));
        QVERIFY(tipo);
        QCOMPARE(tipo->Nome, QStringLiteral("Human_Sms::SmsServiceException"));
    }

    // Run under the sanitizer build: destroying the holders frees every
    // nested object once.
    void posse()
    {
        // Setters take ownership through unique_ptr, so the response owns the list, each message
        // and its date-time.
        auto resposta = std::make_unique<Human_Sms::getMoResp2>();
        Human_Sms::mos lista;
        for (int i = 0; i < 2; ++i) {
            auto m = Mensagem(i);
            m->SetdateReceived(std::make_unique<TXSDateTime>(QDateTime::currentDateTimeUtc()));
            lista.push_back(std::move(m));
        }
        resposta->Setmos(std::move(lista));
        QCOMPARE(resposta->mos().size(), size_t(2));
        QVERIFY(resposta->mos()[1]->dateReceived());
        // Resetting destroys the whole tree at once; a double free or a leaked child would be
        // reported by the sanitizer.
        resposta.reset();

        // Builds a deeper tree with nested records, several arrays and two items in one array, so
        // that destroying the sale exercises every level of ownership.
        auto venda = std::make_unique<FiVenda::VendaCompletaOut>();
        auto pf = std::make_unique<FiVenda::FichaCadastralPFOut>();
        auto conjuge = std::make_unique<FiVenda::ConjugeOut>();
        conjuge->SetenderecoComercial(std::make_unique<FiVenda::EnderecoOut>());
        pf->Setconjuge(std::move(conjuge));
        FiVenda::Array_Of_EnderecoOut enderecos;
        enderecos.push_back(std::make_unique<FiVenda::EnderecoOut>());
        pf->Setenderecos(std::move(enderecos));
        venda->SetfichaPF(std::move(pf));
        auto pj = std::make_unique<FiVenda::FichaCadastralPJOut>();
        pj->Setendereco(std::make_unique<FiVenda::EnderecoOut>());
        venda->SetfichaPJ(std::move(pj));
        venda->SetultimaPropostaCredito(std::make_unique<FiVenda::PropostaCreditoOut>());
        FiVenda::Array_Of_SisDiaIncidenciaOut incidencias;
        incidencias.push_back(std::make_unique<FiVenda::SisDiaIncidenciaOut>());
        venda->Setincidencias(std::move(incidencias));
        FiVenda::Array_Of_ItemAgregadoOut itens;
        itens.push_back(std::make_unique<FiVenda::ItemAgregadoOut>());
        itens.push_back(std::make_unique<FiVenda::ItemAgregadoOut>());
        venda->SetitensAgregados(std::move(itens));
        FiVenda::Array_Of_ReceitaFinanceiraOut receitas;
        receitas.push_back(std::make_unique<FiVenda::ReceitaFinanceiraOut>());
        venda->SetreceitasFinanceiras(std::move(receitas));
        QVERIFY(venda->fichaPF()->conjuge()->enderecoComercial());
        QCOMPARE(venda->itensAgregados().size(), size_t(2));
        // One reset frees the sale and, through it, every nested record and array item set above.
        venda.reset();
    }
};

OMBRIL_TEST(TestTiposSoap)
#include "tst_TiposSoap.moc"
