#pragma once

class TStringList;

// The pause of every enabled timer of the application's forms and data
// modules while the server waits for the user, so that no timer event
// (keep-alive, polls, memory trim) starts another server call meanwhile.
//
// SuspendeTimers makes a new list of the timers it switches off, one entry
// "owner name#$#timer name" each, forms first and then data modules, and
// keeps it until ReativaTimers, which switches each one on again when it
// finds the owner by name among the owners owned by the application and the
// timer by name among that owner's timers, and then forgets the list (also
// when something fails). So timers that were already off stay off, and a
// timer whose owner has no name or belongs to another window or module is
// not found and stays off.
//
// Pauses nest: a pause begun while another lasts keeps the outer list (and
// adds to it the timers switched on since), and its resume switches nothing
// on; the outermost resume switches on every timer of the list.

void SuspendeTimers();
void ReativaTimers();

// The list kept between the two; nullptr outside a pause.
const TStringList *TimersSuspensos();
