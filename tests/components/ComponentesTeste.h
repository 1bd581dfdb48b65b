#pragma once

#include "FormatSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A window holding the control under test and a plain edit to move the
// focus to, shown and active, with the Brazilian format settings.
struct TelaTeste {
    QWidget janela;
    QLineEdit *outro;

    explicit TelaTeste(QWidget *controle)
    {
        ResetFormatSettings();
        auto *layout = new QVBoxLayout(&janela);
        controle->setParent(&janela);
        layout->addWidget(controle);
        outro = new QLineEdit(&janela);
        outro->setObjectName(QStringLiteral("outro"));
        layout->addWidget(outro);
        outro->setFocus();
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    ~TelaTeste() { ResetFormatSettings(); }

    bool Ativa() { return QTest::qWaitForWindowActive(&janela); }
    void Sai() { outro->setFocus(); }
};

// Keys delivered as a user types them: each key, then whatever the control
// queued for itself in answer (a Backspace taking a character back), before
// the next key. "\b" is Backspace, "\x1b" Esc, "\x7f" Delete.
inline void Digita(QWidget *w, const QString &teclas)
{
    for (const QChar c : teclas) {
        if (c == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == QChar(0x1b))
            QTest::keyClick(w, Qt::Key_Escape);
        else if (c == QChar(0x7f))
            QTest::keyClick(w, Qt::Key_Delete);
        else
            QTest::keyClick(w, c.toLatin1());
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(w);
    }
}
