-- The enemy falls.
return { waveform = "square", frequency = 180, slide = -220, noise = 0.2, lowpass = 1800, hold = 0.2,
         release = 0.4, volume = 0.55 }
