#pragma once

// Tells the control-state text how to read and write the date of the
// suite's date picker, which lives above the general functions. Called when
// the main window is created; calling it again changes nothing.
void RegistraControlesTela();
