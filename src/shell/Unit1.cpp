#include "Unit1.h"

#include "Exception.h"
#include "LogManual.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace
{

// The program's own name, written at the end of the key text of its audit
// records.
const QString kPrograma = QStringLiteral("Calunor");

// The columns that hold an invoice's key in a table that refers to it:
// company, dealership, number, series, transaction type and counter.
struct TColunasNota {
    const char *Empresa, *Revenda, *Numero, *Serie, *Transacao, *Contador;
};

// The invoice tables themselves and the tables that name the invoice by its
// own column names.
constexpr TColunasNota kGeral{"empresa",           "revenda",        "numero_nota_fiscal",
                              "serie_nota_fiscal", "tipo_transacao", "contador"};
// Vehicle orders name the invoice's dealership in a column of their own.
constexpr TColunasNota kColunaRevenda{
    "empresa",           "revenda_nota_fiscal", "numero_nota_fiscal",
    "serie_nota_fiscal", "tipo_transacao",      "contador"};
// A vehicle's entry, sale and freight invoices.
constexpr TColunasNota kEntrada{"empresa_nfentrada",        "revenda_nfentrada",
                                "numero_nota_nfentrada",    "serie_nota_nfentrada",
                                "tipo_transacao_nfentrada", "contador_nfentrada"};
constexpr TColunasNota kSaida{"empresa_nfsaida",        "revenda_nfsaida",
                              "numero_nota_nfsaida",    "serie_nota_fiscal_nfsaida",
                              "tipo_transacao_nfsaida", "contador_nfsaida"};
constexpr TColunasNota kFrete{
    "empresa_nffrete",           "revenda_nffrete",        "numero_nota_fiscal_nffrete",
    "serie_nota_fiscal_nffrete", "tipo_transacao_nffrete", "contador_nffrete"};
// An invoice item's reference to the incoming invoice line it came from.
constexpr TColunasNota kReferencia{
    "REF_EMPRESA",           "REF_REVENDA",        "REF_NUMERO_NOTA_FISCAL",
    "REF_SERIE_NOTA_FISCAL", "REF_TIPO_TRANSACAO", "REF_CONTADOR"};
// A part tied to the incoming invoice line of a part under two taxations.
constexpr TColunasNota kNotaEntradaPeca{"EMPRESA_NOTA_FISCAL_E", "REVENDA_NOTA_FISCAL_E",
                                        "NUMERO_NOTA_FISCAL_E",  "SERIE_NOTA_FISCAL_E",
                                        "TIPO_TRANSACAO_E",      "CONTADOR_E"};
// A part delivered out of a stored-goods sale.
constexpr TColunasNota kArmazenagem{"EMPRESA_REFERENCIAL_ARMAZ",     "REVENDA_REFERENCIAL_ARMAZ",
                                    "NOTA_FISCAL_REFERENCIAL_ARMAZ", "SERIE_REFERENCIAL_ARMAZ",
                                    "TRANSACAO_REFERENCIAL_ARMAZ",   "CONTADOR_REFERENCIAL_ARMAZ"};

// Tables whose rows name the invoice by its key beside the ones every
// installation has always had: the stored-goods sales, the lines of parts
// under two taxations and the item references to them, and the parts tied
// to those lines or delivered out of those sales. Each is parked with the
// rest and moved with the rest.
const struct {
    const char *Tabela;
    const TColunasNota *Colunas;
} kOutrasReferencias[] = {{"PEC_ARMAZENAGEM", &kGeral},
                          {"PEC_PECA_DUAS_TRIBUTACOES", &kGeral},
                          {"FAT_MOVIMENTO_ITEM_REFERENCIA", &kGeral},
                          {"FAT_MOVIMENTO_ITEM_REFERENCIA", &kReferencia},
                          {"OFI_ORCAMENTO_MAISTRIB", &kNotaEntradaPeca},
                          {"OFI_PECA_OS_MAISTRIB", &kNotaEntradaPeca},
                          {"PEC_PECA_BALCAO", &kNotaEntradaPeca},
                          {"FAT_MOVIMENTO_ITEM", &kArmazenagem},
                          {"OFI_PECA_OS", &kArmazenagem},
                          {"PEC_PECA_BALCAO", &kArmazenagem}};

// One invoice key as SQL pieces: numbers formatted as numbers, texts quoted.
struct TChave {
    qint64 Empresa = 0, Revenda = 0, Numero = 0, Contador = 0;
    QString Serie, Transacao;

    // "where" the five columns other than the counter equal this key. The
    // series is compared exactly: a series with a comma is a series like
    // any other.
    QString Onde(const TColunasNota &c) const
    {
        return QStringLiteral(" where %1 = %2 and %3 = %4 and %5 = %6 and %7 = %8 and %9 = %10 ")
            .arg(QLatin1String(c.Empresa), QString::number(Empresa), QLatin1String(c.Revenda),
                 QString::number(Revenda), QLatin1String(c.Numero), QString::number(Numero),
                 QLatin1String(c.Serie), QuotedStr(Serie), QLatin1String(c.Transacao),
                 QuotedStr(Transacao));
    }
    // The same with the counter too.
    QString OndeContador(const TColunasNota &c, qint64 contador) const
    {
        return Onde(c) + QStringLiteral("and %1 = %2 ")
                             .arg(QLatin1String(c.Contador), QString::number(contador));
    }
    // "set" number, series, transaction type and counter to this key's.
    QString Atribui(const TColunasNota &c) const
    {
        return QStringLiteral(" set %1 = %2, %3 = %4, %5 = %6, %7 = %8 ")
            .arg(QLatin1String(c.Numero), QString::number(Numero), QLatin1String(c.Serie),
                 QuotedStr(Serie), QLatin1String(c.Transacao), QuotedStr(Transacao),
                 QLatin1String(c.Contador), QString::number(Contador));
    }
};

// The hourglass for the length of a run; each message puts the normal
// cursor back first.
class TCursorEspera
{
public:
    TCursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { Restaura(); }
    void Restaura()
    {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
        m_ativo = false;
    }

private:
    bool m_ativo = true;
};

// The server transaction of one run. Whatever way the run leaves (a stop,
// a failure, an exception), a transaction still open is rolled back; only
// Comita() ends it with a commit.
class TTransacao
{
public:
    explicit TTransacao(TdmConexao *conexao) : m_conexao(conexao) {}
    ~TTransacao() { Desfaz(); }
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    bool Inicia() { return m_aberta = m_conexao->IniciaTransacao(); }
    bool Aberta() const { return m_aberta; }
    // False when the server refused the commit; the transaction then
    // counts as open, and Desfaz() or the end of the run rolls it back.
    bool Comita()
    {
        if (m_conexao->ComitaTransacao())
            m_aberta = false;
        return !m_aberta;
    }
    // Rolls back an open transaction. A rollback that cannot reach the
    // server is left to the server, which drops the transaction of a
    // client that is gone.
    void Desfaz()
    {
        if (!m_aberta)
            return;
        m_aberta = false;
        try {
            m_conexao->RollbackTransacao();
        } catch (...) {
        }
    }

private:
    TdmConexao *m_conexao;
    bool m_aberta = false;
};

void Mostra(const QString &texto, TMsgDlgType tipo = mtCustom)
{
    MensagemDlg(texto, tipo, mbOK, 0);
}

// The integer an edit holds; false when it holds none.
bool Inteiro(const QLineEdit *edit, qint64 &valor)
{
    bool ok = false;
    valor = edit->text().trimmed().toLongLong(&ok);
    return ok;
}

// A numeric edit, the value read from it and the name the user knows it by.
struct TCampoNumero {
    const QLineEdit *Edit;
    qint64 *Valor;
    const char *Nome;
};

// Reads every field. A field of digits that no integer holds gets a message
// of its own, naming it; otherwise `invalido` is the message when a field
// holds no number. Empty when all were read.
QString LeNumeros(std::initializer_list<TCampoNumero> campos, const QString &invalido)
{
    for (const TCampoNumero &c : campos) {
        if (Inteiro(c.Edit, *c.Valor))
            continue;
        static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
        if (digitos.match(c.Edit->text().trimmed()).hasMatch())
            return QStringLiteral("O número informado em \"%1\" é grande demais.")
                .arg(QString::fromUtf8(c.Nome));
        return invalido;
    }
    return QString();
}

bool Estacionado(qint64 contador)
{
    return contador == TForm1::kContadorEstacionado || contador == TForm1::kContadorNovaCapa;
}

QLineEdit *NovoEdit(QWidget *pai, const QString &nome, bool digitos, bool maiusculas)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (digitos)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString &t) {
            const QString u = t.toUpper();
            if (u != t) {
                const int pos = e->cursorPosition();
                e->setText(u);
                e->setCursorPosition(pos);
            }
        });
    return e;
}

QPushButton *NovoBotao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TForm1::TForm1(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Troca Número, Série, Contador, Transação e Contato da NF"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Closing the screen frees it.
    setAttribute(Qt::WA_DeleteOnClose);

    edtEmpresa = NovoEdit(this, QStringLiteral("edtEmpresa"), true, false);
    edtRevenda = NovoEdit(this, QStringLiteral("edtRevenda"), true, false);
    edtNota = NovoEdit(this, QStringLiteral("edtNota"), true, false);
    edtSerie = NovoEdit(this, QStringLiteral("edtSerie"), false, false);
    edtTransacao = NovoEdit(this, QStringLiteral("edtTransacao"), false, true);
    edtContador = NovoEdit(this, QStringLiteral("edtContador"), true, false);

    GroupBox1 = new QGroupBox(QStringLiteral("Novos dados da NF"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    edtNovaNota = NovoEdit(GroupBox1, QStringLiteral("edtNovaNota"), true, false);
    edtNovaSerie = NovoEdit(GroupBox1, QStringLiteral("edtNovaSerie"), false, false);
    edtNovaTransacao = NovoEdit(GroupBox1, QStringLiteral("edtNovaTransacao"), false, true);
    edtNovoContador = NovoEdit(GroupBox1, QStringLiteral("edtNovoContador"), true, false);

    btnGerar = NovoBotao(this, QStringLiteral("btnGerar"), QStringLiteral("Executar"));
    btnSair = NovoBotao(this, QStringLiteral("btnSair"), QStringLiteral("Sair"));

    gpTrocaContato = new QGroupBox(QStringLiteral("Troca Contato"), this);
    gpTrocaContato->setObjectName(QStringLiteral("gpTrocaContato"));
    btnTrocCont =
        NovoBotao(gpTrocaContato, QStringLiteral("btnTrocCont"), QStringLiteral("Troca Contato"));
    edtContato = NovoEdit(gpTrocaContato, QStringLiteral("edtContato"), true, false);

    lblVersao = new QLabel(QStringLiteral("Versão: 05/01/2026"), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setSizeGripEnabled(false);

    auto *atual = new QFormLayout;
    atual->addRow(QStringLiteral("Empresa"), edtEmpresa);
    atual->addRow(QStringLiteral("Revenda"), edtRevenda);
    atual->addRow(QStringLiteral("Nota Fiscal"), edtNota);
    atual->addRow(QStringLiteral("Série"), edtSerie);
    atual->addRow(QStringLiteral("Transação"), edtTransacao);
    atual->addRow(QStringLiteral("Contador"), edtContador);
    auto *nova = new QFormLayout(GroupBox1);
    nova->addRow(QStringLiteral("Nota Fiscal"), edtNovaNota);
    nova->addRow(QStringLiteral("Série"), edtNovaSerie);
    nova->addRow(QStringLiteral("Transação"), edtNovaTransacao);
    nova->addRow(QStringLiteral("Contador"), edtNovoContador);
    auto *contato = new QFormLayout(gpTrocaContato);
    contato->addRow(QStringLiteral("Novo Contato"), edtContato);
    contato->addRow(btnTrocCont);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblVersao);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnSair);
    auto *grade = new QGridLayout;
    grade->addLayout(atual, 0, 0);
    grade->addWidget(GroupBox1, 0, 1);
    grade->addWidget(gpTrocaContato, 1, 0, 1, 2);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(grade);
    tudo->addLayout(botoes);
    tudo->addWidget(bar);

    // Tab order: the current key, the new key, the buttons, the contact.
    const QList<QWidget *> ordem{edtEmpresa,       edtRevenda,      edtNota,     edtSerie,
                                 edtTransacao,     edtContador,     edtNovaNota, edtNovaSerie,
                                 edtNovaTransacao, edtNovoContador, btnGerar,    btnSair,
                                 btnTrocCont,      edtContato};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(btnTrocCont, &QPushButton::clicked, this, [this] { btnTrocContClick(); });
}

TForm1::~TForm1() = default;

void TForm1::closeEvent(QCloseEvent *event)
{
    // FormClose: the screen is freed when closed (WA_DeleteOnClose).
    event->accept();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centrada || event->spontaneous())
        return;
    m_centrada = true;
    // The frame places a new child window as it shows it, after this
    // event: the screen moves once that is done.
    QTimer::singleShot(0, this, [this] { CentralizaNaJanelaPrincipal(); });
}

QWidget *TForm1::Janela()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void TForm1::CentralizaNaJanelaPrincipal()
{
    QWidget *janela = Janela();
    QWidget *area = janela->parentWidget();
    if (!area)
        return; // a window of its own: no main window to centre on
    QWidget *principal = area->window();
    if (principal != m_principal) {
        if (m_principal)
            m_principal->removeEventFilter(this);
        m_principal = principal;
        principal->installEventFilter(this);
    }
    const QPoint centro = area->mapFromGlobal(principal->mapToGlobal(principal->rect().center()));
    // Inside the frame: a screen larger than the main window keeps its top
    // left corner in view.
    janela->move(std::max(0, centro.x() - janela->width() / 2),
                 std::max(0, centro.y() - janela->height() / 2));
    m_posicaoCentrada = janela->pos();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_principal && event->type() == QEvent::Resize &&
        Janela()->pos() == m_posicaoCentrada)
        // Once the frame inside has taken the new size.
        QTimer::singleShot(0, this, [this] {
            if (Janela()->pos() == m_posicaoCentrada)
                CentralizaNaJanelaPrincipal();
        });
    return QWidget::eventFilter(watched, event);
}

void TForm1::btnSairClick()
{
    // Inside the main window's frame the child window closes with the
    // screen; it frees both.
    if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget()))
        janela->close();
    else
        close();
}

// ---- Building the copies --------------------------------------------------------

QStringList TForm1::MontaCamposInsert(const TDataSet *ds)
{
    QStringList campos;
    for (int i = 0; i < ds->FieldCount(); ++i)
        campos << ds->Fields(i)->FieldName();
    return campos;
}

QStringList TForm1::MontaValoresInsert(const TDataSet *ds)
{
    QStringList valores;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TField *f = ds->Fields(i);
        if (f->IsNull()) {
            valores << QStringLiteral("null");
            continue;
        }
        switch (f->DataType()) {
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            valores << DataHoraPSql(Aplicacao->BancoDados(), f->AsDateTime());
            break;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            valores << QString::number(f->AsLargeInt());
            break;
        case ftFloat:
        case ftCurrency:
            // The shortest text that reads back as the same double: 10.29 is
            // written 10.29, which a decimal column keeps as the number the
            // header holds, not 10.289999999999999.
            valores << QString::number(f->AsFloat(), 'g', QLocale::FloatingPointShortest);
            break;
        case ftBCD:
        case ftFMTBcd:
            valores << f->AsBCD().ToString(u'.');
            break;
        default:
            valores << QuotedStr(f->AsString());
            break;
        }
    }
    return valores;
}

QStringList TForm1::TrocaValorCampo(const QStringList &campos, const QStringList &valores,
                                    const QString &novoValor, const QString &campo)
{
    QStringList saida = valores;
    for (int i = 0; i < campos.size() && i < saida.size(); ++i)
        if (campos[i] == campo)
            saida[i] = novoValor;
    return saida;
}

QString TForm1::MontaCopia(const QString &tabela, const TDataSet *ds, int contador)
{
    const QStringList campos = MontaCamposInsert(ds);
    const QStringList valores = TrocaValorCampo(
        campos, MontaValoresInsert(ds), QString::number(contador), QStringLiteral("CONTADOR"));
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(tabela, campos.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

QStringList TForm1::MontaCopiasLote(const QString &banco, const QString &tabela,
                                    const QStringList &campos, const QStringList &linhas)
{
    // A few rows per statement, so that an invoice of many lines costs few
    // calls; each row still carries every value of its own fields. Only the
    // forms each kind of database accepts are used: Oracle inserts the rows
    // of a query over DUAL, SQL Server a list of rows after VALUES; any
    // other kind gets one statement per row.
    constexpr int kLote = 10;
    const QString inicio =
        QStringLiteral("insert into %1 (%2)").arg(tabela, campos.join(QStringLiteral(", ")));
    const bool oracle = banco == QLatin1String("ORACLE");
    const bool sqlServer = banco == QLatin1String("SQLSERVER");
    QStringList comandos;
    for (qsizetype i = 0; i < linhas.size();) {
        const qsizetype n = oracle || sqlServer ? qMin<qsizetype>(kLote, linhas.size() - i) : 1;
        const QStringList lote = linhas.mid(i, n);
        i += n;
        if (oracle)
            comandos << inicio + QStringLiteral(" select ") +
                            lote.join(QStringLiteral(" from dual union all select ")) +
                            QStringLiteral(" from dual");
        else
            comandos << inicio + QStringLiteral(" values (") + lote.join(QStringLiteral("), (")) +
                            u')';
    }
    return comandos;
}

// ---- Running the statements ------------------------------------------------------

bool TForm1::ExecutaComando(const QString &sql)
{
    if (dmConexao->ExecutaDML(sql, false))
        return false;
    Mostra(QStringLiteral("Erro ao efetuar troca: ") + dmConexao->GetMensagemErro());
    return true;
}

void TForm1::FalhaTroca(const QString &texto)
{
    Erro = true;
    Mostra(QStringLiteral("Erro ao efetuar troca: ") + texto);
}

bool TForm1::Consulta(TClientDataSet *&ds, const QString &sql)
{
    ds = nullptr;
    if (dmConexao->RetornaDataset(ds, sql) && ds)
        return true;
    delete ds;
    ds = nullptr;
    FalhaTroca(dmConexao->GetMensagemErro());
    return false;
}

int TForm1::Conta(const QString &sql)
{
    return dmConexao->ExecutaSQLInteger(QStringLiteral("select count(*) from ") + sql);
}

bool TForm1::GravaLogTroca(const QString &sql, int modo)
{
    TLogManual log;
    log.SetTabela(QStringLiteral("FAT_MOVIMENTO_CAPA"));
    log.SettipoAlteracao(QStringLiteral("A"));
    QString chave = edtEmpresa->text() + u'-' + edtRevenda->text();
    if (modo == 1) {
        if (edtContato->text().isEmpty())
            return true;
        log.Campo()->Add(QStringLiteral("CONTATO"));
        log.valorAnt()->Add(QString::number(iPvContatoAnt));
        log.valorNovo()->Add(QString::number(iPvContatoNovo));
        for (const QLineEdit *e : {edtNota, edtSerie, edtTransacao, edtContador})
            chave += u'-' + e->text();
        log.SetconteudoChave(chave + u'-' + kPrograma);
        return log.GravaLogManualmente();
    }
    const struct {
        const char *Nome;
        QLineEdit *Atual, *Novo;
    } campos[] = {{"NUMERO_NOTA_FISCAL", edtNota, edtNovaNota},
                  {"SERIE_NOTA_FISCAL", edtSerie, edtNovaSerie},
                  {"TIPO_TRANSACAO", edtTransacao, edtNovaTransacao},
                  {"CONTADOR", edtContador, edtNovoContador}};
    for (const auto &c : campos) {
        if (!sql.contains(QLatin1String(c.Nome), Qt::CaseInsensitive))
            continue;
        log.Campo()->Add(QLatin1String(c.Nome));
        log.valorAnt()->Add(c.Atual->text());
        log.valorNovo()->Add(c.Novo->text());
        chave += u'-' + c.Novo->text();
    }
    if (log.Campo()->Count() == 0)
        return true;
    log.SetconteudoChave(chave + u'-' + kPrograma);
    return log.GravaLogManualmente();
}

// ---- The key change --------------------------------------------------------------

void TForm1::btnGerarClick()
{
    TCursorEspera cursor;
    Erro = false;
    Efetuada = false;
    const auto para = [&cursor](const QString &texto) {
        cursor.Restaura();
        Mostra(texto);
    };

    for (const QLineEdit *e :
         {edtEmpresa, edtRevenda, edtNota, edtSerie, edtContador, edtTransacao})
        if (e->text().isEmpty())
            return para(QStringLiteral("Todos os dados da nota devem ser informados."));
    if (edtNovaSerie->text().isEmpty() && edtNovaTransacao->text().isEmpty() &&
        edtNovaNota->text().isEmpty() && edtNovoContador->text().isEmpty())
        return para(
            QStringLiteral("Nova Nota, Série, Transação ou Contador devem ser informados."));
    // What is not given of the new key stays as it is; the filled texts stay
    // in the edits after the run.
    const std::pair<QLineEdit *, QLineEdit *> preenche[] = {{edtNovaTransacao, edtTransacao},
                                                            {edtNovaNota, edtNota},
                                                            {edtNovaSerie, edtSerie},
                                                            {edtNovoContador, edtContador}};
    for (const auto &[novo, atual] : preenche)
        if (novo->text().isEmpty())
            novo->setText(atual->text());

    // The current key as typed, and the new one.
    TChave digitada, nova;
    const QString naoLido =
        LeNumeros({{edtEmpresa, &digitada.Empresa, "Empresa"},
                   {edtRevenda, &digitada.Revenda, "Revenda"},
                   {edtNota, &digitada.Numero, "Nota Fiscal"},
                   {edtContador, &digitada.Contador, "Contador"},
                   {edtNovaNota, &nova.Numero, "Nova Nota Fiscal"},
                   {edtNovoContador, &nova.Contador, "Novo Contador"}},
                  QStringLiteral("Todos os dados da nota devem ser informados."));
    if (!naoLido.isEmpty())
        return para(naoLido);
    digitada.Serie = edtSerie->text();
    digitada.Transacao = edtTransacao->text();
    nova.Empresa = digitada.Empresa;
    nova.Revenda = digitada.Revenda;
    nova.Serie = edtNovaSerie->text();
    nova.Transacao = edtNovaTransacao->text();
    // The parking counters would collide with the rows of the change itself.
    if (Estacionado(digitada.Contador) || Estacionado(nova.Contador))
        return para(QStringLiteral("Os contadores %1 e %2 são reservados para a troca e não podem "
                                   "ser usados.")
                        .arg(kContadorEstacionado)
                        .arg(kContadorNovaCapa));

    // The checks and the change run in one transaction: another session
    // that takes the new key or moves the invoice first is seen here, and
    // the key cannot change between the checks and the statements.
    TTransacao transacao(dmConexao);
    std::unique_ptr<TClientDataSet> capa;
    try {
        if (!transacao.Inicia()) {
            FalhaTroca(dmConexao->GetMensagemErro());
        } else {
            // Any status counts: the new key must be free in the table.
            const int existe = Conta(QStringLiteral("fat_movimento_capa") +
                                     nova.OndeContador(kGeral, nova.Contador));
            if (existe != 0) {
                transacao.Desfaz();
                if (existe > 0)
                    return para(QStringLiteral("Nova Nota fiscal informada já existe."));
                FalhaTroca(dmConexao->GetMensagemErro());
            }
        }
        const QString chave = digitada.OndeContador(kGeral, digitada.Contador);
        const QString sqlCapa = QStringLiteral("select * from FAT_MOVIMENTO_CAPA") + chave +
                                QStringLiteral("and STATUS = 'F'");
        TClientDataSet *ds = nullptr;
        if (!Erro && Consulta(ds, sqlCapa)) {
            capa.reset(ds);
            if (capa->IsEmpty()) {
                transacao.Desfaz();
                return para(QStringLiteral("Nota fiscal informada não encontrada."));
            }
            ExecutaTroca(capa.get(), QStringLiteral("select * from FAT_MOVIMENTO_ITEM") + chave,
                         QStringLiteral("select * from FAT_MOVIMENTO_DESC_LIVRE") + chave,
                         QStringLiteral("select * from FAT_MOVIMENTO_VEICULO") + chave,
                         QStringLiteral("select * from FAT_MOVIMENTO_SERVICO") + chave);
        }
        if (transacao.Aberta()) {
            if (Erro)
                transacao.Desfaz();
            else if (!transacao.Comita()) {
                const QString erro = dmConexao->GetMensagemErro();
                transacao.Desfaz();
                FalhaTroca(erro);
            } else
                Efetuada = true;
        }
    } catch (const std::exception &e) {
        // Whatever raised (a lost connection, a refused numbering), the
        // change goes back whole.
        Erro = true;
        transacao.Desfaz();
        Mostra(QStringLiteral("Erro ao efetuar troca: ") + TextoDoErro(e));
    }
    cursor.Restaura();
    Mostra(QStringLiteral("Processo Encerrado"));
}

void TForm1::ExecutaTroca(TDataSet *capa, const QString &sqlItem, const QString &sqlDescLivre,
                          const QString &sqlVeiculo, const QString &sqlServico)
{
    // The header row as read: its key is the old key of every statement.
    TChave v;
    v.Empresa = capa->FieldByName(QStringLiteral("EMPRESA"))->AsLargeInt();
    v.Revenda = capa->FieldByName(QStringLiteral("REVENDA"))->AsLargeInt();
    v.Numero = capa->FieldByName(QStringLiteral("NUMERO_NOTA_FISCAL"))->AsLargeInt();
    v.Serie = capa->FieldByName(QStringLiteral("SERIE_NOTA_FISCAL"))->AsString();
    v.Transacao = capa->FieldByName(QStringLiteral("TIPO_TRANSACAO"))->AsString();
    v.Contador = capa->FieldByName(QStringLiteral("CONTADOR"))->AsLargeInt();
    const qint64 C = v.Contador;
    TChave n = v;
    n.Numero = edtNovaNota->text().toLongLong();
    n.Serie = edtNovaSerie->text();
    n.Transacao = edtNovaTransacao->text();
    n.Contador = edtNovoContador->text().toLongLong();
    const int P = kContadorEstacionado;

    const auto executa = [this](const QString &sql) {
        if (!Erro)
            Erro = ExecutaComando(sql);
    };
    // Copies every row of a query into `tabela` under counter P.
    const auto copia = [&](const QString &sql, const QString &tabela) {
        if (Erro)
            return;
        TClientDataSet *ds = nullptr;
        if (!Consulta(ds, sql))
            return;
        std::unique_ptr<TClientDataSet> linhas(ds);
        const QStringList campos = MontaCamposInsert(linhas.get());
        QStringList valores;
        for (linhas->First(); !linhas->Eof(); linhas->Next())
            valores << TrocaValorCampo(campos, MontaValoresInsert(linhas.get()), QString::number(P),
                                       QStringLiteral("CONTADOR"))
                           .join(QStringLiteral(", "));
        for (const QString &sql : MontaCopiasLote(Aplicacao->BancoDados(), tabela, campos, valores))
            executa(sql);
    };
    const auto reaponta = [&](const char *tabela, const TColunasNota &c) {
        executa(QStringLiteral("update %1 set %2 = %3")
                    .arg(QLatin1String(tabela), QLatin1String(c.Contador), QString::number(P)) +
                v.OndeContador(c, C));
    };
    const auto muda = [&](const char *tabela, const TColunasNota &atribui, const TColunasNota &onde,
                          qint64 contador) {
        executa(QStringLiteral("update ") + QLatin1String(tabela) + n.Atribui(atribui) +
                v.OndeContador(onde, contador));
    };
    const auto apaga = [&](const char *tabela, qint64 contador) {
        executa(QStringLiteral("delete from ") + QLatin1String(tabela) +
                v.OndeContador(kGeral, contador));
    };
    // Header counts at one key, for checking that a statement that moves
    // the header touched exactly one row.
    const auto capas = [&](const TChave &chave, qint64 contador) {
        return Conta(QStringLiteral("fat_movimento_capa") + chave.OndeContador(kGeral, contador));
    };

    // Parking copies of the invoice and its rows.
    capa->First();
    executa(MontaCopia(QStringLiteral("fat_movimento_capa"), capa, P));
    copia(sqlItem, QStringLiteral("fat_movimento_item"));
    copia(sqlDescLivre, QStringLiteral("fat_movimento_desc_livre"));
    copia(sqlVeiculo, QStringLiteral("fat_movimento_veiculo"));
    copia(sqlServico, QStringLiteral("fat_movimento_servico"));

    // Everything that points at the invoice now points at the parked copy.
    for (const char *t :
         {"vwb_pedido_recebido", "vei_retorno", "OFI_FICHA_LOCACAO", "LOC_CONTRATO_MOVIMENTO",
          "CMC_MOVIMENTO_REQUISICAO", "vwb_pedido_terceiro", "vwb_pedido_pendente",
          "fat_movimento_nfe", "fat_movimento_nfe_historico", "FAT_NFE_EVENTO",
          "fat_movimento_impostos"})
        reaponta(t, kGeral);
    reaponta("vei_pedido", kColunaRevenda);
    reaponta("GMA_RELACAO_PEDIDO_NOTA", kGeral);
    reaponta("GMA_RELACAO_SOLICITACAO_NOTA", kGeral);
    reaponta("fat_notas_vendedor", kGeral);
    reaponta("ofi_ficha_movimento", kGeral);
    reaponta("vei_veiculo", kEntrada);
    reaponta("vei_veiculo", kSaida);
    reaponta("vei_veiculo", kFrete);
    for (const char *t :
         {"VWB_PEDIDO", "VEI_FICHA_INDIVIDUAL_VEICULO", "VWB_VENDA_NORMAL_NF", "VEI_NOTA_FRETE",
          "FCA_NFSE", "FAT_PARAMETROS_IMPORTACAO_XML", "TOY_RECEBIMENTO_NFE",
          "JUN_MOVIMENTO_ESTOQUE", "SIS_LOG_DETALHADO", "PEC_MOV_GEST_DESCARTE"})
        reaponta(t, kGeral);
    for (const auto &r : kOutrasReferencias)
        reaponta(r.Tabela, *r.Colunas);

    // The new header: a copy of the header as read, moved to the new key.
    // The move must take exactly the one copy to the new key.
    capa->First();
    executa(MontaCopia(QStringLiteral("fat_movimento_capa"), capa, kContadorNovaCapa));
    if (!Erro) {
        muda("fat_movimento_capa", kGeral, kGeral, kContadorNovaCapa);
        if (!Erro) {
            const int restam = capas(v, kContadorNovaCapa);
            const int movidas = capas(n, n.Contador);
            if (restam != 0 || movidas != 1)
                FalhaTroca(QStringLiteral("a capa da nota fiscal não foi movida para a nova chave "
                                          "(%1 linha(s) na nova chave, %2 na cópia)")
                               .arg(movidas)
                               .arg(restam));
            else if (!GravaLogTroca(n.Atribui(kGeral), 0))
                FalhaTroca(dmConexao->GetMensagemErro());
        }
    }
    muda("fat_movimento_item", kGeral, kGeral, C);
    // A series with a comma moves its free-text lines here; every series
    // moves them with the parked rows below (the same statement, as the
    // series is compared exactly, so whichever runs first moves them and
    // the other finds none).
    if (edtSerie->text().contains(u','))
        muda("fat_movimento_desc_livre", kGeral, kGeral, C);
    muda("fat_movimento_veiculo", kGeral, kGeral, C);
    muda("fat_movimento_servico", kGeral, kGeral, C);

    // Invoices that refer to this one: cleared, then pointed at the new key.
    if (!Erro) {
        TClientDataSet *ds = nullptr;
        const QString sql =
            QStringLiteral("select FMC.EMPRESA, FMC.REVENDA, FMC.NUMERO_NOTA_FISCAL, "
                           "FMC.SERIE_NOTA_FISCAL, FMC.TIPO_TRANSACAO, FMC.CONTADOR from "
                           "FAT_MOVIMENTO_CAPA FMC where FMC.EMPRESA = %1 and FMC.REVENDA = %2 and "
                           "FMC.NF_REFERENCIAL_NOTA = %3 and FMC.NF_REFERENCIAL_SERIE = %4 and "
                           "FMC.NF_REFERENCIAL_TRANSACAO = %5 and FMC.NF_REFERENCIAL_CONTADOR = %6")
                .arg(QString::number(v.Empresa), QString::number(v.Revenda),
                     QString::number(v.Numero), QuotedStr(v.Serie), QuotedStr(v.Transacao),
                     QString::number(C));
        if (Consulta(ds, sql)) {
            std::unique_ptr<TClientDataSet> refs(ds);
            const auto ondeRef = [&refs] {
                return QStringLiteral(" where EMPRESA = %1 and REVENDA = %2 and NUMERO_NOTA_FISCAL "
                                      "= %3 and SERIE_NOTA_FISCAL = %4 and TIPO_TRANSACAO = %5 and "
                                      "CONTADOR = %6")
                    .arg(refs->FieldByName(QStringLiteral("EMPRESA"))->AsString(),
                         refs->FieldByName(QStringLiteral("REVENDA"))->AsString(),
                         refs->FieldByName(QStringLiteral("NUMERO_NOTA_FISCAL"))->AsString(),
                         QuotedStr(
                             refs->FieldByName(QStringLiteral("SERIE_NOTA_FISCAL"))->AsString()),
                         QuotedStr(refs->FieldByName(QStringLiteral("TIPO_TRANSACAO"))->AsString()),
                         refs->FieldByName(QStringLiteral("CONTADOR"))->AsString());
            };
            for (refs->First(); !refs->Eof() && !Erro; refs->Next())
                executa(QStringLiteral("update FAT_MOVIMENTO_CAPA set NF_REFERENCIAL_NOTA = null, "
                                       "NF_REFERENCIAL_SERIE = null, NF_REFERENCIAL_TRANSACAO = "
                                       "null, NF_REFERENCIAL_CONTADOR = null") +
                        ondeRef());
            for (refs->First(); !refs->Eof() && !Erro; refs->Next())
                executa(QStringLiteral("UPDATE FAT_MOVIMENTO_CAPA set NF_REFERENCIAL_NOTA = %1, "
                                       "NF_REFERENCIAL_SERIE = %2, NF_REFERENCIAL_TRANSACAO = %3, "
                                       "NF_REFERENCIAL_CONTADOR = %4")
                            .arg(QString::number(n.Numero), QuotedStr(n.Serie),
                                 QuotedStr(n.Transacao), QString::number(n.Contador)) +
                        ondeRef());
        }
    }
    muda("GMA_RELACAO_PEDIDO_NOTA", kGeral, kGeral, C);
    muda("GMA_RELACAO_SOLICITACAO_NOTA", kGeral, kGeral, C);

    // What was parked goes to the new key.
    for (const char *t :
         {"OFI_FICHA_LOCACAO", "LOC_CONTRATO_MOVIMENTO", "CMC_MOVIMENTO_REQUISICAO",
          "vwb_pedido_recebido", "vwb_pedido_terceiro", "vei_retorno", "vwb_pedido_pendente",
          "fat_movimento_nfe", "fat_movimento_nfe_historico", "FAT_NFE_EVENTO"})
        muda(t, kGeral, kGeral, P);
    muda("vei_PEDIDO", kGeral, kColunaRevenda, P);
    muda("fat_notas_vendedor", kGeral, kGeral, P);
    muda("ofi_ficha_movimento", kGeral, kGeral, P);
    muda("vei_veiculo", kEntrada, kEntrada, P);
    muda("vei_veiculo", kSaida, kSaida, P);
    muda("vei_veiculo", kFrete, kFrete, P);
    for (const char *t :
         {"VWB_PEDIDO", "VEI_FICHA_INDIVIDUAL_VEICULO", "VWB_VENDA_NORMAL_NF", "VEI_NOTA_FRETE",
          "FCA_NFSE", "FAT_PARAMETROS_IMPORTACAO_XML", "TOY_RECEBIMENTO_NFE",
          "JUN_MOVIMENTO_ESTOQUE", "SIS_LOG_DETALHADO", "PEC_MOV_GEST_DESCARTE"})
        muda(t, kGeral, kGeral, P);
    muda("FAT_MOVIMENTO_DESC_LIVRE", kGeral, kGeral, C);
    muda("fat_movimento_impostos", kGeral, kGeral, P);
    muda("GMA_RELACAO_PEDIDO_NOTA", kGeral, kGeral, P);
    muda("Gma_Relacao_Solicitacao_Nota", kGeral, kGeral, P);
    // The free-text lines' move once more; with the lines already at the
    // new key it finds none and changes nothing.
    muda("FAT_MOVIMENTO_DESC_LIVRE", kGeral, kGeral, C);
    for (const auto &r : kOutrasReferencias)
        muda(r.Tabela, *r.Colunas, *r.Colunas, P);

    // The parked copies go, then the old header, which must be the one row
    // still under the old key.
    apaga("FAT_MOVIMENTO_DESC_LIVRE", P);
    apaga("FAT_MOVIMENTO_ITEM", P);
    apaga("fat_movimento_veiculo", P);
    apaga("fat_movimento_servico", P);
    apaga("fat_movimento_capa", P);
    // The relation rows under the old key and counter move once more
    // before the old header goes; after the moves above none is left, and
    // the statements change nothing.
    muda("GMA_RELACAO_PEDIDO_NOTA", kGeral, kGeral, C);
    muda("Gma_Relacao_Solicitacao_Nota", kGeral, kGeral, C);
    if (!Erro) {
        const int antes = capas(v, C);
        apaga("fat_movimento_capa", C);
        if (!Erro) {
            const int depois = capas(v, C);
            if (antes != 1 || depois != 0)
                FalhaTroca(QStringLiteral("a capa antiga da nota fiscal não foi excluída (%1 "
                                          "linha(s) antes, %2 depois)")
                               .arg(antes)
                               .arg(depois));
        }
    }
}

// ---- The contact change ------------------------------------------------------------

void TForm1::btnTrocContClick()
{
    Efetuada = false;
    iPvContatoAnt = 0;
    iPvContatoNovo = 0;
    for (const QLineEdit *e :
         {edtEmpresa, edtRevenda, edtNota, edtSerie, edtTransacao, edtContador})
        if (e->text().isEmpty())
            return Mostra(QStringLiteral("Todos os dados da nota fiscal devem ser informados"),
                          mtWarning);
    if (edtContato->text().isEmpty())
        return Mostra(QStringLiteral("O número do novo contato deve ser informado"), mtWarning);
    TChave chave;
    qint64 contato = 0;
    QString naoLido =
        LeNumeros({{edtEmpresa, &chave.Empresa, "Empresa"},
                   {edtRevenda, &chave.Revenda, "Revenda"},
                   {edtNota, &chave.Numero, "Nota Fiscal"},
                   {edtContador, &chave.Contador, "Contador"}},
                  QStringLiteral("Todos os dados da nota fiscal devem ser informados"));
    if (naoLido.isEmpty())
        naoLido = LeNumeros({{edtContato, &contato, "Novo Contato"}},
                            QStringLiteral("O número do novo contato deve ser informado"));
    if (!naoLido.isEmpty())
        return Mostra(naoLido, mtWarning);
    chave.Serie = edtSerie->text();
    chave.Transacao = edtTransacao->text();
    const QString onde =
        QStringLiteral(" where EMPRESA = %1 and REVENDA = %2 and NUMERO_NOTA_FISCAL = %3 and "
                       "SERIE_NOTA_FISCAL = %4 and TIPO_TRANSACAO = %5 and CONTADOR = %6")
            .arg(QString::number(chave.Empresa), QString::number(chave.Revenda),
                 QString::number(chave.Numero), QuotedStr(chave.Serie), QuotedStr(chave.Transacao),
                 QString::number(chave.Contador));
    const QString update =
        QStringLiteral("update FAT_MOVIMENTO_CAPA set CONTATO = %1").arg(contato) + onde;
    const QString falha = QStringLiteral("Não foi possível atualizar o contato: ");

    // The update and its audit record go together or not at all.
    TTransacao transacao(dmConexao);
    try {
        if (!transacao.Inicia())
            return Mostra(falha + dmConexao->GetMensagemErro(), mtError);
        TClientDataSet *ds = nullptr;
        if (!dmConexao->RetornaDataset(ds, QStringLiteral("select CONTATO, CLIENTE from "
                                                          "FAT_MOVIMENTO_CAPA") +
                                               onde) ||
            !ds) {
            delete ds;
            const QString erro = dmConexao->GetMensagemErro();
            transacao.Desfaz();
            return Mostra(falha + erro, mtError);
        }
        std::unique_ptr<TClientDataSet> nota(ds);
        if (nota->IsEmpty()) {
            transacao.Desfaz();
            return Mostra(QStringLiteral("Nota fiscal informada não existe"), mtWarning);
        }
        iPvContatoAnt = nota->FieldByName(QStringLiteral("CONTATO"))->AsInteger();
        const TField *cliente = nota->FieldByName(QStringLiteral("CLIENTE"));
        // A contact always belongs to a customer: an invoice without one has
        // no contact to change to.
        iPvContatoNovo =
            cliente->IsNull()
                ? -1
                : dmConexao->ExecutaSQLInteger(
                      QStringLiteral("select CONTATO from CAC_CONTATO where EMPRESA = %1 and "
                                     "REVENDA = %2 and CONTATO = %3 and CLIENTE = %4")
                          .arg(QString::number(chave.Empresa), QString::number(chave.Revenda),
                               QString::number(contato), QString::number(cliente->AsLargeInt())));
        if (iPvContatoNovo == -1) {
            transacao.Desfaz();
            return Mostra(QStringLiteral("Novo contato não existe ou não pertence ao mesmo cliente "
                                         "da nota fiscal informada"),
                          mtWarning);
        }
        // An invoice without a contact (null or 0) is left as it is, and
        // nothing is said.
        if (iPvContatoAnt <= 0 || iPvContatoNovo <= 0) {
            transacao.Desfaz();
            return;
        }
        if (!dmConexao->ExecutaDML(update, false) || !GravaLogTroca(update, 1)) {
            const QString erro = dmConexao->GetMensagemErro();
            transacao.Desfaz();
            return Mostra(falha + erro, mtError);
        }
        if (!transacao.Comita()) {
            const QString erro = dmConexao->GetMensagemErro();
            transacao.Desfaz();
            return Mostra(falha + erro, mtError);
        }
    } catch (const std::exception &e) {
        transacao.Desfaz();
        return Mostra(falha + TextoDoErro(e), mtError);
    }
    Efetuada = true;
    Mostra(QStringLiteral("Contato atualizado"), mtInformation);
}
