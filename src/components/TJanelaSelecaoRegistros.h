#pragma once

#include "IJanelaSelecao.h"

#include <memory>

class TfrmBuscaUmRegistro;

// The record picker behind the general functions' record selection and
// field choice: each one owns its picker for the length of one call.
class TJanelaSelecaoRegistros : public IJanelaSelecao
{
public:
    TJanelaSelecaoRegistros();
    ~TJanelaSelecaoRegistros() override;

    void SetCaption(const QString &caption) override;
    bool SelecaoMultipla() const override;
    void SetSelecaoMultipla(bool valor) override;
    void CriaCampos(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL,
                    int TTamanho) override;
    void CriaDataSet() override;
    void CriaIndice(const QString &TIndice) override;
    TClientDataSet &Registros() override;
    bool Executa() override;
    void FinalizaSelecao() override;

private:
    std::unique_ptr<TfrmBuscaUmRegistro> m_janela;
};

// Hands the general functions this area's record picker and export-folder
// window (TJanelasFuncoes). The program calls it once at start, before the
// first screen.
void RegistraJanelasFuncoes();
