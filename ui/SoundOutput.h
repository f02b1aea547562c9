#pragma once

#include "ui/SoundBank.h"

#include <memory>

// The sound server as the game hears it (PulseAudio, or PipeWire through its PulseAudio
// service): one stream for the game's life, named for the desktop's volume mixer ("Mapvale",
// its desktop id and icon, the role of a game), so that a volume the player sets there is
// kept for the next start. The game's own level (37 of 100) is applied to the samples, not to
// the stream, which leaves the stream's volume to the player.
//
// A sound is written the moment it is asked for; a sound still playing is cut off, what the
// server still holds of it dropped. After five quiet seconds the stream is paused, so the
// sound card can sleep, and it is woken when a name is dragged. A server that is not there,
// or goes away, is looked for again at the next sound or wake, at most once a second, so that
// sound comes back with the server. A sound asked for while the connection is on its way
// plays once the stream is there; one whose connection fails is dropped, never heard late
// when a later press finds the server again. Nothing is said of a missing server beyond one
// line each time it goes.
//
// Made and used on one thread; the connection runs on a thread of its own.
std::unique_ptr<PcmOutput> openSoundServerOutput();
