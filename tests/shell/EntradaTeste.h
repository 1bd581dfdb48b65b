#pragma once

#include "../functions/FuncoesTeste.h"
#include "DatePicker.h"
#include "Login.h"
#include "MntSenha.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "ZDUtils01.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

// The password every seeded user has, and its cipher form as stored.
inline const QString kSenhaTeste = QStringLiteral("Segredo1");

// The refusal of a processing date other than the server's to a user
// without function 247.
inline const QString kRecusaDataSem247 = QStringLiteral(
    "[Erro 2454] Usuário não possui permissão para alterar a Data de Processamento.(Função 247)");

// A sign-in refused for its processing date `confirmada`, a day that is
// over: midnight passed between the window showing the date and the
// check. The refusal is a message from the `antes`-th one on: the user may
// not choose the date, or its month is outside the closing period. The
// person then signs in once more, on the day it is now.
inline bool RecusadaAposMeiaNoite(const QList<TMessageDialog> &dialogos, const QDate &confirmada,
                                  qsizetype antes = 0)
{
    if (!confirmada.isValid() || confirmada >= QDate::currentDate())
        return false;
    for (qsizetype i = antes; i < dialogos.size(); ++i)
        if (dialogos.at(i).Text == kRecusaDataSem247 ||
            dialogos.at(i).Text.startsWith(QStringLiteral("Mês/Ano da Data de processamento")))
            return true;
    return false;
}

// The sign-in's notice that the database's date is not the processing
// date, as its dialog shows it or the log keeps it (after its caption,
// with a scheduled run's prefix), when midnight passed between the
// readings of the two: the processing date is `desde` or later, and the
// database's date is the day after it, a day that has begun by now. That
// notice is no message a test looks for.
inline bool AvisoDaMeiaNoite(const QString &texto, const QDate &desde)
{
    static const QRegularExpression aviso(
        QStringLiteral("^(?:Agendamento \\[[^\\]]*\\]: )?(?:Aviso\\r\\n)?Data de Processamento "
                       "\\[([^\\]]*)\\]\\r\\nData do Banco de Dados \\[([^\\]]*)\\]\\.$"));
    const QRegularExpressionMatch m = aviso.match(texto);
    if (!desde.isValid() || !m.hasMatch())
        return false;
    const QDate processamento = QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy"));
    const QDate banco = QDate::fromString(m.captured(2), QStringLiteral("dd/MM/yyyy"));
    return processamento.isValid() && processamento >= desde && banco == processamento.addDays(1) &&
           banco <= QDate::currentDate();
}

// The first day of the month of `dia`: two days compare as months.
inline QDate MesDe(const QDate &dia)
{
    return QDate(dia.year(), dia.month(), 1);
}

// Another day than `dia` in its month.
inline QDate OutroDiaDoMes(const QDate &dia)
{
    return dia.day() > 1 ? dia.addDays(-1) : dia.addDays(1);
}

// The stock closed at the end of the month before `dia`'s. For a
// processing date fixed before the server's clock moves on (chosen in a
// window, or taken at the sign-in): its month may then be the processing
// month while the server is in that month and in the next one, so a
// midnight that ends the month between the choice and the check does not
// refuse it.
inline QString EncerramentoAntesDe(const QDate &dia)
{
    return QStringLiteral("UPDATE PEC_PARAMETRO SET DATA_ENCERRAMENTO = julianday('%1');")
        .arg(MesDe(dia).addDays(-1).toString(Qt::ISODate));
}

// The rows every sign-in test starts from: two companies, three
// dealerships (the head office with a 30-day password change warned 5 days
// before and a first-access change), the stock of this month already
// closed, and one user per state the sign-in checks.
//
// The closing is dated the last day of the month the seed is written in.
// The processing month may then be that month, and the next one once the
// server is in it: a sign-in on the server's date holds on both sides of
// the midnight that ends a month or a year, even when the seed was written
// before it. (Closed at the end of the month before, the next month would
// be refused.)
inline QString SementeEntrada()
{
    const QDate hoje = QDate::currentDate();
    const QString fimDoMes =
        QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd"));
    const QString cifra = DLL_Cript(kSenhaTeste);
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral(R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz'), (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, RAZAO_SOCIAL, NOME_FANTASIA, TROCA_SENHA_PERIODICA,
  QTDE_DIAS_TROCA_SENHA, QTDE_DIAS_AVISA_TROCA, TROCA_SENHA_USR_NOVO)
  VALUES (1, 1, 'Matriz SA', 'Matriz', 'S', 30, 5, 'S'), (1, 2, 'Filial SA', 'Filial', 'N', NULL, NULL, 'N'),
         (2, 1, 'Outra SA', 'Outra', 'N', NULL, NULL, 'N');
INSERT INTO PEC_PARAMETRO (EMPRESA, REVENDA, DATA_ENCERRAMENTO)
  SELECT EMPRESA, REVENDA, julianday('%1') FROM GER_REVENDA;
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, SENHA, ATIVO, BLOQUEADO, STATUS, DTA_ULT_TROCA_SENHA,
  ALTERA_SENHA_PRIMEIRO_ACESSO, UTILIZAR_SESSAO_UNICA, IP) VALUES
  (7, 'ANA', 'Ana', '%2', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', NULL),
  (8, 'BLOQ', 'Bloqueada', '%2', 'S', 'S', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', NULL),
  (9, 'INAT', 'Inativa', '%2', 'N', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', NULL),
  (10, 'VENCIDA', 'Vencida', '%2', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day', '-40 days'), 'N', 'N', NULL),
  (11, 'NOVO', 'Novo', '%2', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'S', 'N', NULL),
  (12, 'UNICA', 'Unica', '%2', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'S', '10.0.0.9'),
  (13, 'SEMREV', 'Sem revenda', '%2', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', NULL);
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, PADRAO) VALUES
  (1, 1, 7, 'S'), (1, 2, 7, 'N'), (1, 1, 8, 'S'), (1, 1, 9, 'S'), (1, 1, 10, 'S'), (1, 1, 11, 'S'),
  (1, 1, 12, 'S');
INSERT INTO GER_SESSAO_USUARIO (USUARIO, EMPRESA, REVENDA, NOME_APLICATIVO, DTA_VALIDADE, ACERTA_ESTOQUE)
  VALUES (12, 1, 1, '%3', julianday('now', 'localtime', '+1 day'), 'N');
)")
        .arg(fimDoMes, cifra, programa);
}

// The program's general modules against a real server holding the seeded
// rows, the sign-in window over them, and a working folder of its own (the
// automatic sign-in writes "logombril.txt" there).
struct TEntradaTeste : TFuncoesTeste {
    std::unique_ptr<TfrmLogin> login;
    QTemporaryDir pasta;
    QString pastaAnterior;
    // The password-change windows that opened, closed as soon as seen.
    int janelasTrocaSenha = 0;
    QTimer fechaTrocaSenha;

    bool Prepara(const QString &extra = QString())
    {
        pastaAnterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
        if (!Inicia(SementeEntrada() + extra))
            return false;
        CriaModulos();
        login = std::make_unique<TfrmLogin>();
        QObject::connect(&fechaTrocaSenha, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *troca = qobject_cast<TfrmMntSenha *>(w); troca && troca->isVisible()) {
                    ++janelasTrocaSenha;
                    troca->reject();
                }
        });
        fechaTrocaSenha.start(20);
        return true;
    }

    // The sign-in as a user does it: the window shows, `data` is picked in
    // it when given, the login and the password are typed and Enter
    // pressed; a window still open after a refusal is cancelled.
    //
    // Without `data` the window keeps the session's processing date, the
    // day the session was made. Midnight may pass after that:
    // - before the server reads its clock, and the date is refused by the
    //   sign-in's rule, the date a person sees being the date they confirm:
    //   the person then signs in once more, on the day it is now;
    // - after, and the program tells that the database's date is another:
    //   the person was told midnight passed.
    // Neither message is one the test looks at. A date the test picks, and
    // any other refusal or message, stand.
    bool EntraDigitando(const QString &usuario, const QString &senha, const QDate &data = {})
    {
        const qsizetype antes = dialogos.size();
        QDate confirmada;
        bool entrou = Digita(usuario, senha, data, confirmada);
        if (data.isValid())
            return entrou;
        if (!entrou && RecusadaAposMeiaNoite(dialogos, confirmada, antes)) {
            dialogos.remove(antes, dialogos.size() - antes);
            entrou = Digita(usuario, senha, QDate::currentDate(), confirmada);
        }
        if (entrou)
            for (qsizetype i = dialogos.size() - 1; i >= antes; --i)
                if (AvisoDaMeiaNoite(dialogos.at(i).Text, confirmada))
                    dialogos.removeAt(i);
        return entrou;
    }

    QStringList Textos() const
    {
        QStringList t;
        for (const TMessageDialog &d : dialogos)
            t << d.Text;
        return t;
    }

    QString LogAutomatico() const
    {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("logombril.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    int SessoesAbertas(int usuario) const
    {
        return Valor(QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO = %1")
                         .arg(usuario))
            .toInt();
    }

    // One sign-in typed in the window, on `data` when it is valid (the
    // person picks it first); `confirmada` is the date the window held
    // when Enter was pressed.
    bool Digita(const QString &usuario, const QString &senha, const QDate &data, QDate &confirmada)
    {
        QTimer::singleShot(0, login.get(), [this, usuario, senha, data, &confirmada] {
            if (data.isValid())
                login->dtpData->SetDate(data);
            QTest::keyClicks(login->edtUsuario, usuario);
            QTest::keyClicks(login->edtSenha, senha);
            confirmada = login->dtpData->Date();
            QTest::keyClick(login->edtSenha, Qt::Key_Return);
            if (login->isVisible())
                login->reject();
        });
        return login->LogaUsuario({}, {}, {}, {}, {}, {});
    }

    ~TEntradaTeste() override
    {
        fechaTrocaSenha.stop();
        login.reset();
        if (!pastaAnterior.isEmpty())
            QDir::setCurrent(pastaAnterior);
    }
};
