/*
 * Tests TfrmMenu::VerificaNovaVersao with a new TAplicacao per case, whose update folder is a
 * temporary directory. Every message dialog is caught by a ScopedResponder, recorded in dialogos
 * and answered with mrOk, so no case waits for a user. Candidato places a file named like the
 * running program in that folder, with a chosen modification time. The check returns true only
 * when it has started the updater. On a missing folder, a file that is not newer, or an updater
 * that cannot start, it returns false; in the folder and updater cases it also shows one dialog.
 */
#include "Menu.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The update check: a newer file of the running program's name in the
// update folder starts the updater beside the program with three
// arguments; anything else lets the start-up go on.

class TestVerificaNovaVersao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;
    // Every dialog shown during the case is kept in order, so its count, text and kind can be
    // checked.
    QList<TMessageDialog> dialogos;
    std::unique_ptr<TMessageDialogService::ScopedResponder> responde;
    // The folder lasts for the whole test object. cleanup removes the candidate file so the next
    // case starts without one.
    QTemporaryDir pasta;
    const QFileInfo programa{QCoreApplication::applicationFilePath()};
    // The updater is looked for beside the running program. Only newerFileStartsTheUpdater writes
    // one there.
    const QString atualizador =
        QCoreApplication::applicationDirPath() + QStringLiteral("/TrevaskUpd.exe");

    // A file of the program's name in the update folder, `segundos` newer
    // than the running program (negative: older).
    void Candidato(int segundos)
    {
        const QString nome = pasta.filePath(programa.fileName());
        QFile f(nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nova");
        // The data is flushed before the time is set, so no buffered write happens afterwards and
        // changes the time again.
        f.flush(); // a later write would set the time again
        QVERIFY(f.setFileTime(programa.lastModified().addSecs(segundos),
                              QFileDevice::FileModificationTime));
    }

private slots:
    // The responder is installed before the session object is made, so any dialog raised from then
    // on is caught.
    void init()
    {
        dialogos.clear();
        responde = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                dialogos << d;
                return mrOk;
            });
        aplicacao = std::make_unique<TAplicacao>();
        // The global session is pointed at this case's object. cleanup clears the global before
        // destroying the object.
        Aplicacao = aplicacao.get();
        aplicacao->SetDirAtualizacao(pasta.path() + u'/');
        // Any updater left behind is removed, so only a case that writes one has it present.
        QFile::remove(atualizador);
    }
    void cleanup()
    {
        QFile::remove(atualizador);
        QFile::remove(pasta.filePath(programa.fileName()));
        Aplicacao = nullptr;
        aplicacao.reset();
        responde.reset();
    }

    void missingFolderOnlyWarns()
    {
        aplicacao->SetDirAtualizacao(pasta.filePath(QStringLiteral("nao-existe/")));
        QVERIFY(!TfrmMenu::VerificaNovaVersao());
        QCOMPARE(dialogos.size(), 1);
        QCOMPARE(dialogos[0].Text,
                 QStringLiteral("Não foi possível localizar o diretório configurado para verificar "
                                "se há nova versão do Vorn DMS.\nConfigure-o para poder utilizar o "
                                "sistema."));
        QCOMPARE(int(dialogos[0].Kind), int(mtConfirmation));
    }

    void noNewerFile_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::newRow("older") << -3600;
        // A file with the same time as the program is not newer. No update starts and no dialog
        // appears.
        QTest::newRow("same time") << 0;
    }
    void noNewerFile()
    {
        QFETCH(int, segundos);
        Candidato(segundos);
        QVERIFY(!TfrmMenu::VerificaNovaVersao());
        QVERIFY2(dialogos.isEmpty(), qPrintable(dialogos.value(0).Text));
    }

    void newerFileStartsTheUpdater()
    {
        Candidato(3600);
        // An updater that writes down its arguments.
        const QString saida = pasta.filePath(QStringLiteral("argumentos.txt"));
        QFile script(atualizador);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its arguments to a temporary file and then moves it into place. The
        // result file therefore appears only when complete, which is what the timed wait below
        // relies on.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' "
                                    "'%1'\n")
                         .arg(saida)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(TfrmMenu::VerificaNovaVersao());
        QCOMPARE(dialogos.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saida), 10000);
        QFile f(saida);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Three arguments are expected in this order: the candidate's absolute path, the program's
        // absolute path, and the program's file name.
        QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{QFileInfo(pasta.filePath(programa.fileName())).absoluteFilePath(),
                              programa.absoluteFilePath(), programa.fileName()}));
    }

    void updaterThatCannotStart()
    {
        Candidato(3600);
        // No updater exists here, so starting it fails. The check returns false and shows one
        // error dialog.
        QVERIFY(!TfrmMenu::VerificaNovaVersao());
        QCOMPARE(dialogos.size(), 1);
        QCOMPARE(
            dialogos[0].Text,
            QStringLiteral("[Erro 2099] Não foi possível realizar a atualização do Vorn DMS."));
    }
};

OMBRIL_TEST(TestVerificaNovaVersao)
#include "tst_VerificaNovaVersao.moc"
