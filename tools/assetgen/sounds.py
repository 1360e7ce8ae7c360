"""Sound effects and the two background tunes, synthesised from sine partials
with soft envelopes (plain Python, 22050 Hz mono, 16 bit), written as WAV and
encoded to MP3 with the `lame` command where the file name asks for it.
Every sound is a pure function of its recipe, and lame is run without
anything that varies, so the bytes are the same on every run."""

import array
import io
import math
import random
import subprocess
import wave

RATE = 22050


def _env(t, dur, attack=0.005, release=None):
    if t < attack:
        return t / attack
    rel = release if release is not None else dur
    return math.exp(-(t - attack) * 5.0 / rel)


def tone(buf, start, freq, dur, amp=0.3, attack=0.005, decay=None, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)),
         glide=0.0, vibrato=0.0):
    """Add a bell-like note to buf (a list of floats)."""
    n0 = int(start * RATE)
    n = int(dur * RATE)
    if len(buf) < n0 + n:
        buf.extend([0.0] * (n0 + n - len(buf)))
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / float(RATE)
        f = freq * (1.0 + glide * t / dur) * (1.0 + vibrato * math.sin(2 * math.pi * 6 * t))
        e = _env(t, dur, attack, decay) * min(1.0, (dur - t) / 0.01)
        v = 0.0
        for k, (mult, a) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += a * math.sin(phase[k])
        buf[n0 + i] += amp * e * v


def noise(buf, start, dur, amp=0.2, seed=1, color=0.6):
    """Filtered noise burst (swishes, camera shutter)."""
    rnd = random.Random(seed)
    n0 = int(start * RATE)
    n = int(dur * RATE)
    if len(buf) < n0 + n:
        buf.extend([0.0] * (n0 + n - len(buf)))
    last = 0.0
    for i in range(n):
        t = i / float(RATE)
        last = last * color + rnd.uniform(-1, 1) * (1 - color)
        e = math.sin(math.pi * t / dur) ** 2
        buf[n0 + i] += amp * e * last * 3


def note_freq(name):
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0]] + (1 if '#' in name else 0) + (int(name[-1]) - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


# ---------------------------------------------------------------- effects

def fx_button(b):
    tone(b, 0, 880, 0.12, 0.35, decay=0.06)
    tone(b, 0.03, 1320, 0.1, 0.2, decay=0.05)


def fx_camera(b):
    noise(b, 0, 0.05, 0.5, seed=3, color=0.2)
    noise(b, 0.09, 0.07, 0.4, seed=4, color=0.3)
    tone(b, 0.1, 1760, 0.15, 0.12, decay=0.05)


def fx_close(b):
    tone(b, 0, 700, 0.18, 0.3, decay=0.08, glide=-0.4)


def fx_theme(k):
    seqs = [['C5', 'E5', 'G5', 'C6'], ['G4', 'B4', 'D5', 'G5', 'B5'], ['E5', 'G5', 'A5', 'C6', 'E6']]

    def f(b):
        for i, n in enumerate(seqs[k]):
            tone(b, i * 0.09, note_freq(n), 0.5, 0.22, decay=0.25)
        for i in range(4):
            tone(b, 0.35 + i * 0.05, note_freq('C7') * (1 + 0.12 * i), 0.2, 0.06, decay=0.08)
    return f


def fx_pop(b):
    tone(b, 0, 420, 0.09, 0.5, attack=0.002, decay=0.03, glide=1.2, harmonics=((1, 1.0), (2, 0.1)))


def fx_fly(b):
    noise(b, 0, 0.35, 0.25, seed=9, color=0.85)
    tone(b, 0, 500, 0.35, 0.08, decay=0.3, glide=0.8)


def fx_nail(b):
    tone(b, 0, 1046, 0.25, 0.25, decay=0.12)
    tone(b, 0.06, 1568, 0.3, 0.2, decay=0.14)


def fx_nail2(b):
    tone(b, 0, 784, 0.2, 0.25, decay=0.1, glide=0.5)
    tone(b, 0.08, 1175, 0.3, 0.22, decay=0.14)
    tone(b, 0.16, 1568, 0.35, 0.18, decay=0.16)


def fx_diamond(b):
    for i, f in enumerate((2093, 2637, 3136, 4186)):
        tone(b, i * 0.045, f, 0.35, 0.13, decay=0.12, harmonics=((1, 1.0), (2.76, 0.3)))


def fx_click(b):
    tone(b, 0, 1200, 0.05, 0.4, attack=0.001, decay=0.015, harmonics=((1, 1.0), (1.5, 0.4)))


def fx_click2(b):
    tone(b, 0, 988, 0.1, 0.3, attack=0.002, decay=0.04)
    tone(b, 0.04, 1480, 0.1, 0.2, attack=0.002, decay=0.04)


def fx_pen(b):
    """A soft brushing loop (played looped while a gradient builds up)."""
    noise(b, 0, 0.6, 0.16, seed=12, color=0.92)
    tone(b, 0, 330, 0.6, 0.03, attack=0.1, decay=0.6)


def fx_home_play(b):
    for i, n in enumerate(['C5', 'D5', 'E5', 'G5', 'C6']):
        tone(b, i * 0.07, note_freq(n), 0.35, 0.22, decay=0.18)
    noise(b, 0.3, 0.3, 0.06, seed=5, color=0.5)


def fx_bird(b):
    for i in range(3):
        tone(b, i * 0.12, 2400, 0.09, 0.25, attack=0.004, decay=0.04, glide=0.4, vibrato=0.03)


EFFECTS = {
    'sound/button.mp3': fx_button, 'sound/camera.wav': fx_camera, 'sound/close.mp3': fx_close,
    'sound/theme1.mp3': fx_theme(0), 'sound/theme2.mp3': fx_theme(1), 'sound/theme3.mp3': fx_theme(2),
    'sound/pop.mp3': fx_pop, 'sound/fly.mp3': fx_fly, 'sound/nail.mp3': fx_nail, 'sound/diamond.mp3': fx_diamond,
    'sound/click.mp3': fx_click, 'sound/pen.mp3': fx_pen, 'sound/home_play.mp3': fx_home_play,
    'sound/click2.mp3': fx_click2, 'sound/nail2.mp3': fx_nail2, 'sound/forParentBird.mp3': fx_bird,
}


# ---------------------------------------------------------------- tunes

def tune(melody, chords, bpm, bars):
    """A gentle loop: music-box melody over soft pad chords. The loop length is
    exact, and notes near the end fade before it so the loop joins cleanly."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    b = [0.0] * int(total * RATE)
    for i, chord in enumerate(chords * (bars // len(chords))):
        for n in chord:
            tone(b, i * 4 * beat, note_freq(n), 4 * beat * 0.98, 0.05, attack=0.25, decay=4 * beat * 1.5,
                 harmonics=((1, 1.0), (2, 0.15)))
    t = 0.0
    for n, length in melody:
        if n != '-':
            tone(b, t, note_freq(n), min(length * beat * 1.6, total - t), 0.16, decay=length * beat * 0.8,
                 harmonics=((1, 1.0), (2, 0.3), (4, 0.05)))
        t += length * beat
    return b[:int(total * RATE)]


def bg1(b):
    melody = [('E5', 1), ('G5', 1), ('A5', 1), ('G5', 1), ('E5', 1), ('D5', 1), ('C5', 2),
              ('D5', 1), ('E5', 1), ('G5', 1), ('E5', 1), ('D5', 2), ('-', 2),
              ('E5', 1), ('G5', 1), ('C6', 1), ('B5', 1), ('A5', 1), ('G5', 1), ('E5', 2),
              ('F5', 1), ('E5', 1), ('D5', 1), ('B4', 1), ('C5', 2), ('-', 2)]
    b.extend(tune(melody, [['C3', 'G3', 'E4'], ['A2', 'E3', 'C4'], ['F2', 'C3', 'A3'], ['G2', 'D3', 'B3']], 112, 8))


def bg2(b):
    melody = [('A4', 0.5), ('C5', 0.5), ('E5', 1), ('D5', 0.5), ('C5', 0.5), ('D5', 1), ('E5', 1), ('G5', 1), ('E5', 2),
              ('F5', 0.5), ('E5', 0.5), ('D5', 1), ('C5', 1), ('D5', 1), ('E5', 3), ('-', 1),
              ('A4', 0.5), ('C5', 0.5), ('E5', 1), ('G5', 1), ('A5', 1), ('G5', 1), ('E5', 1), ('D5', 2),
              ('C5', 1), ('D5', 1), ('B4', 1), ('C5', 3), ('-', 2)]
    b.extend(tune(melody, [['F2', 'C3', 'A3'], ['G2', 'D3', 'B3'], ['E2', 'B2', 'G3'], ['A2', 'E3', 'C4']], 100, 8))


TUNES = {'sound/background1.mp3': bg1, 'sound/background2.mp3': bg2}


# ---------------------------------------------------------------- encoding

def wav_bytes(samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    gain = min(1.0, 0.89 / peak)
    pcm = array.array('h', (int(max(-1.0, min(1.0, s * gain)) * 32767) for s in samples))
    if pcm.itemsize != 2:
        raise RuntimeError('16-bit samples needed')
    out = io.BytesIO()
    with wave.open(out, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return out.getvalue()


def mp3_bytes(wav, bitrate):
    """Encode with lame (constant bit rate, mono, no ID3 tag)."""
    proc = subprocess.run(['lame', '--quiet', '--noreplaygain', '-m', 'm', '-b', str(bitrate), '--resample', '22.05', '-', '-'],
                          input=wav, stdout=subprocess.PIPE, check=True)
    return proc.stdout


def render(path):
    buf = []
    recipe = EFFECTS.get(path) or TUNES[path]
    recipe(buf)
    if not buf:
        buf = [0.0] * 100
    buf.extend([0.0] * int(0.02 * RATE))
    wav = wav_bytes(buf)
    if path.endswith('.wav'):
        return wav
    return mp3_bytes(wav, 64 if path in TUNES else 48)


def all_paths():
    return sorted(list(EFFECTS) + list(TUNES))
