/*
 * Implements the record-picker interface by forwarding each call to the one TfrmBuscaUmRegistro
 * that each instance creates and owns. RegistraJanelasFuncoes installs factories for this picker
 * and for the export-file window into TJanelasFuncoes. The forwarding adds no checks of its own.
 */
#include "TJanelaSelecaoRegistros.h"

#include "BuscaDiretorioExportacao.h"
#include "BuscaUmRegistro.h"
#include "TJanelasFuncoes.h"

#include <QLineEdit>

TJanelaSelecaoRegistros::TJanelaSelecaoRegistros()
    : m_janela(std::make_unique<TfrmBuscaUmRegistro>())
{
}

// Defaulted here, where TfrmBuscaUmRegistro is a complete type, so the unique_ptr can delete it.
TJanelaSelecaoRegistros::~TJanelaSelecaoRegistros() = default;

void TJanelaSelecaoRegistros::SetCaption(const QString &caption)
{
    m_janela->setWindowTitle(caption);
}

bool TJanelaSelecaoRegistros::SelecaoMultipla() const
{
    return m_janela->SelecaoMultipla;
}

void TJanelaSelecaoRegistros::SetSelecaoMultipla(bool valor)
{
    m_janela->SelecaoMultipla = valor;
}

void TJanelaSelecaoRegistros::CriaCampos(const QString &TNome, TFieldType TTipo,
                                         const QString &TCampoSQL, int TTamanho)
{
    m_janela->CriaCampos(TNome, TTipo, TCampoSQL, TTamanho);
}

void TJanelaSelecaoRegistros::CriaDataSet()
{
    m_janela->CriaDataSet();
}

void TJanelaSelecaoRegistros::CriaIndice(const QString &TIndice)
{
    m_janela->CriaIndice(TIndice);
}

// A reference into the owned window, valid only while this object lives.
TClientDataSet &TJanelaSelecaoRegistros::Registros()
{
    return m_janela->cdsConsRegistro;
}

bool TJanelaSelecaoRegistros::Executa()
{
    return m_janela->exec() == QDialog::Accepted;
}

void TJanelaSelecaoRegistros::FinalizaSelecao()
{
    m_janela->FinalizaSelecao();
}

void RegistraJanelasFuncoes()
{
    TJanelasFuncoes::CriaSelecao = [] { return std::make_unique<TJanelaSelecaoRegistros>(); };
    // Unlike the data module's hook, this one takes the window title; a cancel gives nullopt.
    TJanelasFuncoes::BuscaArquivoExportacao = [](const QString &caption) -> std::optional<QString> {
        TfrmBuscaDiretorioExportacao janela;
        janela.setWindowTitle(caption);
        if (janela.exec() != QDialog::Accepted)
            return std::nullopt;
        return janela.edtArquivo->text();
    };
}
