-- The round is won: a bright rising tone.
return { waveform = "sine", frequency = 523.25, slide = 520, attack = 0.01, hold = 0.3, release = 0.3,
         volume = 0.5 }
