// sound.cpp - numbered sound effects on a rotating set of channels, and the
// single music sound.
//
// Effects take the entries 20..255 of Channel in turn, so a burst of effects
// never cuts off the one just started; only an effect from a full turn
// earlier that still sounds is stopped to make room.
#include "shell/shell.h"

namespace {

constexpr int FirstEffectChannel = 20;
constexpr int EndEffectChannels = 256;      // one past the last effect entry

}  // namespace

// Effects or music percent times master percent, as a fraction. Done in
// real numbers on a wide product, so no pair of slot values can overflow.
float VolumeFraction(int percent) {
    return float(double(int64_t(percent) * int64_t(Options[11])) / 100.0 / 100.0);
}

// Plays sound effect n on the next effect channel; silent when the effect
// is missing or the effects volume is off.
int PlaySFX(int n, float rate, float volume, float pan) {
    if (Options[12] <= 0) return 0;
    if (n < 0 || n > 200 || sfx[n] == 0) return 0;

    LChan += 1;
    if (LChan >= EndEffectChannels) LChan = FirstEffectChannel;

    volume = LimitF(volume, 0, 1);
    rate = LimitF(rate, 0.25f, 4);
    pan = LimitF(pan, -1, 1);

    int& channel = Channel[LChan];
    if (channel != 0 && ChannelPlaying(channel)) {
        StopChannel(channel);
        channel = 0;
    }
    if (channel == 0) channel = AllocChannel();
    channel = CueSound(sfx[n], channel);
    SetChannelVolume(channel, VolumeFraction(Options[12]) * volume);
    ChannelVol[LChan] = volume;
    SetChannelPan(channel, pan);
    SetChannelRate(channel, rate);
    ResumeChannel(channel);
    return 0;
}

// Plays one music sound, replacing whatever PlayMusic played before.
int PlayMusic(int sound) {
    if (Options[13] <= 0) return 0;
    if (MusicChannel != 0) {
        StopChannel(MusicChannel);
        MusicChannel = 0;
    }
    MusicChannel = CueSound(sound, AllocChannel());
    SetChannelVolume(MusicChannel, VolumeFraction(Options[13]));
    ResumeChannel(MusicChannel);
    return 0;
}
