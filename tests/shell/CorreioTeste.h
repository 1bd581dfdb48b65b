#pragma once

#include "../functions/FuncoesTeste.h"
#include "DialogResponder.h"
#include "TClientDataSet.h"
#include "TDataSetModel.h"
#include "TField.h"
#include "TGradeMensagens.h"
#include "UAplicacao.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTest>

// The internal mail against a real server: four users (Dani inactive and
// Bia signed in on a station), two groups, two dealerships with their
// users, and mail of Ana (user 7) with the processing date 10/03/2026, so
// that the last 30 days start on 08/02/2026:
//   02/03 10:00 Bia -> Ana "Nova"        unread, no signature in its text
//   01/03 09:00 Caio -> Ana "Lida"       read, signed "Caio Souza"
//   05/03 11:00 Caio -> Ana "Outra nova" unread
//   15/01 09:00 Bia -> Ana "Antiga"      read, older than 30 days
//   04/03 08:00 Bia -> Ana "No lixo"     in Ana's trash
//   03/03 08:00 Ana -> Caio "Enviada"    in Ana's sent items, unread by Caio
inline const char *const kSementeCorreio = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL)
  VALUES (1, 1, 'Centro', 'Centro SA'), (1, 2, 'Norte', 'Norte SA');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (1, 'Vendas'), (2, 'Oficina');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, ATIVO, GRUPO, IP, RECEBE_ACAO_CORRETIVA, INTERVALO_MSG)
  VALUES (7, 'ANA', 'Ana Souza', 'S', 1, NULL, 'S', 3),
         (8, 'BIA', 'Bia Lima', 'S', 2, '10.0.0.8', 'N', 5),
         (9, 'CAIO', 'Caio Souza', 'S', 1, NULL, 'N', 5),
         (10, 'DANI', 'Dani Rocha', 'N', 1, '10.0.0.10', 'S', 5);
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO) VALUES (1, 1, 7), (1, 1, 8), (1, 2, 9),
  (1, 2, 10);
INSERT INTO GER_FUNCAO (FUNCAO) VALUES (342);
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, MENSAGEM, SITUACAO)
  VALUES (julianday('2026-03-02 10:00:00'), 8, 7, 'Nova', 'Oi Ana', 'N'),
         (julianday('2026-03-01 09:00:00'), 9, 7, 'Lida', 'Pode ver a nota?
Caio Souza
Domingo, 01/03/2026 09:00:00', 'L'),
         (julianday('2026-03-05 11:00:00'), 9, 7, 'Outra nova', 'Segunda mensagem', 'N'),
         (julianday('2026-01-15 09:00:00'), 8, 7, 'Antiga', 'Velha', 'L'),
         (julianday('2026-03-04 08:00:00'), 8, 7, 'No lixo', 'Descartada', 'E'),
         (julianday('2026-03-03 08:00:00'), 7, 9, 'Enviada', 'Para o Caio', 'N');
)";

// The modules as the main window creates them, Ana signed in at company 1,
// dealership 1, and every message dialog recorded and answered by
// `resposta`.
struct TCorreioTeste : TFuncoesTeste {
    bool Prepara(const QString &extra = QString())
    {
        if (!Inicia(QString::fromUtf8(kSementeCorreio) + extra))
            return false;
        CriaModulos();
        // The main window opens the user list at start; the mail's sender
        // and recipient logins are looked up in it.
        geral->cdsUsuarioCon->Open();
        Entra(7, QStringLiteral("Ana Souza"));
        return true;
    }

    // Signs a user in by the session's fields, as the sign-in leaves them.
    void Entra(int usuario, const QString &nome)
    {
        Aplicacao->SetUsuario(usuario);
        Aplicacao->SetNomeUsuario(nome);
        Aplicacao->SetGrupoUsu(usuario == 8 ? 2 : 1);
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetNomeEmpresa(QStringLiteral("Matriz"));
        Aplicacao->SetRazaoSocial(QStringLiteral("Centro SA"));
        Aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        Aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }

    // The state of a message of the seed, by subject.
    QString Situacao(const QString &assunto, const char *coluna = "SITUACAO") const
    {
        return Valor(
                   QStringLiteral("select coalesce(%1, '-') from GER_MENSAGEM where ASSUNTO = '%2'")
                       .arg(QLatin1String(coluna), assunto))
            .toString();
    }

    QStringList Textos() const
    {
        QStringList t;
        for (const TMessageDialog &d : dialogos)
            t << d.Text;
        return t;
    }
};

// The subjects a grid shows, in order, read without moving the dataset
// (a move in the inbox would mark a message read).
inline QStringList Assuntos(const TGradeMensagens *grade)
{
    QStringList l;
    TDataSetModel *m = grade->Modelo();
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->RowDisplayText(r, m->DataSet()->FieldByName(QStringLiteral("ASSUNTO")));
    return l;
}
