#pragma once

// Makes the suite's own controls known to the control-kind table of the
// platform (TTiposControle): the date picker, the record-selection edit and
// the data grids. Called when the main window is created; calling it again
// changes nothing.
void RegistraTiposControleComponentes();
