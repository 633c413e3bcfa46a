-- A dodge: a quick rush of air that swells and fades.
return { waveform = "noise", lowpass = 6000, attack = 0.03, hold = 0.0, release = 0.12, volume = 0.25 }
