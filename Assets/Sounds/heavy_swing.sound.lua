-- The heavy attack's swing: longer and darker than the light one.
return { waveform = "noise", lowpass = 1200, attack = 0.02, hold = 0.07, release = 0.14, volume = 0.5 }
