#pragma once

#include "TServerTableModule.h"
#include "TSqlResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class TSqliteDatabase;
class TServerDesignProvider;
class TServerSqlDataSet;

// The server side of the client's general data module, one per client
// connection: the module's creation with the version check, the record
// numerator, the database's date and time, the users' menu and function
// rights, the signed-in user's data, the session values the client keeps
// here (the current call and the campaign among them),
// the SQL monitor's lines, scalar queries, the salesman of a user and
// the user of a salesman, the error log, and the providers of the module's
// datasets. The other methods of its table answer that they are not
// available on this server.
class TdmGeralServer : public TServerTableModule
{
public:
    explicit TdmGeralServer(TServerSession &session);
    ~TdmGeralServer() override;

    QString ClassName() const override { return QStringLiteral("TdmGeralServer"); }
    TServerProvider *FindProvider(const QString &name) override;

    // False when the database is newer than this server serves;
    // pVersaoDll gets the server's version either way.
    bool CriadmServer(QString &pVersaoDll);
    void FechaSds(const QString &pNomeSds);
    // The user's extension, modality, brand kind, salesman, department and
    // mechanic in that company and dealership; records the station's
    // address on the user. Throws EServerError for an unknown user.
    void AtualizaVarLogin(qint32 pUsuario, qint32 pEmpresa, qint32 pRevenda, const QString &pIP,
                          QString &pRamalUsuario, QString &pModalidade, QString &pTipoMarca,
                          qint32 &pVendedorUsuario, qint32 &pDepartamentoUsuario,
                          qint32 &pMecanicoUsuario);

    // The next number of a numerator, advanced by the increment. Outside a
    // transaction it takes one of its own, so the number stays taken
    // whatever the session does later; while the session holds a
    // transaction it refuses (the number would have to outlive that
    // transaction, which the database cannot do: callers use the
    // transactional variant).
    qint32 BuscaProximoNumero(qint32 PEmpresa, qint32 PRevenda, const QString &PTabela,
                              const QString &PCampo, qint32 PIncremento);
    // The same inside the session's open transaction, so that the number
    // goes back with a rollback; without one, as BuscaProximoNumero.
    qint32 BuscaProximoNumeroTran(qint32 PEmpresa, qint32 PRevenda, const QString &PTabela,
                                  const QString &PCampo, qint32 PIncremento);

    // The database's date ("dd/MM/yyyy").
    QString DataBD();
    // The database's date and time ("dd/MM/yyyy HH:mm:ss", the time left
    // out at midnight); FusoHorario shifts it by the session's hour
    // difference (the signed-in dealership's until the session has sent
    // its own), and without DataBanco the date is the session's processing
    // date (the database's day until the session has sent one).
    QString DataHoraBD(bool DataBanco, bool FusoHorario);

    // The menus (MENU, EMPRESA, REVENDA) a user may open: the user's own
    // and those of the user's group; and the functions (FUNCAO) a user
    // holds. Encoded data packets.
    QByteArray PermissaoMenuA(qint32 pUsuario);
    QByteArray PermissaoFuncaoA(qint32 PUsuario);

    bool MonitorAtivo();
    void RegistraMonitor(const QString &sPfRegistro);

    // The first value of the first row of a query, as text ("" without a
    // row) or as an integer (-1 without a row, as the connection module's
    // scalar queries answer). A failed query raises its reason.
    QString SelQueryStr(const QString &pCmd);
    qint32 SelQueryInt(const QString &pCmd);
    // The server's folder and the libraries in it, one "name|date-time"
    // line each, in the form the client appends its own.
    QString ListaDLL();
    // Ends the session's module: its datasets close and it forgets the
    // signed-in user and the session values, as a module made anew.
    void FinalizaGeral01();
    void SetsdsMenuAfterOpen(bool pbNulo);
    // True when the user holds the function; user 0 holds every function.
    bool PermissaoFuncao(qint32 PUsuario, qint32 PFuncao);
    // ---- Stored passwords (TdmGeralServerSenha.cpp). They are read and
    // written here only: a client's own statement can do neither. Every
    // answer that tells a guess was wrong waits its turn of the server's
    // slow-down (TFailedPasswordThrottle); a right one comes at once.
    //
    // Whether the typed password is the user's: the stored cipher form is
    // compared here and never leaves the server. Without a password
    // strength criterion (CRITERIO_SEGURANCA_SENHA of company 1,
    // dealership 1) the comparison ignores case. A user without a stored
    // password, or whose stored text does not decipher, has none to match.
    bool ValidaSenhaUsuario(qint32 PUsuario, const QString &PSenha);
    // False when the new password (cipher form) equals one of the user's
    // pfNroSenhas newest history rows. The newest holds the current
    // password, so a true answer is slowed down as a failed guess unless
    // this session has shown it knows the user's password.
    bool VerificaUltimasSenhas(qint32 pfUsuario, qint32 pfNroSenhas, const QString &pfNovaSenha);
    // The password change: when PSenhaAtual is the user's password (the
    // rule of ValidaSenhaUsuario), stores PSenhaNova (cipher form), the
    // database's day in DTA_ULT_TROCA_SENHA and the history row of the new
    // password, dated as GravaHistoricoSenha dates it, in one transaction
    // (the session's, when it holds one), and answers true. A wrong
    // current password changes nothing. A new password that this server's
    // key does not decipher (a station whose [Seguranca] ChaveSenha
    // differs) is refused with an error saying so, and nothing changes:
    // stored, it could never be checked again. A history row that cannot be
    // written (another change of the user within the same second) does
    // not undo the change.
    bool TrocaSenhaUsuario(qint32 PUsuario, const QString &PSenhaAtual, const QString &PSenhaNova);
    // Remembers the user's current password (cipher form) in the history,
    // dated by DataHoraBD(false, true); a text that is not the stored
    // password records nothing. No failure is reported.
    void GravaHistoricoSenha(qint32 pfUsuario, const QString &pfSenha);
    // The salesman of a user in a company and dealership (0 when none), with
    // the user's department there in Departamento (0 when none).
    qint32 BuscaVendedorPorUsuario(qint32 Empresa, qint32 Revenda, qint32 Usuario,
                                   qint32 &Departamento);
    // The user linked to a salesman in a company and dealership (the lowest
    // user number when several are; 0 when none).
    qint32 BuscaUsuarioPorVendedor(qint32 Empresa, qint32 Revenda, qint32 Vendedor);
    // One GER_LOG_ERRO row as the error window writes it: the values given,
    // the date and time read from "dd/mm/yyyy hh:nn:ss" (the time may be
    // left out), and "N" in VORN_DMS. A date that cannot be read raises.
    void MensagemErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                      const QString &PEmesage, qint32 PUsuario, qint32 PEmpresa, qint32 PRevenda,
                      const QString &PDataHora);
    void SetaLigacaoTelefonica(qint32 DDD, qint32 Numero);

    // The campaign the session works on (number and kind), kept for the
    // session's later calls; 0 and "" until the first SetaNroCampanha.
    void SetaNroCampanha(qint32 NroCampanha, const QString &TipoCampanha);
    qint32 BuscaNroCampanha(QString &TipoCampanha) const;
    // ---- Internal mail (TdmGeralServerCorreio.cpp)
    // Stores one unread message from one user to another, dated with the
    // database's time. The date, sender and recipient are the row's key:
    // a message between the same two users within the same second takes
    // the next free second rather than replacing or refusing the other.
    // An unknown sender or recipient raises and nothing is stored.
    void GravaMensagem(qint32 UsuarioOrigem, qint32 UsuarioDestino, const QString &Assunto,
                       const QString &Mensagem);
    void RegisterMailMethods();
    void RegisterPasswordMethods();

private:
    void RegisterMethods();
    void RegisterSessionValues();
    // The methods of queries, users, the error log, the library list and
    // the module's end.
    void RegisterServiceMethods();
    // The campaign kept for the session (TdmGeralServerCampanha.cpp).
    void RegisterCampaignMethods();
    // One statement on the session's database, told to the monitor.
    TSqlResult Run(const QString &sql, const QVariantList &params = {});
    qint32 NextNumber(TSqliteDatabase &db, qint32 empresa, qint32 revenda, const QString &tabela,
                      const QString &campo, qint32 incremento);
    // The first number of a new numerator: above the highest value the
    // column already holds for that company (and dealership) when the
    // primary key scopes the column by them, else in the whole table.
    qint64 FirstNumber(TSqliteDatabase &db, qint32 empresa, qint32 revenda, const QString &tabela,
                       const QString &campo);
    qint32 InOwnTransaction(qint32 empresa, qint32 revenda, const QString &tabela,
                            const QString &campo, qint32 incremento);
    QDateTime DatabaseNow();
    // DataHoraBD's moment, before it becomes text.
    QDateTime MomentoBD(bool DataBanco, bool FusoHorario);
    // The stored password of a user compared with a typed one; false for
    // an unknown user or one without a password.
    bool SenhaConfere(qint32 usuario, const QString &senha);
    // The stored cipher text of a user (empty when none).
    QString SenhaGuardada(qint32 usuario);
    // A check for the user failed: waits the server's slow-down.
    void RetardaFalha(qint32 usuario, const char *metodo);
    QByteArray Packet(const QString &sql, const QVariantList &params);

    // The signed-in user, company and dealership (AtualizaVarLogin); 0
    // before.
    qint32 m_usuario = 0;
    qint32 m_empresa = 0;
    qint32 m_revenda = 0;

    // Values the client keeps on the server (TdmGeral's session values).
    bool m_atendeLigacao = false;
    bool m_formularioEhNFe = false;
    qint32 m_dddLigacao = 0;
    qint32 m_nroLigacao = 0;
    QString m_serieNFe;
    QString m_serieNFeContingencia;
    QString m_departamentoPromocao;
    qint32 m_nroCampanha = 0;
    QString m_tipoCampanha;
    // The menu dataset's switch; no dataset of this server reads it.
    bool m_pbNulo = false;
    // The users whose password this session has typed right.
    QSet<qint32> m_senhasConferidas;

    std::map<QString, std::unique_ptr<TServerDesignProvider>> m_providers;
};
