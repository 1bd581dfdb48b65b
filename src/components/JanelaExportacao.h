#pragma once

#include <QString>

class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The layout both export file dialogs share: a group with the file edit and
// the browse button, OK and "Cancelar" below, centred on the main window.
struct TJanelaExportacao {
    QGroupBox *grupo;
    QLineEdit *arquivo;
    QPushButton *explora;
    QPushButton *ok;
    QPushButton *cancela;
};

TJanelaExportacao MontaJanelaExportacao(QDialog *janela, const QString &nomeGrupo, int altura);
// Centres the window on the program's main window (or the screen).
void CentraNaPrincipal(QDialog *janela);
