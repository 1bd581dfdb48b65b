#pragma once

#include "DialogResponder.h"
#include "GeralTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// What a message box showed the user.
struct TCaixaVista {
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    // The object names of its buttons ("Yes", "No", "OK"...) and of the
    // one Enter presses.
    QStringList botoes;
    QString padrao;
};

// The general data module over a real server with real message boxes
// (offscreen), answered by a TDialogResponder.
struct TVerificacoesTeste : TGeralTeste {
    // The module up, with the session's company, dealership and database
    // kind as the program has them after sign-in, and the monitor on so
    // that the statements a rule sends can be counted.
    bool IniciaVerificacoes(const QString &seed)
    {
        if (!Inicia(seed))
            return false;
        CriaModulos();
        aplicacao->SetEmpresa(1);
        aplicacao->SetRevenda(1);
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        conexao->HabilitaMonitor(true);
        // From here on message boxes are real windows.
        responde.reset();
        return true;
    }

    // How many statements of this session mentioned `trecho` since the
    // monitor went on.
    int Consultas(const QString &trecho) const
    {
        // Each session's trace lives in a folder of its own.
        const QDir base = QFileInfo(servidor->DatabaseFile()).dir();
        int n = 0;
        for (const QString &sessao : base.entryList({QStringLiteral("monitor-*")}, QDir::Dirs)) {
            const QDir pasta(base.filePath(sessao));
            for (const QString &nome : pasta.entryList({QStringLiteral("monitor_*.txt")})) {
                QFile f(pasta.filePath(nome));
                if (f.open(QIODevice::ReadOnly))
                    n += int(QString::fromUtf8(f.readAll()).count(trecho));
            }
        }
        return n;
    }
};

// Answers every message box with the button of that object name, keeping
// what each box showed in `vistas`.
inline void RespondeCom(TDialogResponder &usuario, QList<TCaixaVista> &vistas, const QString &botao)
{
    usuario.Always<QMessageBox>([&vistas, botao](QMessageBox *box) {
        TCaixaVista v;
        v.titulo = box->windowTitle();
        v.texto = box->text();
        v.icone = box->icon();
        for (QAbstractButton *b : box->buttons())
            v.botoes << b->objectName();
        if (box->defaultButton())
            v.padrao = box->defaultButton()->objectName();
        vistas << v;
        if (QPushButton *b = box->findChild<QPushButton *>(botao))
            b->click();
    });
}
