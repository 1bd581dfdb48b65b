#pragma once

// Waits `milissegundos` on the UI thread while the program keeps painting
// its windows and running its timers and queued calls; user input waits
// until the wait is over, so no screen can be driven meanwhile.
void EsperaComEventos(int milissegundos);

// How often the relay's waits look again.
inline constexpr int kIntervaloEsperaWeb = 100;
