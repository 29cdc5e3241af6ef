#pragma once
// Watches for danger between frames: the hero took damage, or a monster came into view.
// A held key's auto-repeat stops then, so holding a direction never walks into many blows.

// True when, since the last call, the hero lost hit points or a monster he did not see before
// came into view. The first call only takes note.
bool DangerArrived();
// Forgets what was seen (a new program start in tests).
void DangerWatchReset();
