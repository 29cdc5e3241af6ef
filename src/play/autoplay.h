#pragma once
// --autoplay: the careful climber plays in front of the player at a pace a person can follow,
// one climb after another. '+' and '-' change the pace; any other key gives the game to the
// player, who plays on from there.

// Actions a second at the start, and the bounds '+' and '-' keep to.
constexpr double kAutoplayPace = 10.0;
constexpr double kAutoplayPaceMin = 1.0;
constexpr double kAutoplayPaceMax = 60.0;

void AutoplayStart();
bool AutoplayActive();
double AutoplayPace();
// Called after the window's keys of the frame were read: takes '+' and '-', hands over on any
// other key (which is then swallowed), or sets the climber's key when its time has come. Once
// the player took over it leaves the keys alone. Always true (an input source that never ends).
bool AutoplayNext();
