#pragma once

// The preprocessor machinery that turns a table of server-method signatures
// (MetodosGeralServer.h, MetodosGeralBDServer.h,
// MetodosFuncoesGeraisServer.h) into the client's proxy methods and the
// server's declarations, so that both ends read one list and cannot
// disagree on a parameter's place, kind or direction.
//
// A table is a macro taking one argument M and calling M(Nome, Resultado,
// Parametros) once per server method:
//   Nome        the method's name, exactly as the server publishes it;
//   Resultado   Nenhum (no result) or the kind of the result;
//   Parametros  the parameters in declaration order (= ordinal order) as a
//               sequence of (Direcao, Tipo, Nome) groups written one after
//               the other, (In, Inteiro, PEmpresa)(Var, Texto, pRamal), or
//               nothing for a method without parameters.
// Direcao is In (sent only) or Var (sent and read back). Tipo is one of
//   Texto     text                  Inteiro   32-bit integer
//   Logico    Boolean               Real      double
//   DataHora  date-time (sent only) Pacote    client-dataset data packet
//   DataSet   a dataset, sent as its data packet
//   Objeto    an object, sent as JSON (null when absent)
//   Callback  a callback the server may call while the method runs
//
// The sequence walkers below apply one macro to every group; each walker is
// spelled out by itself, because the preprocessor cannot pass the macro to
// apply through the sequence.

// Drops the first element of a comma-separated list: lists are built with a
// comma before every element and the first one falls away here.
#define OMBRIL_MS_TAIL(...) OMBRIL_MS_TAIL_I(__VA_ARGS__)
#define OMBRIL_MS_TAIL_I(x, ...) __VA_ARGS__
// A walker W_A/W_B handles one group and names its twin, which takes the
// next group; the (Fim, Fim, Fim) group appended to every sequence makes
// the last one name nothing, which ends the walk. (The group is written out
// at every use: hidden behind a macro it would come too late for the call.)
#define OMBRIL_MS_NEXT_In(W) W
#define OMBRIL_MS_NEXT_Var(W) W
#define OMBRIL_MS_NEXT_Fim(W)

// ---- Client: parameter declarations --------------------------------------
#define OMBRIL_MS_T_In_Texto const QString &
#define OMBRIL_MS_T_In_Inteiro int
#define OMBRIL_MS_T_In_Logico bool
#define OMBRIL_MS_T_In_Real double
#define OMBRIL_MS_T_In_DataHora const QDateTime &
#define OMBRIL_MS_T_In_Pacote const TDataPacket &
#define OMBRIL_MS_T_In_DataSet TDataSet *
#define OMBRIL_MS_T_In_Objeto QObject *
#define OMBRIL_MS_T_In_Callback TDBXCallback *
#define OMBRIL_MS_T_Var_Texto QString &
#define OMBRIL_MS_T_Var_Inteiro int &
#define OMBRIL_MS_T_Var_Logico bool &
#define OMBRIL_MS_T_Var_Real double &
#define OMBRIL_MS_T_Var_Pacote TDataPacket &

#define OMBRIL_MS_D_In(t, n) , OMBRIL_MS_T_In_##t n
#define OMBRIL_MS_D_Var(t, n) , OMBRIL_MS_T_Var_##t n
#define OMBRIL_MS_D_Fim(t, n)
#define OMBRIL_MS_DECL_A(d, t, n) OMBRIL_MS_D_##d(t, n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_DECL_B)
#define OMBRIL_MS_DECL_B(d, t, n) OMBRIL_MS_D_##d(t, n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_DECL_A)
// The parameter list of the proxy method: "int PEmpresa, QString &pRamal".
#define OMBRIL_MS_PARAMETROS(seq) OMBRIL_MS_TAIL(~OMBRIL_MS_DECL_A seq(Fim, Fim, Fim))

// ---- Client: result types ---------------------------------------------------
#define OMBRIL_MS_R_Nenhum void
#define OMBRIL_MS_R_Texto QString
#define OMBRIL_MS_R_Inteiro int
#define OMBRIL_MS_R_Logico bool
#define OMBRIL_MS_R_Real double
#define OMBRIL_MS_R_Pacote TDataPacket

// ---- Wire kinds -------------------------------------------------------------
#define OMBRIL_MS_K_Texto TWireKind::Text
#define OMBRIL_MS_K_Inteiro TWireKind::Int32
#define OMBRIL_MS_K_Logico TWireKind::Boolean
#define OMBRIL_MS_K_Real TWireKind::Double
#define OMBRIL_MS_K_DataHora TWireKind::DateTime
#define OMBRIL_MS_K_Pacote TWireKind::DataPacket
#define OMBRIL_MS_K_DataSet TWireKind::DataPacket
#define OMBRIL_MS_K_Objeto TWireKind::JsonValue
#define OMBRIL_MS_K_Callback TWireKind::CallbackId

// ---- Client: the command's slots (TDSAdminClient::In/Var/Result) -----------
#define OMBRIL_MS_S_In(t) , In(OMBRIL_MS_K_##t)
#define OMBRIL_MS_S_Var(t) , Var(OMBRIL_MS_K_##t)
#define OMBRIL_MS_S_Fim(t)
#define OMBRIL_MS_SIG_A(d, t, n) OMBRIL_MS_S_##d(t) OMBRIL_MS_NEXT_##d(OMBRIL_MS_SIG_B)
#define OMBRIL_MS_SIG_B(d, t, n) OMBRIL_MS_S_##d(t) OMBRIL_MS_NEXT_##d(OMBRIL_MS_SIG_A)
#define OMBRIL_MS_SIGRES_Nenhum
#define OMBRIL_MS_SIGRES_Texto , Result(TWireKind::Text)
#define OMBRIL_MS_SIGRES_Inteiro , Result(TWireKind::Int32)
#define OMBRIL_MS_SIGRES_Logico , Result(TWireKind::Boolean)
#define OMBRIL_MS_SIGRES_Real , Result(TWireKind::Double)
#define OMBRIL_MS_SIGRES_Pacote , Result(TWireKind::DataPacket)
// The brace list of slots: parameters in order, then the result.
#define OMBRIL_MS_ASSINATURA(seq, Res)                                                             \
    {                                                                                              \
        OMBRIL_MS_TAIL(~OMBRIL_MS_SIG_A seq(Fim, Fim, Fim) OMBRIL_MS_SIGRES_##Res)                 \
    }

// ---- Client: writing the in and var slots, ordinal `i_` counting up ---------
// (c_ is the command, i_ the ordinal; both locals of the generated method.)
#define OMBRIL_MS_W_Texto(n) c_->Parameters(i_++)->SetWideString(n);
#define OMBRIL_MS_W_Inteiro(n) c_->Parameters(i_++)->SetInt32(n);
#define OMBRIL_MS_W_Logico(n) c_->Parameters(i_++)->SetBoolean(n);
#define OMBRIL_MS_W_Real(n) c_->Parameters(i_++)->SetDouble(n);
#define OMBRIL_MS_W_DataHora(n) c_->Parameters(i_++)->SetDateTime(n);
#define OMBRIL_MS_W_Pacote(n) EscrevePacote(c_->Parameters(i_++), n);
#define OMBRIL_MS_W_DataSet(n) EscreveDataSet(c_->Parameters(i_++), n);
#define OMBRIL_MS_W_Objeto(n) WriteObject(c_->Parameters(i_++), n);
#define OMBRIL_MS_W_Callback(n) c_->Parameters(i_++)->SetCallbackValue(n);
#define OMBRIL_MS_W_Fim(n)
#define OMBRIL_MS_ESC_A(d, t, n) OMBRIL_MS_W_##t(n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_ESC_B)
#define OMBRIL_MS_ESC_B(d, t, n) OMBRIL_MS_W_##t(n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_ESC_A)
#define OMBRIL_MS_ESCREVE(seq) OMBRIL_MS_ESC_A seq(Fim, Fim, Fim)

// ---- Client: reading the var slots back --------------------------------------
#define OMBRIL_MS_L_In_Texto(n) ++i_;
#define OMBRIL_MS_L_In_Inteiro(n) ++i_;
#define OMBRIL_MS_L_In_Logico(n) ++i_;
#define OMBRIL_MS_L_In_Real(n) ++i_;
#define OMBRIL_MS_L_In_DataHora(n) ++i_;
#define OMBRIL_MS_L_In_Pacote(n) ++i_;
#define OMBRIL_MS_L_In_DataSet(n) ++i_;
#define OMBRIL_MS_L_In_Objeto(n) ++i_;
#define OMBRIL_MS_L_In_Callback(n) ++i_;
#define OMBRIL_MS_L_Var_Texto(n) n = c_->Parameters(i_++)->GetWideString();
#define OMBRIL_MS_L_Var_Inteiro(n) n = c_->Parameters(i_++)->GetInt32();
#define OMBRIL_MS_L_Var_Logico(n) n = c_->Parameters(i_++)->GetBoolean();
#define OMBRIL_MS_L_Var_Real(n) n = c_->Parameters(i_++)->GetDouble();
#define OMBRIL_MS_L_Var_Pacote(n) n = LePacote(c_->Parameters(i_++));
#define OMBRIL_MS_L_Fim_Fim(n)
#define OMBRIL_MS_LE_A(d, t, n) OMBRIL_MS_L_##d##_##t(n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_LE_B)
#define OMBRIL_MS_LE_B(d, t, n) OMBRIL_MS_L_##d##_##t(n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_LE_A)
#define OMBRIL_MS_LE(seq) OMBRIL_MS_LE_A seq(Fim, Fim, Fim)

// ---- Client: the result, from the ordinal after the last parameter ------------
#define OMBRIL_MS_RET_Nenhum(p)
#define OMBRIL_MS_RET_Texto(p) return p->GetWideString();
#define OMBRIL_MS_RET_Inteiro(p) return p->GetInt32();
#define OMBRIL_MS_RET_Logico(p) return p->GetBoolean();
#define OMBRIL_MS_RET_Real(p) return p->GetDouble();
#define OMBRIL_MS_RET_Pacote(p) return LePacote(p);

// ---- Client: declaration and definition of one proxy method ------------------
#define OMBRIL_MS_DECLARA_METODO(Nome, Res, seq) OMBRIL_MS_R_##Res Nome(OMBRIL_MS_PARAMETROS(seq));
#define OMBRIL_MS_DECLARA_COMANDO(Nome, Res, seq) std::unique_ptr<TDBXCommand> F##Nome##Command;
#define OMBRIL_MS_LIBERA_COMANDO(Nome, Res, seq) F##Nome##Command.reset();

// The calling pattern: the command made and prepared on the first call and
// kept; in and var slots written by ordinal; executed; var slots read back
// from the ordinals they were written at; the result from the next one.
#define OMBRIL_MS_DEFINE_METODO(Classe, ClasseServidor, Nome, Res, seq)                            \
    OMBRIL_MS_R_##Res Classe::Nome(OMBRIL_MS_PARAMETROS(seq))                                      \
    {                                                                                              \
        if (!F##Nome##Command)                                                                     \
            F##Nome##Command = MakeCommand(QStringLiteral(ClasseServidor "." #Nome),               \
                                           OMBRIL_MS_ASSINATURA(seq, Res));                        \
        TDBXCommand *c_ = F##Nome##Command.get();                                                  \
        [[maybe_unused]] int i_ = 0;                                                               \
        OMBRIL_MS_ESCREVE(seq)                                                                     \
        c_->ExecuteUpdate();                                                                       \
        [[maybe_unused]] const int resultado_ = i_;                                                \
        i_ = 0;                                                                                    \
        OMBRIL_MS_LE(seq)                                                                          \
        OMBRIL_MS_RET_##Res(c_->Parameters(resultado_))                                            \
    }

// ---- Server: the declared parameters (TServerParam) -------------------------
#define OMBRIL_MS_P_In(t, n)                                                                       \
    , TServerParam                                                                                 \
    {                                                                                              \
        QStringLiteral(#n), OMBRIL_MS_K_##t, TWireDirection::In                                    \
    }
#define OMBRIL_MS_P_Var(t, n)                                                                      \
    , TServerParam                                                                                 \
    {                                                                                              \
        QStringLiteral(#n), OMBRIL_MS_K_##t, TWireDirection::Var                                   \
    }
#define OMBRIL_MS_P_Fim(t, n)
#define OMBRIL_MS_SRV_A(d, t, n) OMBRIL_MS_P_##d(t, n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_SRV_B)
#define OMBRIL_MS_SRV_B(d, t, n) OMBRIL_MS_P_##d(t, n) OMBRIL_MS_NEXT_##d(OMBRIL_MS_SRV_A)
#define OMBRIL_MS_SRV_PARAMETROS(seq)                                                              \
    QList<TServerParam>                                                                            \
    {                                                                                              \
        OMBRIL_MS_TAIL(~OMBRIL_MS_SRV_A seq(Fim, Fim, Fim))                                        \
    }
#define OMBRIL_MS_SRV_RES_Nenhum std::optional<TWireKind>()
#define OMBRIL_MS_SRV_RES_Texto std::optional<TWireKind>(TWireKind::Text)
#define OMBRIL_MS_SRV_RES_Inteiro std::optional<TWireKind>(TWireKind::Int32)
#define OMBRIL_MS_SRV_RES_Logico std::optional<TWireKind>(TWireKind::Boolean)
#define OMBRIL_MS_SRV_RES_Real std::optional<TWireKind>(TWireKind::Double)
#define OMBRIL_MS_SRV_RES_Pacote std::optional<TWireKind>(TWireKind::DataPacket)
