-- The player's fighter falls.
return { waveform = "saw", frequency = 150, slide = -180, lowpass = 1400, hold = 0.2, release = 0.5,
         volume = 0.55 }
