#include "TdmRedirecionaDatasnap.h"

#include "DataPacketCodec.h"
#include "EServerError.h"
#include "TBancoRedirecionador.h"
#include "TCanalServidor.h"
#include "TRegistroServidores.h"
#include "TServerCall.h"
#include "TServerPacket.h"
#include "TServerSession.h"
#include "WireError.h"

TdmRedirecionaDatasnap::TdmRedirecionaDatasnap(TServerSession &session) : TServerModule(session)
{
    AddRefusal(QStringLiteral("DSServerModuleCreate"),
               {{QStringLiteral("Sender"), TWireKind::JsonValue, TWireDirection::In}}, std::nullopt,
               QStringLiteral("%1.DSServerModuleCreate é um tratador de evento interno do "
                              "servidor e não pode ser chamado pelo cliente.")
                   .arg(ClassName()));
    AddMethod(QStringLiteral("AtualizaServidores"), {}, std::nullopt,
              [this](TServerCall &) { AtualizaServidores(); });
    AddMethod(QStringLiteral("RetornaListaServidoresAtivos"), {}, TWireKind::DataPacket,
              [this](TServerCall &c) {
                  c.SetResult(TWireValue::FromDataPacket(RetornaListaServidoresAtivos()));
              });
}

TdmRedirecionaDatasnap::~TdmRedirecionaDatasnap() = default;

TBancoRedirecionador &TdmRedirecionaDatasnap::Banco()
{
    if (!m_banco)
        m_banco = std::make_unique<TBancoRedirecionador>(Session().Options().DatabaseFile,
                                                         Session().Options().BusyTimeoutMs);
    return *m_banco;
}

void TdmRedirecionaDatasnap::AtualizaServidores()
{
    int ativos = 0;
    const QList<TServidorRegistrado> servidores = Banco().Servidores();
    for (TServidorRegistrado s : servidores) {
        QString host;
        quint16 porta = 0;
        bool respondeu = false;
        if (SeparaEnderecoServidor(s.Host + u':' + s.Porta, host, porta)) {
            try {
                TCanalServidor canal(host, porta, Session().Options(), EsperaConsultaMs);
                const QList<TWireValue> v =
                    canal.Chama(QStringLiteral("TEstadoServidor.InformaEstado"),
                                {{TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Double)},
                                 {TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Int64)}});
                if (v.size() == 3) {
                    s.MemUso = v[0].AsDouble();
                    s.MemPrograma = v[1].AsInt64();
                    s.Status = v[2].AsText() == QLatin1String("A") ? QStringLiteral("A")
                                                                   : QStringLiteral("I");
                    s.Atualizacao = QDateTime::currentDateTime();
                    respondeu = true;
                }
            } catch (const EWireError &e) {
                Session().Log(QStringLiteral("servidor %1:%2 não respondeu: %3")
                                  .arg(s.Host, s.Porta, e.Message()));
            } catch (const EServerError &e) {
                Session().Log(QStringLiteral("servidor %1:%2 recusou a consulta: %3")
                                  .arg(s.Host, s.Porta, e.Message()));
            }
        }
        if (respondeu) {
            Banco().Registra(s);
            if (s.Status == QLatin1String("A"))
                ++ativos;
        } else {
            Banco().MarcaInativo(s);
        }
    }
    Session().Log(QStringLiteral("lista de servidores atualizada: %1 ativo(s) de %2.")
                      .arg(ativos)
                      .arg(servidores.size()));
}

QByteArray TdmRedirecionaDatasnap::RetornaListaServidoresAtivos()
{
    return DataPacketCodec::Encode(TServerPacket::FromResult(
        Banco().Lista(),
        {QStringLiteral("PROGRAM"), QStringLiteral("HOSTNAME"), QStringLiteral("PORT")}));
}

TServerModuleRegistry ServicoRedirecionamento()
{
    TServerModuleRegistry r;
    r.Add(QStringLiteral("TdmRedirecionaDatasnap"), false,
          [](TServerSession &s) { return std::make_unique<TdmRedirecionaDatasnap>(s); });
    r.Add(QStringLiteral("TRegistroServidores"), true,
          [](TServerSession &s) { return std::make_unique<TRegistroServidores>(s); });
    return r;
}
