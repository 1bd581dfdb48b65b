#include "udmFuncoesGerais.h"

#include "ChaveComposta.h"
#include "EConvertError.h"
#include "Exception.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TJanelasFuncoes.h"
#include "TStringList.h"

#include <algorithm>

namespace
{

const QLatin1String kSel("Sel");

std::unique_ptr<IJanelaSelecao> NovaJanelaSelecao()
{
    if (!TJanelasFuncoes::CriaSelecao)
        throw Exception(QStringLiteral("A janela de seleção de registros não está disponível."));
    return TJanelasFuncoes::CriaSelecao();
}

// The window's fields hold the query's texts at their full size.
bool EhTexto(TFieldType tipo)
{
    return tipo == ftString || tipo == ftFixedChar || tipo == ftWideString;
}

int LarguraTitulo(const QString &texto)
{
    bool ok = false;
    const int largura = texto.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return largura;
}

// The composite-key text of the current row: the key fields' texts, "<|>"
// before each one except while the text is still empty.
QString ChaveDaLinha(TDataSet &dados, const QStringList &chaves)
{
    QString chave;
    for (const QString &campo : chaves) {
        const QString valor = dados.FieldByName(campo)->AsString();
        if (!chave.isEmpty())
            chave += QLatin1String(kSeparadorChave);
        chave += valor;
    }
    return chave;
}

// Copies every query row into the window's rows (column i into field
// i + desvio) and, in multiple selection (desvio 1), checks the rows whose
// key is among the arriving ones. The key is the query column SeleIndex
// with one key column, else the composite key of the new row. Keys
// arriving in single selection have no check field to set: the row's
// first field is then its first data column, left alone.
void CopiaLinhas(TDataSet &consulta, TDataSet &registros, int desvio, const QStringList &chaves,
                 int SeleIndex, const TStringList &chegadas)
{
    const auto antes = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    const int colunas = consulta.FieldCount();
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        registros.Append();
        for (int i = 0; i < colunas; ++i)
            registros.Fields(i + desvio)->SetValue(consulta.Fields(i)->Value());
        const QString chave = chaves.size() == 1 ? consulta.Fields(SeleIndex)->AsString()
                                                 : ChaveDaLinha(registros, chaves);
        if (desvio > 0)
            registros.FieldByName(kSel)->SetAsBoolean(std::binary_search(
                chegadas.Items().cbegin(), chegadas.Items().cend(), chave, antes));
        registros.Post();
    }
}

} // namespace

bool TdmFuncoesGerais::SelecionaRegistros(const QString &SqlString, const QString &CampoChave,
                                          const QString &TituloJanela, const QString &ListaTitulos,
                                          TStringList &SeleStList)
{
    return SelecionaRegistros(SqlString, CampoChave, TituloJanela, ListaTitulos, 0, SeleStList);
}

bool TdmFuncoesGerais::SelecionaRegistros(const QString &SqlString, const QString &CampoChave,
                                          const QString &TituloJanela, const QString &ListaTitulos,
                                          int SeleIndex, TStringList &SeleStList)
{
    // The confirmation mode lasts for this one call, however it ends.
    struct Desarma {
        bool &armado;
        ~Desarma() { armado = false; }
    } desarma{FApenasConfirmaMultiSelecaoRegistros};

    std::unique_ptr<IJanelaSelecao> janela = NovaJanelaSelecao();
    struct Finaliza {
        IJanelaSelecao &j;
        TSQLDataSetVorn &aux;
        ~Finaliza()
        {
            aux.Close();
            j.FinalizaSelecao();
        }
    } finaliza{*janela, *sdsAux};

    const bool multipla = !TituloJanela.startsWith(QLatin1String("NOTMULT"));
    janela->SetCaption(multipla ? TituloJanela : TituloJanela.mid(7));
    janela->SetSelecaoMultipla(multipla);

    QStringList titulos, larguras;
    SeparaListaPontoVirgula(ListaTitulos, titulos);
    for (QString &titulo : titulos) {
        const qsizetype barra = titulo.indexOf(u'|');
        if (barra >= 0) {
            larguras << titulo.mid(barra + 1, 5);
            titulo.truncate(barra);
        } else {
            larguras << QStringLiteral("0");
        }
    }
    QStringList chaves;
    SeparaListaPontoVirgula(CampoChave, chaves);

    sdsAux->Close();
    sdsAux->SetCommandText(SqlString);
    sdsAux->Open();
    const int colunas = sdsAux->FieldCount();
    for (int i = int(titulos.size()); i < colunas; ++i) {
        titulos << sdsAux->Fields(i)->DisplayName();
        larguras << QStringLiteral("0");
    }
    for (int i = 0; i < colunas; ++i) {
        const TField *f = sdsAux->Fields(i);
        janela->CriaCampos(titulos.at(i), f->DataType(), QString(),
                           EhTexto(f->DataType()) ? f->Size() : 0);
    }
    janela->CriaDataSet();
    TClientDataSet &registros = janela->Registros();
    // In multiple selection the check field comes before the query's.
    const int desvio = multipla ? 1 : 0;
    for (int i = 0; i < colunas; ++i) {
        const int largura = LarguraTitulo(larguras.at(i));
        if (largura > 0)
            registros.Fields(i + desvio)->SetDisplayWidth(largura);
    }

    // Sorted the list's own way (case ignored), for the binary search.
    SeleStList.Sort();
    {
        registros.DisableControls();
        struct Retoma {
            TDataSet &d;
            ~Retoma() { d.EnableControls(); }
        } retoma{registros};
        CopiaLinhas(*sdsAux, registros, desvio, chaves, SeleIndex, SeleStList);
    }
    sdsAux->Close();
    registros.SetIndexFieldNames(CampoChave);
    registros.First();

    if (FApenasConfirmaMultiSelecaoRegistros) {
        janela->SetSelecaoMultipla(false);
        janela->SetCaption(FTextoJanela.isEmpty() ? QStringLiteral("Confirme os dados")
                                                  : FTextoJanela);
    }

    if (!janela->Executa())
        return false;
    QStringList escolhidas;
    if (janela->SelecaoMultipla()) {
        for (registros.First(); !registros.Eof(); registros.Next())
            if (registros.FieldByName(kSel)->AsBoolean())
                escolhidas << ChaveDaLinha(registros, chaves);
    } else {
        escolhidas << ChaveDaLinha(registros, chaves);
    }
    SeleStList.Clear();
    for (const QString &chave : escolhidas)
        SeleStList.Add(chave);
    return true;
}

void TdmFuncoesGerais::ApenasConfirmaMultiSelecaoRegistros(const QString &ATextoJanela)
{
    FApenasConfirmaMultiSelecaoRegistros = true;
    FTextoJanela = ATextoJanela;
}
