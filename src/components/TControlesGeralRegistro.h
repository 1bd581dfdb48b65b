#pragma once

// Hands the general data module this area's grid and date control, through
// adapters, and the export-folder window (TControlesGeral). The program
// calls it once at start, before the first screen.
void RegistraControlesGeral();
