#pragma once

#include "TTextoGrade.h"

#include <QString>

#include <functional>

// The texts that the program's grids, filter controls, date editors, editor
// menus and printing status show. Each text has an English default and is
// replaced at run time by its Portuguese text (TraduzTextosDevExpress, run
// once by the session object's constructor); components read the current
// text through TextoGrade, so every grid created afterwards speaks
// Portuguese. UI thread only.

// The text shown now: the replacement when one was set, else the English
// default.
QString TextoGrade(TTextoGrade id);
// The English default, kept aside whatever replaced it.
QString TextoGradeOriginal(TTextoGrade id);
// Replaces the text from now on.
void SubstituiTextoGrade(TTextoGrade id, const QString &texto);

// Replaces the filter, filter-builder and grid texts, then the printing
// texts (TraduzTextosImpressao), then the date-editor texts, after which the
// listeners of the date formats are told, then the editor menu texts.
void TraduzTextosDevExpress();
void TraduzTextosImpressao();

// Date controls that cache day and month words register here to be told
// when the texts they show change. Gives an id for RemoveOuvinteFormatos.
int AdicionaOuvinteFormatos(std::function<void()> ouvinte);
void RemoveOuvinteFormatos(int id);
