#include "TRegistroServidores.h"

#include "TBancoRedirecionador.h"
#include "TServerCall.h"
#include "TServerSession.h"

TRegistroServidores::TRegistroServidores(TServerSession &session) : TServerModule(session)
{
    using K = TWireKind;
    constexpr auto In = TWireDirection::In;
    // Registra(PROGRAM, HOSTNAME, PORT, STATUS: string; MEM_USAGE: Double;
    // MEM_PROGRAM: Integer).
    AddMethod(QStringLiteral("Registra"),
              {{QStringLiteral("PROGRAM"), K::Text, In},
               {QStringLiteral("HOSTNAME"), K::Text, In},
               {QStringLiteral("PORT"), K::Text, In},
               {QStringLiteral("STATUS"), K::Text, In},
               {QStringLiteral("MEM_USAGE"), K::Double, In},
               {QStringLiteral("MEM_PROGRAM"), K::Int64, In}},
              std::nullopt, [this](TServerCall &c) {
                  TServidorRegistrado s;
                  s.Programa = c.Text(0);
                  s.Host = c.Text(1);
                  s.Porta = c.Text(2);
                  s.Status = c.Text(3);
                  s.MemUso = c.Double(4);
                  s.MemPrograma = c.Arg(5).AsInt64();
                  s.Atualizacao = QDateTime::currentDateTime();
                  Banco().Registra(s);
                  Session().Log(QStringLiteral("servidor %1 %2:%3 registrado com situação %4.")
                                    .arg(s.Programa, s.Host, s.Porta, s.Status));
              });
}

TRegistroServidores::~TRegistroServidores() = default;

TBancoRedirecionador &TRegistroServidores::Banco()
{
    if (!m_banco)
        m_banco = std::make_unique<TBancoRedirecionador>(Session().Options().DatabaseFile,
                                                         Session().Options().BusyTimeoutMs);
    return *m_banco;
}
