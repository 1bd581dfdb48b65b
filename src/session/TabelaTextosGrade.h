#pragma once

// The one table of the texts that the program's grids, filter controls, date
// editors, editor menus and printing status show. ombril-gerador writes the
// TTextoGrade ids (TTextoGrade.h) and the rows TextosGrade.cpp applies
// (TextosGradeLinhas.h) from it, so a text is added or changed here and
// nowhere else.
//
// X(Id, English default, Portuguese text), in the order the replacements
// are applied within each group.
#define OMBRIL_TEXTOS_GRADE_FILTRO(X)                                                              \
    X(FiltroIgual, "equals", "igual a")                                                            \
    X(FiltroDiferente, "does not equal", "diferente de")                                           \
    X(FiltroMenor, "is less than", "menor que")                                                    \
    X(FiltroMenorIgual, "is less than or equal to", "menor ou igual a")                            \
    X(FiltroMaior, "is greater than", "maior que")                                                 \
    X(FiltroMaiorIgual, "is greater than or equal to", "maior ou igual a")                         \
    X(FiltroLike, "like", "like (SQL)")                                                            \
    X(FiltroNotLike, "not like", "not like (SQL)")                                                 \
    X(FiltroEntre, "between", "entre")                                                             \
    X(FiltroNaoEntre, "not between", "não entre")                                                  \
    X(FiltroEm, "in", "em")                                                                        \
    X(FiltroNaoEm, "not in", "não em")                                                             \
    X(FiltroOntem, "is yesterday", "Ontem")                                                        \
    X(FiltroHoje, "is today", "Hoje")                                                              \
    X(FiltroAmanha, "is tomorrow", "Amanhã")                                                       \
    X(FiltroUltimos7Dias, "is last 7 days", "Últimos 7 días")                                      \
    X(FiltroSemanaPassada, "is last week", "Semana passada")                                       \
    X(FiltroUltimos14Dias, "is last 14 days", "Últimos 14 dias")                                   \
    X(FiltroUltimasDuasSemanas, "is last two weeks", "Últimas duas semanas")                       \
    X(FiltroUltimos30Dias, "is last 30 days", "Últimos 30 dias")                                   \
    X(FiltroMesPassado, "is last month", "Mês passado")                                            \
    X(FiltroAnoPassado, "is last year", "Ano passado")                                             \
    X(FiltroPassado, "is past", "Pasado")                                                          \
    X(FiltroEstaSemana, "is this week", "Esta semana")                                             \
    X(FiltroEsteMes, "is this month", "Este mês")                                                  \
    X(FiltroEsteAno, "is this year", "Este ano")                                                   \
    X(FiltroProximos7Dias, "is next 7 days", "Próximos 7 dias")                                    \
    X(FiltroProximaSemana, "is next week", "Próxima semana")                                       \
    X(FiltroProximos14Dias, "is next 14 days", "Próximos 14 dias")                                 \
    X(FiltroProximasDuasSemanas, "is next two weeks", "Próximas duas semanas")                     \
    X(FiltroProximos30Dias, "is next 30 days", "Próximos 30 dias")                                 \
    X(FiltroProximoMes, "is next month", "Próximo mês")                                            \
    X(FiltroProximoAno, "is next year", "Próximo ano")                                             \
    X(FiltroFuturo, "is future", "Futuro")                                                         \
    X(FiltroE, "and", "e")                                                                         \
    X(FiltroOu, "or", "ou")                                                                        \
    X(FiltroNao, "not", "não")                                                                     \
    X(FiltroVazio, "blank", "vazio")                                                               \
    X(FiltroEstaVazio, "is blank", "está vazio")                                                   \
    X(FiltroNaoEstaVazio, "is not blank", "não está vazio")                                        \
    X(FiltroComecaCom, "begins with", "começa com")                                                \
    X(FiltroNaoComecaCom, "does not begin with", "não começa com")                                 \
    X(FiltroTerminaCom, "ends with", "termina com")                                                \
    X(FiltroNaoTerminaCom, "does not end with", "não termina com")                                 \
    X(FiltroContem, "contains", "contém")                                                          \
    X(FiltroNaoContem, "does not contain", "não contém")                                           \
    X(ValorTodos, "(All)", "(Todos)")                                                              \
    X(ValorPersonalizado, "(Custom...)", "(Filtro...)")                                            \
    X(ValorVazios, "(Blanks)", "(Vazios)")                                                         \
    X(ValorNaoVazios, "(NonBlanks)", "(Não Vazios)")

#define OMBRIL_TEXTOS_GRADE_CONSTRUTOR_FILTRO(X)                                                   \
    X(ConstrutorE, "AND", "E")                                                                     \
    X(ConstrutorOu, "OR", "OU")                                                                    \
    X(ConstrutorNaoE, "NOT AND", "NÃO E")                                                          \
    X(ConstrutorNaoOu, "NOT OR", "NÃO OU")                                                         \
    X(ConstrutorFiltro, "Filter", "Filtro")                                                        \
    X(ConstrutorAdicionaCondicao, "Add &Condition", "Adicionar &Condição")                         \
    X(ConstrutorAdicionaGrupo, "Add &Group", "Agregar &Grupo")                                     \
    X(ConstrutorRemoveLinha, "&Remove Row", "&Remover Coluna")                                     \
    X(ConstrutorLimpaTudo, "Clear &All", "Limpar &Tudo")                                           \
    X(ConstrutorDicaNovaCondicao, "press the button to add a new condition",                       \
      "pressione o botão para adicionar uma nova condição")                                        \
    X(ConstrutorDicaGrupo, "applies to the following conditions",                                  \
      "aplica-se às seguintes condições")                                                          \
    X(ConstrutorRaiz, "<root>", "<raiz>")                                                          \
    X(ConstrutorVazio, "<empty>", "<vazio>")                                                       \
    X(ConstrutorErroOrigem, "Can't build filter from source",                                      \
      "Não foi possível montar o filtro a partir da origem")                                       \
    X(ConstrutorFiltroPersonalizado, "Custom Filter", "Filtro Personalizado")                      \
    X(ConstrutorValorInvalido, "Invalid value", "Valor inválido")                                  \
    X(ConstrutorUse, "Use", "Use")                                                                 \
    X(ConstrutorUmCaractere, "to represent any single character",                                  \
      "para representar um caractere qualquer")                                                    \
    X(ConstrutorVariosCaracteres, "to represent any series of characters",                         \
      "para representar uma sequência qualquer de caracteres")                                     \
    X(ConstrutorCondicaoE, "AND", "E")                                                             \
    X(ConstrutorCondicaoOu, "OR", "OU")                                                            \
    X(ConstrutorMostrarLinhas, "Show rows where:", "Mostrar coluna a onde:")                       \
    X(ConstrutorTitulo, "Filter builder", "Construtor de filtro")                                  \
    X(ConstrutorSemNome, "untitled.flt", "semnome.flt")                                            \
    X(ConstrutorDicaAbrir, "Open an existing filter", "Abrir um filtro existente")                 \
    X(ConstrutorDicaSalvar, "Save the active filter to file", "Salvar o filtro ativo em arquivo")  \
    X(ConstrutorSalvarComo, "&Save As...", "&Salvar Como...")                                      \
    X(ConstrutorAbrir, "&Open...", "&Abrir...")                                                    \
    X(ConstrutorAplicar, "&Apply", "A&plicar")                                                     \
    X(ConstrutorOk, "OK", "OK")                                                                    \
    X(ConstrutorCancelar, "Cancel", "Cancelar")                                                    \
    X(ConstrutorExtensao, "flt", "flt")                                                            \
    X(ConstrutorFiltroArquivos, "Filters (*.flt)|*.flt", "Filtros (*.flt)|*.flt")

#define OMBRIL_TEXTOS_GRADE_GRADE(X)                                                               \
    X(GradeNiveisRecursivos, "You cannot create recursive levels",                                 \
      "Não é possível criar níveis recursivos")                                                    \
    X(GradeApagarRegistro, "Delete record?", "Apagar registo?")                                    \
    X(GradeApagarSelecionados, "Delete all selected records?",                                     \
      "Apagar todos os registos selecionados?")                                                    \
    X(GradeSemDados, "<No data to display>", "<Não existem dados para visualizar>")                \
    X(GradeDefinirFiltro, "Click here to define a filter", "Clique aqui para definir um filtro")   \
    X(GradeNovaLinha, "Click here to add a new row", "Clique aqui para adicionar uma nova linha")  \
    X(GradeFiltroVazio, "<Filter is Empty>", "<Filtro vazio>")                                     \
    X(GradePersonalizacao, "Customization", "Personalização")                                      \
    X(GradeColunas, "Columns", "Colunas")                                                          \
    X(GradePainelGrupo, "Drag a column header here to group by that column",                       \
      "Arraste o título de uma coluna aqui para agrupar por essa coluna")                          \
    X(GradeAplicarFiltro, "Apply Filter", "Aplicar Filtro")                                        \
    X(GradePersonalizar, "Customize...", "Personalizar...")                                        \
    X(GradeDicaColunas, "Click here to show/hide/move columns",                                    \
      "Clique aqui para mostrar/ocultar/mover colunas")                                            \
    X(GradeLimpar, "Clear", "Limpar")                                                              \
    X(GradeBusca, "Enter text to search...", "Informe um texto para busca...")                     \
    X(GradeBandas, "Bands", "Bandas")                                                              \
    X(GradeDicaBandas, "Click here to show/hide/move bands",                                       \
      "Clique aqui para mostrar/ocultar/mover bandas")                                             \
    X(GradeLinhas, "Rows", "Linhas")                                                               \
    X(GradeComponenteIntermediario, "Missing an intermediary component!",                          \
      "Omitiu um componente intermediário!")                                                       \
    X(GradeInexistente, "Grid does not exist", "A grade não existe")                               \
    X(GradeComponenteInexistente, "Component does not exist", "O componente não existe")           \
    X(GradeErroImportacao, "Import error", "Erro de importação")                                   \
    X(GradeVisaoInexistente, "Grid view does not exist", "A visão da grade não existe")            \
    X(GradeDicaCaixaBusca, "ExtLookupComboBox|Lookup combo box with a grid",                       \
      "ExtLookupComboBox|Caixa de seleção com busca em grade")                                     \
    X(GradeNiveisDados, "Data Levels:", "Níveis de dados:")                                        \
    X(GradeSelecioneValor, "select value", "selecione o valor")

#define OMBRIL_TEXTOS_GRADE_IMPRESSAO(X)                                                           \
    X(ImpressaoAguardando, "Printing: %d document(s) waiting",                                     \
      "Imprimindo: %d documento(s) esperando")                                                     \
    X(ImpressaoConstruindo, "Building report: Completed %d%%",                                     \
      "Construindo relatório: %d%% Completo")                                                      \
    X(ImpressaoValorPara, "%s for %s is %s", "%s para %s é %s")                                    \
    X(VerdadeiroGrade, "True", "Sim")                                                              \
    X(FalsoGrade, "False", "Não")                                                                  \
    X(VerdadeiroFiltro, "True", "Sim")                                                             \
    X(FalsoFiltro, "False", "Não")                                                                 \
    X(VerdadeiroExportacao, "True", "Sim")                                                         \
    X(FalsoExportacao, "False", "Não")                                                             \
    X(VerdadeiroImpressao, "True", "Sim")                                                          \
    X(FalsoImpressao, "False", "Não")

#define OMBRIL_TEXTOS_GRADE_DATA(X)                                                                \
    X(DataHoje, "today", "hoje")                                                                   \
    X(DataAmanha, "tomorrow", "amanhã")                                                            \
    X(DataOntem, "yesterday", "ontem")                                                             \
    X(DataDomingo, "Sunday", "domingo")                                                            \
    X(DataSegunda, "Monday", "segunda")                                                            \
    X(DataTerca, "Tuesday", "terça")                                                               \
    X(DataQuarta, "Wednesday", "quarta")                                                           \
    X(DataQuinta, "Thursday", "quinta")                                                            \
    X(DataSexta, "Friday", "sexta")                                                                \
    X(DataSabado, "Saturday", "sábado")                                                            \
    X(DataPrimeiro, "first", "1")                                                                  \
    X(DataSegundo, "second", "2")                                                                  \
    X(DataTerceiro, "third", "3")                                                                  \
    X(DataQuarto, "fourth", "4")                                                                   \
    X(DataQuinto, "fifth", "5")                                                                    \
    X(DataSexto, "sixth", "6")                                                                     \
    X(DataSetimo, "seventh", "7")                                                                  \
    X(DataInicioMes, "bom", "idm")                                                                 \
    X(DataFimMes, "eom", "fdm")                                                                    \
    X(DataAgora, "now", "agora")                                                                   \
    X(DataLimpar, "Clear", "Limpar")                                                               \
    X(DataBotaoHoje, "Today", "Hoje")                                                              \
    X(DataInvalida, "Invalid Date", "Data inválida")                                               \
    X(DataBotaoAgora, "Now", "Agora")                                                              \
    X(DataForaDosLimites, "Value out of bounds", "Valor não permitido")

#define OMBRIL_TEXTOS_GRADE_MENU_EDICAO(X)                                                         \
    X(MenuCopiar, "&Copy", "&Copiar")                                                              \
    X(MenuRecortar, "Cu&t", "Recor&tar")                                                           \
    X(MenuExcluir, "&Delete", "&Excluir")                                                          \
    X(MenuCarregar, "&Load...", "&Carregar...")                                                    \
    X(MenuColar, "&Paste", "Co&lar")                                                               \
    X(MenuSalvarComo, "Save &As...", "Salvar &Como...")

#define OMBRIL_TEXTOS_GRADE(X)                                                                     \
    OMBRIL_TEXTOS_GRADE_FILTRO(X)                                                                  \
    OMBRIL_TEXTOS_GRADE_CONSTRUTOR_FILTRO(X)                                                       \
    OMBRIL_TEXTOS_GRADE_GRADE(X)                                                                   \
    OMBRIL_TEXTOS_GRADE_IMPRESSAO(X)                                                               \
    OMBRIL_TEXTOS_GRADE_DATA(X)                                                                    \
    OMBRIL_TEXTOS_GRADE_MENU_EDICAO(X)
