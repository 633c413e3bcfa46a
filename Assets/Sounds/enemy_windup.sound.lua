-- The enemy draws back to strike: a rising tone held for as long as the shortest wind-up, the cue to act on.
return { waveform = "triangle", frequency = 220, slide = 700, attack = 0.04, hold = 0.2, release = 0.06,
         volume = 0.35 }
