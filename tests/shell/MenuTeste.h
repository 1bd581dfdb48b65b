#pragma once

#include "EntradaTeste.h"
#include "Menu.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TApplication.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The password of the users the main window signs in on its command line
// (the command line's password is read in upper case).
inline const QString kSenhaMenu = QStringLiteral("ABC123");

// Users BETO (20, polls every 3 minutes) and CAIO (21), both in
// dealerships 1.1 (default) and 1.2, beside the sign-in seed.
inline QString SementeMenu()
{
    return SementeEntrada() + QStringLiteral(R"(
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, SENHA, ATIVO, BLOQUEADO, STATUS, DTA_ULT_TROCA_SENHA,
  ALTERA_SENHA_PRIMEIRO_ACESSO, UTILIZAR_SESSAO_UNICA, INTERVALO_MSG) VALUES
  (20, 'BETO', 'Beto', '%1', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', 3),
  (21, 'CAIO', 'Caio', '%1', 'S', 'N', 'A', julianday('now', 'localtime', 'start of day'), 'N', 'N', 0);
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, PADRAO) VALUES
  (1, 1, 20, 'S'), (1, 2, 20, 'N'), (1, 1, 21, 'S'), (1, 2, 21, 'N');
)")
                                  .arg(DLL_Cript(kSenhaMenu));
}

// The whole program against a real server: "ombril.ini" beside the test
// program names a folder whose "ConexaoCliente.dat" points at the server,
// the main window is created with a command line and shown, which signs
// the user in. Every message dialog is recorded and answered by `resposta`
// (OK by default). The working folder is a temporary one.

// The rows of a query on `db`, columns joined by "|"; a text saying so when
// it fails.
template <typename TBanco> QStringList LinhasDe(const TBanco &db, const QString &sql)
{
    TSqlResult r;
    if (const auto failure = SqlFailure([&] { db->Execute(sql, {}, &r); }))
        return {QStringLiteral("<%1>").arg(failure->Message())};
    QStringList linhas;
    for (const auto &row : r.Rows) {
        QStringList c;
        for (const QVariant &v : row)
            c << v.toString();
        linhas << c.join(u'|');
    }
    return linhas;
}

// The entries of "logombril.txt" in `pasta`, each the text after its date
// and time (a text of several lines keeps its line breaks); with `desde`,
// without the notice of a midnight that passed during a sign-in of that
// day or later.
inline QStringList EntradasLogOmbril(const QString &pasta, const QDate &desde = {})
{
    QFile f(QDir(pasta).filePath(QStringLiteral("logombril.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    static const QRegularExpression inicio(
        QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4}\\] \\[[^\\]\\r\\n]*\\] : "),
        QRegularExpression::MultilineOption);
    QStringList entradas;
    qsizetype comeco = -1;
    for (auto it = inicio.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (comeco >= 0)
            entradas << texto.mid(comeco, m.capturedStart() - comeco).chopped(2);
        comeco = m.capturedEnd();
    }
    if (comeco >= 0)
        entradas << (texto.endsWith(QLatin1String("\r\n")) ? texto.mid(comeco).chopped(2)
                                                           : texto.mid(comeco));
    entradas.removeIf([&](const QString &e) { return AvisoDaMeiaNoite(e, desde); });
    return entradas;
}

struct TMenuTeste {
    QTemporaryDir pasta;
    QString pastaAnterior;
    std::unique_ptr<TServerFixture> servidor;
    QList<TMessageDialog> dialogos;
    std::function<TModalResult(const TMessageDialog &)> resposta;
    // Installed by the start, not by the construction: a case's harness is
    // made before the one of the case before goes (`t = make_unique...`),
    // and Qt Test runs no cleanup() after an init() whose start failed.
    // Installed at construction, the old harness going would take the new
    // one's answers away, and the next message dialog would wait for a
    // person forever.
    std::unique_ptr<TMessageDialogService::ScopedResponder> responde;
    std::unique_ptr<TfrmMenu> menu;
    const QString ini = TAplicacao::CaminhoArquivoIni();
    // Runs between the main window's creation and its showing, which signs
    // in: the time that passes between the program's start and its sign-in.
    std::function<void()> antesDaEntrada;

    // False when the server, the start or the sign-in did not succeed;
    // Motivo() then tells why.
    bool Inicia(const QString &extra = QString(),
                const QStringList &argumentos = {QStringLiteral("/usu=BETO"),
                                                 QStringLiteral("/sen=") + kSenhaMenu})
    {
        if (!responde)
            responde = std::make_unique<TMessageDialogService::ScopedResponder>(
                [this](const TMessageDialog &d) {
                    dialogos << d;
                    return resposta ? resposta(d) : mrOk;
                });
        pastaAnterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
        servidor = std::make_unique<TServerFixture>();
        if (!servidor->Seed(SementeMenu() + extra) || !servidor->Start())
            return Falha(QStringLiteral("the server did not start (see its warning)"));
        QDir(pasta.path()).mkpath(QStringLiteral("atualizacao"));
        QFile i(ini), d(pasta.filePath(QStringLiteral("ConexaoCliente.dat")));
        if (!i.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly))
            return Falha(QStringLiteral("the program's files could not be written"));
        i.write(pasta.path().toUtf8() + "\r\n");
        d.write(QStringLiteral("[BANCODADOS]=DATASNAP\r\n[DATABASE]=AUXILIAR:127.0.0.1:%1\r\n"
                               "[DIRATUALIZACAO]=%2/\r\n")
                    .arg(servidor->Port())
                    .arg(pasta.filePath(QStringLiteral("atualizacao")))
                    .toUtf8());
        i.close();
        d.close();
        return Abre(argumentos);
    }

    // The program started again on the same server and folder, as the
    // scheduler's next run: the main window and the modules of the last
    // start go, new ones are made and shown.
    bool Reinicia(const QStringList &argumentos)
    {
        Encerra();
        return Abre(argumentos);
    }

    // The rows of "logombril.txt" of the working folder (without the notice
    // of a midnight that passed during a start's sign-in).
    QStringList EntradasLog() const { return EntradasLogOmbril(pasta.path(), diaInicio); }

    // Why the last start failed, with what the program said on the way (its
    // message dialogs and its log): an automatic sign-in writes its refusal
    // to the log, not to a dialog. Empty after a start that succeeded.
    QString Motivo() const
    {
        if (motivo.isEmpty())
            return {};
        return (QStringList{motivo} + Textos() + EntradasLog()).join(u'\n');
    }

    QStringList Textos() const
    {
        QStringList t;
        for (const TMessageDialog &d : dialogos)
            t << d.Text;
        return t;
    }

    std::unique_ptr<TSqliteDatabase> Banco() const { return servidor->OpenDatabase(); }

    // The rows of a query on the test's own connection, columns joined by
    // "|"; a text saying so when it fails.
    QStringList Linhas(const QString &sql) const { return LinhasDe(Banco(), sql); }

    void Executa(const QString &sql) const
    {
        auto db = Banco();
        db->Execute(sql, {}, nullptr);
    }

    // The widgets of the frame's child windows.
    QList<QWidget *> Telas() const
    {
        QList<QWidget *> t;
        for (QMdiSubWindow *sub : menu->mdiArea()->subWindowList())
            t << sub->widget();
        return t;
    }

    template <class T> T *Tela() const
    {
        for (QWidget *w : Telas())
            if (auto *t = qobject_cast<T *>(w))
                return t;
        return nullptr;
    }

    // Runs `acao` on the modal dialog of type T once it shows.
    template <class T> static void QuandoAbrir(std::function<void(T *)> acao)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, acao] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    acao(d);
                    return;
                }
        });
        timer->start(10);
    }

    ~TMenuTeste()
    {
        Encerra();
        QFile::remove(ini);
        if (!pastaAnterior.isEmpty())
            QDir::setCurrent(pastaAnterior);
    }

private:
    QString motivo;
    // The day the first start began.
    QDate diaInicio;

    bool Falha(const QString &texto)
    {
        motivo = texto;
        return false;
    }

    bool Abre(const QStringList &argumentos)
    {
        motivo.clear();
        if (!diaInicio.isValid())
            diaInicio = QDate::currentDate();
        // Each start is a program of its own: an earlier start that ended
        // the application does not end this one.
        TApplication::Instance()->ClearTerminated();
        menu = std::make_unique<TfrmMenu>(argumentos);
        if (TApplication::Instance()->Terminated())
            return Falha(QStringLiteral("the program ended before its sign-in"));
        if (antesDaEntrada)
            antesDaEntrada();
        menu->show();
        if (TApplication::Instance()->Terminated())
            return Falha(QStringLiteral("the program ended at its sign-in"));
        if (Aplicacao->Usuario() == 0)
            return Falha(QStringLiteral("nobody signed in"));
        return true;
    }

    void Encerra()
    {
        menu.reset();
        // The modules the start created belong to the application; this
        // process goes on, so they go now.
        delete dmGeralBD;
        delete dmFuncoesGerais;
        delete dmGeral;
        delete dmConexao;
    }
};
