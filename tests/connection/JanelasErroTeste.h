#pragma once

#include "MsgErro.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Plays the user in front of the error window: every "Aviso de Erro" that
// comes up modally is read (form, date and message, joined by "|") and
// closed with OK. A window still open at the deadline is closed and counted,
// so that a test never hangs.
class JanelasErroTeste : public QObject
{
public:
    JanelasErroTeste()
    {
        connect(&m_timer, &QTimer::timeout, this, &JanelasErroTeste::Verifica);
        m_timer.start(10);
    }

    QStringList vistas;
    bool expirou = false;

    // Waits until `quantas` windows have been seen (or the deadline).
    bool Espera(int quantas)
    {
        while (vistas.size() < quantas && !m_prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return vistas.size() >= quantas;
    }

private:
    void Verifica()
    {
        auto *janela = qobject_cast<TfrmMsgErro *>(QApplication::activeModalWidget());
        if (m_prazo.hasExpired()) {
            expirou = true;
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        if (!janela || !janela->isVisible())
            return;
        vistas << janela->labFormulario->text() + u'|' + janela->labDataErro->text() + u'|' +
                      janela->memoLog->toPlainText();
        janela->btnOK->click();
    }

    QTimer m_timer;
    QDeadlineTimer m_prazo{20000};
};
