#pragma once

#include "DialogResponder.h"
#include "MsgErro.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

// Plays the user in front of the error window: every "Aviso de Erro" that
// comes up modally is read (form, date and message, joined by "|") and
// closed with OK.
class JanelasErroTeste
{
public:
    JanelasErroTeste()
    {
        m_usuario.Always<TfrmMsgErro>([this](TfrmMsgErro *janela) {
            vistas << janela->labFormulario->text() + u'|' + janela->labDataErro->text() + u'|' +
                          janela->memoLog->toPlainText();
            janela->btnOK->click();
        });
    }

    QStringList vistas;

    // Waits until `quantas` windows have been read (or the deadline).
    bool Espera(int quantas) { return m_usuario.WaitFor(quantas) && vistas.size() >= quantas; }
    // A window was not an error window or was still open at the deadline.
    bool Expirou() const { return m_usuario.Expired() || m_usuario.Unexpected() > 0; }

private:
    TDialogResponder m_usuario;
};
