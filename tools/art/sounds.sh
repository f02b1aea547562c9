#!/usr/bin/env bash
# Synthesises Mapvale's three sound effects with sox and encodes them as WMA (ASF, wmav2) with
# ffmpeg: a bright two-note chime for a right drop, a soft low buzz for a wrong drop and a
# short fanfare for the completed map. Every sound fades in and out so that it starts and
# ends without a click, and is normalised (peak -1 dBFS, the soft buzz -4 dBFS; stereo, both
# channels alike).
# Usage: sounds.sh ASSETS_DIR
set -euo pipefail
out="$1/sounds"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=44100

# tone FILE START LENGTH WAVE FREQ GAIN LOWPASS RELEASE: one partial, silent until START
# seconds, with a 5 ms attack and a logarithmic release over its last RELEASE seconds.
tone() {
    local file=$1 start=$2 length=$3 wave=$4 freq=$5 gain=$6 lowpass=$7 release=$8
    sox -q -R -n -r $rate -c 1 -b 16 "$file" synth "$length" "$wave" "$freq" \
        lowpass "$lowpass" fade q 0.005 "$length" "$release" gain "$(awk "BEGIN{print $gain - 4}")" pad "$start" 0
}

# finish IN OUT LENGTH FADE_OUT [PEAK]: cut to LENGTH, fade in over 3 ms and out, normalise to
# PEAK dBFS (-1 unless given) and end with 50 ms of silence. A sound starts with its fade, not
# with silence, so it is heard the moment it is played. The WMA codec delays the stream by one
# 2048-sample frame (46 ms) of near silence, which the game's player skips; the silence at the
# end keeps that shift out of the fade-out.
finish() {
    sox -q -R "$1" "$2" trim 0 "$3" fade q 0.003 "$3" "$4" gain -n "${5:--1}" channels 2 pad 0 0.05
}

# correct: E6 then B6, each a bell-like sine with a quieter octave, ringing out
tone "$work/c1.wav" 0.00 0.36 sine 1318.51 0 8000 0.32
tone "$work/c2.wav" 0.00 0.36 sine 2637.02 -12 8000 0.26
tone "$work/c3.wav" 0.07 0.29 sine 1975.53 0 8000 0.27
tone "$work/c4.wav" 0.07 0.29 sine 3951.07 -14 8000 0.24
sox -q -R -G -m "$work"/c[1-4].wav "$work/correct-mix.wav" pad 0 0.2 reverb 20 50 40 50 0 -4
finish "$work/correct-mix.wav" "$work/correct.wav" 0.36 0.12

# wrong: two slightly detuned low sawtooths sliding down a little, heavily low-passed
tone "$work/w1.wav" 0 0.34 sawtooth 120-100 0 520 0.14
tone "$work/w2.wav" 0 0.34 sawtooth 121-101 -2 520 0.14
tone "$work/w3.wav" 0 0.34 sine 60-50 -4 400 0.14
sox -q -R -m "$work"/w[1-3].wav "$work/wrong-mix.wav" pad 0 0.1 lowpass 800 tremolo 18 30
finish "$work/wrong-mix.wav" "$work/wrong.wav" 0.34 0.10 -4

# complete: C5 E5 G5 rising, then C6 over a held C major chord
n=0
note() {  # note START LENGTH FREQ GAIN
    n=$((n + 1))
    tone "$work/f$n-a.wav" "$1" "$2" sawtooth "$3" "$4" 2600 "$(awk "BEGIN{print $2 * 0.45}")"
    tone "$work/f$n-b.wav" "$1" "$2" sine "$3" "$4" 8000 "$(awk "BEGIN{print $2 * 0.45}")"
}
note 0.00 0.16 523.25 0
note 0.15 0.16 659.26 0
note 0.30 0.16 783.99 0
note 0.45 0.14 1046.50 0
note 0.60 0.14 783.99 -1
note 0.75 1.45 1046.50 0
note 0.75 1.45 783.99 -4
note 0.75 1.45 659.26 -5
note 0.75 1.45 523.25 -5
sox -q -R -G -m "$work"/f*-*.wav "$work/complete-mix.wav" pad 0 0.5 reverb 35 50 60 60 0 -3
finish "$work/complete-mix.wav" "$work/complete.wav" 2.30 0.45

for name in correct wrong complete; do
    ffmpeg -v error -y -i "$work/$name.wav" -fflags +bitexact -flags:a +bitexact -c:a wmav2 -b:a 128k -ar $rate "$out/$name.wma"
done
