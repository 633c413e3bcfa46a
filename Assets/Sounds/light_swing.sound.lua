-- The light attack's swing: a short, bright swish of filtered noise.
return { waveform = "noise", lowpass = 3500, attack = 0.005, hold = 0.03, release = 0.07, volume = 0.35 }
