#pragma once

class QCoreApplication;

// The program speaks the suite's language, Brazilian Portuguese, whatever
// the desktop it runs on speaks: Qt's own widgets and standard dialogs (the
// calendar of the date pickers, the print preview, the buttons of a file
// dialog) take their month and day names from the default locale and their
// captions from Qt's translations.
//
// Making the application object sets the C library's locale from the
// environment, so that under a desktop in pt_BR printf and its kin would
// write "," as the decimal point: numbers the program writes for SQL, for
// files or for its rounding would change with the desktop. The C library's
// number format is put back to "C" here; what the user reads is formatted
// by the program's own format settings, never by the C library.
//
// Called once, right after the application object is made.
void AdotaIdiomaDoPrograma(QCoreApplication &app);

// Only the number format of the C library back to "C" (the program's server
// has no widgets to translate).
void MantemNumerosDoC();
