-- The round is lost: a dull falling tone.
return { waveform = "triangle", frequency = 330, slide = -300, attack = 0.01, hold = 0.3, release = 0.4,
         volume = 0.5 }
