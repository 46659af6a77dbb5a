// The mix's levels, in the mixer's volume steps (0 to 128, SDL_mixer's scale; the page's sound
// takes them as the same fractions). Every sound file is mastered at one loudness with its peaks
// near full scale, so a sting over the ducked music at full volume would add up past full
// scale; the whole mix plays below it instead, music and stings alike, so a sting stays exactly
// as loud as the music it interrupts.
#pragma once

namespace ht {

inline constexpr int kFullVolume = 128;
// A sting's peak plus the ducked music's peak (each about -0.7 dBFS as decoded) stays under
// full scale at this level, whatever the point of the music the sting starts at.
inline constexpr int kMixVolume = 87;  // about -3.4 dB
// The music drops 6 dB under a sting, so the sting is heard over it without being louder.
inline constexpr int kDuckedMusicVolume = kMixVolume / 2;

}  // namespace ht
