#pragma once

#include "MenuTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

// The program itself, the one this build made, run as a child against a
// real server, as a scheduler starts it: nobody answers a dialog, so a
// dialog keeps it from ever ending. Its folder is the test's own: the
// program (a hard link of the built one, so that its "ombril.ini" is the
// one beside it here), "ombril.ini", "ConexaoCliente.dat", the update
// folder and, once it ran, "logombril.txt" (its working directory).
struct TProgramaTeste {
    // Beside the test program: a hard link needs the same file system.
    QTemporaryDir pasta{QCoreApplication::applicationDirPath() +
                        QStringLiteral("/programa-XXXXXX")};
    std::unique_ptr<TServerFixture> servidor;
    QProcess processo;
    QString saida;   // what the program wrote on stderr and stdout
    QDate diaInicio; // the day the first run began

    // The server with the menu tests' users plus `extra`, and the
    // program's files; without `pastaAtualizacao` the configured update
    // folder does not exist.
    bool Prepara(const QString &extra, bool pastaAtualizacao = true)
    {
        if (!pasta.isValid())
            return false;
        servidor = std::make_unique<TServerFixture>();
        if (!servidor->Seed(SementeMenu() + extra) || !servidor->Start())
            return false;
        const QString programa = QStringLiteral(OMBRIL_PROGRAM);
        const QString copia = pasta.filePath(QFileInfo(programa).fileName());
        if (::link(QFile::encodeName(programa).constData(), QFile::encodeName(copia).constData()) !=
                0 &&
            !QFile::copy(programa, copia))
            return false;
        if (pastaAtualizacao)
            QDir(pasta.path()).mkpath(QStringLiteral("atualizacao"));
        QFile i(pasta.filePath(QStringLiteral("ombril.ini")));
        QFile d(pasta.filePath(QStringLiteral("ConexaoCliente.dat")));
        if (!i.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly))
            return false;
        i.write(pasta.path().toUtf8() + "\r\n");
        d.write(QStringLiteral("[BANCODADOS]=DATASNAP\r\n[DATABASE]=AUXILIAR:127.0.0.1:%1\r\n"
                               "[DIRATUALIZACAO]=%2/\r\n")
                    .arg(servidor->Port())
                    .arg(pasta.filePath(QStringLiteral("atualizacao")))
                    .toUtf8());
        processo.setProgram(copia);
        return true;
    }

    // Starts the program with `argumentos` and waits, up to `prazo` ms, for
    // it to end by itself. False when it is still running then (it is
    // killed) or did not start.
    bool Executa(const QStringList &argumentos, int prazo = 60000)
    {
        if (!diaInicio.isValid())
            diaInicio = QDate::currentDate();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The program's own leaks at exit are not what these tests look at.
        ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                        ambiente.value(QStringLiteral("ASAN_OPTIONS")) +
                            QStringLiteral(":detect_leaks=0"));
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(pasta.path());
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.setArguments(argumentos);
        processo.start();
        if (!processo.waitForStarted(10000))
            return false;
        const bool terminou = processo.waitForFinished(prazo);
        if (!terminou) {
            processo.kill();
            processo.waitForFinished(10000);
        }
        saida = QString::fromLocal8Bit(processo.readAll());
        return terminou;
    }

    bool TerminouBem() const { return TerminouCom(0); }

    // Ended by itself (no crash) with that exit status.
    bool TerminouCom(int codigo) const
    {
        return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == codigo;
    }

    // The entries of "logombril.txt", each the text after its date and
    // time (a text of several lines keeps its line breaks), without the
    // notice of a midnight that passed during a run's sign-in.
    QStringList EntradasLog() const { return EntradasLogOmbril(pasta.path(), diaInicio); }

    // The rows of a query on the server's file, columns joined by "|".
    QStringList Linhas(const QString &sql) const { return LinhasDe(servidor->OpenDatabase(), sql); }
};
